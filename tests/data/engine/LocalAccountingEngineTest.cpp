/*
 * Checks the account balances, trial balance, accounting equation and account ledger that the
 * engine derives from the entries of a book. The tests write entries through LedgerBook and read
 * reports mostly through the fixture's helpers; engine and book share one database, so the next
 * read sees a write without any further step. Two rules run through the expected numbers: only
 * posted entries count, and a balance is debit less credit or the reverse, depending on the
 * account's type. Several tests put lines on accounts that the reports leave out, to show that the
 * gap is reported and not hidden.
 */
#include "data/engine/LocalAccountingEngine.h"

#include "data/database/dao/LedgerBook.h"

#include <gtest/gtest.h>

using namespace ledrovo;
using namespace ledrovo::testing;

namespace
{

const QString tenant = QStringLiteral("tenant-a");
// Owns the accounts that tests use to place a line outside the first tenant's chart.
const QString otherTenant = QStringLiteral("tenant-b");

// Provides a new book per test with one account of each kind and a second asset, but no entries.
// Tests may therefore state whole reports as exact expected values.
class LocalAccountingEngineTest : public ::testing::Test
{
protected:
    double balance(const QString& accountId) { return book.wait(engine.getAccountBalance(accountId)); }
    TrialBalance trialBalance(const QString& tenantId = tenant) { return book.wait(engine.getTrialBalance(tenantId)); }
    AccountingEquation equation(const QString& tenantId = tenant)
    {
        return book.wait(engine.verifyAccountingEquation(tenantId));
    }
    AccountLedger ledger(const QString& accountId) { return book.wait(engine.getAccountLedger(accountId)); }

    // Sets only the deletion time. The account row and the lines posted to it stay, so a test can
    // take an account out of the reports after it has been used.
    void softDelete(const QString& accountId)
    {
        book.wait(book.database().update(book.database().accounts(),
                                         AccountsCompanion {.deletedAt = LedgerBook::now()},
                                         sql::where(QStringLiteral("id = ?"), accountId)));
    }

    // Order matters here: the engine is built on the book's database and the accounts are added to
    // the book, so the book must be initialised first and is destroyed last.
    LedgerBook book;
    LocalAccountingEngine engine {book.database()};
    // The only account of the fixture with a second name; the others are expected to show an empty
    // one in the trial balance.
    QString cash = book.addAccount(
        tenant, QStringLiteral("1110"), AccountKind::Asset, QStringLiteral("Cash"), QStringLiteral("الصندوق"));
    QString bank = book.addAccount(tenant, QStringLiteral("1120"), AccountKind::Asset, QStringLiteral("Bank"));
    QString loan = book.addAccount(tenant, QStringLiteral("2100"), AccountKind::Liability, QStringLiteral("Loan"));
    QString capital = book.addAccount(tenant, QStringLiteral("3100"), AccountKind::Equity, QStringLiteral("Capital"));
    QString sales = book.addAccount(tenant, QStringLiteral("4100"), AccountKind::Revenue, QStringLiteral("Sales"));
    QString rent = book.addAccount(tenant, QStringLiteral("5100"), AccountKind::Expense, QStringLiteral("Rent"));
};

// Cash is debit-normal and sales credit-normal, so the same two entries give both a positive
// balance: 100 - 30 = 70 on either account.
TEST_F(LocalAccountingEngineTest, balancesLieOnTheNormalSideAndCountOnlyPostedEntries)
{
    book.addEntry(tenant, LedgerBook::date(2025, 3, 1), {{cash, 100, 0}, {sales, 0, 100}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 2), {{sales, 30, 0}, {cash, 0, 30}});
    const QString draft = book.addEntry(tenant, LedgerBook::date(2025, 3, 3), {{cash, 500, 0}, {sales, 0, 500}}, false);

    EXPECT_EQ(balance(cash), 70.0);
    EXPECT_EQ(balance(sales), 70.0);
    // An unknown account has a balance of zero and raises nothing, whereas its ledger is refused.
    EXPECT_EQ(balance(QStringLiteral("no-such-account")), 0.0);

    // Posting alone brings the draft's 500 into the balance, which goes from 70 to 570.
    book.wait(book.transactionDao().postTransaction(draft));
    EXPECT_EQ(balance(cash), 570.0);
}

TEST_F(LocalAccountingEngineTest, aBalanceOverAPeriodCountsEntriesOnEitherBound)
{
    const QDateTime monthStart = LedgerBook::date(2025, 3, 1, 0, 0, 0);
    const QDateTime monthEnd = LedgerBook::date(2025, 3, 31, 23, 59, 59);
    QList<EntrySpec> entries;
    // Four entries of 10, one on each bound and one a second outside each, so the period must
    // count exactly two of them.
    for (const QDateTime& date : {monthStart.addSecs(-1), monthStart, monthEnd, monthEnd.addSecs(1)})
        entries.append({date, {{rent, 10, 0}, {cash, 0, 10}}});
    // Lies well inside the period, but as a draft its 500 may not appear in any sum.
    entries.append({LedgerBook::date(2025, 3, 15), {{rent, 500, 0}, {cash, 0, 500}}, false});
    book.addEntries(tenant, entries);

    const BalanceBounds march {.startDate = monthStart, .endDate = monthEnd};
    EXPECT_EQ(book.wait(book.database().calculateAccountBalance(rent, march)), 20.0);
    // Cash is credited for the rent and is debit-normal, so its balance for the period is below
    // zero.
    EXPECT_EQ(book.wait(book.database().calculateAccountBalance(cash, march)), -20.0);
    // Without bounds all four posted entries count.
    EXPECT_EQ(balance(rent), 40.0);
}

TEST_F(LocalAccountingEngineTest, anAccountWhoseTypeIsMissingIsCreditNormal)
{
    // Stores a bare type id instead of an AccountKind, which gives an account whose type cannot be
    // found.
    const QString orphan = book.addAccount(tenant, QStringLiteral("9000"), qint64(99));
    book.addEntry(tenant, LedgerBook::date(2025, 3, 1), {{orphan, 100, 0}, {cash, 0, 100}});

    // Credit less debit is 0 - 100: with no type to go by, the account is treated as
    // credit-normal.
    EXPECT_EQ(balance(orphan), -100.0);
    const TrialBalance result = trialBalance();
    ASSERT_EQ(result.entries.size(), 2);
    EXPECT_EQ(result.entries[1].accountCode, QStringLiteral("9000"));
    // A balance of -100 on a credit-normal account is shown as a debit of 100, so the columns
    // still match the 100 credited to cash.
    EXPECT_EQ(result.entries[1].debit, 100.0);
    EXPECT_EQ(result.entries[1].credit, 0.0);
    EXPECT_EQ(equation().assets, -100.0); // the orphan is left out of the equation
}

// The book holds a draft only, so the report must be empty instead of listing accounts at zero,
// and an empty report counts as balanced.
TEST_F(LocalAccountingEngineTest, aTenantWithNoPostedEntriesHasAnEmptyBalancedTrialBalance)
{
    book.addEntry(tenant, LedgerBook::date(2025, 3, 1), {{cash, 100, 0}, {sales, 0, 100}}, false);

    const TrialBalance result = trialBalance();
    EXPECT_TRUE(result.entries.isEmpty());
    EXPECT_EQ(result.totalDebit, 0.0);
    EXPECT_EQ(result.totalCredit, 0.0);
    EXPECT_TRUE(result.isBalanced);
    // The report is stamped with the book's starting time, not the time of the machine that runs
    // the test.
    EXPECT_EQ(result.generatedAt, LedgerBook::now());
    EXPECT_EQ(equation(), AccountingEquation {});
}

TEST_F(LocalAccountingEngineTest, theTrialBalancePlacesEachBalanceOnItsSideInCodeOrder)
{
    book.addEntry(tenant, LedgerBook::date(2025, 3, 1), {{bank, 1000, 0}, {capital, 0, 1000}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 2), {{bank, 200, 0}, {sales, 0, 200}});
    // Takes cash to -50, which the report has to show as a credit of 50. Bank ends at 1000 + 200 -
    // 200 = 1000.
    book.addEntry(tenant, LedgerBook::date(2025, 3, 3), {{rent, 250, 0}, {cash, 0, 50}, {bank, 0, 200}});
    // Balanced to nothing: listed by no row.
    book.addEntry(tenant, LedgerBook::date(2025, 3, 4), {{loan, 10, 0}, {bank, 0, 10}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 5), {{bank, 10, 0}, {loan, 0, 10}});

    const TrialBalance result = trialBalance();
    const QList<TrialBalanceEntry> expected {
        {QStringLiteral("1110"), QStringLiteral("Cash"), QStringLiteral("الصندوق"), 0.0, 50.0}, // an asset below zero
        {QStringLiteral("1120"), QStringLiteral("Bank"), QString(), 1000.0, 0.0},
        {QStringLiteral("3100"), QStringLiteral("Capital"), QString(), 0.0, 1000.0},
        {QStringLiteral("4100"), QStringLiteral("Sales"), QString(), 0.0, 200.0},
        {QStringLiteral("5100"), QStringLiteral("Rent"), QString(), 250.0, 0.0},
    };
    EXPECT_EQ(result.entries, expected);
    // Debits are 1000 + 250 and credits 50 + 1000 + 200. The two agree only because the negative
    // cash balance moves to the credit column instead of being subtracted from the debits.
    EXPECT_EQ(result.totalDebit, 1250.0);
    EXPECT_EQ(result.totalCredit, 1250.0);
    EXPECT_TRUE(result.isBalanced);
}

// 0.1 + 0.2 − 0.3 leaves 5.55e-17 in doubles, which is no amount of money: counted in cents the accounts are
// settled, and the trial balance lists neither.
TEST_F(LocalAccountingEngineTest, aBalanceLeftOverByFloatingPointIsNoAmountAndIsNotListed)
{
    book.addEntry(tenant, LedgerBook::date(2025, 3, 1), {{cash, 0.1, 0}, {sales, 0, 0.1}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 2), {{cash, 0.2, 0}, {sales, 0, 0.2}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 3), {{sales, 0.3, 0}, {cash, 0, 0.3}});

    const TrialBalance result = trialBalance();
    EXPECT_TRUE(result.entries.isEmpty());
    // Exactly zero: the leftover may not reach the totals by way of accounts that are not listed.
    EXPECT_EQ(result.totalDebit, 0.0);
    EXPECT_EQ(result.totalCredit, 0.0);
    EXPECT_TRUE(result.isBalanced);
}

// Each entry balances in itself, but its debit lies on an account the tenant's reports do not
// cover, so only the credit side is seen. The reports must say so instead of claiming balance.
TEST_F(LocalAccountingEngineTest, linesOnAccountsOutsideTheTenantsChartUnbalanceItsReports)
{
    // Has the same code as the first tenant's cash account, so the two are told apart by tenant
    // and not by code.
    const QString foreign = book.addAccount(otherTenant, QStringLiteral("1110"), AccountKind::Asset);
    const QString retired = book.addAccount(tenant, QStringLiteral("1190"), AccountKind::Asset);
    book.addEntry(tenant, LedgerBook::date(2025, 3, 1), {{retired, 40, 0}, {sales, 0, 40}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 2), {{foreign, 60, 0}, {sales, 0, 60}});
    // Done after the entry is posted, which leaves a posted line on a deleted account.
    softDelete(retired);

    const TrialBalance result = trialBalance();
    // Only sales is left, with 40 + 60 = 100 on the credit side.
    ASSERT_EQ(result.entries.size(), 1);
    EXPECT_EQ(result.entries[0].accountCode, QStringLiteral("4100"));
    EXPECT_EQ(result.totalCredit, 100.0);
    EXPECT_FALSE(result.isBalanced);

    const AccountingEquation books = equation();
    EXPECT_EQ(books.revenue, 100.0);
    EXPECT_EQ(books.netIncome, 100.0);
    // Assets of 0 less the net income of 100; liabilities and equity are zero.
    EXPECT_EQ(books.difference, -100.0);
    EXPECT_FALSE(books.isBalanced);

    // The entry was written for the first tenant, yet its line counts here: the trial balance
    // picks lines by the tenant of the account, not by that of the entry.
    const TrialBalance other = trialBalance(otherTenant);
    ASSERT_EQ(other.entries.size(), 1);
    EXPECT_EQ(other.entries[0].debit, 60.0);
}

TEST_F(LocalAccountingEngineTest, theEquationSumsBalancesByTypeAndReportsItsDifference)
{
    book.addEntry(tenant, LedgerBook::date(2025, 3, 1), {{cash, 1000, 0}, {capital, 0, 1000}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 2), {{bank, 500, 0}, {loan, 0, 500}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 3), {{cash, 300, 0}, {sales, 0, 300}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 4), {{rent, 100, 0}, {cash, 0, 100}});

    // Assets are cash at 1000 + 300 - 100 = 1200 plus bank at 500. On the other side stand 500 of
    // liabilities, 1000 of equity and a net income of 300 - 100 = 200, so the difference is 1700 -
    // 1700 = 0.
    const AccountingEquation balanced = equation();
    EXPECT_EQ(balanced.assets, 1700.0);
    EXPECT_EQ(balanced.liabilities, 500.0);
    EXPECT_EQ(balanced.equity, 1000.0);
    EXPECT_EQ(balanced.revenue, 300.0);
    EXPECT_EQ(balanced.expenses, 100.0);
    EXPECT_EQ(balanced.netIncome, 200.0);
    EXPECT_EQ(balanced.difference, 0.0);
    EXPECT_TRUE(balanced.isBalanced);

    // Cash received against an account of another tenant: the equation is off by just that.
    const QString foreign = book.addAccount(otherTenant, QStringLiteral("3100"), AccountKind::Equity);
    book.addEntry(tenant, LedgerBook::date(2025, 3, 5), {{cash, 0.25, 0}, {foreign, 0, 0.25}});
    const AccountingEquation off = equation();
    // A quarter is exact in binary, so the difference can be compared without a tolerance.
    EXPECT_EQ(off.difference, 0.25);
    EXPECT_FALSE(off.isBalanced);
}

// The book stores every line at the cent; a book written before kept sub-cent lines, which are read at the cent.
TEST_F(LocalAccountingEngineTest, anOldBooksSubCentLeftoverIsReadAtTheCent)
{
    // Takes the credit side out of the tenant's reports, so what is stored on cash alone makes up
    // the difference.
    const QString foreign = book.addAccount(otherTenant, QStringLiteral("3100"), AccountKind::Equity);
    // First adds a sound entry of 1 against 1, because a sub-cent amount would not pass the normal
    // route unchanged, and then overwrites both lines by SQL. The CASE keeps each line on the side
    // it had.
    const auto storedAsBefore = [&](const QDateTime& day, double amount) {
        const QString id = book.addEntry(tenant, day, {{cash, 1, 0}, {foreign, 0, 1}});
        book.wait(book.database().customStatement(
            QStringLiteral("UPDATE transaction_lines SET debit = CASE WHEN debit > 0 THEN ?1 ELSE 0 END, "
                           "credit = CASE WHEN credit > 0 THEN ?1 ELSE 0 END WHERE transaction_id = ?2"),
            sql::values(amount, id)));
    };
    storedAsBefore(LedgerBook::date(2025, 3, 1), 0.004);
    // 0.004 is nothing at the cent, so both reports still count as balanced.
    EXPECT_EQ(equation().difference, 0.0);
    EXPECT_TRUE(equation().isBalanced);
    EXPECT_TRUE(trialBalance().isBalanced);

    // 0.009 reads 0.01 on every screen: the same rule as an entry's.
    storedAsBefore(LedgerBook::date(2025, 3, 2), 0.005);
    EXPECT_EQ(equation().difference, 0.01);
    // A difference of a single cent is already enough to count as unbalanced.
    EXPECT_FALSE(equation().isBalanced);
    EXPECT_FALSE(trialBalance().isBalanced);
}

TEST_F(LocalAccountingEngineTest, theLedgerRunsOldestFirstOverTheAccountsOwnPostedLines)
{
    // Written out of date order, with a draft and another account's entry in between.
    book.addEntry(
        tenant, LedgerBook::date(2025, 3, 5), {{cash, 40, 0}, {sales, 0, 40}}, true, QStringLiteral("Second"));
    book.addEntry(tenant, LedgerBook::date(2025, 3, 3), {{bank, 999, 0}, {sales, 0, 999}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 4), {{cash, 500, 0}, {sales, 0, 500}}, false);
    book.addEntry(
        tenant, LedgerBook::date(2025, 3, 1), {{cash, 100, 0}, {sales, 0, 100}}, true, QStringLiteral("First"));
    // Two lines of one entry on the account: two rows in line order.
    book.addEntry(tenant, LedgerBook::date(2025, 3, 6), {{rent, 25, 0}, {cash, 0, 20}, {cash, 0, 5}});

    // The last number is the balance after that line: 100, then 100 + 40 = 140, then 140 - 20 =
    // 120, then 120 - 5 = 115. The draft of 500 and the bank entry leave no trace in it.
    const QList<LedgerEntry> expected {
        {LedgerBook::date(2025, 3, 1), QStringLiteral("First"), 100, 0, 100},
        {LedgerBook::date(2025, 3, 5), QStringLiteral("Second"), 40, 0, 140},
        {LedgerBook::date(2025, 3, 6), QString(), 0, 20, 120},
        {LedgerBook::date(2025, 3, 6), QString(), 0, 5, 115},
    };
    EXPECT_EQ(ledger(cash).entries, expected);

    // A credit-normal account runs credit − debit.
    const QList<LedgerEntry> salesRows = ledger(sales).entries;
    // Three posted lines credit sales, 100 + 999 + 40 = 1139; the draft would have made a fourth.
    ASSERT_EQ(salesRows.size(), 3);
    EXPECT_EQ(salesRows.last().balance, 1139.0);
}

// Guards against a ledger that is cut off at a page size or sums only part of its rows: the
// running balance at the end must equal the balance computed on its own.
TEST_F(LocalAccountingEngineTest, aLedgerOfMoreThanAHundredEntriesEndsAtTheAccountsBalance)
{
    // Amounts that add up exactly in binary, so the two sums agree to the last bit.
    QList<EntrySpec> entries;
    for (int index = 0; index < 150; ++index) {
        const double amount = 10.0 + index * 0.25;
        const QDateTime date = LedgerBook::date(2024, 1, 1).addDays(index);
        // Every third entry runs the other way, starting with the first, so the cash ledger opens
        // at -10 and its balance both rises and falls.
        if (index % 3 == 0)
            entries.append({date, {{sales, amount, 0}, {cash, 0, amount}}});
        else
            entries.append({date, {{cash, amount, 0}, {sales, 0, amount}}});
    }
    // Touches sales but not cash, so the cash ledger must still have 150 rows while this credit of
    // 5 counts for sales.
    entries.append({LedgerBook::date(2024, 1, 1), {{bank, 5, 0}, {sales, 0, 5}}});
    book.addEntries(tenant, entries);

    const AccountLedger cashLedger = ledger(cash);
    ASSERT_EQ(cashLedger.entries.size(), 150);
    EXPECT_EQ(cashLedger.entries.first().date, LedgerBook::date(2024, 1, 1));
    EXPECT_EQ(cashLedger.entries.first().balance, -10.0);
    EXPECT_EQ(cashLedger.entries.last().balance, balance(cash));
    EXPECT_EQ(ledger(sales).entries.last().balance, balance(sales));
}

// An empty ledger would look like an account without movements, so an unknown id raises an error
// that names it.
TEST_F(LocalAccountingEngineTest, theLedgerOfAnUnknownAccountIsRefused)
{
    try {
        ledger(QStringLiteral("no-such-account"));
        FAIL() << "a ledger was built for an unknown account";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Account not found: no-such-account");
    }
}

} // namespace

namespace
{

TEST_F(LocalAccountingEngineTest, datedStatementsCountOnlyPostedEntriesWithinTheirDates)
{
    // January's and March's sales lie just outside February and the draft lies inside it, so both
    // the dates and the status have to filter for the February figures to come out.
    book.addEntry(tenant, LedgerBook::date(2025, 1, 31), {{cash, 100, 0}, {sales, 0, 100}});
    book.addEntry(tenant, LedgerBook::date(2025, 2, 10), {{rent, 40, 0}, {cash, 0, 40}});
    book.addEntry(tenant, LedgerBook::date(2025, 2, 28), {{cash, 25, 0}, {sales, 0, 25}});
    book.addEntry(tenant, LedgerBook::date(2025, 3, 1), {{cash, 500, 0}, {sales, 0, 500}});
    book.addEntry(tenant, LedgerBook::date(2025, 2, 15), {{cash, 900, 0}, {sales, 0, 900}}, false);

    // The end is inclusive, so it is set one second before March begins; the entry dated 1 March
    // must not fall into the range.
    const DateRange february {QDate(2025, 2, 1).startOfDay(), QDate(2025, 3, 1).startOfDay().addSecs(-1)};
    const AccountingEquation ofFebruary = book.wait(engine.verifyAccountingEquation(tenant, february));
    EXPECT_EQ(ofFebruary.revenue, 25.0) << "neither January's sale nor March's, nor the draft";
    EXPECT_EQ(ofFebruary.expenses, 40.0);
    // A loss is a negative net income: 25 of revenue less 40 of expenses.
    EXPECT_EQ(ofFebruary.netIncome, -15.0);

    // Starts so early that it has no effect as a lower bound, which turns the range into
    // "everything up to the end of February".
    const DateRange untilFebruary {QDate(1, 1, 1).startOfDay(), february.end};
    const TrialBalance trial = book.wait(engine.getTrialBalance(tenant, untilFebruary));
    // Cash stands at 100 - 40 + 25 = 85 and rent at 40, together 125, against sales of 100 + 25.
    EXPECT_EQ(trial.totalDebit, 125.0);
    EXPECT_EQ(trial.totalCredit, 125.0);
    const AccountingEquation balances = book.wait(engine.verifyAccountingEquation(tenant, untilFebruary));
    // Assets of 85 match the net income to date, 125 - 40, as there are no liabilities or equity
    // in this book.
    EXPECT_EQ(balances.assets, 85.0);
    EXPECT_TRUE(balances.isBalanced);
}

} // namespace
