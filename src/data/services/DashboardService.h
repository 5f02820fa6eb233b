#pragma once

// The dashboard's figures, computed from the local ledger at each call (nothing is cached):
// the current month's revenue, expenses and profit with their growth against the month before,
// the cash, receivable and payable balances, a six-month chart, the month's expenses by account
// and the latest entries. Writes nothing. "Now" is the clock's local time at the call.
//
// Cash, receivable and payable accounts are recognised by their code and by words in their
// names; an account may fall into several groups and then counts in each.

#include "data/services/DashboardStats.h"
#include "data/services/ExpenseBreakdown.h"
#include "data/services/MonthlyChartData.h"
#include "data/services/RecentTransactionData.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace ledrovo
{

class AppDatabase;

class DashboardService
{
public:
    explicit DashboardService(AppDatabase& database);

    // Throws "Account type not found: revenue" (or expense) when the seed types are missing.
    QCoro::Task<DashboardStats> getDashboardStats(QString tenantId);
    // Six months, oldest first, the current month last.
    QCoro::Task<QList<MonthlyChartData>> getMonthlyChartData(QString tenantId);
    // The current month's expense accounts with a non-zero balance, largest amount first.
    QCoro::Task<QList<ExpenseBreakdown>> getExpenseBreakdown(QString tenantId);
    // The tenant's 5 entries with the newest transaction dates, drafts included.
    QCoro::Task<QList<RecentTransactionData>> getRecentTransactions(QString tenantId);

private:
    AppDatabase& _database;
};

} // namespace ledrovo
