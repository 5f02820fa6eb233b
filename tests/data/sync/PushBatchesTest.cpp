// A push of more changes than one batch of its bookkeeping, which the loop writes while it goes on sending: what
// the server took is written down, batch after batch, also when the push stops half-way. The next record is made
// ready while a request is on its way (once it has gone out), and made again when a member's settling of a conflict
// changed its rows.

#include "SyncInstallation.h"
#include "data/sync/SyncedTables.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using testsupport::waitForTask;
const QString createsPath = QStringLiteral("/api/v1/contacts");
// Two and a half batches.
constexpr int batchedCount = int(pushBookkeepingBatch) * 5 / 2;

class PushBatchesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.registerAccount(testing::accountEmail);
        installation.logIn(testing::accountEmail);
        run.tenantId = installation.tenantId();
        run.deviceId = QStringLiteral("test-device");
        // Contacts with their queued creates, as the program queues them, in one transaction.
        auto queue = [tenantId = run.tenantId](sql::Executor& executor) {
            executor.execute(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO contacts (id, tenant_id, name, contact_type, is_active, created_at, "
                               "updated_at, version, is_synced) "
                               "SELECT lower(hex(randomblob(16))), ?, 'Customer ' || i, 'customer', 1, 0, 0, 1, 0 "
                               "FROM n"),
                sql::values(batchedCount, tenantId));
            executor.execute(QStringLiteral(
                "INSERT INTO pending_syncs (entity_type, entity_id, operation, payload, created_at) "
                "SELECT 'contact', id, 'create', json_object('id', id, 'contact_type', contact_type, 'name', name), 0 "
                "FROM contacts ORDER BY rowid"));
        };
        waitForTask(installation.database().transaction(std::move(queue)));
    }

    qint64 queued() { return installation.count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")); }
    qint64 synced() { return installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE is_synced = 1")); }

    testsupport::CloudServerProcess server;
    testing::SyncInstallation installation {server.baseUrl()};
    SyncRun run;
};

TEST_F(PushBatchesTest, everyBatchIsWrittenDown)
{
    const PushMember contacts = pushMemberOf(installation.database(), syncedtables::contacts());

    EXPECT_TRUE(waitForTask(runPushLoop(installation.database(), installation.http(), run, contacts)));

    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(synced(), batchedCount);
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), createsPath), batchedCount);
}

TEST_F(PushBatchesTest, aPushThatStopsHalfWayKeepsQueuedExactlyWhatTheServerDidNotTake)
{
    PushMember contacts = pushMemberOf(installation.database(), syncedtables::contacts());
    // The server's refusal stops this push, as a lost connection stops any.
    contacts.stopKinds.append(HttpFailureKind::BadResponse);
    std::optional<bool> finished;
    std::exception_ptr failure;
    auto pushing = [&]() -> QCoro::Task<> {
        try {
            finished = co_await runPushLoop(installation.database(), installation.http(), run, contacts);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    QCoro::Task<> push = pushing();
    // Once a batch and a half went, the server refuses every later create.
    bool refusing = false;
    ASSERT_TRUE(testsupport::eventually([&] {
        if (!refusing && server.requestCount(QStringLiteral("POST"), createsPath) >= batchedCount * 3 / 5) {
            server.setFault(QStringLiteral("POST"), createsPath, 503, {}, 0, 0);
            refusing = true;
        }
        return finished.has_value() || failure;
    }));
    ASSERT_FALSE(failure);
    ASSERT_TRUE(refusing);

    EXPECT_FALSE(*finished);
    EXPECT_TRUE(run.pushStopped);
    // Every create the server took is out of the queue with its row synced, the refused one and the rest wait.
    const qint64 taken = server.requestCount(QStringLiteral("POST"), createsPath) - 1;
    EXPECT_GT(taken, pushBookkeepingBatch);
    EXPECT_LT(taken, batchedCount);
    EXPECT_EQ(synced(), taken);
    EXPECT_EQ(queued(), batchedCount - taken);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts c JOIN pending_syncs p ON "
                                                "p.entity_id = c.id WHERE c.is_synced = 1")),
              0);
}

// Notes the body of every request the client sends.
class BodyRecorder : public HttpInterceptor
{
public:
    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request) override
    {
        bodies.append(request.body.value_or(Json()));
        co_return std::nullopt;
    }

    QList<Json> bodies;
};

// A member's own settling of a conflict that moves every contact of the book to another city.
QCoro::Task<bool> moveEveryContact(AppDatabase& database, QString city)
{
    auto write = [city](sql::Executor& executor) {
        executor.execute(QStringLiteral("UPDATE contacts SET city = ?"), sql::values(city));
    };
    co_await database.transaction(std::move(write));
    co_return true;
}

// The next record is made ready while a request is on its way; a member settling that request's conflict itself
// may change the rows it was made from, and it then goes as the rows stand after that.
TEST_F(PushBatchesTest, theRecordAfterASettledConflictGoesAsItsRowStandsAfterIt)
{
    PushMember contacts = pushMemberOf(installation.database(), syncedtables::contacts());
    AppDatabase& database = installation.database();
    contacts.settleConflict
        = [&database](PendingSync, Json) { return moveEveryContact(database, QStringLiteral("Omdurman")); };
    const auto recorder = std::make_shared<BodyRecorder>();
    installation.http().addInterceptor(recorder);
    server.setFault(QStringLiteral("POST"), createsPath, 422, QJsonObject {{QStringLiteral("detail"), "refused"}});

    EXPECT_TRUE(waitForTask(runPushLoop(database, installation.http(), run, contacts)));

    ASSERT_EQ(recorder->bodies.size(), batchedCount);
    EXPECT_TRUE(recorder->bodies.first().value("city", Json()).is_null());
    for (qsizetype index = 1; index < recorder->bodies.size(); ++index)
        ASSERT_EQ(recorder->bodies.at(index).value("city", Json()), "Omdurman") << "request " << index;
    EXPECT_EQ(synced(), batchedCount - 1);
    EXPECT_EQ(queued(), 0);
}

// The next record waits for the request before it to go out; a request that never goes out (no server) still ends
// the push, with every record queued.
TEST_F(PushBatchesTest, aPushWhoseRequestNeverGoesOutEndsWithEverythingQueued)
{
    const PushMember contacts = pushMemberOf(installation.database(), syncedtables::contacts());
    server.stop();

    EXPECT_FALSE(waitForTask(runPushLoop(installation.database(), installation.http(), run, contacts)));

    EXPECT_TRUE(run.pushStopped);
    EXPECT_EQ(synced(), 0);
    EXPECT_EQ(queued(), batchedCount);
}

QCoro::Task<QHash<QString, Json>> failingRead(QStringList)
{
    throw std::runtime_error("the disk failed");
    co_return {};
}

// The rows of the next creates are read while a request is on its way; when that read fails, the push ends there,
// with what the server took written down.
TEST_F(PushBatchesTest, aReadAheadThatFailsEndsThePushAfterWhatWasSentIsWrittenDown)
{
    PushMember contacts = pushMemberOf(installation.database(), syncedtables::contacts());
    const RowsReader reads = contacts.readRows;
    int readCount = 0;
    contacts.readRows = [reads, &readCount](QStringList ids) {
        return ++readCount == 1 ? reads(std::move(ids)) : failingRead(std::move(ids));
    };

    EXPECT_THROW(waitForTask(runPushLoop(installation.database(), installation.http(), run, contacts)),
                 std::runtime_error);

    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), createsPath), pushRowsAhead);
    EXPECT_EQ(synced(), pushRowsAhead);
    EXPECT_EQ(queued(), batchedCount - pushRowsAhead);
}

} // namespace
} // namespace ledrovo
