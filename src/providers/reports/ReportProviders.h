#pragma once

// The statements of the reports screen for the dates its header names, and the per-account rows of their
// workbooks. Balances are read up to the end of the as-of day; revenue and expenses over the days of the
// income period. The three statements of one dates are read together, once, in one job on the database
// worker; the screen refreshes reportStatementsProvider to read them again.
//
//     container.listen(reportTrialBalanceProvider(dates), this, [this](const auto& value) { ... });
//     container.refresh(reportStatementsProvider(dates));

#include "data/database/LedgerSums.h"
#include "data/engine/AccountingEquation.h"
#include "data/engine/LocalAccountingEngine.h"
#include "data/engine/TrialBalance.h"
#include "documents/BalanceSheetEntry.h"
#include "documents/IncomeStatementEntry.h"
#include "platform/state/AsyncValue.h"
#include "providers/RepositoryProviders.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>

namespace ledrovo
{

class AppDatabase;

// The dates the statements cover, each a whole day: balances up to the last second of the as-of day, and the
// income period from the first second of its first day to the last second of its last day.
struct ReportDates
{
    QDateTime balancesUntil;
    QDateTime periodStart;
    QDateTime periodEnd;

    // The earliest moment the balances start from.
    static QDateTime beginning();
    static QDateTime endOfDay(const QDate& day);

    DateRange balanceRange() const { return {beginning(), balancesUntil}; }
    DateRange incomeRange() const { return {periodStart, periodEnd}; }

    friend bool operator<(const ReportDates& first, const ReportDates& second)
    {
        return std::tuple(first.balancesUntil.toSecsSinceEpoch(),
                          first.periodStart.toSecsSinceEpoch(),
                          first.periodEnd.toSecsSinceEpoch())
            < std::tuple(second.balancesUntil.toSecsSinceEpoch(),
                         second.periodStart.toSecsSinceEpoch(),
                         second.periodEnd.toSecsSinceEpoch());
    }
};

// The two equations the statements show: the balance sheet's balances up to the as-of day (with the net income
// of every day up to it, so that it balances), and the income statement's movements within the period.
struct ReportEquations
{
    AccountingEquation balanceSheet;
    AccountingEquation incomeStatement;

    bool operator==(const ReportEquations&) const = default;
};

// The per-account rows of the income statement and balance sheet workbooks: one per account with a non-zero
// figure for the dates, as a positive amount, in account code order.
struct IncomeStatementRows
{
    QList<IncomeStatementEntry> revenues;
    QList<IncomeStatementEntry> expenses;
};

struct BalanceSheetRows
{
    QList<BalanceSheetEntry> assets;
    QList<BalanceSheetEntry> liabilities;
    QList<BalanceSheetEntry> equity;
};

// The company the workbooks name: the book's company row, or "ليدروفي" when it has none.
struct ReportCompany
{
    QString name;
    std::optional<QString> nameAr;
};

namespace ReportProviders
{

QCoro::Task<ReportCompany> company(std::shared_ptr<AppDatabase> database);

QCoro::Task<std::optional<DatedStatements>> statements(Ref& ref, ReportDates dates);
AsyncValue<std::optional<TrialBalance>> trialBalance(Ref& ref, ReportDates dates);
AsyncValue<std::optional<ReportEquations>> equations(Ref& ref, ReportDates dates);

// Without a tenant both give empty lists.
QCoro::Task<IncomeStatementRows>
incomeStatementRows(std::shared_ptr<AppDatabase> database, std::optional<QString> tenantId, DateRange period);
QCoro::Task<BalanceSheetRows>
balanceSheetRows(std::shared_ptr<AppDatabase> database, std::optional<QString> tenantId, QDateTime balancesUntil);

} // namespace ReportProviders

// None while there is no current tenant.
inline const FutureProviderFamily<std::optional<DatedStatements>, ReportDates>
    reportStatementsProvider(&ReportProviders::statements);
// The statements' parts, as the tabs show them: they follow reportStatementsProvider of the same dates.
inline const ProviderFamily<AsyncValue<std::optional<TrialBalance>>, ReportDates>
    reportTrialBalanceProvider(&ReportProviders::trialBalance);
inline const ProviderFamily<AsyncValue<std::optional<ReportEquations>>, ReportDates>
    reportEquationsProvider(&ReportProviders::equations);

} // namespace ledrovo
