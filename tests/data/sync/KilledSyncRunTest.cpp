// A sync run killed in the middle of its push (SIGKILL, in a process of its own): no queued change is lost,
// and the next run sends each change that was still waiting once.

#include "SyncInstallation.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QJsonArray>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;
const QString contactsPath = QStringLiteral("/api/v1/contacts");
constexpr int contactCount = 30;

QSet<QString> pendingContactIds(SyncInstallation& installation)
{
    QSet<QString> ids;
    for (const PendingSync& record : installation.pending()) {
        if (record.entityType == QLatin1String("contact"))
            ids.insert(record.entityId);
    }
    return ids;
}

class KilledSyncRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QJsonObject tokens = server.registerAccount(accountEmail);
        accessToken = tokens.value(QStringLiteral("access_token")).toString().toUtf8();
        // The book the killed process works on: contacts made here while signed in, waiting to be sent.
        SyncInstallation maker(server.baseUrl(), {}, bookPath);
        maker.logIn(accountEmail);
        tenantId = maker.tenantId();
        for (int index = 0; index < contactCount; ++index) {
            NewContact contact {.tenantId = tenantId,
                                .contactType = QStringLiteral("customer"),
                                .name = QStringLiteral("عميل %1").arg(index)};
            contactIds.insert(waitForTask(maker.contacts().createContact(contact)).id);
        }
    }

    // The contact ids the server holds for the tenant, each as often as it holds it.
    QStringList serverContactIds()
    {
        const CloudServerProcess::Answer answer = server.call(
            QStringLiteral("GET"), contactsPath + QStringLiteral("?page_size=100"), {}, accessToken, tenantId.toUtf8());
        QStringList ids;
        for (const QJsonValue& item : answer.body.toObject().value(QStringLiteral("items")).toArray())
            ids.append(item.toObject().value(QStringLiteral("id")).toString());
        return ids;
    }

    testsupport::TemporaryFolder folder;
    const QString bookPath = folder.filePath(QStringLiteral("ledrovo.db"));
    CloudServerProcess server;
    QByteArray accessToken;
    QString tenantId;
    QSet<QString> contactIds;
};

TEST_F(KilledSyncRunTest, aRunKilledWhilePushingLosesNothingAndTheNextRunSendsTheRestOnce)
{
    // Each create is held a while by the server, so the kill lands with some sent and most still waiting.
    server.setFault(QStringLiteral("POST"), contactsPath, std::nullopt, {}, 150, 0);
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(LEDROVO_SYNC_RUN_PROGRAM), {server.baseUrl().toString(), bookPath, accountEmail});
    ASSERT_TRUE(run.waitForStarted());
    ASSERT_TRUE(testsupport::eventually([&] { return server.requestCount(QStringLiteral("POST"), contactsPath) >= 5; }))
        << run.readAllStandardOutput().toStdString();
    run.kill();
    ASSERT_TRUE(run.waitForFinished());
    ASSERT_EQ(run.exitStatus(), QProcess::CrashExit);
    server.clearFaults();
    server.resetRequestLog();

    SyncInstallation next(server.baseUrl(), {}, bookPath);
    next.logIn(accountEmail);
    // Every change is either on the server or still queued, and some are still queued.
    const QSet<QString> waiting = pendingContactIds(next);
    const QStringList sent = serverContactIds();
    EXPECT_FALSE(waiting.isEmpty());
    EXPECT_LT(waiting.size(), contactCount);
    for (const QString& id : contactIds)
        EXPECT_TRUE(waiting.contains(id) || sent.contains(id)) << id.toStdString() << " was lost";

    const SyncResult result = next.sync();
    ASSERT_TRUE(result.success) << result.message.toStdString();
    // Each waiting change went once; the server and the book hold every contact once.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), contactsPath), waiting.size());
    EXPECT_TRUE(pendingContactIds(next).isEmpty());
    const QStringList onServer = serverContactIds();
    EXPECT_EQ(onServer.size(), contactCount);
    EXPECT_EQ(QSet<QString>(onServer.cbegin(), onServer.cend()), contactIds);
    EXPECT_EQ(next.count(QStringLiteral("SELECT COUNT(*) AS n FROM contacts")), contactCount);
}

} // namespace
} // namespace ledrovo
