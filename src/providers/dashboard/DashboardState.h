#pragma once

#include "data/services/DashboardStats.h"
#include "data/services/ExpenseBreakdown.h"
#include "data/services/MonthlyChartData.h"
#include "data/services/RecentTransactionData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

// The fields a new dashboard state takes from its old one: each one not given keeps its value, except the
// error, which is cleared unless given, so every change but a failure clears it.
struct DashboardStateChanges
{
    std::optional<DashboardStats> stats {};
    std::optional<QList<MonthlyChartData>> chartData {};
    std::optional<QList<ExpenseBreakdown>> expenses {};
    std::optional<QList<RecentTransactionData>> transactions {};
    std::optional<QDateTime> lastRefresh {};
    std::optional<QString> error {};
};

// What the dashboard shows: the month's figures, the six-month chart, the month's expenses by account and the
// latest entries, with the loading flag, the last failure and when the last load finished.
struct DashboardState
{
    bool isLoading = false;
    std::optional<DashboardStats> stats;
    QList<MonthlyChartData> chartData;
    QList<ExpenseBreakdown> expenses;
    QList<RecentTransactionData> transactions;
    std::optional<QString> error;
    std::optional<QDateTime> lastRefresh;

    DashboardState copyWith(bool loading, DashboardStateChanges changes = {}) const
    {
        DashboardState next = *this;
        next.isLoading = loading;
        if (changes.stats)
            next.stats = changes.stats;
        if (changes.chartData)
            next.chartData = *changes.chartData;
        if (changes.expenses)
            next.expenses = *changes.expenses;
        if (changes.transactions)
            next.transactions = *changes.transactions;
        if (changes.lastRefresh)
            next.lastRefresh = changes.lastRefresh;
        next.error = changes.error;
        return next;
    }

    bool operator==(const DashboardState&) const = default;
};

} // namespace ledrovo
