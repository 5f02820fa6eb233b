/*
 * Supplies the reports screen by two separate routes. The statements of one set of dates are
 * loaded by a single provider; the trial balance and the equations watch that provider and pass on
 * its loading and error states, so the tabs share one read. The workbook rows take the database
 * and tenant as arguments, get one figure per account from accountFigures, and are sorted into
 * lists by account type. Without a tenant, the statements have no value and the row lists are
 * empty.
 */
#include "providers/reports/ReportProviders.h"

#include "data/database/AppDatabase.h"
#include "data/engine/LocalAccountingEngine.h"
#include "providers/BookChanges.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>

namespace ledrovo
{

namespace
{

// One account's figure, ready for a workbook row: the list named by its type's code, its names and the figure.
struct AccountFigure
{
    // Compared with fixed codes such as "revenue" and "asset" to choose the list; a figure whose
    // code the caller does not name is passed over.
    QString typeCode;
    QString name;
    QString nameAr;
    double amount = 0.0;
};

// Every account of the tenant with a non-zero balance within the dates, in code order, from one grouped read of
// the sums; accounts of an unknown type are left out.
QCoro::Task<QList<AccountFigure>>
accountFigures(std::shared_ptr<AppDatabase> database, QString tenantId, DateRange dates)
{
    const QList<Account> accounts = co_await database->getAccountsByTenant(tenantId);
    // Keyed by id, so that each account finds its type with one lookup in the loop below.
    QHash<qint64, AccountType> types;
    for (const AccountType& type : co_await database->getAllAccountTypes())
        types.insert(type.id, type);
    QStringList ids;
    for (const Account& account : accounts)
        ids << account.id;
    // The job captures its own copies of the ids and dates, so it does not reach into this
    // coroutine while that is suspended.
    auto readSums
        = [ids, dates](sql::Executor& executor) { return LedgerSums::postedTotalsWithin(executor, ids, dates); };
    const SumsByAccount sums = co_await database->run(std::move(readSums));

    QList<AccountFigure> figures;
    for (const Account& account : accounts) {
        const auto type = types.constFind(account.accountTypeId);
        const auto found = sums.constFind(account.id);
        // This must come before the lines below, which dereference both iterators. An account
        // without an entry in the sums has nothing to show.
        if (type == types.cend() || found == sums.cend())
            continue;
        // The type's normal side decides which way the account's sums are set against each other,
        // so the type is needed here as well as for its code.
        const double balance = LedgerSums::balanceOnNormalSide(balanceSideFromText(type->normalBalance), *found);
        if (balance == 0.0)
            continue;
        figures.append(AccountFigure {
            .typeCode = type->code,
            .name = account.nameEn,
            .nameAr = account.nameAr.value_or(account.nameEn),
            .amount = std::abs(balance),
        });
    }
    co_return figures;
}

} // namespace

QDateTime ReportDates::beginning()
{
    // The first day of year 1 lies before any real entry, so a range that starts here in practice
    // has no lower bound.
    return QDate(1, 1, 1).startOfDay();
}

QDateTime ReportDates::endOfDay(const QDate& day)
{
    // Counting back one second from the start of the next day also works on days that a clock
    // change makes longer or shorter. 5 March normally gives 5 March 23:59:59.
    return day.addDays(1).startOfDay().addSecs(-1);
}

namespace ReportProviders
{

QCoro::Task<ReportCompany> company(std::shared_ptr<AppDatabase> database)
{
    const std::optional<Tenant> tenant = co_await database->getCurrentTenant();
    if (!tenant)
        co_return ReportCompany {QCoreApplication::translate("ReportsScreen", "ليدروفي"), std::nullopt};
    co_return ReportCompany {tenant->companyName, tenant->companyNameAr};
}

QCoro::Task<std::optional<DatedStatements>> statements(Ref& ref, ReportDates dates)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    // The value is not used. Watching it makes the statements depend on changes to the books as
    // well as on the tenant and the database.
    ref.watch(bookChangesProvider);
    if (!tenantId)
        co_return std::nullopt;
    LocalAccountingEngine engine(*database);
    QString tenant = *tenantId;
    DateRange balances = dates.balanceRange();
    DateRange period = dates.incomeRange();
    // Awaited here instead of handing the task on, because the engine is a local that works on the
    // database by reference. Both it and the shared pointer must live until the read is done.
    co_return co_await engine.getDatedStatements(tenant, balances, period);
}

AsyncValue<std::optional<TrialBalance>> trialBalance(Ref& ref, ReportDates dates)
{
    using Value = AsyncValue<std::optional<TrialBalance>>;
    const AsyncValue<std::optional<DatedStatements>> read = ref.watch(reportStatementsProvider(dates));
    return read.when(
        [](const std::optional<DatedStatements>& found) {
            // No statements, as when there is no tenant, is still loaded data with an empty value,
            // not an error or an endless loading state.
            return Value::data(found ? std::optional(found->trialBalance) : std::nullopt);
        },
        [] { return Value::loading(); },
        [&read](const QString&) { return Value::error(read.error()); });
}

AsyncValue<std::optional<ReportEquations>> equations(Ref& ref, ReportDates dates)
{
    using Value = AsyncValue<std::optional<ReportEquations>>;
    // Watching the same provider with the same dates as trialBalance means that this adds no
    // second read of the books.
    const AsyncValue<std::optional<DatedStatements>> read = ref.watch(reportStatementsProvider(dates));
    return read.when(
        [](const std::optional<DatedStatements>& found) {
            return Value::data(found ? std::optional(ReportEquations {found->balanceSheet, found->incomeStatement})
                                     : std::nullopt);
        },
        [] { return Value::loading(); },
        [&read](const QString&) { return Value::error(read.error()); });
}

QCoro::Task<IncomeStatementRows>
incomeStatementRows(std::shared_ptr<AppDatabase> database, std::optional<QString> tenantId, DateRange period)
{
    IncomeStatementRows rows;
    if (!tenantId)
        co_return rows;
    QString tenant = *tenantId;
    // Figures of every account type come back, so asset, liability and equity accounts match
    // neither branch and are skipped.
    for (const AccountFigure& figure : co_await accountFigures(database, tenant, period)) {
        const IncomeStatementEntry row {figure.name, figure.nameAr, figure.amount};
        if (figure.typeCode == QStringLiteral("revenue"))
            rows.revenues.append(row);
        else if (figure.typeCode == QStringLiteral("expense"))
            rows.expenses.append(row);
    }
    co_return rows;
}

QCoro::Task<BalanceSheetRows>
balanceSheetRows(std::shared_ptr<AppDatabase> database, std::optional<QString> tenantId, QDateTime balancesUntil)
{
    BalanceSheetRows rows;
    if (!tenantId)
        co_return rows;
    QString tenant = *tenantId;
    // A balance sheet adds up everything until its day, so the range starts at the beginning and
    // not at the income period. It is the same range as ReportDates::balanceRange gives.
    const DateRange balances {ReportDates::beginning(), balancesUntil};
    for (const AccountFigure& figure : co_await accountFigures(database, tenant, balances)) {
        const BalanceSheetEntry row {figure.name, figure.nameAr, figure.amount};
        if (figure.typeCode == QStringLiteral("asset"))
            rows.assets.append(row);
        else if (figure.typeCode == QStringLiteral("liability"))
            rows.liabilities.append(row);
        else if (figure.typeCode == QStringLiteral("equity"))
            rows.equity.append(row);
    }
    co_return rows;
}

} // namespace ReportProviders

} // namespace ledrovo
