// One installation against a server that answers badly on purpose, placed in front of the stand-in: a
// portal's page or another row where the pushed row belongs, redirects to another host, versions that are no
// versions, huge values, an answer trickled a byte at a time and sign-in answers without a token. Each run
// fails and says so, the book stays as it was and the queue keeps what was not stored.

#include "HostileServerFixture.h"
#include "SyncInstallation.h"
#include "data/database/dao/SyncDao.h"
#include "data/errors/ErrorMessages.h"
#include "providers/sync/CloudSyncNotifier.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/HostileServer.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using ledrovo::testing::HostileServerFixture;
using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::HostileServer;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using namespace std::chrono_literals;

using ledrovo::testing::accountEmail;
using ledrovo::testing::contactsRoute;
using ledrovo::testing::pullRoute;

QByteArray pullAnswer(const QByteArray& currentVersion, const QByteArray& changes = "[]")
{
    return R"({"changes":)" + changes + R"(,"current_version":)" + currentVersion + "}";
}

class HostileAnswers : public HostileServerFixture
{
protected:
    qsizetype serverContacts() { return serverContactItems().size(); }

    // Another host the hostile server points at: it must never hear from the program.
    HostileServer elsewhere;
};

struct PushAnswerCase
{
    const char* name;
    // The answer to the contact's create, given the other host's address.
    HostileServer::Answer (*answer)(const QUrl& elsewhere);
    const char* reason;
};

class PushAnswer : public HostileAnswers, public ::testing::WithParamInterface<PushAnswerCase>
{
};

// Only the row itself in the answer shows the server stored a push: anything else keeps the record queued.
TEST_P(PushAnswer, keepsTheRecordQueuedAndFailsTheRun)
{
    const Contact contact = addContact(QStringLiteral("Amna"));
    hostile.answerRoute(contactsRoute, GetParam().answer(elsewhere.baseUrl()));

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.waitingCount, 1);
    EXPECT_NE(result.message.indexOf(QLatin1String(GetParam().reason)), -1) << result.message.toStdString();
    ASSERT_EQ(installation.pending().size(), 1);
    EXPECT_EQ(installation.pending().first().entityId, contact.id);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE is_synced = 1")), 0);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
    EXPECT_TRUE(elsewhere.received().isEmpty());
    EXPECT_EQ(serverContacts(), 0);

    // Once the way is clear, the record kept goes through.
    hostile.reset();
    const SyncResult again = installation.sync();
    EXPECT_TRUE(again.success) << again.message.toStdString();
    EXPECT_TRUE(installation.pending().isEmpty());
    EXPECT_EQ(serverContacts(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    PushAnswer,
    ::testing::Values(
        PushAnswerCase {
            "portalPage",
            [](const QUrl&) { return HostileServer::page(200, "<html><body>Sign in to the Wi-Fi</body></html>"); },
            "did not confirm"},
        PushAnswerCase {"emptyObject", [](const QUrl&) { return HostileServer::json(201, "{}"); }, "did not confirm"},
        PushAnswerCase {"anotherRow",
                        [](const QUrl&) { return HostileServer::json(201, R"({"id":"someone-else","name":"X"})"); },
                        "did not confirm"},
        PushAnswerCase {"list", [](const QUrl&) { return HostileServer::json(200, "[]"); }, "did not confirm"},
        PushAnswerCase {"noContent", [](const QUrl&) { return HostileServer::page(204, ""); }, "did not confirm"},
        PushAnswerCase {"redirectElsewhere",
                        [](const QUrl& other) {
                            return HostileServer::redirect(307,
                                                           other.resolved(QUrl(QStringLiteral("/api/v1/contacts"))));
                        },
                        "redirect"},
        PushAnswerCase {
            "redirectHere",
            [](const QUrl&) { return HostileServer::redirect(302, QUrl(QStringLiteral("/api/v1/contacts/"))); },
            "redirect"}),
    [](const auto& row) { return std::string(row.param.name); });

// A pull sent on to another host would carry the session there and take that host's word for the book.
TEST_F(HostileAnswers, aRedirectedPullFailsAndReachesNoOtherHost)
{
    ASSERT_TRUE(installation.sync().success);
    const qint64 versionBefore = storedVersion();
    const QByteArray foreignContact
        = R"([{"entity_type":"contact","operation":"create","payload":{"id":"c-foreign","tenant_id":")"
        + tenantId.toUtf8() + R"(","name":"From elsewhere","contact_type":"customer","version":1}}])";
    elsewhere.answerRoute(pullRoute, HostileServer::json(200, pullAnswer("999", foreignContact)));
    hostile.answerRoute(
        pullRoute,
        HostileServer::redirect(307, elsewhere.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/sync/pull")))));

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_NE(result.message.indexOf(QLatin1String("redirect")), -1) << result.message.toStdString();
    EXPECT_TRUE(elsewhere.received().isEmpty());
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 0);
    EXPECT_EQ(storedVersion(), versionBefore);
}

// A full URL in a call (a link an answer gave) may name any host: the session's headers stay home.
TEST_F(HostileAnswers, theSessionHeadersGoToTheConfiguredServerOnly)
{
    const QString foreignPath = elsewhere.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/contacts"))).toString();
    EXPECT_THROW(waitForTask(installation.http().get(foreignPath)), HttpException);
    const QString homePath = hostile.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/contacts"))).toString();
    waitForTask(installation.http().get(homePath));

    ASSERT_EQ(elsewhere.received().size(), 1);
    EXPECT_FALSE(elsewhere.received().first().headers.contains("authorization"));
    EXPECT_FALSE(elsewhere.received().first().headers.contains("x-tenant-id"));
    ASSERT_FALSE(hostile.received().isEmpty());
    EXPECT_TRUE(hostile.received().last().headers.value("authorization").startsWith("Bearer "));
    EXPECT_EQ(hostile.received().last().headers.value("x-tenant-id"), tenantId.toUtf8());
}

struct VersionCase
{
    const char* name;
    const char* currentVersion;
};

class BadVersion : public HostileAnswers, public ::testing::WithParamInterface<VersionCase>
{
};

// A version that is no version fails the run and is not stored, so the next run asks from where this one did.
TEST_P(BadVersion, failsTheRunWithoutStoringIt)
{
    addContact(QStringLiteral("Amna"));
    ASSERT_TRUE(installation.sync().success);
    const qint64 versionBefore = storedVersion();
    ASSERT_GT(versionBefore, 0);
    addContact(QStringLiteral("Badr"));
    hostile.answerRoute(pullRoute, HostileServer::json(200, pullAnswer(GetParam().currentVersion)));

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_NE(result.message.indexOf(QLatin1String("current_version")), -1) << result.message.toStdString();
    EXPECT_EQ(storedVersion(), versionBefore);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 2);

    hostile.reset();
    const SyncResult again = installation.sync();
    EXPECT_TRUE(again.success) << again.message.toStdString();
    EXPECT_GE(storedVersion(), versionBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         BadVersion,
                         ::testing::Values(VersionCase {"aboveSigned64", "18446744073709551615"},
                                           VersionCase {"justAboveSigned64", "9223372036854775808"},
                                           VersionCase {"negative", "-7"},
                                           VersionCase {"fraction", "12.5"},
                                           VersionCase {"text", R"("12")"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A version below the one the book reached is no bad answer but a server that lost the business's data (or another
// server): the run says so, sends the book to it again and stores what it answers now; nothing is set aside.
TEST_F(HostileAnswers, aVersionBelowTheStoredOneSendsTheBookAgain)
{
    addContact(QStringLiteral("Amna"));
    ASSERT_TRUE(installation.sync().success);
    ASSERT_GT(storedVersion(), 0);
    addContact(QStringLiteral("Badr"));
    hostile.answerRoute(pullRoute, HostileServer::json(200, pullAnswer("0")));
    const auto contactCreates = [this] {
        qsizetype creates = 0;
        for (const HostileServer::Received& request : hostile.received())
            creates += request.method == "POST" && request.path == QLatin1String("/api/v1/contacts") ? 1 : 0;
        return creates;
    };
    const qsizetype createsBefore = contactCreates();

    const SyncResult result = installation.sync();

    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_TRUE(result.serverLostData);
    EXPECT_TRUE(CloudSyncNotifier::outcomeText(result).contains(QStringLiteral("أُعيد إرسال بيانات الدفتر")))
        << CloudSyncNotifier::outcomeText(result).toStdString();
    EXPECT_EQ(storedVersion(), 0);
    EXPECT_TRUE(installation.pending().isEmpty());
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE is_synced = 1")), 2);
    EXPECT_EQ(serverContacts(), 2);
    // Both went again after Badr's first create: the server still held them and answered with its copies, which
    // count as sent.
    EXPECT_EQ(contactCreates() - createsBefore, 3);
}

struct DataIdCase
{
    const char* name;
    std::string dataId;
    bool namesAnotherData;
};

class DataId : public HostileAnswers, public ::testing::WithParamInterface<DataIdCase>
{
};

// The server's name of the business's data: another one than the book pulled under is a loss, and the book goes to
// the server again; a value that is no short text names nothing and changes nothing.
TEST_P(DataId, aNewNameIsALossAndAnOddOneIsPassedOver)
{
    addContact(QStringLiteral("Amna"));
    ASSERT_TRUE(installation.sync().success);
    SyncDao syncDao(installation.database());
    const QString knownBefore = waitForTask(syncDao.getServerDataId(tenantId));
    ASSERT_FALSE(knownBefore.isEmpty()) << "the stand-in names the business's data";
    const QByteArray version = QByteArray::number(storedVersion());
    hostile.answerRoute(pullRoute,
                        HostileServer::json(200,
                                            R"({"changes":[],"current_version":)" + version + R"(,"server_data_id":)"
                                                + QByteArray::fromStdString(GetParam().dataId) + "}"));

    const SyncResult result = installation.sync();

    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.serverLostData, GetParam().namesAnotherData);
    const QString knownAfter = waitForTask(syncDao.getServerDataId(tenantId));
    EXPECT_EQ(knownAfter, GetParam().namesAnotherData ? QStringLiteral("another") : knownBefore);
    EXPECT_TRUE(installation.pending().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DataId,
                         ::testing::Values(DataIdCase {"anotherName", R"("another")", true},
                                           DataIdCase {"number", "5", false},
                                           DataIdCase {"null", "null", false},
                                           DataIdCase {"empty", R"("")", false},
                                           DataIdCase {"object", R"({"id":"another"})", false},
                                           DataIdCase {"tooLong", "\"" + std::string(200, 'x') + "\"", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A version stored wrapped by an earlier run (-1 for 2^64 - 1) would be refused by the server for good.
TEST_F(HostileAnswers, aStoredNegativeVersionRecovers)
{
    addContact(QStringLiteral("Amna"));
    ASSERT_TRUE(installation.sync().success);
    SyncDao syncDao(installation.database());
    waitForTask(syncDao.setServerSyncVersion(-1, tenantId));

    const SyncResult result = installation.sync();

    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_GE(storedVersion(), 0);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 1);
}

// A value of megabytes in a pulled row: whatever the run makes of it, what it tells stays short, and the row is
// not written as it came.
TEST_F(HostileAnswers, aHugeValueNeverBecomesAHugeMessage)
{
    addContact(QStringLiteral("Amna"));
    const QByteArray huge(4 * 1024 * 1024, 'x');
    const QByteArray change = R"([{"entity_type":"contact","operation":"create","payload":{"id":"c-huge","tenant_id":")"
        + tenantId.toUtf8() + R"(","name":")" + huge + R"(","contact_type":"customer","version":1}}])";
    hostile.answerRoute(pullRoute, HostileServer::json(200, pullAnswer("5", change)));

    const SyncResult result = installation.sync();

    EXPECT_LE(result.message.size(), ErrorMessages::shownLimit);
    EXPECT_LE(CloudSyncNotifier::outcomeText(result).size(), ErrorMessages::shownLimit + 100);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE length(name) > 1000")), 0);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 1);
    // Whatever a result carries, the line the sync screen and the dashboard show stays short.
    const SyncResult dump {false, QString(4'000'000, QLatin1Char('x')), 3};
    EXPECT_LE(CloudSyncNotifier::outcomeText(dump).size(), ErrorMessages::shownLimit + 100);
}

// A server that sends its answer a byte at a time never goes quiet long enough for the receive time-out;
// the whole request's time-out ends it, and the run with it, so the next run can start.
// A pull answer is read as it comes, without a bound on its whole time: one that trickles on past its last row ends
// the run once the run's wait passes without progress.
TEST(HostileTrickle, theRunsWaitEndsATrickledPull)
{
    CloudServerProcess server;
    HostileServer hostile {server.port()};
    server.registerAccount(accountEmail);
    SyncTimings timings;
    timings.answerWait = 1500ms;
    SyncInstallation installation {hostile.baseUrl(), timings, {}, {.total = 3000ms}};
    installation.logIn(accountEmail);
    NewContact contact {
        .tenantId = installation.tenantId(), .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")};
    waitForTask(installation.contacts().createContact(contact));
    HostileServer::Answer trickled = HostileServer::json(200, pullAnswer("5") + QByteArray(8000, ' '));
    trickled.trickleInterval = 50ms;
    hostile.answerRoute(pullRoute, trickled);

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_NE(result.message.indexOf(QLatin1String("in time")), -1) << result.message.toStdString();
    EXPECT_FALSE(installation.service().isSyncing());
    hostile.reset();
    const SyncResult again = installation.sync();
    EXPECT_TRUE(again.success) << again.message.toStdString();
}

struct SignInAnswerCase
{
    const char* name;
    const char* body;
};

class SignInAnswer : public ::testing::TestWithParam<SignInAnswerCase>
{
};

// A log-in answer that signs nobody in is a failure, and nothing of it is kept.
TEST_P(SignInAnswer, withoutAnAccessTokenIsAnInvalidAnswer)
{
    HostileServer hostile;
    hostile.answerRoute(QStringLiteral("POST /api/v1/auth/login"), HostileServer::json(200, GetParam().body));
    SyncInstallation installation {hostile.baseUrl()};

    const AuthResult result = waitForTask(installation.auth().login(accountEmail, QStringLiteral("secret123")));

    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.errorMessageAr, QStringLiteral("استجابة غير صالحة من الخادم"));
    EXPECT_EQ(installation.auth().accessToken(), std::nullopt);
    EXPECT_EQ(installation.auth().currentTenant(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SignInAnswer,
    ::testing::Values(
        SignInAnswerCase {"noToken", R"({"refresh_token":"r","user":{"id":"u1"},"tenant":{"id":"t1"}})"},
        SignInAnswerCase {"emptyToken",
                          R"({"access_token":"","refresh_token":"r","user":{"id":"u1"},"tenant":{"id":"t1"}})"},
        SignInAnswerCase {"nullToken",
                          R"({"access_token":null,"refresh_token":"r","user":{"id":"u1"},"tenant":{"id":"t1"}})"}),
    [](const auto& row) { return std::string(row.param.name); });

// A refresh answer without an access token is a failed refresh: no empty token is kept to sign later requests.
TEST_F(HostileAnswers, aRefreshWithoutAnAccessTokenFailsTheRun)
{
    addContact(QStringLiteral("Amna"));
    server.expireAccessTokens();
    hostile.answerRoute(QStringLiteral("POST /api/v1/auth/refresh"),
                        HostileServer::json(200, R"({"refresh_token":"r2","token_type":"bearer","expires_in":3600})"));

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_NE(installation.auth().accessToken(), std::optional<QString>(QString()));
    EXPECT_EQ(installation.pending().size(), 1);
}

// Closing the program while a pull waits for the list of contacts: the run goes on inside the repository after
// the service is gone (it writes the contacts listed), and must find the repository still there; the
// sanitizers catch a read of freed memory.
TEST_F(HostileAnswers, aRunOutlivesItsServiceWithoutReadingFreedMemory)
{
    const Contact contact = addContact(QStringLiteral("Amna"));
    server.setFault(QStringLiteral("GET"), QStringLiteral("/api/v1/contacts"), std::nullopt, {}, 500);
    QCoro::Task<SyncResult> running = installation.service().sync();
    ASSERT_TRUE(
        testsupport::eventually([&] { return hostile.requests().contains(QStringLiteral("GET /api/v1/contacts")); }));

    installation.destroyService();
    const SyncResult result = waitForTask(std::move(running));

    EXPECT_FALSE(result.success);
    EXPECT_TRUE(installation.pending().isEmpty());
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE is_synced = 1 AND id = '")
                                 + contact.id + QLatin1Char('\'')),
              1);
}

} // namespace
} // namespace ledrovo
