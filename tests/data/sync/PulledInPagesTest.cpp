// A second installation joining a business whose book is already on the server: through a server that answers a
// pull in small pages, and through one that sends everything at once (as a server of the protocol alone may); and
// a join cut part-way through, which the next run finishes from where it got.

#include "BookComparison.h"
#include "SampleBook.h"
#include "SyncInstallation.h"
#include "data/database/dao/SyncDao.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;
using ledrovo::testing::compareBooks;
using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::FaultProxy;
using testsupport::waitForTask;

const QString pullRequests = QStringLiteral("POST /api/v1/sync/pull");

// The pulls of one run: accounts, six of the feed, the entries.
constexpr int pullGroups = 8;

// The first installation's book on the server: the sample of every kind, and contacts enough to fill several pages.
// `accessToken`, when given, takes the account's token for plain calls to the server.
void pushBook(CloudServerProcess& server, SyncInstallation& first, QByteArray* accessToken = nullptr)
{
    const QJsonObject tokens = server.registerAccount(accountEmail);
    if (accessToken)
        *accessToken = tokens.value(QStringLiteral("access_token")).toString().toUtf8();
    first.logIn(accountEmail);
    const QString tenantId = first.tenantId();
    testing::makeSampleBook(first, tenantId, QStringLiteral("01"));
    for (int index = 0; index < 23; ++index) {
        NewContact contact {.tenantId = tenantId,
                            .contactType = QStringLiteral("customer"),
                            .name = QStringLiteral("زبون %1").arg(index)};
        waitForTask(first.contacts().createContact(contact));
    }
    for (int run = 0; run < 2; ++run) {
        const SyncResult result = first.sync();
        ASSERT_TRUE(result.success) << result.message.toStdString();
    }
}

struct JoinCase
{
    const char* name;
    QStringList serverArguments;
    // The most pulls the join may take: everything at once asks each pull at most twice.
    int mostPulls;
    int fewestPulls;
};

class JoiningThroughAServer : public ::testing::TestWithParam<JoinCase>
{
protected:
    CloudServerProcess server {GetParam().serverArguments};
};

// The second installation ends its first run with the first one's book, table by table, with no conflict; a paging
// server is asked again while its version moves, and a server that sends everything is asked once more only.
TEST_P(JoiningThroughAServer, endsTheFirstRunWithTheWholeBookAndNoConflict)
{
    SyncInstallation first {server.baseUrl()};
    ASSERT_NO_FATAL_FAILURE(pushBook(server, first));
    SyncInstallation second {server.baseUrl()};
    second.logIn(accountEmail);
    server.resetRequestLog();

    const SyncResult result = second.sync();

    ASSERT_TRUE(result.success) << result.message.toStdString();
    const testing::BookDifference difference = compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.summary().toStdString() << difference.text.toStdString();
    EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
    const int pulls = server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"));
    EXPECT_LE(pulls, GetParam().mostPulls);
    EXPECT_GE(pulls, GetParam().fewestPulls);
}

INSTANTIATE_TEST_SUITE_P(
    Servers,
    JoiningThroughAServer,
    ::testing::Values(JoinCase {"pagesOfFiveRows", {QStringLiteral("--pull-page-rows=5")}, 200, pullGroups + 6},
                      JoinCase {"everythingAtOnce",
                                {QStringLiteral("--pull-page-rows=0"), QStringLiteral("--own-defaults")},
                                2 * pullGroups,
                                pullGroups}),
    [](const auto& row) { return std::string(row.param.name); });

// A join whose pull answer is cut half-way, at the first, third and sixth pull: the run fails and the version stays;
// the next run goes on from the pages the cut run had written (fewer pulls than a whole join asks), and ends with the
// whole book.
TEST(JoinCutPartWay, theNextRunGoesOnFromWhatTheCutRunWrote)
{
    CloudServerProcess server {{QStringLiteral("--pull-page-rows=5")}};
    SyncInstallation first {server.baseUrl()};
    ASSERT_NO_FATAL_FAILURE(pushBook(server, first));
    const auto pulls
        = [&server] { return server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull")); };

    for (const int cutPull : {1, 3, 6}) {
        SCOPED_TRACE(cutPull);
        FaultProxy proxy(server.port());
        SyncInstallation second {proxy.baseUrl()};
        second.logIn(accountEmail);
        proxy.cutAtRoute(pullRequests, cutPull, FaultProxy::Cut::CutAnswerHalfway);

        const SyncResult cut = second.sync();
        ASSERT_TRUE(proxy.hasCut());
        EXPECT_FALSE(cut.success);
        SyncDao syncDao(second.database());
        EXPECT_EQ(waitForTask(syncDao.getServerSyncVersion(second.tenantId())), 0);
        server.resetRequestLog();

        const SyncResult next = second.sync();

        ASSERT_TRUE(next.success) << next.message.toStdString();
        const int resumedPulls = pulls();
        const testing::BookDifference difference = compareBooks(first, second);
        EXPECT_TRUE(difference.isEmpty()) << difference.summary().toStdString() << difference.text.toStdString();
        // A whole join now, over everything the server holds by now (each installation adds its own rows).
        SyncInstallation whole {server.baseUrl()};
        whole.logIn(accountEmail);
        server.resetRequestLog();
        ASSERT_TRUE(whole.sync().success);
        if (cutPull > 1)
            EXPECT_LT(resumedPulls, pulls());
        else
            EXPECT_LE(resumedPulls, pulls());
    }
}

// One statement on an installation's book, in a transaction of its own.
void execute(SyncInstallation& installation, const QString& statement)
{
    waitForTask(
        installation.database().transaction([statement](sql::Executor& executor) { executor.execute(statement); }));
}

// The run after a failed one completes and leaves the second book equal to the first.
void expectTheNextRunEndsEqual(SyncInstallation& first, SyncInstallation& second)
{
    const SyncResult next = second.sync();

    ASSERT_TRUE(next.success) << next.message.toStdString();
    const testing::BookDifference difference = compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.summary().toStdString() << difference.text.toStdString();
}

// A page of a join that cannot be written fails the run, and the answer it came in does not count as pulled, also
// when the answer's last page, which holds the pull's progress, belongs to another member and is written: its
// progress is kept only when every page before it was. The next run takes the answer again and ends with the book.
TEST(JoinWithAPageThatFails, keepsNoProgressPastThePageAndTheNextRunTakesItAgain)
{
    CloudServerProcess server;
    SyncInstallation first {server.baseUrl()};
    ASSERT_NO_FATAL_FAILURE(pushBook(server, first));
    SyncInstallation second {server.baseUrl()};
    second.logIn(accountEmail);
    // The journals come first in the entries' answer, the entries after them: the journal's page fails.
    execute(second,
            QStringLiteral("CREATE TRIGGER journal_refused BEFORE INSERT ON journals "
                           "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));

    const SyncResult failed = second.sync();

    EXPECT_FALSE(failed.success);
    SyncDao syncDao(second.database());
    EXPECT_EQ(waitForTask(syncDao.getPullProgress(QStringLiteral("transaction,journal"), second.tenantId())), 0);
    execute(second, QStringLiteral("DROP TRIGGER journal_refused"));

    expectTheNextRunEndsEqual(first, second);
}

// The ids of the rows a pull of the types hands out up to `version`, asked answer after answer as a client asks:
// the rows every pull up to that version brought, whichever way the answer lists them.
QSet<QString> idsPulledUpTo(CloudServerProcess& server,
                            const QByteArray& token,
                            const QString& tenantId,
                            const QStringList& types,
                            qint64 version)
{
    QSet<QString> ids;
    qint64 since = 0;
    while (since < version) {
        const QJsonObject body {{QStringLiteral("device_id"), QStringLiteral("reader")},
                                {QStringLiteral("entity_types"), QJsonArray::fromStringList(types)},
                                {QStringLiteral("since_version"), since}};
        const CloudServerProcess::Answer answer
            = server.call(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), body, token, tenantId.toUtf8());
        EXPECT_EQ(answer.status, 200);
        const QJsonObject pulled = answer.body.toObject();
        const qint64 current = pulled.value(QStringLiteral("current_version")).toInteger();
        if (answer.status != 200 || current <= since || current > version)
            break;
        for (const QJsonValue& list : pulled) {
            for (const QJsonValue& row : list.toArray()) {
                const QJsonObject object = row.toObject();
                const QJsonObject payload = object.contains(QStringLiteral("payload"))
                    ? object.value(QStringLiteral("payload")).toObject()
                    : object;
                ids.insert(payload.value(QStringLiteral("id")).toString());
            }
        }
        since = current;
    }
    return ids;
}

// A write that fails late in a join whose answers come in pages of five rows, written in batches of two pages, each in
// a transaction of its own, so that several batches, and the progress of their answers, are written before the
// failing row: the progress the
// failed run keeps covers only rows it wrote (every row the server handed out up to it is in the book), and the next
// run ends with the whole book.
TEST(JoinWithALateRowThatFails, keepsProgressOnlyWithItsRowsAndTheNextRunEndsEqual)
{
    CloudServerProcess server {{QStringLiteral("--pull-page-rows=5")}};
    SyncInstallation first {server.baseUrl()};
    QByteArray token;
    ASSERT_NO_FATAL_FAILURE(pushBook(server, first, &token));
    SyncTimings timings;
    timings.pullBatchRows = 10;
    timings.pullBatchesPerTransaction = 1;
    SyncInstallation second {server.baseUrl(), timings};
    second.logIn(accountEmail);
    // One of the last contacts of the book, several answers into the contacts' pull.
    execute(second,
            QStringLiteral("CREATE TRIGGER contact_refused BEFORE INSERT ON contacts WHEN NEW.name = 'زبون 20' "
                           "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));

    const SyncResult failed = second.sync();

    EXPECT_FALSE(failed.success);
    SyncDao syncDao(second.database());
    const QString contacts = QStringLiteral("contact");
    const qint64 progress = waitForTask(syncDao.getPullProgress(contacts, second.tenantId()));
    // Answers before the failing one were written whole: there is progress for the check below to cover.
    EXPECT_GT(progress, 0);
    const QSet<QString> covered = idsPulledUpTo(server, token, second.tenantId(), {contacts}, progress);
    for (const QString& id : covered) {
        EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE id = '%1'").arg(id)), 1)
            << "the progress " << progress << " covers the contact " << id.toStdString() << ", which is not here";
    }
    execute(second, QStringLiteral("DROP TRIGGER contact_refused"));

    expectTheNextRunEndsEqual(first, second);
}

} // namespace
} // namespace ledrovo
