#include "providers/dashboard/DashboardNotifier.h"

#include "data/errors/DataError.h"
#include "platform/services/Clock.h"
#include "support/WaitForTask.h"

#include <QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

using testsupport::waitForTask;

const QDateTime loadTime(QDate(2026, 3, 15), QTime(10, 30));

// Reads whose outcome each test sets: figures with a given revenue, or a failure of one of the four.
struct FakeFigures
{
    double revenue = 100;
    bool isChartFailing = false;
    int calls = 0;
    // What the notifier's state looked like when the reads began.
    std::optional<DashboardState> stateAtStart;
    DashboardNotifier* notifier = nullptr;

    DashboardReads reads()
    {
        return DashboardReads {
            .stats = [this](QString) -> QCoro::Task<DashboardStats> {
                ++calls;
                if (notifier)
                    stateAtStart = notifier->state();
                DashboardStats stats;
                stats.totalRevenue = revenue;
                co_return stats;
            },
            .chart = [this](QString) -> QCoro::Task<QList<MonthlyChartData>> {
                if (isChartFailing)
                    throw DataRefusal(DataErrorKind::AccountTypeNotFound, "Account type not found: revenue");
                co_return QList<MonthlyChartData> {{QDateTime(QDate(2026, 3, 1), QTime(0, 0)), revenue, 5}};
            },
            .expenses = [](QString) -> QCoro::Task<QList<ExpenseBreakdown>> {
                co_return QList<ExpenseBreakdown> {{QStringLiteral("الإيجار"), 40}};
            },
            .recentEntries = [](QString) -> QCoro::Task<QList<RecentTransactionData>> {
                co_return QList<RecentTransactionData> {{QStringLiteral("t1"), QStringLiteral("قيد"), loadTime, 10}};
            },
        };
    }
};

class DashboardNotifierTest : public ::testing::Test
{
protected:
    FixedClockScope clock {loadTime};
    FakeFigures figures;
};

TEST_F(DashboardNotifierTest, withoutATenantNothingLoads)
{
    DashboardNotifier notifier(figures.reads(), std::nullopt);
    waitForTask(notifier.loadDashboard());
    EXPECT_EQ(notifier.state(), DashboardState {});
    EXPECT_EQ(figures.calls, 0);
}

TEST_F(DashboardNotifierTest, aSuccessfulLoadTakesTheFiguresAndTheTime)
{
    DashboardNotifier notifier(figures.reads(), QStringLiteral("tenant"));
    // Created with a tenant, it loads at once.
    ASSERT_TRUE(testsupport::waitUntil([&] { return notifier.state().lastRefresh.has_value(); }));
    const DashboardState& state = notifier.state();
    EXPECT_FALSE(state.isLoading);
    EXPECT_FALSE(state.error.has_value());
    EXPECT_EQ(state.lastRefresh, loadTime);
    ASSERT_TRUE(state.stats.has_value());
    EXPECT_DOUBLE_EQ(state.stats->totalRevenue, 100);
    EXPECT_EQ(state.chartData.size(), 1);
    EXPECT_EQ(state.expenses.size(), 1);
    EXPECT_EQ(state.transactions.size(), 1);
}

// A failure keeps what the earlier load brought; the next success clears the error. Starting a load raises
// the loading flag without dropping the figures on screen.
TEST_F(DashboardNotifierTest, aFailedLoadKeepsTheEarlierFiguresUntilTheNextSuccess)
{
    DashboardNotifier notifier(figures.reads(), QStringLiteral("tenant"));
    figures.notifier = &notifier;
    ASSERT_TRUE(testsupport::waitUntil([&] { return notifier.state().lastRefresh.has_value(); }));

    figures.revenue = 200;
    figures.isChartFailing = true;
    clock.clock().setTime(loadTime.addSecs(60));
    waitForTask(notifier.loadDashboard());
    ASSERT_TRUE(figures.stateAtStart.has_value());
    EXPECT_TRUE(figures.stateAtStart->isLoading);
    EXPECT_TRUE(figures.stateAtStart->stats.has_value());
    const DashboardState failed = notifier.state();
    EXPECT_FALSE(failed.isLoading);
    EXPECT_EQ(failed.error, QStringLiteral("نوع الحساب غير موجود"));
    EXPECT_DOUBLE_EQ(failed.stats->totalRevenue, 100);
    EXPECT_EQ(failed.lastRefresh, loadTime);

    figures.isChartFailing = false;
    waitForTask(notifier.loadDashboard());
    EXPECT_FALSE(notifier.state().error.has_value());
    EXPECT_DOUBLE_EQ(notifier.state().stats->totalRevenue, 200);
    EXPECT_EQ(notifier.state().lastRefresh, loadTime.addSecs(60));
}

// The first load is held until the second has answered: its older figures must not replace the newer ones, and
// the state loads until both have ended.
TEST_F(DashboardNotifierTest, anOlderLoadFinishingLastKeepsTheNewerFigures)
{
    // A timer that would run for an hour; starting it again at 0 lets the first load go on.
    QTimer gate;
    gate.setSingleShot(true);
    gate.start(3'600'000);
    int started = 0;
    DashboardReads reads = figures.reads();
    reads.stats = [&](QString) -> QCoro::Task<DashboardStats> {
        const int number = ++started;
        if (number == 1)
            co_await qCoro(&gate).waitForTimeout();
        DashboardStats stats;
        stats.totalRevenue = number == 1 ? 111 : 222;
        co_return stats;
    };
    DashboardNotifier notifier(reads, QStringLiteral("tenant")); // the first load starts here and waits

    waitForTask(notifier.loadDashboard());
    EXPECT_TRUE(notifier.state().isLoading);
    EXPECT_DOUBLE_EQ(notifier.state().stats->totalRevenue, 222);

    gate.start(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !notifier.state().isLoading; }));
    EXPECT_DOUBLE_EQ(notifier.state().stats->totalRevenue, 222);
}

} // namespace
} // namespace ledrovo
