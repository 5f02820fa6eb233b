#include "data/services/DashboardService.h"

#include "data/database/AppDatabase.h"
#include "platform/services/Clock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ledrovo
{

namespace
{

const QString revenueTypeCode = QStringLiteral("revenue");
const QString expenseTypeCode = QStringLiteral("expense");
constexpr int chartMonths = 6;
constexpr int entryIdPrefixLength = 8;

// A calendar month in local time: its first day at 00:00:00 to its last day at 23:59:59, both
// inclusive (balances compare whole seconds).
struct Period
{
    QDateTime start;
    QDateTime end;
};

Period monthBefore(const QDate& today, int monthsBack)
{
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-monthsBack);
    const QDate last = first.addMonths(1).addDays(-1);
    return {QDateTime(first, QTime(0, 0, 0), Qt::LocalTime), QDateTime(last, QTime(23, 59, 59), Qt::LocalTime)};
}

// The tenant's accounts and the account types, read once per call and shared by its figures.
struct Book
{
    QList<AccountType> types;
    QList<Account> accounts;
};

QCoro::Task<Book> readBook(AppDatabase& database, QString tenantId)
{
    Book book;
    book.types = co_await database.getAllAccountTypes();
    book.accounts = co_await database.getAccountsByTenant(tenantId);
    co_return book;
}

QList<Account> accountsOfType(const Book& book, const QString& typeCode)
{
    const auto type = std::find_if(book.types.cbegin(), book.types.cend(), [&](const AccountType& candidate) {
        return candidate.code == typeCode;
    });
    if (type == book.types.cend())
        throw std::runtime_error("Account type not found: " + typeCode.toStdString());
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

QCoro::Task<double> sumOfBalances(AppDatabase& database, QList<Account> accounts, BalanceBounds bounds)
{
    double total = 0.0;
    for (const Account& account : accounts)
        total += co_await database.calculateAccountBalance(account.id, bounds);
    co_return total;
}

BalanceBounds boundsOf(const Period& period)
{
    BalanceBounds bounds;
    bounds.startDate = period.start;
    bounds.endDate = period.end;
    return bounds;
}

// Not a coroutine: the account list is made (or the missing type thrown) before anything waits.
QCoro::Task<double> typeTotal(AppDatabase& database, const Book& book, const QString& typeCode, const Period& period)
{
    return sumOfBalances(database, accountsOfType(book, typeCode), boundsOf(period));
}

QCoro::Task<double> allTimeTotal(AppDatabase& database, const Book& book, bool (*belongs)(const Account&))
{
    return sumOfBalances(database, accountsWhere(book, belongs), BalanceBounds {});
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
    const QString name = account.nameEn.toLower();
    return std::any_of(
        words.begin(), words.end(), [&](const char* word) { return name.contains(QLatin1String(word)); });
}

bool isCash(const Account& account)
{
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
    if (previous != 0.0)
        return (current - previous) / previous * 100.0;
    return current > 0.0 ? 100.0 : 0.0;
}

QString entryTitle(const Transaction& entry)
{
    if (entry.description)
        return *entry.description;
    return QStringLiteral("قيد #") + entry.transactionNumber.value_or(entry.id.left(entryIdPrefixLength));
}

} // namespace

DashboardService::DashboardService(AppDatabase& database)
    : _database(database)
{
}

QCoro::Task<DashboardStats> DashboardService::getDashboardStats(QString tenantId)
{
    const QDate today = Clock::now().date();
    const Period currentMonth = monthBefore(today, 0);
    const Period previousMonth = monthBefore(today, 1);
    const Book book = co_await readBook(_database, tenantId);

    const double revenue = co_await typeTotal(_database, book, revenueTypeCode, currentMonth);
    const double expenses = co_await typeTotal(_database, book, expenseTypeCode, currentMonth);
    const double cash = co_await allTimeTotal(_database, book, isCash);
    const double receivables = co_await allTimeTotal(_database, book, isReceivable);
    const double payables = co_await allTimeTotal(_database, book, isPayable);
    const double previousRevenue = co_await typeTotal(_database, book, revenueTypeCode, previousMonth);
    const double previousExpenses = co_await typeTotal(_database, book, expenseTypeCode, previousMonth);

    DashboardStats stats;
    stats.totalRevenue = std::abs(revenue);
    stats.totalExpenses = std::abs(expenses);
    stats.netProfit = stats.totalRevenue - stats.totalExpenses;
    stats.cashBalance = cash;
    stats.totalReceivables = receivables;
    stats.totalPayables = std::abs(payables);
    stats.revenueGrowth = growthPercent(std::abs(revenue), std::abs(previousRevenue));
    stats.expenseGrowth = growthPercent(std::abs(expenses), std::abs(previousExpenses));
    co_return stats;
}

QCoro::Task<QList<MonthlyChartData>> DashboardService::getMonthlyChartData(QString tenantId)
{
    const QDate today = Clock::now().date();
    const Book book = co_await readBook(_database, tenantId);
    QList<MonthlyChartData> chart;
    for (int monthsBack = chartMonths - 1; monthsBack >= 0; --monthsBack) {
        const Period month = monthBefore(today, monthsBack);
        MonthlyChartData point;
        point.month = month.start;
        const double revenue = co_await typeTotal(_database, book, revenueTypeCode, month);
        const double expense = co_await typeTotal(_database, book, expenseTypeCode, month);
        point.revenue = std::abs(revenue);
        point.expense = std::abs(expense);
        chart.append(point);
    }
    co_return chart;
}

QCoro::Task<QList<ExpenseBreakdown>> DashboardService::getExpenseBreakdown(QString tenantId)
{
    const Period month = monthBefore(Clock::now().date(), 0);
    const Book book = co_await readBook(_database, tenantId);
    const QList<Account> expenseAccounts = accountsOfType(book, expenseTypeCode);
    QList<ExpenseBreakdown> breakdown;
    for (const Account& account : expenseAccounts) {
        const double balance = co_await _database.calculateAccountBalance(account.id, boundsOf(month));
        if (balance == 0.0)
            continue;
        breakdown.append(ExpenseBreakdown {account.nameAr.value_or(account.nameEn), std::abs(balance)});
    }
    std::stable_sort(
        breakdown.begin(), breakdown.end(), [](const ExpenseBreakdown& first, const ExpenseBreakdown& second) {
            return first.amount > second.amount;
        });
    co_return breakdown;
}

QCoro::Task<QList<RecentTransactionData>> DashboardService::getRecentTransactions(QString tenantId)
{
    const QList<Transaction> entries = co_await _database.getRecentTransactions(tenantId);
    QList<RecentTransactionData> recent;
    for (const Transaction& entry : entries) {
        double debits = 0.0;
        const QList<TransactionLine> lines = co_await _database.getTransactionLines(entry.id);
        for (const TransactionLine& line : lines)
            debits += line.debit;
        RecentTransactionData item;
        item.id = entry.id;
        item.description = entryTitle(entry);
        item.date = entry.transactionDate;
        item.amount = debits;
        recent.append(item);
    }
    co_return recent;
}

} // namespace ledrovo
