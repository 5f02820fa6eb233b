#pragma once

#include "platform/state/StateNotifier.h"
#include "providers/dashboard/DashboardState.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace ledrovo
{

class DashboardService;

// The four reads of one dashboard load, each for one tenant. The program takes them from DashboardService;
// tests hand in their own.
struct DashboardReads
{
    std::function<QCoro::Task<DashboardStats>(QString)> stats;
    std::function<QCoro::Task<QList<MonthlyChartData>>(QString)> chart;
    std::function<QCoro::Task<QList<ExpenseBreakdown>>(QString)> expenses;
    std::function<QCoro::Task<QList<RecentTransactionData>>(QString)> recentEntries;

    static DashboardReads of(std::shared_ptr<DashboardService> service);
};

// Holds the dashboard's state for one tenant and fills it from the figures service. Lives on the UI thread;
// the reads run on the database worker. Created with a tenant, it starts loading at once.
class DashboardNotifier : public StateNotifier<DashboardState>
{
public:
    // Without a tenant, `failure` is why there is none (the book could not be read): the state shows it, never an
    // empty dashboard.
    DashboardNotifier(DashboardReads reads, std::optional<QString> tenantId, std::optional<QString> failure = {});

    // Reads the four parts together. All four succeed: the state takes them and the finishing time; one fails:
    // the state keeps what it had and takes the failure's text. Never throws; without a tenant does nothing.
    // Loads may overlap: the state stays loading until the last one ends, and the outcome of a load started
    // before the one already shown is dropped, so older figures never replace newer ones.
    QCoro::Task<> loadDashboard();

    // The book's figures were written: what the state shows may be behind the book until the next load begins.
    void markBookMoved() { _bookMoved = true; }
    bool hasBookMoved() const { return _bookMoved; }

private:
    bool _bookMoved = false;
    DashboardReads _reads;
    std::optional<QString> _tenantId;
    quint64 _loadsStarted = 0;
    quint64 _loadsAnswered = 0;
    int _loadsRunning = 0;
};

} // namespace ledrovo
