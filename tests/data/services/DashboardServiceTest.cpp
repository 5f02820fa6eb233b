/*
 * Checks the dashboard's figures, chart, expense breakdown and recent entries against a small book
 * of accounts. The fixture makes five accounts, and sell() and spend() add entries that move money
 * between them. The service reads the same database, so each call sees whatever the test has
 * entered up to then. Most results depend on the book's clock, which decides the current month, so
 * entries are placed on the first and last seconds of months to show where each period ends.
 */
#include "data/services/DashboardService.h"

#include "data/repositories/RepositoryBook.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

const QString tenant = QStringLiteral("tenant-a");

class DashboardServiceTest : public ::testing::Test
{
protected:
    // Only the sales and rent accounts get an Arabic name. The breakdown tests rely on this to
    // show both ways an account can be labelled.
    void SetUp() override
    {
        cash = book.addAccount(tenant, QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash")).id;
        capital
            = book.addAccount(tenant, QStringLiteral("3100"), QStringLiteral("equity"), QStringLiteral("Capital")).id;
        sales = book.addAccount(tenant,
                                QStringLiteral("4100"),
                                QStringLiteral("revenue"),
                                QStringLiteral("Sales"),
                                QStringLiteral("المبيعات"))
                    .id;
        rent = book.addAccount(tenant,
                               QStringLiteral("5100"),
                               QStringLiteral("expense"),
                               QStringLiteral("Rent"),
                               QStringLiteral("الإيجار"))
                   .id;
        salaries
            = book.addAccount(tenant, QStringLiteral("5200"), QStringLiteral("expense"), QStringLiteral("Salaries")).id;
    }

    // Moves "now" to a local date-time (the book's time zone is in force by then).
    void setToday(int year, int month, int day)
    {
        book.clock().setTime(RepositoryBook::at(year, month, day, 10, 0, 0));
    }

    // The first account passed to addEntry() is debited and the second credited: a sale raises
    // cash and revenue, and spending raises the expense and lowers cash.
    void sell(const QDateTime& date, double amount) { book.addEntry(tenant, date, cash, sales, amount); }
    void spend(const QString& expenseId, const QDateTime& date, double amount)
    {
        book.addEntry(tenant, date, expenseId, cash, amount);
    }

    // Must stay above service, which is built from this book's database.
    RepositoryBook book;
    DashboardService service {book.database()};
    QString cash;
    QString capital;
    QString sales;
    QString rent;
    QString salaries;
};

// Amounts entered in December and January, and the growth in percent expected from them.
struct GrowthCase
{
    const char* name;
    double previousMonth;
    double currentMonth;
    double growth;
};

class Growth : public DashboardServiceTest, public ::testing::WithParamInterface<GrowthCase>
{
};

// Run in January: the month before is December of the year before, and entries on the last
// second of December and the first second of January fall on either side.
TEST_P(Growth, comparesTheCurrentMonthWithTheOneBefore)
{
    const GrowthCase& c = GetParam();
    setToday(2026, 1, 20);
    // Zero means no entry at all in that month, not an entry of zero.
    if (c.previousMonth > 0) {
        sell(RepositoryBook::at(2025, 12, 31, 23, 59, 59), c.previousMonth);
        spend(rent, RepositoryBook::at(2025, 12, 1, 0, 0, 0), c.previousMonth);
    }
    if (c.currentMonth > 0) {
        sell(RepositoryBook::at(2026, 1, 1, 0, 0, 0), c.currentMonth);
        // This lies after "today", the 20th, and still counts: the month is taken up to its last
        // second.
        spend(rent, RepositoryBook::at(2026, 1, 31, 23, 59, 59), c.currentMonth);
    }
    sell(RepositoryBook::at(2025, 11, 30, 23, 59, 59), 1000); // two months back: never counted
    sell(RepositoryBook::at(2026, 2, 1, 0, 0, 0), 1000); // next month: never counted

    const DashboardStats stats = RepositoryBook::wait(service.getDashboardStats(tenant));
    EXPECT_DOUBLE_EQ(stats.totalRevenue, c.currentMonth);
    EXPECT_DOUBLE_EQ(stats.totalExpenses, c.currentMonth);
    // Sales and rent get the same amount in each month, so the profit is zero and one expected
    // growth serves for both.
    EXPECT_DOUBLE_EQ(stats.netProfit, 0.0);
    EXPECT_DOUBLE_EQ(stats.revenueGrowth, c.growth);
    EXPECT_DOUBLE_EQ(stats.expenseGrowth, c.growth);
}

// Growth is the change divided by the month before: (500 - 400) / 400 gives 25 percent and (0 -
// 500) / 500 gives -100. With nothing the month before there is no base to divide by, so any
// amount now counts as 100 and nothing now counts as 0.
INSTANTIATE_TEST_SUITE_P(Cases,
                         Growth,
                         ::testing::Values(GrowthCase {"fromNothing", 0, 500, 100},
                                           GrowthCase {"fourHundredToFiveHundred", 400, 500, 25},
                                           GrowthCase {"fiveHundredToNothing", 500, 0, -100},
                                           GrowthCase {"nothingEitherMonth", 0, 0, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// Sales of 0.1 and 0.2 returned as 0.3 leave 5.6e-17 of revenue after floating-point addition:
// that is no revenue, not a base that makes this month's 500 a growth of 9e20 percent, and no
// expense slice either.
TEST_F(DashboardServiceTest, aFloatingPointLeftoverCountsAsNothing)
{
    setToday(2026, 3, 20);
    const QDateTime february = RepositoryBook::at(2026, 2, 10);
    sell(february, 0.1);
    sell(february, 0.2);
    // The accounts are swapped, so this takes back the two sales: 0.1 + 0.2 - 0.3 is not exactly
    // zero in doubles.
    book.addEntry(tenant, february, sales, cash, 0.3);
    sell(RepositoryBook::at(2026, 3, 5), 500);
    spend(rent, RepositoryBook::at(2026, 3, 6), 0.1);
    spend(rent, RepositoryBook::at(2026, 3, 6), 0.2);
    // The same leftover on the expense side, this time in the current month, where it could show
    // up as a slice for rent.
    book.addEntry(tenant, RepositoryBook::at(2026, 3, 7), cash, rent, 0.3);
    spend(salaries, RepositoryBook::at(2026, 3, 8), 40);

    const DashboardStats stats = RepositoryBook::wait(service.getDashboardStats(tenant));
    // February counts as nothing, so March is measured from no base and gives the fixed 100.
    // Expenses do the same with the 40 for salaries, as February has none.
    EXPECT_DOUBLE_EQ(stats.revenueGrowth, 100);
    EXPECT_DOUBLE_EQ(stats.expenseGrowth, 100);
    EXPECT_EQ(RepositoryBook::wait(service.getExpenseBreakdown(tenant)),
              (QList<ExpenseBreakdown> {{QStringLiteral("Salaries"), 40}}));
}

// The chart covers six months and ends with the current one: from January 2026 back to August
// 2025, across the change of year. The sale on the last second of July falls just outside, so its
// 999 must not appear anywhere.
TEST_F(DashboardServiceTest, chartRunInJanuaryStartsInAugustOfTheYearBefore)
{
    setToday(2026, 1, 15);
    sell(RepositoryBook::at(2025, 7, 31, 23, 59, 59), 999);
    sell(RepositoryBook::at(2025, 8, 1, 0, 0, 0), 100);
    sell(RepositoryBook::at(2025, 12, 31, 23, 59, 59), 150);
    spend(salaries, RepositoryBook::at(2025, 10, 10), 70);
    book.addEntry(tenant, RepositoryBook::at(2025, 9, 9), cash, sales, 5000, false); // a draft never counts
    // Later than "today", the 15th, yet part of January's point.
    sell(RepositoryBook::at(2026, 1, 31, 23, 59, 59), 200);

    const QList<MonthlyChartData> chart = RepositoryBook::wait(service.getMonthlyChartData(tenant));
    ASSERT_EQ(chart.size(), 6);
    // Months without entries still have a point with zeros, so the index fits the month: the 70
    // spent in October is at 2 and the December sale at 4.
    const QList<QDate> months {{2025, 8, 1}, {2025, 9, 1}, {2025, 10, 1}, {2025, 11, 1}, {2025, 12, 1}, {2026, 1, 1}};
    const QList<double> revenue {100, 0, 0, 0, 150, 200};
    const QList<double> expense {0, 0, 70, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Each point is dated at local midnight on the first of its month.
        EXPECT_EQ(chart.at(i).month, QDateTime(months.at(i), QTime(0, 0), Qt::LocalTime));
        EXPECT_DOUBLE_EQ(chart.at(i).revenue, revenue.at(i));
        EXPECT_DOUBLE_EQ(chart.at(i).expense, expense.at(i));
    }
    EXPECT_EQ(chart.first().monthLabel(), QStringLiteral("أغسطس"));
    EXPECT_EQ(chart.last().monthLabel(), QStringLiteral("يناير"));
}

// An account's code and names, and which of the three dashboard totals its balance of 100 should
// enter. An account may enter none or more than one.
struct GroupCase
{
    const char* name;
    const char* code;
    const char* nameEn;
    const char16_t* nameAr; // none when null
    bool cash;
    bool receivable;
    bool payable;
};

class AccountGroups : public DashboardServiceTest, public ::testing::WithParamInterface<GroupCase>
{
};

TEST_P(AccountGroups, recogniseAccountsByCodeAndName)
{
    const GroupCase& c = GetParam();
    const std::optional<QString> nameAr
        = c.nameAr ? std::optional<QString>(QString::fromUtf16(c.nameAr)) : std::nullopt;
    // Every case is added as an asset, whatever its code, so the group can only come from the code
    // and the names.
    const Account account = book.addAccount(
        tenant, QString::fromLatin1(c.code), QStringLiteral("asset"), QString::fromLatin1(c.nameEn), nameAr);
    // The fixture's own cash account must not blur the figure under test.
    book.addEntry(tenant, RepositoryBook::now(), account.id, capital, 100);

    const DashboardStats stats = RepositoryBook::wait(service.getDashboardStats(tenant));
    EXPECT_DOUBLE_EQ(stats.cashBalance, c.cash ? 100 : 0);
    EXPECT_DOUBLE_EQ(stats.totalReceivables, c.receivable ? 100 : 0);
    EXPECT_DOUBLE_EQ(stats.totalPayables, c.payable ? 100 : 0);
}

// For cash both the name and the code matter: "Bank" with 1150 counts, but "Bank loan" with 2150
// and the Arabic bank name with 3150 do not. Receivables go by name whatever the code, as the
// customers row with 2300 shows. Capitals make no difference, and either language is enough. The
// groups do not exclude each other: "Bank receivable" with 1400 adds its 100 to cash and to
// receivables.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AccountGroups,
    ::testing::Values(GroupCase {"bankCodedOne", "1150", "Bank", nullptr, true, false, false},
                      GroupCase {"bankLoanCodedTwo", "2150", "Bank loan", nullptr, false, false, false},
                      GroupCase {"cashInCapitals", "1110", "CASH ON HAND", nullptr, true, false, false},
                      GroupCase {"arabicTill", "1120", "Till", u"صندوق المحل", true, false, false},
                      GroupCase {"arabicBankCodedThree", "3150", "Deposit", u"بنك الخرطوم", false, false, false},
                      GroupCase {"customersAnyCode", "2300", "Clients", u"ذمم العملاء", false, true, false},
                      GroupCase {"englishReceivable", "1300", "Accounts Receivable", nullptr, false, true, false},
                      GroupCase {"arabicDebtors", "1310", "Debtors", u"مدينون", false, true, false},
                      GroupCase {"englishPayable", "2100", "Accounts Payable", nullptr, false, false, true},
                      GroupCase {"arabicSuppliers", "2200", "Vendors", u"الموردين", false, false, true},
                      GroupCase {"arabicCreditors", "2210", "Creditors", u"دائنون", false, false, true},
                      GroupCase {"inTwoGroups", "1400", "Bank receivable", nullptr, true, true, false},
                      GroupCase {"noGroup", "1600", "Petty", nullptr, false, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DashboardServiceTest, payablesShowTheirAbsoluteBalanceAndCashItsSign)
{
    const Account payable = book.addAccount(
        tenant, QStringLiteral("2100"), QStringLiteral("liability"), QStringLiteral("Accounts Payable"));
    book.addEntry(tenant, RepositoryBook::now(), payable.id, cash, 300); // a payable debited: −300

    const DashboardStats stats = RepositoryBook::wait(service.getDashboardStats(tenant));
    // One entry gives both figures: the payable stands at -300 and is shown as 300, while cash was
    // credited 300 and keeps its minus.
    EXPECT_DOUBLE_EQ(stats.totalPayables, 300);
    EXPECT_DOUBLE_EQ(stats.cashBalance, -300);
}

TEST_F(DashboardServiceTest, expenseBreakdownListsThisMonthsAccountsLargestFirst)
{
    // No setToday() here: the book's clock already stands in March 2026.
    spend(rent, RepositoryBook::at(2026, 3, 1, 0, 0, 0), 300);
    spend(salaries, RepositoryBook::at(2026, 3, 31, 23, 59, 59), 500);
    spend(rent, RepositoryBook::at(2026, 2, 28, 23, 59, 59), 10000); // last month

    const QList<ExpenseBreakdown> breakdown = RepositoryBook::wait(service.getExpenseBreakdown(tenant));
    // The order follows the amounts and not the codes, as rent has the lower code. Rent is
    // labelled with its Arabic name, and salaries, which has none, with the English one.
    EXPECT_EQ(breakdown,
              (QList<ExpenseBreakdown> {{QStringLiteral("Salaries"), 500}, {QStringLiteral("الإيجار"), 300}}));
}

TEST_F(DashboardServiceTest, recentEntriesAreTitledByDescriptionNumberOrShortId)
{
    // Six entries are made and the list holds five, so the oldest falls out.
    book.addEntry(tenant, RepositoryBook::at(2026, 3, 1), cash, sales, 1, true, QStringLiteral("Oldest, left out"));
    const auto described
        = book.addEntry(tenant, RepositoryBook::at(2026, 3, 2), rent, cash, 40, true, QStringLiteral("Rent March"));
    // An empty description is still a description, so the title stays empty and does not fall back
    // to the number. This entry is a draft, and drafts are listed here although they count in no
    // figure.
    const auto emptyText
        = book.addEntry(tenant, RepositoryBook::at(2026, 3, 3), cash, sales, 20, false, QStringLiteral(""));
    const auto numbered = book.addEntry(tenant, RepositoryBook::at(2026, 3, 4), cash, sales, 30, false);
    // An entry that came from elsewhere with neither description nor number.
    const QString bareId = QStringLiteral("3f2a9c1e-0000-4000-8000-000000000001");
    // Written straight into the table and without any lines, so its amount comes out as 0. With no
    // number either, the title uses the first eight characters of the id: 3f2a9c1e.
    RepositoryBook::wait(book.database().insert(book.database().transactions(),
                                                TransactionsCompanion {
                                                    .id = bareId,
                                                    .tenantId = tenant,
                                                    .journalId = book.journalId(tenant),
                                                    .transactionDate = RepositoryBook::at(2026, 3, 5),
                                                    .createdAt = RepositoryBook::now(),
                                                    .updatedAt = RepositoryBook::now(),
                                                }));
    book.addEntry(tenant, RepositoryBook::at(2026, 3, 6), cash, sales, 60);

    const QList<RecentTransactionData> recent = RepositoryBook::wait(service.getRecentTransactions(tenant));
    // Newest first: index 0 is 6 March and index 4 is 2 March.
    ASSERT_EQ(recent.size(), 5);
    EXPECT_EQ(recent.at(0).amount, 60);
    EXPECT_EQ(recent.at(1).id, bareId);
    EXPECT_EQ(recent.at(1).description, QStringLiteral("قيد #3f2a9c1e"));
    EXPECT_EQ(recent.at(1).amount, 0);
    EXPECT_EQ(recent.at(2).description, QStringLiteral("قيد #") + *numbered.transaction.transactionNumber);
    EXPECT_EQ(recent.at(3).id, emptyText.transaction.id);
    EXPECT_EQ(recent.at(3).description, QString());
    EXPECT_EQ(recent.at(4).description, QStringLiteral("Rent March"));
    EXPECT_EQ(recent.at(4).amount, 40);
    EXPECT_EQ(recent.at(4).date, described.transaction.transactionDate);
    EXPECT_EQ(recent.at(4).type, QStringLiteral("journal"));
}

TEST_F(DashboardServiceTest, aBookWithOnlyDraftsShowsNothingButTheDrafts)
{
    book.addEntry(tenant, RepositoryBook::now(), cash, sales, 500, false);

    // A default DashboardStats has to match in every field it compares, so the draft's 500 may not
    // reach the cash balance or the growth either.
    EXPECT_EQ(RepositoryBook::wait(service.getDashboardStats(tenant)), DashboardStats {});
    const QList<MonthlyChartData> chart = RepositoryBook::wait(service.getMonthlyChartData(tenant));
    ASSERT_EQ(chart.size(), 6);
    EXPECT_EQ(chart.last().month, QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::LocalTime));
    // The chart keeps its six months even when there is nothing to show, so it can be drawn
    // without a special case.
    for (const MonthlyChartData& point : chart)
        EXPECT_EQ(point.revenue + point.expense, 0);
    EXPECT_TRUE(RepositoryBook::wait(service.getExpenseBreakdown(tenant)).isEmpty());
    EXPECT_EQ(RepositoryBook::wait(service.getRecentTransactions(tenant)).size(), 1);
}

TEST_F(DashboardServiceTest, failsWithoutTheRevenueAccountType)
{
    // The accounts were made in SetUp(), before the type is taken away. The service looks the type
    // up when it is called, so the loss shows on the next call.
    RepositoryBook::wait(book.database().deleteWhere(
        book.database().accountTypes(), sql::where(QStringLiteral("code = ?"), QStringLiteral("revenue"))));

    // A missing type is an error that names it. Zeros would look like a month without sales.
    EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(service.getDashboardStats(tenant)); }),
              "Account type not found: revenue");
    EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(service.getMonthlyChartData(tenant)); }),
              "Account type not found: revenue");
}

} // namespace
} // namespace ledrovo::testing
