// One installation against a server that answers with what the client must bound or refuse: an error page
// that is not UTF-8, an answer of hundreds of megabytes, and answers cut short after a whole-looking body.
// Each is an HTTP failure like any other: the run goes on where it would for a refused request, nothing of a
// refused answer is stored, and the version stays where it was.

#include "HostileServerFixture.h"
#include "SyncInstallation.h"
#include "data/database/dao/SyncDao.h"
#include "data/errors/ErrorMessages.h"
#include "data/sync/VersionedUpsert.h"
#include "support/EventLoopHeartbeat.h"
#include "support/PeakMemory.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/HostileServer.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <cstdio>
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

using ledrovo::testing::accountEmail;
using ledrovo::testing::contactsRoute;
using ledrovo::testing::pullRoute;

// "خطأ في الخادم" in windows-1256, as an Arabic server's error page comes.
const QByteArray arabicPageIn1256 = "<html><body>\xCE\xD8\xC3 \xDD\xED \xC7\xE1\xCE\xC7\xCF\xE3</body></html>";

class AnswerBounds : public HostileServerFixture
{
protected:
    QStringList serverContactNames()
    {
        QStringList names;
        for (const QJsonValue& item : serverContactItems())
            names << item.toObject().value(QStringLiteral("name")).toString();
        return names;
    }

    // A pull answer holding one new contact of the business, and a version far ahead.
    QByteArray pullWithAContact()
    {
        return R"({"changes":[{"entity_type":"contact","operation":"create","payload":{"id":"c-pulled","tenant_id":")"
            + tenantId.toUtf8()
            + R"(","name":"From the server","contact_type":"customer","version":1}}],"current_version":999})";
    }
};

// A push answered 502 with a page in windows-1256: that record stays queued, the next one goes, and the pull
// runs, as for any other 502.
TEST_F(AnswerBounds, aNonUtf8ErrorPageLetsTheRunGoOn)
{
    const Contact first = addContact(QStringLiteral("Amna"));
    addContact(QStringLiteral("Badr"));
    hostile.answerRoute(contactsRoute, HostileServer::page(502, arabicPageIn1256), 1);

    const SyncResult result = installation.sync();

    EXPECT_EQ(result.message.indexOf(QLatin1String("json")), -1) << result.message.toStdString();
    EXPECT_EQ(serverContactNames(), QStringList {QStringLiteral("Badr")});
    ASSERT_EQ(installation.pending().size(), 1);
    EXPECT_EQ(installation.pending().first().entityId, first.id);
    EXPECT_TRUE(hostile.requests().contains(pullRoute));
}

// A 409 with such a page sets the record aside as a conflict, as a 409 does, and the next record goes.
TEST_F(AnswerBounds, aNonUtf8ConflictPageIsKeptAsAConflict)
{
    addContact(QStringLiteral("Amna"));
    addContact(QStringLiteral("Badr"));
    hostile.answerRoute(contactsRoute, HostileServer::page(409, arabicPageIn1256), 1);

    const SyncResult result = installation.sync();

    EXPECT_EQ(result.message.indexOf(QLatin1String("json")), -1) << result.message.toStdString();
    EXPECT_EQ(serverContactNames(), QStringList {QStringLiteral("Badr")});
    EXPECT_TRUE(installation.pending().isEmpty());
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 1);
}

// A 401 with such a page is refreshed like any 401, and the repeated request goes through.
TEST_F(AnswerBounds, aNonUtf8UnauthorizedPageStillRefreshesTheToken)
{
    addContact(QStringLiteral("Amna"));
    hostile.answerRoute(contactsRoute, HostileServer::page(401, arabicPageIn1256), 1);

    const SyncResult result = installation.sync();

    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_TRUE(hostile.requests().contains(QStringLiteral("POST /api/v1/auth/refresh")));
    EXPECT_EQ(serverContactNames(), QStringList {QStringLiteral("Amna")});
    EXPECT_TRUE(installation.pending().isEmpty());
}

// A 300 MB pull answer, sent in chunks without a length, whose one value never ends: the run fails short and soon,
// nothing of the answer is stored, and the memory never holds the answer.
TEST_F(AnswerBounds, aHugePullAnswerFailsShortAndStoresNothing)
{
    addContact(QStringLiteral("Amna"));
    ASSERT_TRUE(installation.sync().success);
    const qint64 versionBefore = storedVersion();
    HostileServer::Answer huge = HostileServer::json(200, pullWithAContact().chopped(1) + R"(,"pad":")");
    huge.stream = HostileServer::Answer::Stream {QByteArray(4096, 'x'), 300LL * 1024 * 1024, R"("})", false};
    hostile.answerRoute(pullRoute, huge);
    testsupport::HeapHighWater heap;
    testsupport::EventLoopHeartbeat heartbeat;

    const SyncResult result = installation.sync();
    heartbeat.beat();
    heap.sample();

    std::printf("300 MB answer: the heap grew by %.1f MB at most (resident memory %.1f MB); longest event-loop stall "
                "%.1f ms (%.1f ms of it busy)\n",
                heap.grownMb(),
                heap.residentGrownMb(),
                heartbeat.longestMs(),
                heartbeat.longestBusyMs());
    EXPECT_FALSE(result.success);
    EXPECT_LE(result.message.size(), 120) << result.message.toStdString();
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 1);
    EXPECT_EQ(storedVersion(), versionBefore);
    // One value of the answer is read up to 8 MB, and nothing made of it.
    EXPECT_LT(heap.grownMb(), 100.0);
}

// A pull answer that keeps coming and completes nothing (a byte now and then, never a row) ends the run once the
// run's wait runs out without progress, long before the server would finish it; the version stays.
TEST_F(AnswerBounds, aPullAnswerThatTricklesWithoutARowEndsTheRun)
{
    SyncTimings timings;
    timings.answerWait = std::chrono::milliseconds(1500);
    SyncInstallation patient(hostile.baseUrl(), timings);
    patient.logIn(ownerEmail());
    HostileServer::Answer trickled = HostileServer::json(200, R"({"changes":[)" + QByteArray(200, ' ') + "]}");
    const std::chrono::milliseconds interval(50);
    trickled.trickleInterval = interval;
    hostile.answerRoute(pullRoute, trickled);
    QElapsedTimer clock;
    clock.start();

    const SyncResult result = patient.sync();

    EXPECT_FALSE(result.success);
    EXPECT_NE(result.message.indexOf(QLatin1String("in time")), -1) << result.message.toStdString();
    EXPECT_LT(clock.elapsed(), 214 * interval.count());
    SyncDao syncDao(patient.database());
    EXPECT_EQ(waitForTask(syncDao.getServerSyncVersion(tenantId)), 0);
}

// A pull of more rows than one page, with a row the program cannot read in a later page: pages are read on a
// worker while the one before is written, and the failure waits for the page on its way. The first page stays
// written, nothing of the bad row's page is (where the pages end depends on how the answer arrives), the run fails
// and the version stays.
TEST_F(AnswerBounds, aBadRowInALaterPageStopsThePullAfterThePagesBeforeIt)
{
    ASSERT_TRUE(installation.sync().success);
    const qint64 versionBefore = storedVersion();
    const qsizetype rows = upsertPageSize * 12 / 5;
    const qsizetype badRow = upsertPageSize * 8 / 5;
    QByteArray changes = "[";
    for (qsizetype index = 0; index < rows; ++index) {
        const QByteArray name = index == badRow ? "null" : "\"Customer " + QByteArray::number(index) + '"';
        changes += QByteArray(index > 0 ? "," : "")
            + R"({"entity_type":"contact","operation":"create","payload":{"id":"c-paged-)" + QByteArray::number(index)
            + R"(","tenant_id":")" + tenantId.toUtf8() + R"(","name":)" + name
            + R"(,"contact_type":"customer","version":1}})";
    }
    changes += "]";
    hostile.answerRoute(pullRoute, HostileServer::json(200, R"({"changes":)" + changes + R"(,"current_version":999})"));

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_NE(result.message.indexOf(QLatin1String("name")), -1) << result.message.toStdString();
    const qint64 written
        = installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE id LIKE 'c-paged-%'"));
    EXPECT_GE(written, upsertPageSize);
    EXPECT_LT(written, badRow);
    // The rows written are the answer's first ones, in order.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COALESCE(MAX(CAST(substr(id, 9) AS INTEGER)), -1) + 1 FROM "
                                                "contacts WHERE id LIKE 'c-paged-%'")),
              written);
    EXPECT_EQ(storedVersion(), versionBefore);
}

struct CutShortCase
{
    const char* name;
    HostileServer::Answer (*answer)(const QByteArray& body);
};

class CutShortPull : public AnswerBounds, public ::testing::WithParamInterface<CutShortCase>
{
};

// A pull answer whose body is whole JSON but did not come whole is not taken: the contact in it is not stored and
// the version does not move. Every pull of the run gets it, the contact's among them.
TEST_P(CutShortPull, storesNothingAndKeepsTheVersion)
{
    addContact(QStringLiteral("Amna"));
    ASSERT_TRUE(installation.sync().success);
    const qint64 versionBefore = storedVersion();
    hostile.answerRoute(pullRoute, GetParam().answer(pullWithAContact()));

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE id = 'c-pulled'")), 0);
    EXPECT_EQ(storedVersion(), versionBefore);
    // The run tells what became of it: the pulls keep what they wrote before a cut, so "nothing was kept" would be
    // wrong for a cut part-way through a long pull.
    EXPECT_EQ(result.failureDetail, ErrorMessages::syncAnswerCutShort());
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         CutShortPull,
                         ::testing::Values(CutShortCase {"lengthBeyondTheBody",
                                                         [](const QByteArray& body) {
                                                             HostileServer::Answer answer
                                                                 = HostileServer::json(200, body);
                                                             answer.missingBytes = 1000;
                                                             return answer;
                                                         }},
                                           CutShortCase {
                                               "connectionLostBeforeTheLastChunk",
                                               [](const QByteArray& body) {
                                                   HostileServer::Answer answer = HostileServer::json(200, body);
                                                   answer.stream = HostileServer::Answer::Stream {" ", 1, {}, true};
                                                   return answer;
                                               }}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
