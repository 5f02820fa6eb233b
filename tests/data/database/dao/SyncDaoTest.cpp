/*
 * Checks the sync data access object: the queue of pending records, stored conflicts, and settings
 * including the server version and last sync time. Each test writes through the object and reads
 * back through it, or through the raw table or setting when the stored form matters. Every test
 * has its own LedgerBook, whose clock stands still unless a test moves it, so creation times can
 * be compared exactly.
 */
#include "data/database/dao/SyncDao.h"

#include "LedgerBook.h"

#include <gtest/gtest.h>

using namespace ledrovo;
using namespace ledrovo::testing;

namespace
{

class SyncDaoTest : public ::testing::Test
{
protected:
    QList<PendingSync> pending(const QString& entityType)
    {
        return book.wait(book.syncDao().getPendingSyncsForEntity(entityType));
    }

    LedgerBook book;
};

// The ordered JSON type keeps keys as they were inserted. The default type would sort them and put
// "description" before "id", changing the stored text.
TEST_F(SyncDaoTest, queuesThePayloadInTheCallersKeyOrder)
{
    nlohmann::ordered_json payload;
    payload["id"] = "t-1";
    payload["tenant_id"] = "tenant-a";
    payload["description"] = nullptr;
    // The nested braces make an array of one object, since each inner pair starts with a string
    // and so is read as key and value.
    payload["lines"] = nlohmann::ordered_json::array({{{"account_id", "a-1"}, {"debit", 100.5}, {"credit", 0}}});

    const qint64 id = book.wait(book.syncDao().addPendingSync(
        QStringLiteral("t-1"), QStringLiteral("transaction"), QStringLiteral("create"), payload));

    const QList<PendingSync> records = pending(QStringLiteral("transaction"));
    // Stops the test here if the count is wrong, as indexing an empty list below would be invalid.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].id, id);
    EXPECT_EQ(records[0].entityId, QStringLiteral("t-1"));
    EXPECT_EQ(records[0].operation, QStringLiteral("create"));
    // The text is compact, null is kept as a value, and the integer 0 stays "0" while 100.5 keeps
    // its fraction.
    EXPECT_EQ(records[0].payload,
              QStringLiteral(R"({"id":"t-1","tenant_id":"tenant-a","description":null,)"
                             R"("lines":[{"account_id":"a-1","debit":100.5,"credit":0}]})"));
    // No time was passed in, so this value comes from the book's clock.
    EXPECT_EQ(records[0].createdAt, LedgerBook::now());
    EXPECT_EQ(records[0].retryCount, 0);
    EXPECT_FALSE(records[0].lastError.has_value());
}

// The queue goes in the order it was written, whatever the clock said: after a clock set back, a later record with an
// earlier time still comes after the records written before it.
TEST_F(SyncDaoTest, recordsOfOneEntityTypeComeInTheOrderTheyWereWrittenWhateverTheClock)
{
    auto add = [&](const char* entityId, const char* entityType, const char* operation) {
        book.wait(book.syncDao().addPendingSync(QString::fromUtf8(entityId),
                                                QString::fromUtf8(entityType),
                                                QString::fromUtf8(operation),
                                                nlohmann::ordered_json::object()));
    };
    add("t-2", "transaction", "create");
    // A record of another type between the two for t-2, which the query by type must skip.
    add("a-1", "account", "create");
    add("t-2", "transaction", "post");
    book.clock().setTime(LedgerBook::now().addSecs(-60)); // a record with a later id but an earlier time
    add("t-1", "transaction", "create");

    QStringList order;
    for (const PendingSync& record : pending(QStringLiteral("transaction")))
        order << record.entityId + QLatin1Char('/') + record.operation;
    // Sorting by time would put t-1/create first, as it is stamped 09:29 and the others 09:30.
    EXPECT_EQ(order,
              QStringList({QStringLiteral("t-2/create"), QStringLiteral("t-2/post"), QStringLiteral("t-1/create")}));
}

TEST_F(SyncDaoTest, theWatchedCountIsDeliveredAtOnceAndAfterEveryQueueWrite)
{
    QObject context;
    QList<qint64> counts;
    // The callback only appends, so the list's size tells how many deliveries have come. The test
    // waits for each one before the next write, giving 0, then 1 after the add, then 0 after the
    // removal.
    book.syncDao().watchPendingSyncCount(&context, [&](qint64 count) { counts << count; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.size() == 1; }));
    EXPECT_EQ(counts, QList<qint64>({0}));

    const qint64 id = book.wait(book.syncDao().addPendingSync(
        QStringLiteral("a-1"), QStringLiteral("account"), QStringLiteral("create"), nlohmann::ordered_json::object()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.size() == 2; }));
    EXPECT_EQ(counts.last(), 1);
    EXPECT_EQ(book.wait(book.syncDao().getPendingSyncCount()), 1);

    book.wait(book.syncDao().removePendingSync(id));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.size() == 3; }));
    EXPECT_EQ(counts.last(), 0);
}

TEST_F(SyncDaoTest, aRecordQueuedInsideARolledBackTransactionIsGone)
{
    const SyncDao& dao = book.syncDao();
    // The record is added before the throw, so a count of zero afterwards shows that it was undone
    // with the transaction. The exception reaches the caller through wait with its type unchanged.
    EXPECT_THROW(book.wait(book.database().transaction([&dao](sql::Executor& executor) {
        dao.addPendingSync(executor,
                           QStringLiteral("a-1"),
                           QStringLiteral("account"),
                           QStringLiteral("create"),
                           nlohmann::ordered_json::object(),
                           LedgerBook::now());
        throw std::runtime_error("the local write failed");
    })),
                 std::runtime_error);
    EXPECT_EQ(book.wait(book.syncDao().getPendingSyncCount()), 0);
}

TEST_F(SyncDaoTest, conflictsAreStoredUnresolved)
{
    EXPECT_EQ(book.wait(book.syncDao().getUnresolvedConflictCount()), 0);
    book.wait(book.syncDao().addSyncConflict(
        QStringLiteral("t-1"), QStringLiteral("transaction"), {{"id", "t-1"}}, nlohmann::ordered_json::object()));

    // Reads the table directly, because the stored columns are checked here and not just the
    // count.
    const QList<SyncConflict> conflicts = book.wait(book.database().get(sql::select(book.database().syncConflicts())));
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts[0].localData, QStringLiteral(R"({"id":"t-1"})"));
    EXPECT_EQ(conflicts[0].serverPayload, QStringLiteral("{}"));
    EXPECT_EQ(conflicts[0].resolution, QString());
    EXPECT_FALSE(conflicts[0].isResolved);
    EXPECT_EQ(book.wait(book.syncDao().getUnresolvedConflictCount()), 1);
}

TEST_F(SyncDaoTest, aSettingIsStoredOnceWithItsLastValue)
{
    // The book keeps settings of its own (the identifying forms' version): only the token's row is counted.
    const qint64 settingsBefore = book.countRows(QStringLiteral("app_settings"));
    book.wait(book.syncDao().setSetting(QStringLiteral("auth_token"), QStringLiteral("first")));
    book.wait(book.syncDao().setSetting(QStringLiteral("auth_token"), QStringLiteral("second")));

    EXPECT_EQ(book.wait(book.syncDao().getAuthToken()), QStringLiteral("second"));
    // Two writes to the same key add one row, so the second replaced the first value.
    EXPECT_EQ(book.countRows(QStringLiteral("app_settings")), settingsBefore + 1);
    EXPECT_FALSE(book.wait(book.syncDao().getSetting(QStringLiteral("missing"))).has_value());
}

struct SyncVersionCase
{
    const char* name;
    const char* stored; // nullptr: never stored
    qint64 version;
};

// Adds the parameter through WithParamInterface because SyncDaoTest already derives from Test.
// TestWithParam would bring in a second Test base.
class ServerSyncVersion : public SyncDaoTest, public ::testing::WithParamInterface<SyncVersionCase>
{
};

TEST_P(ServerSyncVersion, readsTheStoredDecimalOrZero)
{
    // A null pointer leaves the setting unwritten, which is the case of a book that has never
    // synced.
    if (GetParam().stored)
        book.wait(
            book.syncDao().setSetting(QStringLiteral("server_sync_version"), QString::fromUtf8(GetParam().stored)));
    EXPECT_EQ(book.wait(book.syncDao().getServerSyncVersion()), GetParam().version);
}

// The whole text must be a number: "12abc" gives 0, not 12. The valid case is too large for 32
// bits, so a narrower conversion would show.
INSTANTIATE_TEST_SUITE_P(Texts,
                         ServerSyncVersion,
                         ::testing::Values(SyncVersionCase {"absent", nullptr, 0},
                                           SyncVersionCase {"number", "1741600000123", 1741600000123},
                                           SyncVersionCase {"lettersOnly", "abc", 0},
                                           SyncVersionCase {"trailingLetters", "12abc", 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(SyncDaoTest, theServerSyncVersionRoundTrips)
{
    book.wait(book.syncDao().setServerSyncVersion(987654321012));
    // Reading the raw setting pins the stored form as plain decimal digits, which the getter alone
    // would not prove.
    EXPECT_EQ(book.wait(book.syncDao().getSetting(QStringLiteral("server_sync_version"))),
              QStringLiteral("987654321012"));
    EXPECT_EQ(book.wait(book.syncDao().getServerSyncVersion()), 987654321012);
}

TEST_F(SyncDaoTest, theLastSyncTimeIsStoredAsLocalIsoTextWithMilliseconds)
{
    EXPECT_FALSE(book.wait(book.syncDao().getLastSyncTime()).has_value());

    // The 42 milliseconds need a leading zero: the stored text ends in "03.042", not "03.42". It
    // carries no zone suffix, so it is read back as local time.
    const QDateTime time = LedgerBook::date(2025, 3, 9, 7, 5, 3).addMSecs(42);
    book.wait(book.syncDao().setLastSyncTime(time));

    EXPECT_EQ(book.wait(book.syncDao().getSetting(QStringLiteral("last_sync_time"))),
              QStringLiteral("2025-03-09T07:05:03.042"));
    EXPECT_EQ(book.wait(book.syncDao().getLastSyncTime()), time);
}

TEST_F(SyncDaoTest, aLastSyncTimeThatIsNotADateReadsAsNone)
{
    // Written through the general setter, since setLastSyncTime takes a date and could not store
    // such text. The getter must return no value and not throw.
    book.wait(book.syncDao().setSetting(QStringLiteral("last_sync_time"), QStringLiteral("yesterday")));
    EXPECT_FALSE(book.wait(book.syncDao().getLastSyncTime()).has_value());
}

} // namespace
