/*
 * Computes the figures of the reports: the trial balance, the checks of the accounting equation
 * and the rows of the income statement and the balance sheet. The first two take a Ref and leave
 * the arithmetic to an engine made for the call. The row builders are handed the database and
 * tenant id instead and share accountFigures, from which each picks the account types it shows.
 * Without a tenant the Ref-based reads give none and the row builders give empty lists.
 */
#include "providers/ReportProviders.h"

#include "data/database/AppDatabase.h"
#include "data/engine/LocalAccountingEngine.h"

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
    // The row builders sort by this text, so it has to match their literals, such as "revenue" or
    // "asset", exactly.
    QString typeCode;
    QString name;
    QString nameAr;
    // The size of the balance without its sign.
    double amount = 0.0;
};

// Every account of the tenant with a non-zero balance within the bounds, in code order, one balance read after
// the other; accounts of an unknown type are left out.
QCoro::Task<QList<AccountFigure>>
accountFigures(std::shared_ptr<AppDatabase> database, QString tenantId, BalanceBounds bounds)
{
    const QList<Account> accounts = co_await database->getAccountsByTenant(tenantId);
    QHash<qint64, QString> typeCodes;
    for (const AccountType& type : co_await database->getAllAccountTypes())
        typeCodes.insert(type.id, type.code);

    QList<AccountFigure> figures;
    for (const Account& account : accounts) {
        // The iterator is used again after the await below; it stays valid because nothing changes
        // typeCodes during the loop.
        const auto type = typeCodes.constFind(account.accountTypeId);
        if (type == typeCodes.cend())
            continue;
        QString accountId = account.id;
        BalanceBounds accountBounds = bounds;
        const double balance = co_await database->calculateAccountBalance(accountId, accountBounds);
        if (balance == 0.0)
            continue;
        // A missing Arabic name is replaced by the English one, and the sign is dropped: a balance
        // of -250.0 becomes a row of 250.0.
        figures.append(AccountFigure {
            .typeCode = *type,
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
    // Serves as the lower bound of a range that should take in everything up to its end.
    return QDate(1, 1, 1).startOfDay();
}

QDateTime ReportDates::endOfDay(const QDate& day)
{
    // One second before the next day starts: 31 March gives 1 April 00:00:00 less a second, so 31
    // March 23:59:59. Going through the next day's start also holds where a clock change moves
    // midnight.
    return day.addDays(1).startOfDay().addSecs(-1);
}

namespace ReportProviders
{

QCoro::Task<ReportCompany> company(std::shared_ptr<AppDatabase> database)
{
    const std::optional<Tenant> tenant = co_await database->getCurrentTenant();
    // With no tenant the report is headed by a translatable default name and has no separate
    // Arabic one.
    if (!tenant)
        co_return ReportCompany {QCoreApplication::translate("ReportsScreen", "ليدروفي"), std::nullopt};
    co_return ReportCompany {tenant->companyName, tenant->companyNameAr};
}

QCoro::Task<std::optional<TrialBalance>> trialBalance(Ref& ref, QDateTime balancesUntil)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    if (!tenantId)
        co_return std::nullopt;
    // The engine works on the database by reference; declared after the shared pointer, it is
    // destroyed before that pointer lets go.
    LocalAccountingEngine engine(*database);
    QString tenant = *tenantId;
    DateRange dates {ReportDates::beginning(), balancesUntil};
    co_return co_await engine.getTrialBalance(tenant, dates);
}

QCoro::Task<std::optional<ReportEquations>> equations(Ref& ref, ReportDates dates)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    if (!tenantId)
        co_return std::nullopt;
    LocalAccountingEngine engine(*database);
    QString tenant = *tenantId;
    DateRange balances = dates.balanceRange();
    DateRange period = dates.incomeRange();
    ReportEquations result;
    // The two checks run one after the other over different ranges. If either throws, no
    // half-filled result is returned.
    result.balanceSheet = co_await engine.verifyAccountingEquation(tenant, balances);
    result.incomeStatement = co_await engine.verifyAccountingEquation(tenant, period);
    co_return result;
}

QCoro::Task<IncomeStatementRows>
incomeStatementRows(std::shared_ptr<AppDatabase> database, std::optional<QString> tenantId, DateRange period)
{
    IncomeStatementRows rows;
    if (!tenantId)
        co_return rows;
    QString tenant = *tenantId;
    // Bounded on both sides, so the rows cover the period only, unlike the balance sheet's single
    // asOf date.
    BalanceBounds bounds {.startDate = period.start, .endDate = period.end};
    for (const AccountFigure& figure : co_await accountFigures(database, tenant, bounds)) {
        const IncomeStatementEntry row {figure.name, figure.nameAr, figure.amount};
        // Figures of other types are skipped: with cash at 500 and sales at -500, only a revenue
        // row of 500 comes out.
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
    // Only asOf is set; the start and end dates keep their defaults.
    BalanceBounds bounds {.asOf = balancesUntil};
    for (const AccountFigure& figure : co_await accountFigures(database, tenant, bounds)) {
        const BalanceSheetEntry row {figure.name, figure.nameAr, figure.amount};
        // Revenue and expense figures are read too but match no branch, so they get no row here.
        // Rows keep the code order of accountFigures within each list.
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
