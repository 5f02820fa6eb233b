/*
 * Checks how TransactionRepository numbers, stores, posts, queues and reads entries, on a
 * temporary book whose clock stands still. The fixture sets up two asset accounts, a revenue
 * account and a journal for one tenant, and each test adds its own entries through the repository
 * or through addEntry(). Results are compared with the returned values, the table counts and the
 * sync queue. The setup already puts records in that queue, so tests measure it before their own
 * step and look at the difference.
 */
#include "RepositoryBook.h"
#include "data/database/dao/TransactionExceptions.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

// GoogleTest builds a new fixture for each test, so every test starts with its own book and no
// entries.
class TransactionRepositoryTest : public ::testing::Test
{
protected:
    // The ids are read from the created rows because the entries refer to accounts and journals by
    // id, not by code. Creating the journal queues a record, so the queue is not empty when a test
    // body starts.
    void SetUp() override
    {
        cash = book.addAccount(tenantA, QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash")).id;
        bank = book.addAccount(tenantA, QStringLiteral("1200"), QStringLiteral("asset"), QStringLiteral("Bank")).id;
        sales = book.addAccount(tenantA, QStringLiteral("4100"), QStringLiteral("revenue"), QStringLiteral("Sales")).id;
        journal = book.journalId(tenantA);
    }

    // Builds the input only and stores nothing. It balances: 60.0 + 40.5 debited equals 100.5
    // credited. These amounts have exact binary forms, so tests may compare them with plain
    // equality.
    NewTransaction threeLines() const
    {
        return NewTransaction {
            .tenantId = tenantA,
            .journalId = journal,
            .transactionDate = RepositoryBook::at(2026, 3, 14, 9, 15, 0),
            .description = QStringLiteral("Daily sales"),
            .reference = QStringLiteral("R-1"),
            .lines = {TransactionLineInput {cash, 60.0, 0.0, QStringLiteral("till")},
                      TransactionLineInput {bank, 40.5, 0.0, std::nullopt},
                      TransactionLineInput {sales, 0.0, 100.5, std::nullopt}},
        };
    }

    RepositoryBook book;
    QString cash;
    QString bank;
    QString sales;
    QString journal;
};

// The number is "TXN-" followed by the clock's epoch milliseconds, which have 13 digits for a date
// in 2026. A new entry starts as an unsynced draft, and its lines are numbered from 1 in the order
// given.
TEST_F(TransactionRepositoryTest, numbersTheEntryAndItsLines)
{
    const TransactionWithLines entry = RepositoryBook::wait(book.transactions().createTransaction(threeLines()));

    // A missing number becomes an empty string, which fails the checks below with a message
    // instead of throwing.
    const QString number = entry.transaction.transactionNumber.value_or(QString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^TXN-\\d{13}$")).match(number).hasMatch()) << number.toStdString();
    EXPECT_EQ(number, QStringLiteral("TXN-") + QString::number(RepositoryBook::now().toMSecsSinceEpoch()));
    EXPECT_EQ(entry.transaction.status, QStringLiteral("draft"));
    EXPECT_FALSE(entry.transaction.isSynced);
    ASSERT_EQ(entry.lines.size(), 3);
    // A set drops duplicates, so a size of 3 means that all three lines have different ids.
    QSet<QString> lineIds;
    for (qsizetype i = 0; i < entry.lines.size(); ++i) {
        EXPECT_EQ(entry.lines.at(i).lineOrder, i + 1);
        EXPECT_EQ(entry.lines.at(i).transactionId, entry.transaction.id);
        lineIds.insert(entry.lines.at(i).id);
    }
    EXPECT_EQ(lineIds.size(), 3);
    EXPECT_EQ(entry.lines.at(0).accountId, cash);
    EXPECT_EQ(entry.lines.at(2).credit, 100.5);
}

// A sale and its payment are written in one database transaction within one millisecond: the clock
// stands still here, so every entry after the first must move on to the next free value.
TEST_F(TransactionRepositoryTest, entriesOfOneMillisecondGetNumbersOfTheirOwn)
{
    const NewTransaction entry = threeLines();
    // The lambda holds its own copies of the repository and the entry. It calls the
    // createTransaction overload that takes an executor, which returns its result directly and
    // writes inside the transaction that the caller has opened.
    auto writeThree = [repository = book.transactions(), entry](sql::Executor& executor) {
        // One instant is read for all three entries, so they compete for the same number.
        const QDateTime now = Clock::now();
        QStringList numbers;
        for (int i = 0; i < 3; ++i)
            numbers.append(repository.createTransaction(executor, entry, now).transaction.transactionNumber.value());
        return numbers;
    };
    // The second and third entries must see the numbers written before them in this still
    // uncommitted transaction; otherwise they would take the same value.
    const QStringList numbers = RepositoryBook::wait(book.database().transaction(std::move(writeThree)));
    // A later call in the same millisecond, in a transaction of its own, skips them all.
    const TransactionWithLines fourth = RepositoryBook::wait(book.transactions().createTransaction(entry));

    // With the clock at now, the entries get now, now + 1 and now + 2, and the later call gets now
    // + 3.
    const qint64 now = RepositoryBook::now().toMSecsSinceEpoch();
    const QStringList expected {QStringLiteral("TXN-") + QString::number(now),
                                QStringLiteral("TXN-") + QString::number(now + 1),
                                QStringLiteral("TXN-") + QString::number(now + 2)};
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(fourth.transaction.transactionNumber,
              std::optional<QString>(QStringLiteral("TXN-") + QString::number(now + 3)));
}

// Numbers are the tenant's own: another tenant's entry of the same millisecond takes the same one.
TEST_F(TransactionRepositoryTest, anotherTenantsEntryDoesNotMoveTheNumber)
{
    // The second tenant needs a journal and accounts of its own; the codes 1100 and 4100 may
    // repeat because they belong to another tenant.
    const QString otherJournal = book.journalId(tenantB);
    const QString otherCash
        = book.addAccount(tenantB, QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash")).id;
    const QString otherSales
        = book.addAccount(tenantB, QStringLiteral("4100"), QStringLiteral("revenue"), QStringLiteral("Sales")).id;
    const NewTransaction other {
        .tenantId = tenantB,
        .journalId = otherJournal,
        .transactionDate = RepositoryBook::at(2026, 3, 14, 9, 15, 0),
        .description = QStringLiteral("Other book"),
        .lines = {TransactionLineInput {otherCash, 10.0, 0.0, std::nullopt},
                  TransactionLineInput {otherSales, 0.0, 10.0, std::nullopt}},
    };
    // This entry is stored first. If the search for a free number looked across tenants, the next
    // one would move on by a millisecond and the comparison would fail.
    const TransactionWithLines theirs = RepositoryBook::wait(book.transactions().createTransaction(other));
    const TransactionWithLines ours = RepositoryBook::wait(book.transactions().createTransaction(threeLines()));

    EXPECT_EQ(ours.transaction.transactionNumber, theirs.transaction.transactionNumber);
}

// Creating and posting each queue one record, in that order, for the same entity id. The create
// payload carries the whole entry with its lines, and its date is the fixture's local time, 09:15,
// written without an offset. The post payload carries the id alone.
TEST_F(TransactionRepositoryTest, createThenPostQueuesTwoRecordsWithTheirExactPayloads)
{
    const int before = int(book.pendingSyncs().size());
    const TransactionWithLines entry = RepositoryBook::wait(book.transactions().createTransaction(threeLines()));
    const Transaction posted = RepositoryBook::wait(book.transactions().postTransaction(entry.transaction.id));

    EXPECT_EQ(posted.status, QStringLiteral("posted"));
    EXPECT_FALSE(posted.isSynced);
    EXPECT_TRUE(posted.postedAt.has_value());

    // The queue is read in ascending id order, so skipping the first `before` records leaves those
    // that this test added.
    const QList<PendingSync> queued = book.pendingSyncs().mid(before);
    ASSERT_EQ(queued.size(), 2);
    const QString id = entry.transaction.id;
    EXPECT_EQ(queued.at(0).entityType, QStringLiteral("transaction"));
    EXPECT_EQ(queued.at(0).entityId, id);
    EXPECT_EQ(queued.at(0).operation, QStringLiteral("create"));
    // The tenant is named by the request; the status joins the body as the row holds it when it is sent.
    EXPECT_EQ(RepositoryBook::payloadJson(queued.at(0).payload),
              RepositoryBook::payloadJson(
                  QStringLiteral("{\"id\":\"%1\",\"journal_id\":\"%2\",\"transaction_number\":\"%6\","
                                 "\"transaction_date\":\"2026-03-14T09:15:00.000\",\"description\":\"Daily sales\","
                                 "\"reference\":\"R-1\",\"metadata\":null,\"lines\":["
                                 "{\"account_id\":\"%3\",\"debit\":60.0,\"credit\":0.0,\"description\":\"till\"},"
                                 "{\"account_id\":\"%4\",\"debit\":40.5,\"credit\":0.0,\"description\":null},"
                                 "{\"account_id\":\"%5\",\"debit\":0.0,\"credit\":100.5,\"description\":null}]}")
                      .arg(id, journal, cash, bank, sales, *entry.transaction.transactionNumber)));
    EXPECT_EQ(queued.at(1).entityId, id);
    EXPECT_EQ(queued.at(1).operation, QStringLiteral("post"));
    // With a single key there is no order to allow for, so this payload is compared as text.
    EXPECT_EQ(queued.at(1).payload, QStringLiteral("{\"id\":\"%1\"}").arg(id));
}

// An omitted Arabic name or description goes out as an explicit null, not as a missing key. The
// journal type defaults to "general" on the row but is not part of the payload.
TEST_F(TransactionRepositoryTest, aJournalWithoutArabicNameQueuesNullForIt)
{
    const Journal created = RepositoryBook::wait(book.transactions().createJournal(
        NewJournal {.tenantId = tenantB, .code = QStringLiteral("SJ"), .nameEn = QStringLiteral("Sales Journal")}));

    EXPECT_FALSE(created.nameAr.has_value());
    EXPECT_EQ(created.journalType, QStringLiteral("general"));
    // The setup has queued a journal too; the last record is the newest, so it belongs to this
    // one.
    const PendingSync queued = book.pendingSyncs().last();
    EXPECT_EQ(queued.entityType, QStringLiteral("journal"));
    EXPECT_EQ(queued.operation, QStringLiteral("create"));
    EXPECT_EQ(RepositoryBook::payloadJson(queued.payload),
              RepositoryBook::payloadJson(
                  QStringLiteral("{\"id\":\"%1\",\"code\":\"SJ\",\"name\":\"Sales Journal\","
                                 "\"name_ar\":null,\"description\":null,\"is_active\":true,\"is_system\":false}")
                      .arg(created.id)));
}

// One entry that must be refused, with the exact message expected for it.
struct RefusedLinesCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The account ids hold the word "cash" or "sales" in place of a real id, because the real ones
    // exist only after SetUp() has run.
    QList<TransactionLineInput> lines;
    const char* message;
};

// Joins the fixture's book and accounts with the case given by GetParam().
class RefusedEntry : public TransactionRepositoryTest, public ::testing::WithParamInterface<RefusedLinesCase>
{
};

TEST_P(RefusedEntry, storesAndQueuesNothing)
{
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));
    // The tenant, journal and date stay valid, so the lines are the reason for a refusal.
    NewTransaction entry = threeLines();
    entry.lines.clear();
    // Each line is copied so that its placeholder can be swapped for a real id. Anything other
    // than "cash" becomes the sales account.
    for (TransactionLineInput line : GetParam().lines) {
        line.accountId = line.accountId == QStringLiteral("cash") ? cash : sales;
        entry.lines.append(line);
    }

    // The entry is tried twice, once for the exception type and once for its message. Neither
    // attempt may leave anything behind, so the counts below cover both.
    EXPECT_THROW(RepositoryBook::wait(book.transactions().createTransaction(entry)), TransactionException);
    EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(book.transactions().createTransaction(entry)); }),
              GetParam().message);
    // The setup stores no entries, so these two tables must be empty, while the queue is compared
    // with its earlier size.
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("transaction_lines")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore);
}

// Each case singles out one rule. "unbalanced" has 100.0 against 90.0, a difference of 10.0.
// "oneLine" is unbalanced as well, yet the message expected is about the number of lines, so that
// check must come first. "bothSides" has two lines and totals of 5.0 on each side, so neither the
// line count nor the balance gives a reason to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RefusedEntry,
    ::testing::Values(
        RefusedLinesCase {"unbalanced",
                          {{QStringLiteral("cash"), 100.0, 0.0, {}}, {QStringLiteral("sales"), 0.0, 90.0, {}}},
                          "Transaction is not balanced. Total Debit: 100.0, Total Credit: 90.0, Difference: 10.0"},
        RefusedLinesCase {
            "oneLine", {{QStringLiteral("cash"), 100.0, 0.0, {}}}, "Transaction must have at least 2 lines"},
        RefusedLinesCase {"bothSides",
                          {{QStringLiteral("cash"), 5.0, 5.0, {}}, {QStringLiteral("sales"), 0.0, 0.0, {}}},
                          "Line cannot have both debit and credit amounts"}),
    [](const auto& row) { return std::string(row.param.name); });

// addEntry() posts by default, so the entry is already posted and posting it again is refused
// because of its status. An unknown id is refused with a message that names it.
TEST_F(TransactionRepositoryTest, aRefusedPostQueuesNothingAndKeepsTheDraft)
{
    const TransactionWithLines entry = book.addEntry(tenantA, RepositoryBook::now(), cash, sales, 50.0);
    // Counted after the entry's own create and post records were queued, so any growth would come
    // from the refused calls.
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));

    EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(book.transactions().postTransaction(entry.transaction.id)); }),
              "Only draft transactions can be posted");
    EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(book.transactions().postTransaction(QStringLiteral("nope"))); }),
              "Transaction not found: nope");
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore);
}

// The outcomes differ by cause: the owner gets the entry with its lines, another tenant gets an
// exception, and an unknown id gives an empty result without one. When no tenant is passed, the
// entry is found without an ownership check.
TEST_F(TransactionRepositoryTest, readsAnEntryOnlyForItsOwnTenant)
{
    const TransactionWithLines entry = book.addEntry(tenantA, RepositoryBook::now(), cash, sales, 50.0);

    const auto own = RepositoryBook::wait(book.transactions().getTransactionById(entry.transaction.id, tenantA));
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->lines.size(), 2);
    EXPECT_EQ(thrownMessage(
                  [&] { RepositoryBook::wait(book.transactions().getTransactionById(entry.transaction.id, tenantB)); }),
              "Transaction not found or does not belong to tenant");
    EXPECT_FALSE(
        RepositoryBook::wait(book.transactions().getTransactionById(QStringLiteral("unknown"), tenantA)).has_value());
    EXPECT_TRUE(RepositoryBook::wait(book.transactions().getTransactionById(entry.transaction.id)).has_value());
}

TEST_F(TransactionRepositoryTest, listsAPeriodWithBothBoundsInclusiveNewestFirst)
{
    const QDateTime start = RepositoryBook::at(2026, 3, 1, 0, 0, 0);
    const QDateTime end = RepositoryBook::at(2026, 3, 31, 23, 59, 59);
    book.addEntry(tenantA, start.addSecs(-1), cash, sales, 1.0);
    // Left as a draft on purpose of the check: the period lists drafts as well as posted entries.
    const auto first = book.addEntry(tenantA, start, cash, sales, 2.0, false);
    const auto last = book.addEntry(tenantA, end, cash, sales, 3.0);
    book.addEntry(tenantA, end.addSecs(1), cash, sales, 4.0);

    const QList<TransactionWithLines> period
        = RepositoryBook::wait(book.transactions().getTransactionsByDateRange(tenantA, start, end));
    ASSERT_EQ(period.size(), 2);
    EXPECT_EQ(period.at(0).transaction.id, last.transaction.id);
    EXPECT_EQ(period.at(1).transaction.id, first.transaction.id);
    // The lines come with their entry in line order: the debit is first, and the credit of 2.0
    // second.
    EXPECT_EQ(period.at(1).lines.at(0).lineOrder, 1);
    EXPECT_EQ(period.at(1).lines.at(1).credit, 2.0);
}

// The posted 70.0 counts and the draft of 30.0 does not, so the cash balance and the revenue are
// 70.0, not 100.0, and the cash ledger holds one entry.
TEST_F(TransactionRepositoryTest, forwardsBalancesToTheEngine)
{
    book.addEntry(tenantA, RepositoryBook::now(), cash, sales, 70.0);
    book.addEntry(tenantA, RepositoryBook::now(), cash, sales, 30.0, false);

    EXPECT_DOUBLE_EQ(RepositoryBook::wait(book.transactions().getAccountBalance(cash)), 70.0);
    EXPECT_TRUE(RepositoryBook::wait(book.transactions().getTrialBalance(tenantA)).isBalanced);
    EXPECT_DOUBLE_EQ(RepositoryBook::wait(book.transactions().verifyAccountingEquation(tenantA)).revenue, 70.0);
    // Both entries use the journal made in SetUp(), since journalId() returns the remembered id,
    // so the tenant still has one.
    EXPECT_EQ(RepositoryBook::wait(book.transactions().getJournals(tenantA)).size(), 1);
    EXPECT_EQ(RepositoryBook::wait(book.transactions().getAccountLedger(cash)).entries.size(), 1);
}

} // namespace
} // namespace ledrovo::testing
