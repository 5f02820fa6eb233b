#include "providers/dashboard/DashboardNotifier.h"

#include "data/errors/ErrorMessages.h"
#include "data/services/DashboardService.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"

#include <QPointer>

#include <exception>

namespace ledrovo
{

namespace
{

// Awaits the task to its end; a failure leaves its text in `failure` (the first one stays) and gives nothing.
template <typename T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T>& task, std::optional<QString>& failure)
{
    try {
        T result = co_await std::move(task);
        co_return result;
    } catch (const std::exception& error) {
        if (!failure)
            failure = ErrorMessages::report(QStringLiteral("Reading the dashboard failed"), error);
    } catch (...) {
        if (!failure)
            failure = ErrorMessages::report(QStringLiteral("Reading the dashboard failed"), std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace

DashboardReads DashboardReads::of(std::shared_ptr<DashboardService> service)
{
    return DashboardReads {
        .stats = [service](QString tenantId) { return service->getDashboardStats(std::move(tenantId)); },
        .chart = [service](QString tenantId) { return service->getMonthlyChartData(std::move(tenantId)); },
        .expenses = [service](QString tenantId) { return service->getExpenseBreakdown(std::move(tenantId)); },
        .recentEntries = [service](QString tenantId) { return service->getRecentTransactions(std::move(tenantId)); },
    };
}

DashboardNotifier::DashboardNotifier(DashboardReads reads,
                                     std::optional<QString> tenantId,
                                     std::optional<QString> failure)
    : StateNotifier(DashboardState {}.copyWith(false, {.error = std::move(failure)}))
    , _reads(std::move(reads))
    , _tenantId(std::move(tenantId))
{
    if (_tenantId)
        startDetached(loadDashboard(), QStringLiteral("Loading the dashboard"));
}

QCoro::Task<> DashboardNotifier::loadDashboard()
{
    if (!_tenantId)
        co_return;
    QPointer<DashboardNotifier> self(this);
    const QString tenantId = *_tenantId;
    const DashboardReads reads = _reads;
    const quint64 load = ++_loadsStarted;
    // What was written before the load begins is in what it reads.
    _bookMoved = false;
    ++_loadsRunning;
    setState(state().copyWith(true));
    // Started together, so the four reads queue on the worker at once; every one is awaited to its end, so none
    // is left running when another fails.
    QCoro::Task<DashboardStats> statsTask = reads.stats(tenantId);
    QCoro::Task<QList<MonthlyChartData>> chartTask = reads.chart(tenantId);
    QCoro::Task<QList<ExpenseBreakdown>> expensesTask = reads.expenses(tenantId);
    QCoro::Task<QList<RecentTransactionData>> entriesTask = reads.recentEntries(tenantId);
    std::optional<QString> failure;
    std::optional<DashboardStats> stats = co_await settle(statsTask, failure);
    std::optional<QList<MonthlyChartData>> chart = co_await settle(chartTask, failure);
    std::optional<QList<ExpenseBreakdown>> expenses = co_await settle(expensesTask, failure);
    std::optional<QList<RecentTransactionData>> entries = co_await settle(entriesTask, failure);
    if (!self)
        co_return;
    --_loadsRunning;
    const bool isStillLoading = _loadsRunning > 0;
    // A load that a newer one has already answered brings older figures: it only ends its part of the loading.
    if (load < _loadsAnswered) {
        setState(state().copyWith(isStillLoading, {.error = state().error}));
        co_return;
    }
    _loadsAnswered = load;
    if (failure) {
        setState(state().copyWith(isStillLoading, {.error = failure}));
        co_return;
    }
    setState(state().copyWith(isStillLoading,
                              {.stats = stats,
                               .chartData = chart,
                               .expenses = expenses,
                               .transactions = entries,
                               .lastRefresh = Clock::now()}));
}

} // namespace ledrovo
