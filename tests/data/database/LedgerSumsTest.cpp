/*
 * Checks the sums of posted lines from which balances, the trial balance and the accounting
 * equation are made. Each test fills a book of its own through LedgerBook, then reads it through
 * LocalAccountingEngine or straight through LedgerSums, often by several paths that must agree.
 * Most cases turn on what has to stay out of a sum: drafts, voids, entries outside a date range,
 * and lines claimed by an entry that is not posted. Figures are compared exactly, so amounts are
 * chosen with binary rounding in mind. The last group checks query plans instead of figures.
 */
#include "data/database/LedgerSums.h"

#include "data/database/dao/LedgerBook.h"
#include "data/engine/LocalAccountingEngine.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

const QString sumsTenant = QStringLiteral("tenant-a");

// A new entry starts out unposted, so Draft needs no step after creation, while Posted and Void
// each need one.
enum class Status
{
    Posted,
    Draft,
    Void,
};

// One entry on the account under test, with an id that fixes its place among the others.
struct EntryOnAccount
{
    // Plans further down show an account's lines being read in stretches between transaction ids.
    // The id therefore decides whether an unposted entry falls before, between or after the posted
    // ones.
    const char* id;
    Status status;
    double debit; // on the account; a second line credits a counter account
    // The debit is split evenly over this many lines. It must be at least 1, or the entry would
    // have a credit and no debit.
    int linesOnAccount = 1;
};

struct UnpostedCase
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only characters
    // GoogleTest accepts there.
    const char* name;
    QList<EntryOnAccount> entries;
    // The sum of the debits of the Posted entries alone; drafts and voids in the list add nothing
    // to it.
    double postedDebit;
};

class UnpostedEntries : public ::testing::TestWithParam<UnpostedCase>
{
protected:
    // Writes one balanced entry and then brings it to the wanted status. A debit of 4 over two
    // lines gives two debits of 2 on the account and one credit of 4 on the counter account.
    void addEntry(const EntryOnAccount& entry)
    {
        const QString id = QString::fromLatin1(entry.id);
        QList<LineSpec> lines;
        for (int line = 0; line < entry.linesOnAccount; ++line)
            lines.append({account, entry.debit / entry.linesOnAccount, 0});
        lines.append({counter, 0, entry.debit});
        LedgerBook::wait(book.transactionDao().createTransaction(LedgerBook::header(id, sumsTenant, LedgerBook::now()),
                                                                 LedgerBook::lineCompanions(id, lines)));
        if (entry.status == Status::Posted)
            LedgerBook::wait(book.transactionDao().postTransaction(id));
        // The void status is written directly to the row, on an entry that was never posted. Its
        // lines stay in the table and have to be left out by status.
        if (entry.status == Status::Void) {
            LedgerBook::wait(book.database().update(book.database().transactions(),
                                                    TransactionsCompanion {.status = QStringLiteral("void")},
                                                    sql::where(QStringLiteral("id = ?"), id)));
        }
    }

    // Must stay the first member: the engine and both accounts below are initialized from it, and
    // members are initialized in the order of their declaration.
    LedgerBook book;
    LocalAccountingEngine engine {book.database()};
    QString account = book.addAccount(sumsTenant, QStringLiteral("1100"), AccountKind::Asset);
    QString counter = book.addAccount(sumsTenant, QStringLiteral("3100"), AccountKind::Equity);
};

// Amounts are powers of two: any line counted or left out by mistake shows in the sum.
TEST_P(UnpostedEntries, leaveOutTheirLinesWhereverTheyFallAmongTheAccountsEntries)
{
    const UnpostedCase& c = GetParam();
    for (const EntryOnAccount& entry : c.entries)
        addEntry(entry);

    // One account alone and the whole chart take different paths to the same sums.
    EXPECT_EQ(LedgerBook::wait(engine.getAccountBalance(account)), c.postedDebit);
    const TrialBalance trialBalance = LedgerBook::wait(engine.getTrialBalance(sumsTenant));
    const auto row = std::find_if(trialBalance.entries.cbegin(), trialBalance.entries.cend(), [](const auto& entry) {
        return entry.accountCode == QStringLiteral("1100");
    });
    // An account with a zero balance has no row in the trial balance. With drafts alone, the
    // missing row is therefore the right result.
    if (c.postedDebit == 0.0) {
        EXPECT_EQ(row, trialBalance.entries.cend());
    } else {
        // An assertion and not an expectation, because the next line dereferences the iterator.
        ASSERT_NE(row, trialBalance.entries.cend());
        EXPECT_EQ(row->debit, c.postedDebit);
    }
    // Each entry balances by itself, so the totals stay equal only if an unposted entry is left
    // out on both accounts.
    EXPECT_TRUE(trialBalance.isBalanced);
    // The account under test is the only asset in the book, so the assets of the equation equal
    // its balance.
    EXPECT_EQ(LedgerBook::wait(engine.verifyAccountingEquation(sumsTenant)).assets, c.postedDebit);
}

// In the case with adjacent drafts and a void, 1 + 8 + 32 = 41 remains once 2, 4 and 16 are left
// out. In the case with two lines on the account, both halves of the draft's 2 must go while both
// halves of the posted 4 stay, giving 1 + 4 = 5.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UnpostedEntries,
    ::testing::Values(
        UnpostedCase {"noneUnposted", {{"e1", Status::Posted, 1}, {"e2", Status::Posted, 2}}, 3},
        UnpostedCase {
            "draftFirst", {{"e1", Status::Draft, 1}, {"e2", Status::Posted, 2}, {"e3", Status::Posted, 4}}, 6},
        UnpostedCase {
            "draftBetween", {{"e1", Status::Posted, 1}, {"e2", Status::Draft, 2}, {"e3", Status::Posted, 4}}, 5},
        UnpostedCase {"draftLast", {{"e1", Status::Posted, 1}, {"e2", Status::Posted, 2}, {"e3", Status::Draft, 4}}, 3},
        UnpostedCase {"adjacentDraftsAndAVoid",
                      {{"e1", Status::Posted, 1},
                       {"e2", Status::Draft, 2},
                       {"e3", Status::Draft, 4},
                       {"e4", Status::Posted, 8},
                       {"e5", Status::Void, 16},
                       {"e6", Status::Posted, 32}},
                      41},
        UnpostedCase {"draftWithTwoLinesOnTheAccount",
                      {{"e1", Status::Posted, 1}, {"e2", Status::Draft, 2, 2}, {"e3", Status::Posted, 4, 2}},
                      5},
        UnpostedCase {"onlyDrafts", {{"e1", Status::Draft, 1}, {"e2", Status::Draft, 2}}, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Cash has the lower code, and the tests that read trial balance rows by position rely on its row
// coming before that of sales.
class LedgerSumsTest : public ::testing::Test
{
protected:
    LedgerBook book;
    QString cash = book.addAccount(sumsTenant, QStringLiteral("1100"), AccountKind::Asset);
    QString sales = book.addAccount(sumsTenant, QStringLiteral("4100"), AccountKind::Revenue);
};

// More unposted entries on one account than one statement reads stretches for.
TEST_F(LedgerSumsTest, anAccountWithManyDraftsCountsEveryPostedLineOnce)
{
    // Every third entry from index 0 on is a draft, which makes 100 drafts and 200 posted entries.
    // The drafts are spread evenly, so the posted lines lie in many short runs.
    QList<EntrySpec> entries;
    double posted = 0.0;
    for (int index = 0; index < 300; ++index) {
        // Steps of a quarter are exact in doubles, so the total is the same in whatever order the
        // lines are added and can be compared with EXPECT_EQ. Index 1 gives 1.25, index 2 gives
        // 1.5.
        const double amount = 1.0 + index * 0.25;
        const bool isDraft = index % 3 == 0;
        if (!isDraft)
            posted += amount;
        // The last field says whether the entry is posted.
        entries.append(
            {LedgerBook::date(2025, 1, 1).addDays(index), {{cash, amount, 0}, {sales, 0, amount}}, !isDraft});
    }
    book.addEntries(sumsTenant, entries);

    LocalAccountingEngine engine(book.database());
    EXPECT_EQ(LedgerBook::wait(engine.getAccountBalance(cash)), posted);
    const TrialBalance trialBalance = LedgerBook::wait(engine.getTrialBalance(sumsTenant));
    // Stops the test before the rows are read by position if either account has no row.
    ASSERT_EQ(trialBalance.entries.size(), 2);
    EXPECT_EQ(trialBalance.entries.at(0).debit, posted);
    EXPECT_EQ(trialBalance.entries.at(1).credit, posted);
}

// 0.1 + 0.2 − 0.2 is not 0.1 in doubles: the posted lines of an account that cancel must still give a
// balance of exactly 0 (and no trial balance row) whatever its drafts add.
TEST_F(LedgerSumsTest, postedLinesThatCancelGiveZeroWhateverTheDraftsAdd)
{
    // Cash is debited and credited the same 0.1, so its posted lines alone give exactly 0. Adding
    // up all lines and then taking the draft's 0.2 off again would leave a tiny remainder, and
    // with it a non-zero balance and a trial balance row.
    book.addEntry(sumsTenant, LedgerBook::date(2025, 1, 1), {{cash, 0.1, 0}, {sales, 0, 0.1}});
    book.addEntry(sumsTenant, LedgerBook::date(2025, 1, 2), {{sales, 0.1, 0}, {cash, 0, 0.1}});
    // The false leaves this entry a draft.
    book.addEntry(sumsTenant, LedgerBook::date(2025, 1, 3), {{cash, 0.2, 0}, {sales, 0, 0.2}}, false);

    LocalAccountingEngine engine(book.database());
    EXPECT_EQ(LedgerBook::wait(engine.getAccountBalance(cash)), 0.0);
    EXPECT_EQ(LedgerBook::wait(engine.getAccountBalance(sales)), 0.0);
    EXPECT_TRUE(LedgerBook::wait(engine.getTrialBalance(sumsTenant)).entries.isEmpty());
    // The equation must show the same exact zeros, so a remainder cannot slip in through the
    // totals by kind of account.
    const AccountingEquation equation = LedgerBook::wait(engine.verifyAccountingEquation(sumsTenant));
    EXPECT_EQ(equation.assets, 0.0);
    EXPECT_EQ(equation.revenue, 0.0);
}

// The count of foreign accounts sets the share of the chart that is asked for: two accounts out of
// three with one foreign account, two out of eight with six.
struct ChartShareCase
{
    const char* name;
    int otherAccounts; // of another sumsTenant in the same file
};

class ChartShare : public ::testing::TestWithParam<ChartShareCase>
{
};

// The sums of a sumsTenant's accounts are read in one pass over every account when it owns most of them, and
// account by account when other tenants own most: both give the same figures, drafts left out.
TEST_P(ChartShare, givesTheSameSumsWhicheverWayTheLinesAreRead)
{
    // Built inside the test, since the number of accounts depends on the parameter.
    LedgerBook book;
    const QString cash = book.addAccount(sumsTenant, QStringLiteral("1100"), AccountKind::Asset);
    const QString sales = book.addAccount(sumsTenant, QStringLiteral("4100"), AccountKind::Revenue);
    const QString other = QStringLiteral("tenant-b");
    QStringList otherIds;
    for (int index = 0; index < GetParam().otherAccounts; ++index)
        otherIds << book.addAccount(other, QString::number(5000 + index), AccountKind::Expense);
    book.addEntry(sumsTenant, LedgerBook::date(2025, 1, 1), {{cash, 8, 0}, {sales, 0, 8}});
    // A draft of 4 on both accounts. If it counted, the debit of cash would be 12 and not 8.
    book.addEntry(sumsTenant, LedgerBook::date(2025, 1, 2), {{cash, 4, 0}, {sales, 0, 4}}, false);
    book.addEntry(sumsTenant, LedgerBook::date(2025, 1, 3), {{cash, 0, 2}, {sales, 2, 0}});
    // These entries belong to the other tenant but credit this tenant's cash, so each adds 16 to
    // it. A sum that chose lines by the tenant of their entry would miss them.
    for (const QString& id : otherIds)
        book.addEntry(other, LedgerBook::date(2025, 1, 4), {{id, 16, 0}, {cash, 0, 16}});

    const QStringList asked {cash, sales};
    // The list is captured by value, so the lambda carries its own copy into run.
    auto read = [asked](sql::Executor& executor) { return LedgerSums::postedTotals(executor, asked); };
    const SumsByAccount sums = LedgerBook::wait(book.database().run(read));
    // Just the accounts asked for may come back, even when the read passed over the lines of the
    // others.
    EXPECT_EQ(sums.size(), 2);
    EXPECT_EQ(sums.value(cash).debit, 8.0);
    // The 2 is the tenant's own posted credit. One foreign account makes it 18, six make it 98.
    EXPECT_EQ(sums.value(cash).credit, 2.0 + 16.0 * GetParam().otherAccounts);
    EXPECT_EQ(sums.value(sales).debit, 2.0);
    EXPECT_EQ(sums.value(sales).credit, 8.0);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ChartShare,
                         ::testing::Values(ChartShareCase {"mostAccountsAsked", 1},
                                           ChartShareCase {"fewAccountsAsked", 6}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LedgerSumsTest, dateRangesCountPostedEntriesOnTheirBoundsAndNothingBetweenThem)
{
    // The ends are whole seconds and belong to the range. The two ranges leave April between them,
    // so a read that took everything from the first start to the last end would count too much.
    const DateRange march {LedgerBook::date(2025, 3, 1, 0, 0, 0), LedgerBook::date(2025, 3, 31, 23, 59, 59)};
    const DateRange may {LedgerBook::date(2025, 5, 1, 0, 0, 0), LedgerBook::date(2025, 5, 31, 23, 59, 59)};
    book.addEntry(sumsTenant, march.start, {{cash, 1, 0}, {sales, 0, 1}});
    // Lies on the last second of March and must count; the next entry is one second later and must
    // not.
    book.addEntry(sumsTenant, march.end, {{cash, 2, 0}, {sales, 0, 2}});
    book.addEntry(sumsTenant, march.end.addSecs(1), {{cash, 4, 0}, {sales, 0, 4}}); // April: in no range
    book.addEntry(sumsTenant, may.start, {{cash, 8, 0}, {sales, 0, 8}}, false); // a draft
    // Another sumsTenant's entry on this sumsTenant's account: lines count by their account.
    book.addEntry(QStringLiteral("tenant-b"), may.end, {{cash, 16, 0}, {sales, 0, 16}});

    const QList<DateRange> ranges {march, may};
    auto read = [ranges](sql::Executor& executor) { return LedgerSums::postedTotalsByRange(executor, ranges); };
    // The result holds one set of sums for each range, in the order the ranges were given.
    const QList<SumsByAccount> sums = LedgerBook::wait(book.database().run(read));
    ASSERT_EQ(sums.size(), 2);
    // 1 + 2 = 3 from the entries on the two bounds. April's 4 would make it 7.
    EXPECT_EQ(sums.at(0).value(cash).debit, 3.0);
    EXPECT_EQ(sums.at(0).value(sales).credit, 3.0);
    // Only the 16 on May's last second counts, as the 8 on its first second is a draft.
    EXPECT_EQ(sums.at(1).value(cash).debit, 16.0);
    EXPECT_EQ(sums.at(1).size(), 2);
}

// What happens to an entry after a line on the cash account was written for it before the entry itself, the way
// a line may arrive from another installation.
enum class LooseStep
{
    // The line stays without an entry and counts.
    EntryNeverComes,
    EntryComesPosted,
    // The one step after which the line must not count, since its entry is now there and not
    // posted.
    EntryComesAsADraft,
    // The entry arrives as a draft, which takes the line out of the balance, and is then deleted
    // on its own. The line is without an entry again and must come back into the sum.
    EntryComesThenGoesLeavingTheLine,
    // The line keeps the old id when the entry's id changes, so it is left without an entry
    // although the draft still exists.
    EntryComesThenTakesAnotherId,
};

struct LooseLineCase
{
    const char* name;
    LooseStep step;
    double cashBalance; // 1 posted on an ordinary day, plus the line's 64 where it counts
};

class LinesWithoutTheirEntry : public ::testing::TestWithParam<LooseLineCase>
{
protected:
    // Runs raw SQL, which can write a line without its entry or remove an entry and leave its
    // line. Creating an entry through the book writes header and lines together.
    void execute(const QString& statement)
    {
        auto write = [statement](sql::Executor& executor) { executor.execute(statement); };
        LedgerBook::wait(book.database().run(std::move(write)));
    }

    LedgerBook book;
    QString cash = book.addAccount(sumsTenant, QStringLiteral("1100"), AccountKind::Asset);
    QString sales = book.addAccount(sumsTenant, QStringLiteral("4100"), AccountKind::Revenue);
};

// Over all dates a line counts unless its entry is there and not posted. The balances are read from the day sums,
// which only hold lines of entries that are there: the others must count all the same, once, and stop counting
// when a draft entry claims them.
TEST_P(LinesWithoutTheirEntry, countInTheBalancesOverAllDatesOnlyWhileTheirEntryIsMissingOrPosted)
{
    const LooseLineCase& c = GetParam();
    book.addEntry(sumsTenant, LedgerBook::date(2025, 1, 1), {{cash, 1, 0}, {sales, 0, 1}});
    // The 64 is a debit with no credit to match it, so the book does not balance here and the test
    // does not ask whether it does.
    execute(QStringLiteral("INSERT INTO transaction_lines (id, transaction_id, account_id, debit, credit, line_order) "
                           "VALUES ('loose-line', 'late-entry', '%1', 64, 0, 1)")
                .arg(cash));
    // The date marker stands three times and one arg call fills all of them. The calls must run in
    // the order tenant, date, status, because each replaces the lowest marker left.
    const QString insertEntry = QStringLiteral(
        "INSERT INTO transactions (id, tenant_id, journal_id, transaction_date, status, created_at, updated_at) "
        "VALUES ('late-entry', '%1', 'j', %2, '%3', %2, %2)");
    // The raw statement needs the date as the number the column holds, which is whole seconds
    // since the epoch.
    const qint64 date = LedgerBook::date(2025, 1, 2).toSecsSinceEpoch();
    switch (c.step) {
    case LooseStep::EntryNeverComes:
        break;
    case LooseStep::EntryComesPosted:
        execute(insertEntry.arg(sumsTenant).arg(date).arg(QStringLiteral("posted")));
        break;
    case LooseStep::EntryComesAsADraft:
        execute(insertEntry.arg(sumsTenant).arg(date).arg(QStringLiteral("draft")));
        break;
    case LooseStep::EntryComesThenGoesLeavingTheLine:
        // The entry must come first and go afterwards. Without this insert the case would be the
        // same as the one where no entry ever comes.
        execute(insertEntry.arg(sumsTenant).arg(date).arg(QStringLiteral("draft")));
        execute(QStringLiteral("DELETE FROM transactions WHERE id = 'late-entry'"));
        break;
    case LooseStep::EntryComesThenTakesAnotherId:
        execute(insertEntry.arg(sumsTenant).arg(date).arg(QStringLiteral("draft")));
        // The line still names late-entry, which no row has any more, while the draft goes on as
        // renamed-entry without lines.
        execute(QStringLiteral("UPDATE transactions SET id = 'renamed-entry' WHERE id = 'late-entry'"));
        break;
    }

    LocalAccountingEngine engine(book.database());
    // The account page, the chart and the trial balance, each read twice: a read may tidy the marks it keeps.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(LedgerBook::wait(engine.getAccountBalance(cash)), c.cashBalance) << read;
        EXPECT_EQ(LedgerBook::wait(engine.getAccountBalances(sumsTenant)).value(cash), c.cashBalance) << read;
        const TrialBalance trialBalance = LedgerBook::wait(engine.getTrialBalance(sumsTenant));
        // Guards the call to first below, which needs a list that is not empty.
        ASSERT_FALSE(trialBalance.entries.isEmpty());
        // Cash is the first row because its code 1100 sorts before 4100.
        EXPECT_EQ(trialBalance.entries.first().debit, c.cashBalance) << read;
    }
}

// 65 is the ordinary 1 plus the line's 64. Only the case that ends with a draft holding the line's
// id gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    LinesWithoutTheirEntry,
    ::testing::Values(LooseLineCase {"entryNeverComes", LooseStep::EntryNeverComes, 65},
                      LooseLineCase {"entryComesPosted", LooseStep::EntryComesPosted, 65},
                      LooseLineCase {"entryComesAsADraft", LooseStep::EntryComesAsADraft, 1},
                      LooseLineCase {
                          "entryComesThenGoesLeavingTheLine", LooseStep::EntryComesThenGoesLeavingTheLine, 65},
                      LooseLineCase {"entryComesThenTakesAnotherId", LooseStep::EntryComesThenTakesAnotherId, 65}),
    [](const auto& row) { return std::string(row.param.name); });

// The chart's balances of every account in one read agree with each account read alone, an account whose lines
// nearly cancel over several days included (its days' sums are rounded one by one, its lines are added up instead).
TEST_F(LedgerSumsTest, theChartReadsTheBalancesEachAccountReadsAlone)
{
    // Bank is the account whose lines nearly cancel: it receives 0.7 on days in January and gives
    // 0.7 back on days in March.
    const QString bank = book.addAccount(sumsTenant, QStringLiteral("1200"), AccountKind::Asset);
    // Gets no lines at all, to show that an account without any still appears among the balances.
    const QString unused = book.addAccount(sumsTenant, QStringLiteral("1300"), AccountKind::Asset);
    QList<EntrySpec> entries;
    // Days 0, 4, 8 and so on up to 28 are drafts for the 0.7 entries, so 22 of the 30 are posted
    // in each of the two months. Neither 0.1 nor 0.7 is exact in doubles, so paths that add in a
    // different way could differ in the last digits.
    for (int day = 0; day < 30; ++day) {
        entries.append({LedgerBook::date(2025, 1, 1).addDays(day), {{cash, 0.1, 0}, {sales, 0, 0.1}}, true});
        entries.append({LedgerBook::date(2025, 1, 1).addDays(day), {{bank, 0.7, 0}, {cash, 0, 0.7}}, day % 4 != 0});
        entries.append({LedgerBook::date(2025, 3, 1).addDays(day), {{cash, 0.7, 0}, {bank, 0, 0.7}}, day % 4 != 0});
    }
    book.addEntries(sumsTenant, entries);

    LocalAccountingEngine engine(book.database());
    const QHash<QString, double> balances = LedgerBook::wait(engine.getAccountBalances(sumsTenant));
    EXPECT_EQ(balances.size(), 4);
    // The fallback of −1 keeps an account missing from the result from passing as one with a
    // balance of 0. The comparison is exact, so both paths must also agree in their rounding.
    for (const QString& account : {cash, sales, bank, unused})
        EXPECT_EQ(balances.value(account, -1.0), LedgerBook::wait(engine.getAccountBalance(account)));
    EXPECT_EQ(balances.value(unused, -1.0), 0.0);
}

// One step expected in the plan of one query. A query that reads two tables has a case for each,
// as the unposted lines do with one for the entries and one for the lines.
struct PlanCase
{
    const char* name;
    const char* query; // as LedgerSums::queryPlans names it
    // Must match the text SQLite reports in full, including the alias of the table and the columns
    // in brackets.
    const char* step; // a step its plan must show
};

// The test adds no entries, since it asks for plans and not for figures.
class LedgerQueryPlans : public ::testing::TestWithParam<PlanCase>
{
protected:
    LedgerBook book;
};

// A query that stops using its index reads the whole book: it still gives the right figures, so
// only its plan shows the fault.
TEST_P(LedgerQueryPlans, readTheirIndexes)
{
    const PlanCase& c = GetParam();
    auto plans = [](sql::Executor& executor) { return LedgerSums::queryPlans(executor); };
    const QStringList steps = LedgerBook::wait(book.database().run(plans));
    // Each step comes back as the query's name, a colon and the step's text. The name has to be
    // part of the match because several queries share the same step.
    const QString prefix = QString::fromLatin1(c.query) + QStringLiteral(": ");
    // Looks for one step and accepts others beside it. On failure all steps of all queries are
    // printed, which shows what the plan became.
    EXPECT_TRUE(steps.contains(prefix + QString::fromLatin1(c.step))) << steps.join(QLatin1Char('\n')).toStdString();
}

// SEARCH means the index narrows the rows by the terms in brackets, SCAN that it is walked from
// end to end. COVERING means the index holds every column needed, so the table itself is not read.
// The two scans are expected: one reads the lines of every account, the other walks an index that
// serves the unposted entries. A change to an index or to the query it serves may call for new
// step texts here.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    LedgerQueryPlans,
    ::testing::Values(
        PlanCase {"allLines",
                  "all lines",
                  "SEARCH transaction_lines USING COVERING INDEX transaction_lines_account_totals (account_id=?)"},
        PlanCase {"everyAccount",
                  "every account",
                  "SCAN transaction_lines USING COVERING INDEX transaction_lines_account_totals"},
        PlanCase {"stretches",
                  "stretches",
                  "SEARCH transaction_lines USING COVERING INDEX transaction_lines_account_totals "
                  "(account_id=? AND transaction_id>? AND transaction_id<?)"},
        PlanCase {"unpostedEntries", "unposted lines", "SCAN t USING INDEX transactions_not_posted"},
        PlanCase {"unpostedLines", "unposted lines", "SEARCH l USING INDEX transaction_lines_entry (transaction_id=?)"},
        PlanCase {"unpostedLinesOfAnAccount",
                  "unposted lines of an account",
                  "SEARCH transaction_lines USING COVERING INDEX transaction_lines_account_totals (account_id=?)"},
        PlanCase {"entryDebits",
                  "entry debits",
                  "SEARCH transaction_lines USING INDEX transaction_lines_entry (transaction_id=?)"},
        PlanCase {"rangeEntries",
                  "ranges",
                  "SEARCH t USING INDEX transactions_date (transaction_date>? AND transaction_date<?)"},
        PlanCase {"rangeLines", "ranges", "SEARCH l USING INDEX transaction_lines_entry (transaction_id=?)"},
        PlanCase {"daySums", "days", "SEARCH ledger_day_sums USING PRIMARY KEY (account_id=? AND day>? AND day<?)"},
        PlanCase {
            "monthSums", "months", "SEARCH ledger_month_sums USING PRIMARY KEY (account_id=? AND month>? AND month<?)"},
        PlanCase {
            "changedDaysRead", "changed days read", "SEARCH ledger_day_sums USING INDEX ledger_day_sums_day (day=?)"},
        PlanCase {"changedMonthCleared",
                  "changed month cleared",
                  "SEARCH ledger_month_sums USING COVERING INDEX ledger_month_sums_month (month=? AND account_id=?)"},
        PlanCase {"changedMonthAddedUp",
                  "changed month added up",
                  "SEARCH ledger_day_sums USING PRIMARY KEY (account_id=? AND day>? AND day<?)"},
        PlanCase {"wholeMonthCleared",
                  "month cleared",
                  "SEARCH ledger_month_sums USING COVERING INDEX ledger_month_sums_month (month=?)"},
        PlanCase {"wholeMonthDays",
                  "month added up",
                  "SEARCH ledger_day_sums USING PRIMARY KEY (account_id=? AND day>? AND day<?)"},
        PlanCase {"wholeMonthAccounts",
                  "month added up",
                  "SEARCH ledger_day_sums USING COVERING INDEX ledger_day_sums_day (day>? AND day<?)"},
        PlanCase {"looseLines",
                  "loose lines",
                  "SEARCH l USING COVERING INDEX transaction_lines_account_totals (account_id=? AND transaction_id=?)"},
        PlanCase {"changedDaySums",
                  "changed days cleared",
                  "SEARCH ledger_day_sums USING COVERING INDEX ledger_day_sums_day (day=?)"},
        PlanCase {"changedDayEntries",
                  "changed days added up",
                  "SEARCH t USING INDEX transactions_date (transaction_date>? AND transaction_date<?)"},
        PlanCase {"changedDayLines",
                  "changed days added up",
                  "SEARCH l USING INDEX transaction_lines_entry (transaction_id=?)"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
