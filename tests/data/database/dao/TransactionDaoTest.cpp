/*
 * Exercises the transaction DAO on a LedgerBook: what createTransaction refuses, how posting and
 * sync marking change a stored entry, and what the queries and watchers return. A table of line
 * sets drives the parameterised creation test, while the other tests share a fixture with one cash
 * and one sales account. DAO calls are asynchronous and mostly go through book.wait, so a refusal
 * surfaces as an exception at the wait. LedgerBook::now() stays at the starting instant: advancing
 * the book's clock moves the times the DAO writes, not that value, which is why expected times are
 * written as an offset from it.
 */
#include "data/database/dao/TransactionDao.h"

#include "LedgerBook.h"
#include "data/database/dao/TransactionExceptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace ledrovo;
using namespace ledrovo::testing;

namespace
{

const QString transactionTenant = QStringLiteral("tenant-a");
// NaN compares false with every number, so a check such as "below zero" or "above the bound" would
// let it through. It therefore needs table rows of its own.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// Equal infinities compare as equal, so an entry with one on each side could look balanced; it has
// to be refused as an amount.
constexpr double infinity = std::numeric_limits<double>::infinity();

// The outcome of a create call reduced to a value, so that expected and actual can be compared in
// one place. An exception of an unrelated type is not mapped to it: it escapes the test body and
// fails the test.
enum class Refusal
{
    None,
    Validation,
    Unbalanced,
};

// The amounts of one line without its account. Account ids exist only once a fixture has built its
// book, so the table cannot name them and the test body assigns them by position.
struct Amounts
{
    double debit;
    double credit;
};

struct LineSetCase
{
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    QList<Amounts> lines;
    Refusal refusal;
    const char* message; // nullptr: accepted, or a refusal whose text is not the point
};

// GoogleTest builds a new fixture for each table row, so each case starts with no entries and the
// row counts can be compared with fixed numbers.
class CreateTransactionRules : public ::testing::TestWithParam<LineSetCase>
{
protected:
    // Declared before the account ids: members are initialised in declaration order, and
    // addAccount needs a finished book.
    LedgerBook book;
    QString cash = book.addAccount(transactionTenant, QStringLiteral("1110"), AccountKind::Asset);
    QString sales = book.addAccount(transactionTenant, QStringLiteral("4100"), AccountKind::Revenue);
};

// Runs one table row, accepted sets included. The row counts are checked as well as the exception,
// because a refusal that left a header or a few lines behind would look right from the exception
// alone.
TEST_P(CreateTransactionRules, refusesMalformedOrUnbalancedLinesAndWritesNothing)
{
    const LineSetCase& testCase = GetParam();
    const QString id = newId();
    QList<LineSpec> specs;
    // Even positions go to cash and odd ones to sales, so {70, 0}, {0, 100}, {30, 0} debits cash
    // 70, credits sales 100 and debits cash 30.
    for (int index = 0; index < testCase.lines.size(); ++index)
        specs.append({index % 2 == 0 ? cash : sales, testCase.lines[index].debit, testCase.lines[index].credit});

    Refusal refusal = Refusal::None;
    std::string message;
    try {
        // Header and lines must carry the same id, as it is what ties the lines to their entry.
        book.wait(book.transactionDao().createTransaction(LedgerBook::header(id, transactionTenant, LedgerBook::now()),
                                                          LedgerBook::lineCompanions(id, specs)));
    } catch (const UnbalancedTransactionException& error) {
        refusal = Refusal::Unbalanced;
        message = error.what();
    } catch (const TransactionValidationException& error) {
        refusal = Refusal::Validation;
        message = error.what();
    }

    EXPECT_EQ(refusal, testCase.refusal) << message;
    // Comparing a std::string with a null pointer is undefined, so rows without a text have to
    // skip this check.
    if (testCase.message) {
        EXPECT_EQ(message, testCase.message);
    }
    // An accepted set must arrive whole: one header and as many lines as were given.
    if (testCase.refusal == Refusal::None) {
        EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 1);
        EXPECT_EQ(book.countRows(QStringLiteral("transaction_lines")), testCase.lines.size());
    } else {
        // The fixture adds accounts but no entries, so anything above zero here was written by the
        // refused call.
        EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
        EXPECT_EQ(book.countRows(QStringLiteral("transaction_lines")), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LineSets,
    CreateTransactionRules,
    ::testing::Values(
        LineSetCase {"noLines", {}, Refusal::Validation, "Transaction must have at least 2 lines"},
        LineSetCase {"oneLine", {{100, 0}}, Refusal::Validation, "Transaction must have at least 2 lines"},
        LineSetCase {"oneUnbalancedLine", {{0, 0}}, Refusal::Validation, "Transaction must have at least 2 lines"},
        LineSetCase {
            "bothSides", {{5, 5}, {0, 10}}, Refusal::Validation, "Line cannot have both debit and credit amounts"},
        LineSetCase {
            "neitherSide", {{100, 0}, {0, 0}}, Refusal::Validation, "Line must have either debit or credit amount"},
        LineSetCase {"firstFailingLineWins",
                     {{0, 0}, {5, 5}},
                     Refusal::Validation,
                     "Line must have either debit or credit amount"},
        LineSetCase {"negativeCreditBesideDebit",
                     {{5, -5}, {0, 5}},
                     Refusal::Validation,
                     "Debit and credit amounts must be non-negative"},
        LineSetCase {
            "negativeDebit", {{-5, 0}, {0, 5}}, Refusal::Validation, "Debit and credit amounts must be non-negative"},
        LineSetCase {"notANumberDebit",
                     {{notANumber, 0}, {0, 5}},
                     Refusal::Validation,
                     "Debit and credit amounts must be finite numbers"},
        LineSetCase {"notANumberCreditOnLaterLine",
                     {{5, 0}, {0, notANumber}},
                     Refusal::Validation,
                     "Debit and credit amounts must be finite numbers"},
        LineSetCase {"infiniteOnBothSides",
                     {{infinity, 0}, {0, infinity}},
                     Refusal::Validation,
                     "Debit and credit amounts must be finite numbers"},
        // Two balanced entries of 1e308 would make the trial balance infinite.
        LineSetCase {"balancedButPastTheAmountBound",
                     {{1e308, 0}, {0, 1e308}},
                     Refusal::Validation,
                     "Debit and credit amounts must be at most 10^12"},
        LineSetCase {"justPastTheAmountBound",
                     {{1e12 + 1, 0}, {0, 1e12 + 1}},
                     Refusal::Validation,
                     "Debit and credit amounts must be at most 10^12"},
        LineSetCase {"atTheAmountBound", {{1e12, 0}, {0, 1e12}}, Refusal::None, nullptr},
        LineSetCase {"hundredAgainstNinety",
                     {{100, 0}, {0, 90}},
                     Refusal::Unbalanced,
                     "Transaction is not balanced. Total Debit: 100.0, Total Credit: 90.0, Difference: 10.0"},
        LineSetCase {"creditHeavy",
                     {{50, 0}, {0, 60.25}},
                     Refusal::Unbalanced,
                     "Transaction is not balanced. Total Debit: 50.0, Total Credit: 60.25, Difference: 10.25"},
        LineSetCase {"aCentShort", {{100, 0}, {0, 99.99}}, Refusal::Unbalanced, nullptr},
        LineSetCase {"apartOnceRounded", {{10.004, 0}, {0, 10.006}}, Refusal::Unbalanced, nullptr},
        LineSetCase {"withinHalfACent", {{100, 0}, {0, 99.996}}, Refusal::None, nullptr},
        LineSetCase {"tenAndAFractionOfACent", {{10.0005, 0}, {0, 10}}, Refusal::None, nullptr},
        // Nothing at the cent: the line has no side.
        LineSetCase {"linesBelowACent",
                     {{0.0002, 0}, {0, 0.0001}},
                     Refusal::Validation,
                     "Line must have either debit or credit amount"},
        LineSetCase {"threeLines", {{70, 0}, {0, 100}, {30, 0}}, Refusal::None, nullptr}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Shared by the tests that need a stored entry or a query. Each test gets its own book, so ids,
// row counts and the clock do not carry over from one test to the next.
class TransactionDaoTest : public ::testing::Test
{
protected:
    // Reads the entry afresh on each call, so a copy taken earlier does not follow later writes.
    // Callers dereference the result unchecked and must therefore pass the id of an entry that is
    // stored.
    std::optional<Transaction> entry(const QString& id)
    {
        return book.wait(book.transactionDao().getTransactionById(id));
    }

    // Must stay ahead of the account ids, whose initialisers call into it.
    LedgerBook book;
    QString cash = book.addAccount(transactionTenant, QStringLiteral("1110"), AccountKind::Asset);
    QString sales = book.addAccount(transactionTenant, QStringLiteral("4100"), AccountKind::Revenue);
};

// The first line is sound and the second is broken, so a create that wrote row by row without a
// transaction around it would leave a header and one line behind. The counts at the end rule that
// out for both kinds of failure.
TEST_F(TransactionDaoTest, aLineThatCannotBeStoredRollsBackTheWholeEntry)
{
    // Builds an entry that balances at 100 on each side, so the bookkeeping rules have nothing to
    // refuse, then lets the caller spoil the second line. What fails is the storing itself.
    auto createWithBrokenSecondLine = [&](const std::function<void(TransactionLinesCompanion&)>& breakLine) {
        // A new id per attempt keeps the second one from colliding with the header key of the
        // first.
        const QString id = newId();
        QList<TransactionLinesCompanion> lines = LedgerBook::lineCompanions(id, {{cash, 100, 0}, {sales, 0, 100}});
        breakLine(lines[1]);
        book.wait(book.transactionDao().createTransaction(LedgerBook::header(id, transactionTenant, LedgerBook::now()),
                                                          lines));
    };
    // A line stored beside the rules takes the id that the entry's second line will repeat.
    book.wait(book.database().insert(book.database().transactionLines(),
                                     TransactionLinesCompanion {.id = QStringLiteral("taken"),
                                                                .transactionId = QStringLiteral("elsewhere"),
                                                                .accountId = cash}));

    // Refused by SQLite: a duplicate key.
    EXPECT_THROW(createWithBrokenSecondLine([](TransactionLinesCompanion& line) { line.id = QStringLiteral("taken"); }),
                 sql::SqlException);
    // Refused by the integrity check before its SQL runs.
    EXPECT_THROW(createWithBrokenSecondLine(
                     [](TransactionLinesCompanion& line) { line.accountId = QString(37, QLatin1Char('x')); }),
                 sql::InvalidDataException);

    // Covers both attempts at once: neither may leave its header behind.
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("transaction_lines")), 1); // only the one stored beside the rules
}

// Each line is stored at the ledger's unit, as the balance was checked: two entries of 100.004 against 100 leave a
// trial balance of 200.00 on each side, not 200.01 against 200.00.
TEST_F(TransactionDaoTest, storesEachLineAtTheLedgersUnit)
{
    // Each pass debits 100.004, which is stored as 100.00. Kept as given, the two debits would add
    // up to 200.008.
    for (int entryCount = 0; entryCount < 2; ++entryCount)
        book.addEntry(transactionTenant, LedgerBook::date(2025, 3, 1), {{cash, 100.004, 0}, {sales, 0, 100}});
    // Half a cent rounds up: 0.005 is stored as 0.01 and so balances the credit of 0.01. Both sums
    // then come to 100 + 100 + 0.01 = 200.01.
    book.addEntry(transactionTenant, LedgerBook::date(2025, 3, 2), {{cash, 0.005, 0}, {sales, 0, 0.01}});

    // In SQLite a comparison yields 0 or 1, so the last SUM counts the lines with an amount that
    // is not a whole number of cents. The totals alone could hide two such errors that cancel out.
    const QList<sql::SqlRow> sums = book.wait(book.database().customSelect(
        QStringLiteral("SELECT SUM(debit) AS debit, SUM(credit) AS credit, "
                       "SUM(debit * 100 <> ROUND(debit * 100) OR credit * 100 <> ROUND(credit * 100)) AS offCent "
                       "FROM transaction_lines")));
    ASSERT_EQ(sums.size(), 1);
    // The sum is made in doubles, so it is compared within a few units in the last place instead
    // of bit for bit.
    EXPECT_DOUBLE_EQ(sums.first().read<double>(QStringLiteral("debit")), 200.01);
    EXPECT_DOUBLE_EQ(sums.first().read<double>(QStringLiteral("credit")), 200.01);
    EXPECT_EQ(sums.first().read<qint64>(QStringLiteral("offCent")), 0);
}

// The draft is marked as synced before it is posted; otherwise the flag would be false from the
// start and the test could not tell whether posting clears it.
TEST_F(TransactionDaoTest, postingSetsPostedNowAndClearsSynced)
{
    // The trailing false leaves the entry a draft; by default addEntry posts it.
    const QString id
        = book.addEntry(transactionTenant, LedgerBook::date(2025, 3, 1), {{cash, 100, 0}, {sales, 0, 100}}, false);
    book.wait(book.transactionDao().markAsSynced(id, 7));
    // Moves the clock 65 seconds on, so that the posting time differs from the creation time and
    // the two cannot be mistaken for each other.
    book.clock().advanceMs(65'000);

    book.wait(book.transactionDao().postTransaction(id));

    const Transaction posted = *entry(id);
    EXPECT_EQ(posted.status, QStringLiteral("posted"));
    EXPECT_EQ(posted.postedAt, LedgerBook::now().addSecs(65));
    // Only the flag is cleared: the server version of 7 recorded by markAsSynced outlives the
    // posting.
    EXPECT_FALSE(posted.isSynced);
    EXPECT_EQ(posted.serverVersion, 7);
    EXPECT_EQ(posted.updatedAt, LedgerBook::now()); // posting leaves updated_at and version alone
    EXPECT_EQ(posted.version, 1);
}

// An entry can leave the draft state by posting just once; the refusal must come before anything
// is written, or the first posting time would be lost.
TEST_F(TransactionDaoTest, postingTwiceIsRefusedAndKeepsTheFirstPostingTime)
{
    const QString id
        = book.addEntry(transactionTenant, LedgerBook::date(2025, 3, 1), {{cash, 100, 0}, {sales, 0, 100}});
    // An hour passes, so a second posting that overwrote the time would show in the final check.
    book.clock().advanceMs(3'600'000);

    try {
        book.wait(book.transactionDao().postTransaction(id));
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "a posted entry was posted again";
    } catch (const TransactionValidationException& error) {
        EXPECT_STREQ(error.what(), "Only draft transactions can be posted");
    }
    EXPECT_EQ(entry(id)->postedAt, LedgerBook::now());
}

// Starts two posts on one draft before waiting for either. If the status were checked and changed
// in separate steps that could interleave, both could see a draft and both could succeed.
TEST_F(TransactionDaoTest, ofTwoPostsStartedTogetherExactlyOneSucceeds)
{
    const QString id
        = book.addEntry(transactionTenant, LedgerBook::date(2025, 3, 1), {{cash, 100, 0}, {sales, 0, 100}}, false);
    int succeeded = 0;
    int refused = 0;
    // The closure is kept in a named variable because a coroutine reaches its captures through the
    // closure object, which must outlive both tasks. The refusal is counted inside, so waiting for
    // the refused task does not throw.
    auto post = [&]() -> QCoro::Task<> {
        try {
            co_await book.transactionDao().postTransaction(id);
            ++succeeded;
        } catch (const TransactionValidationException&) {
            ++refused;
        }
    };
    // A QCoro task starts running when it is called, not when it is awaited, so both posts are
    // under way before the first wait.
    auto first = post();
    auto second = post();
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));

    // The counts leave open which of the two wins; only the split of one and one matters.
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(refused, 1);
}

// An id without an entry raises TransactionNotFoundException, whose message ends in the id that
// was asked for, so a caller can tell it from an entry that is not a draft.
TEST_F(TransactionDaoTest, postingAnUnknownIdIsRefused)
{
    try {
        book.wait(book.transactionDao().postTransaction(QStringLiteral("no-such-entry")));
        FAIL() << "an unknown entry was posted";
    } catch (const TransactionNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Transaction not found: no-such-entry");
    }
}

// Posting adds up the lines as they are stored and does not rely on the check made at creation,
// which entries written by another route never went through.
TEST_F(TransactionDaoTest, postingADraftWhoseStoredLinesDoNotBalanceLeavesItADraft)
{
    // Lines written past the rules, as a pull from the server could.
    const QString id = newId();
    // Inserts the header straight into its table, so that createTransaction and its checks are not
    // involved.
    book.wait(book.database().insert(book.database().transactions(),
                                     LedgerBook::header(id, transactionTenant, LedgerBook::now())));
    for (const TransactionLinesCompanion& line : LedgerBook::lineCompanions(id, {{cash, 100, 0}, {sales, 0, 90}}))
        book.wait(book.database().insert(book.database().transactionLines(), line));

    try {
        book.wait(book.transactionDao().postTransaction(id));
        FAIL() << "an unbalanced entry was posted";
    } catch (const UnbalancedTransactionException& error) {
        EXPECT_STREQ(error.what(),
                     "Transaction is not balanced. Total Debit: 100.0, Total Credit: 90.0, Difference: 10.0");
    }
    // The refusal has to leave status and posting time alike untouched; a status reverted without
    // the time would leave a draft that looks posted.
    EXPECT_EQ(entry(id)->status, QStringLiteral("draft"));
    EXPECT_FALSE(entry(id)->postedAt.has_value());
}

// Compares the whole row with a copy taken beforehand, so a changed value in another field shows
// up without each field being named.
TEST_F(TransactionDaoTest, markAsSyncedChangesOnlyTheSyncColumns)
{
    const QString id
        = book.addEntry(transactionTenant, LedgerBook::date(2025, 3, 1), {{cash, 100, 0}, {sales, 0, 100}});
    Transaction expected = *entry(id);

    // Larger than 32 bits can hold, so a version narrowed on its way into or out of the store
    // would fail the comparison.
    book.wait(book.transactionDao().markAsSynced(id, 1741600000123));

    expected.serverVersion = 1741600000123;
    expected.isSynced = true;
    EXPECT_EQ(*entry(id), expected);
}

// The order of the result must come from lineOrder, not from the order of insertion, which is
// reversed here.
TEST_F(TransactionDaoTest, linesComeBackInLineOrder)
{
    const QString id = newId();
    // lineCompanions numbers the lines from 1 in the order given. The swap below moves whole
    // companions, numbers included, so it changes only when each line is inserted.
    QList<TransactionLinesCompanion> lines
        = LedgerBook::lineCompanions(id, {{cash, 30, 0}, {sales, 0, 100}, {cash, 70, 0}});
    std::swap(lines[0], lines[2]); // inserted 3, 2, 1
    book.wait(
        book.transactionDao().createTransaction(LedgerBook::header(id, transactionTenant, LedgerBook::now()), lines));

    const QList<TransactionLine> stored = book.wait(book.transactionDao().getTransactionLines(id));
    ASSERT_EQ(stored.size(), 3);
    // Order and amount are checked together: the debit of 30 was given first and inserted last, so
    // finding it with number 1 shows that the lines were not renumbered on the way in.
    EXPECT_EQ(stored[0].lineOrder, 1);
    EXPECT_EQ(stored[0].debit, 30);
    EXPECT_EQ(stored[2].lineOrder, 3);
    EXPECT_EQ(stored[2].debit, 70);
}

// Surrounds the month with entries one second outside each bound and places one exactly on each,
// so an off-by-one at either end changes the result.
TEST_F(TransactionDaoTest, getTransactionsIncludesBothBoundsAndAnyStatus)
{
    const QDateTime monthStart = LedgerBook::date(2025, 3, 1, 0, 0, 0);
    const QDateTime monthEnd = LedgerBook::date(2025, 3, 31, 23, 59, 59);
    const QList<LineSpec> lines {{cash, 10, 0}, {sales, 0, 10}};
    // One second too early, as the entry at monthEnd plus one second is too late; neither may be
    // returned.
    book.addEntry(transactionTenant, monthStart.addSecs(-1), lines);
    const QString first = book.addEntry(transactionTenant, monthStart, lines);
    const QString draft = book.addEntry(transactionTenant, LedgerBook::date(2025, 3, 15), lines, false);
    const QString last = book.addEntry(transactionTenant, monthEnd, lines);
    book.addEntry(transactionTenant, monthEnd.addSecs(1), lines);
    // Dated in the middle of the range, so only its tenant can keep it out.
    book.addEntry(QStringLiteral("tenant-b"), LedgerBook::date(2025, 3, 15), lines);

    QStringList ids;
    for (const Transaction& row :
         book.wait(book.transactionDao().getTransactions(transactionTenant, monthStart, monthEnd)))
        ids << row.id;
    // Newest first. The three were written oldest first, so rows returned in insertion order would
    // fail.
    EXPECT_EQ(ids, QStringList({last, draft, first}));

    // A range whose start and end coincide is not empty: as both bounds are inclusive, it holds
    // the entries of that very instant.
    const QList<Transaction> instant
        = book.wait(book.transactionDao().getTransactions(transactionTenant, monthStart, monthStart));
    ASSERT_EQ(instant.size(), 1);
    EXPECT_EQ(instant[0].id, first);
}

// Watches the same entries twice, once by status and once without a filter, and then writes one
// more to see that a watcher delivers new rows without being asked again.
TEST_F(TransactionDaoTest, watchedEntriesAreTheFiftyNewestOfTheStatusAndFollowWrites)
{
    const QList<LineSpec> lines {{cash, 10, 0}, {sales, 0, 10}};
    QList<EntrySpec> entries;
    // Gives 55 entries on consecutive days, of which the 11 with a day divisible by five are
    // drafts. The 44 posted ones fit under the limit of fifty, while the full 55 do not, so only
    // the unfiltered watch is cut.
    for (int day = 1; day <= 55; ++day)
        entries.append({LedgerBook::date(2025, 1, 1).addDays(day), lines, day % 5 != 0});
    book.addEntries(transactionTenant, entries);

    QObject context;
    QList<Transaction> posted;
    // Tells a delivered result from the initial empty list. The wait below asks for exactly one
    // delivery.
    int postedResults = 0;
    QList<Transaction> all;
    book.transactionDao().watchTransactions(
        transactionTenant, QStringLiteral("posted"), &context, [&](const QList<Transaction>& rows) {
            posted = rows;
            ++postedResults;
        });
    book.transactionDao().watchTransactions(
        transactionTenant, std::nullopt, &context, [&](const QList<Transaction>& rows) { all = rows; });
    // Results arrive by callback some time after the watch is set up, so nothing may be read from
    // the lists before this returns.
    ASSERT_TRUE(testsupport::waitUntil([&] { return postedResults == 1 && !all.isEmpty(); }));

    ASSERT_EQ(posted.size(), 44); // 55 entries, every fifth a draft
    // Day 55 is a draft, so the newest posted entry is that of day 54.
    EXPECT_EQ(posted.first().transactionDate, LedgerBook::date(2025, 1, 1).addDays(54));
    ASSERT_EQ(all.size(), 50);
    EXPECT_EQ(all.first().transactionDate, LedgerBook::date(2025, 1, 1).addDays(55));
    // Days 55 down to 6 make fifty rows: the limit drops the five oldest and keeps the newest.
    EXPECT_EQ(all.last().transactionDate, LedgerBook::date(2025, 1, 1).addDays(6));

    // Written after both watches began and posted by default, so the filtered list must grow from
    // 44 to 45 with this entry at its head.
    book.addEntry(transactionTenant, LedgerBook::date(2025, 6, 1), lines);
    ASSERT_TRUE(testsupport::waitUntil([&] { return posted.size() == 45; }));
    EXPECT_EQ(posted.first().transactionDate, LedgerBook::date(2025, 6, 1));
}

// Besides the two journals expected, one belongs to another tenant and one is deleted. Their codes
// AJ and AA sort ahead of GJ, so either would lead the list if it slipped through.
TEST_F(TransactionDaoTest, journalsOfATenantAreTheLiveOnesByCode)
{
    auto journal = [](const QString& id, const QString& tenantId, const QString& code) {
        return JournalsCompanion {.id = id,
                                  .tenantId = tenantId,
                                  .code = code,
                                  .nameEn = QStringLiteral("General Journal"),
                                  .createdAt = LedgerBook::now(),
                                  .updatedAt = LedgerBook::now()};
    };
    // SJ is inserted before GJ, so a list in insertion order would not match the expected one.
    book.wait(book.transactionDao().insertJournal(
        journal(QStringLiteral("j-sales"), transactionTenant, QStringLiteral("SJ"))));
    book.wait(book.transactionDao().insertJournal(
        journal(QStringLiteral("j-general"), transactionTenant, QStringLiteral("GJ"))));
    book.wait(book.transactionDao().insertJournal(
        journal(QStringLiteral("j-other"), QStringLiteral("t-b"), QStringLiteral("AJ"))));
    JournalsCompanion deleted = journal(QStringLiteral("j-old"), transactionTenant, QStringLiteral("AA"));
    deleted.deletedAt = LedgerBook::now();
    book.wait(book.transactionDao().insertJournal(deleted));

    QStringList codes;
    for (const Journal& row : book.wait(book.transactionDao().getJournalsByTenant(transactionTenant)))
        codes << row.code;
    EXPECT_EQ(codes, QStringList({QStringLiteral("GJ"), QStringLiteral("SJ")}));
    // A lookup by id still finds the deleted journal, unlike the list by tenant.
    EXPECT_EQ(book.wait(book.transactionDao().getJournalById(QStringLiteral("j-old")))->code, QStringLiteral("AA"));
    EXPECT_FALSE(book.wait(book.transactionDao().getJournalById(QStringLiteral("none"))).has_value());
}

} // namespace
