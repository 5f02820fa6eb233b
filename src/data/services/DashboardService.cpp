/*
 * Computes the dashboard's figures from the ledger, for one tenant per call. The profit, chart and
 * expense methods first read the accounts and their types into a Book, pick accounts by type or by
 * name, fetch debit and credit sums in a database job, and then turn them into balances on each
 * account's normal side. Recent entries take a shorter path: the entries, then their debit totals.
 * The methods share no results with each other, so each call stands alone and can be made in any
 * order.
 */
#include "data/services/DashboardService.h"

#include "data/database/AppDatabase.h"
#include "data/database/LedgerSums.h"
#include "data/engine/LocalAccountingEngine.h"
#include "data/errors/DataError.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ledrovo
{

namespace
{

constexpr int chartMonths = 6;
constexpr int entryIdPrefixLength = 8;

// A figure that is nothing at the ledger's smallest unit, so that a leftover of floating-point addition never
// reads as a month's revenue (growth from 1e-17 to 500) or as an expense slice.
bool isNothing(double amount)
{
    return Money::isZero(amount, Money::ledgerDecimals);
}

// A calendar month in local time: its first day at 00:00:00 to its last day at 23:59:59, both
// inclusive (balances compare whole seconds).
DateRange monthBefore(const QDate& today, int monthsBack)
{
    // Goes to the first of the month before stepping back, because a day such as the 31st would be
    // clamped in shorter months. For 15 January 2025 and monthsBack 1 this gives 1 December 2024.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-monthsBack);
    // The day before the next month's first, which handles month lengths and leap years: 1
    // February 2024 leads to 1 March and back to 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    return {QDateTime(first, QTime(0, 0, 0), Qt::LocalTime), QDateTime(last, QTime(23, 59, 59), Qt::LocalTime)};
}

// The tenant's accounts (by code) with the normal balance of their type, and the account types,
// read once per call and shared by its figures.
struct Book
{
    QList<AccountType> types;
    QList<Account> accounts;

    // Gives nothing when the account's type id is not among the types read; balanceOnNormalSide
    // receives that as it is.
    std::optional<BalanceSide> normalSideOf(const Account& account) const
    {
        for (const AccountType& type : types) {
            if (type.id == account.accountTypeId)
                return balanceSideFromText(type.normalBalance);
        }
        return std::nullopt;
    }
};

// The tenant id is taken by value because the coroutine uses it after its first suspension, when a
// caller's reference might be gone.
QCoro::Task<Book> readBook(AppDatabase& database, QString tenantId)
{
    Book book;
    book.types = co_await database.getAllAccountTypes();
    book.accounts = co_await database.getAccountsByTenant(tenantId);
    co_return book;
}

QList<Account> accountsOfType(const Book& book, AccountTypeCode typeCode)
{
    const QString code = accountTypeCodeText(typeCode);
    const auto type = std::find_if(
        book.types.cbegin(), book.types.cend(), [&](const AccountType& candidate) { return candidate.code == code; });
    // A missing type is refused rather than treated as having no accounts, which would show a
    // believable zero.
    if (type == book.types.cend())
        throw DataRefusal(DataErrorKind::AccountTypeNotFound, "Account type not found: " + code.toStdString());
    QList<Account> result;
    for (const Account& account : book.accounts) {
        if (account.accountTypeId == type->id)
            result.append(account);
    }
    return result;
}

QList<Account> accountsWhere(const Book& book, bool (*belongs)(const Account&))
{
    QList<Account> result;
    std::copy_if(book.accounts.cbegin(), book.accounts.cend(), std::back_inserter(result), belongs);
    return result;
}

// The sum of the accounts' balances, each on its normal side, added in code order.
double sumOfBalances(const Book& book, const QList<Account>& accounts, const SumsByAccount& sums)
{
    double total = 0.0;
    // An account without an entry in sums gets the default that value() returns, so the caller
    // need not fill in accounts that had no postings.
    for (const Account& account : accounts)
        total += LedgerSums::balanceOnNormalSide(book.normalSideOf(account), sums.value(account.id));
    return total;
}

// The sums of the accounts over each month, in one job on the worker: the whole days from the day sums, the rest
// (a month cut by a change of the clock) from the lines.
QCoro::Task<QList<SumsByAccount>>
readRangeTotals(AppDatabase& database, QList<Account> accounts, QList<DateRange> ranges)
{
    QStringList ids;
    for (const Account& account : accounts)
        ids << account.id;
    ids.removeDuplicates();
    // Captures copies because the job runs on the database worker. The result has one element per
    // range in the same order, and callers rely on that to match totals to months by index.
    auto read = [ids, ranges](sql::Executor& executor) {
        QList<SumsByAccount> sums;
        for (const DateRange& range : ranges)
            sums << LedgerSums::postedTotalsWithin(executor, ids, range);
        return sums;
    };
    co_return co_await database.run(std::move(read));
}

QCoro::Task<SumsByAccount> readAllTimeTotals(AppDatabase& database, QList<Account> accounts)
{
    QStringList ids;
    for (const Account& account : accounts)
        ids << account.id;
    // An account can sit in several groups, for instance cash and receivable; it is read once
    // here, and each group then looks it up by id.
    ids.removeDuplicates();
    auto read = [ids](sql::Executor& executor) { return LedgerSums::postedTotals(executor, ids); };
    co_return co_await database.run(std::move(read));
}

bool arabicNameContains(const Account& account, std::initializer_list<const char16_t*> words)
{
    if (!account.nameAr)
        return false;
    return std::any_of(words.begin(), words.end(), [&](const char16_t* word) {
        return account.nameAr->contains(QString::fromUtf16(word));
    });
}

bool englishNameContains(const Account& account, std::initializer_list<const char*> words)
{
    // The name is lowercased and the words are not, so the words passed in must be lower case.
    const QString name = account.nameEn.toLower();
    return std::any_of(
        words.begin(), words.end(), [&](const char* word) { return name.contains(QLatin1String(word)); });
}

bool isCash(const Account& account)
{
    // The code test keeps out accounts that merely mention a bank: "Bank charges" under 5201 is
    // not cash, while "Main Bank" under 1102 is.
    return account.code.startsWith(QLatin1Char('1'))
        && (englishNameContains(account, {"cash", "bank"}) || arabicNameContains(account, {u"صندوق", u"بنك"}));
}

bool isReceivable(const Account& account)
{
    return englishNameContains(account, {"receivable"}) || arabicNameContains(account, {u"مدين", u"عملاء"});
}

bool isPayable(const Account& account)
{
    return englishNameContains(account, {"payable"}) || arabicNameContains(account, {u"دائن", u"موردين"});
}

// Percent change of an absolute figure; from nothing to something counts as 100.
double growthPercent(double current, double previous)
{
    // Guards the division. From 100 to 150 gives 50, from 100 to 0 gives -100, from 0 to 500 gives
    // 100, and from 0 to 0 gives 0.
    if (!isNothing(previous))
        return (current - previous) / previous * 100.0;
    return isNothing(current) ? 0.0 : 100.0;
}

QString entryTitle(const Transaction& entry)
{
    if (entry.description)
        return *entry.description;
    // Without a description or a number the start of the id stands in: an id beginning
    // "3f2a9c1e-77" is titled with "3f2a9c1e".
    return QStringLiteral("قيد #") + entry.transactionNumber.value_or(entry.id.left(entryIdPrefixLength));
}

} // namespace

DashboardService::DashboardService(AppDatabase& database)
    : _database(database)
{
}

QCoro::Task<DashboardStats> DashboardService::getDashboardStats(QString tenantId)
{
    // Taken once, before the first wait, so both months are counted from the same day even if
    // midnight passes during the reads.
    const QDate today = Clock::now().date();
    const Book book = co_await readBook(_database, tenantId);
    const QList<Account> revenueAccounts = accountsOfType(book, AccountTypeCode::Revenue);
    const QList<Account> expenseAccounts = accountsOfType(book, AccountTypeCode::Expense);
    const QList<Account> cashAccounts = accountsWhere(book, isCash);
    const QList<Account> receivableAccounts = accountsWhere(book, isReceivable);
    const QList<Account> payableAccounts = accountsWhere(book, isPayable);

    // Index 0 is the current month and index 1 the one before; the at(0) and at(1) below depend on
    // this order.
    const QList<DateRange> months {monthBefore(today, 0), monthBefore(today, 1)};
    const QList<Account> typed = revenueAccounts + expenseAccounts;
    const QList<SumsByAccount> monthTotals = co_await readRangeTotals(_database, typed, months);
    const QList<Account> grouped = cashAccounts + receivableAccounts + payableAccounts;
    const SumsByAccount allTime = co_await readAllTimeTotals(_database, grouped);

    const double revenue = sumOfBalances(book, revenueAccounts, monthTotals.at(0));
    const double expenses = sumOfBalances(book, expenseAccounts, monthTotals.at(0));
    const double previousRevenue = sumOfBalances(book, revenueAccounts, monthTotals.at(1));
    const double previousExpenses = sumOfBalances(book, expenseAccounts, monthTotals.at(1));

    DashboardStats stats;
    stats.totalRevenue = std::abs(revenue);
    stats.totalExpenses = std::abs(expenses);
    // Works on the absolute figures, so revenue of 1000 and expenses of 1200 give -200.
    stats.netProfit = stats.totalRevenue - stats.totalExpenses;
    // Cash and receivables keep their sign, so an overdrawn cash position stays visible as a
    // negative figure; payables below lose theirs.
    stats.cashBalance = sumOfBalances(book, cashAccounts, allTime);
    stats.totalReceivables = sumOfBalances(book, receivableAccounts, allTime);
    stats.totalPayables = std::abs(sumOfBalances(book, payableAccounts, allTime));
    stats.revenueGrowth = growthPercent(std::abs(revenue), std::abs(previousRevenue));
    stats.expenseGrowth = growthPercent(std::abs(expenses), std::abs(previousExpenses));
    co_return stats;
}

QCoro::Task<QList<MonthlyChartData>> DashboardService::getMonthlyChartData(QString tenantId)
{
    const QDate today = Clock::now().date();
    const Book book = co_await readBook(_database, tenantId);
    const QList<Account> revenueAccounts = accountsOfType(book, AccountTypeCode::Revenue);
    const QList<Account> expenseAccounts = accountsOfType(book, AccountTypeCode::Expense);

    QList<DateRange> months;
    // Counts down from 5 to 0 so the oldest month comes first: in March 2025 the chart runs from
    // October 2024 to March 2025.
    for (int monthsBack = chartMonths - 1; monthsBack >= 0; --monthsBack)
        months.append(monthBefore(today, monthsBack));
    const QList<Account> typed = revenueAccounts + expenseAccounts;
    const QList<SumsByAccount> totals = co_await readRangeTotals(_database, typed, months);

    QList<MonthlyChartData> chart;
    for (qsizetype index = 0; index < months.size(); ++index) {
        MonthlyChartData point;
        point.month = months.at(index).start;
        point.revenue = std::abs(sumOfBalances(book, revenueAccounts, totals.at(index)));
        point.expense = std::abs(sumOfBalances(book, expenseAccounts, totals.at(index)));
        chart.append(point);
    }
    co_return chart;
}

QCoro::Task<QList<ExpenseBreakdown>> DashboardService::getExpenseBreakdown(QString tenantId)
{
    const DateRange month = monthBefore(Clock::now().date(), 0);
    const Book book = co_await readBook(_database, tenantId);
    const QList<Account> expenseAccounts = accountsOfType(book, AccountTypeCode::Expense);
    const QList<DateRange> months {month};
    const QList<SumsByAccount> totals = co_await readRangeTotals(_database, expenseAccounts, months);

    QList<ExpenseBreakdown> breakdown;
    for (const Account& account : expenseAccounts) {
        const double balance
            = LedgerSums::balanceOnNormalSide(book.normalSideOf(account), totals.first().value(account.id));
        // Tested before the absolute value is taken, so a negative balance still becomes a slice
        // while a rounding leftover does not.
        if (isNothing(balance))
            continue;
        breakdown.append(ExpenseBreakdown {account.nameAr.value_or(account.nameEn), std::abs(balance)});
    }
    // Stable, so accounts with equal amounts keep the order in which they were read and the slices
    // do not swap places between calls.
    std::stable_sort(
        breakdown.begin(), breakdown.end(), [](const ExpenseBreakdown& first, const ExpenseBreakdown& second) {
            return first.amount > second.amount;
        });
    co_return breakdown;
}

QCoro::Task<QList<RecentTransactionData>> DashboardService::getRecentTransactions(QString tenantId)
{
    const QList<Transaction> entries = co_await _database.getRecentTransactions(tenantId);
    QStringList ids;
    for (const Transaction& entry : entries)
        ids << entry.id;
    auto read = [ids](sql::Executor& executor) { return LedgerSums::debitTotalsOfEntries(executor, ids); };
    const QHash<QString, double> debits = co_await _database.run(std::move(read));

    QList<RecentTransactionData> recent;
    // Walks the entries rather than the hash, which has no order of its own, so the database's
    // order is kept. An entry without a debit total shows 0.
    for (const Transaction& entry : entries) {
        RecentTransactionData item;
        item.id = entry.id;
        item.description = entryTitle(entry);
        item.date = entry.transactionDate;
        item.amount = debits.value(entry.id, 0.0);
        recent.append(item);
    }
    co_return recent;
}

} // namespace ledrovo
