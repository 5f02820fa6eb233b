/*
 * Feeds the dashboard's bar and pie charts small fixed figures and checks what they work out from
 * them: bar rectangles, grid values, slice angles, percentages and tooltips. Tests that depend on
 * geometry call layOut first, which sets the direction and size and paints once; no pixels are
 * compared. Besides ordinary data they cover months and categories that are all zero, and charts
 * given no data at all, which behave differently.
 */
#include "presentation/widgets/dashboard/DashboardCharts.h"

#include "presentation/widgets/dashboard/DashboardTexts.h"

#include <QLabel>

#include <cmath>
#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// Laid out right to left as the program runs, at a known size.
template <typename Widget>
void layOut(Widget& widget, int width)
{
    widget.setLayoutDirection(Qt::RightToLeft);
    // A widget without a height of its own reports a size hint of -1, so 200 stands in for it.
    widget.resize(width, widget.sizeHint().height() > 0 ? widget.sizeHint().height() : 200);
    widget.grab(); // paints once: nothing to divide by must not crash or draw NaN
}

TEST(RevenueExpensePlot, barHeightsFollowTheValuesOnAScaleTwentyPercentAboveTheLargest)
{
    RevenueExpensePlot plot({{QStringLiteral("يناير"), 100, 25}, {QStringLiteral("فبراير"), 50, 0}});
    layOut(plot, 400);
    // The scale ends at 100 * 1.2 = 120 and is cut into quarters of 30, which makes five grid
    // lines counting zero.
    EXPECT_DOUBLE_EQ(plot.maximum(), 120);
    EXPECT_EQ(plot.gridValues(), (QList<double> {0, 30, 60, 90, 120}));
    // Two bars for each month, revenue before expenses: the heights stand for 100, 25, 50 and 0.
    const QList<QRectF> bars = plot.barRects();
    ASSERT_EQ(bars.size(), 4);
    // The plot stands 4 pixels below the top, above the month labels.
    const double plotHeight = RevenueExpensePlot::plotHeightPixels - RevenueExpensePlot::monthLabelHeightPixels - 4;
    EXPECT_NEAR(bars[0].height(), plotHeight * 100 / 120, 1e-9);
    EXPECT_NEAR(bars[2].height() / bars[0].height(), 0.5, 1e-9);
    EXPECT_NEAR(bars[1].height() / bars[0].height(), 0.25, 1e-9);
    // A zero amount keeps its rectangle in the list, so the positions of the other bars do not
    // shift.
    EXPECT_DOUBLE_EQ(bars[3].height(), 0);
    // All bars stand on one base line; the first month is on the right, its revenue bar first from the right.
    EXPECT_DOUBLE_EQ(bars[0].bottom(), bars[3].bottom());
    EXPECT_GT(bars[0].left(), bars[2].left());
    EXPECT_GT(bars[0].left(), bars[1].left());
    EXPECT_DOUBLE_EQ(bars[0].width(), RevenueExpensePlot::barWidthPixels);
}

TEST(RevenueExpensePlot, aMillionAndAHalfGivesGridLinesEveryQuarterOfTheScale)
{
    RevenueExpensePlot plot({{QStringLiteral("مارس"), 1'500'000, 10}});
    layOut(plot, 400);
    EXPECT_DOUBLE_EQ(plot.maximum(), 1'800'000);
    const QList<double> grid = plot.gridValues();
    ASSERT_EQ(grid.size(), 5);
    EXPECT_DOUBLE_EQ(grid[1], 450'000);
    // The fourth line is 3 * 450,000 = 1,350,000, which the label rounds to one decimal of a
    // million.
    EXPECT_EQ(DashboardTexts::axisLabel(grid[3]), QStringLiteral("1.4M"));
}

TEST(RevenueExpensePlot, tooltipsNameTheSeriesAndTheAmountInTheProgramsCurrency)
{
    // Tooltip indexes run like the bars, 0 for revenue and 1 for expenses. Amounts are rounded to
    // whole units, so 2500.6 reads 2,501. No layout is needed for the texts.
    RevenueExpensePlot plot({{QStringLiteral("مارس"), 1200, 2500.6}});
    EXPECT_EQ(plot.tooltipOf(0), QStringLiteral("إيرادات\n1,200 ج.س"));
    EXPECT_EQ(plot.tooltipOf(1), QStringLiteral("مصروفات\n2,501 ج.س"));
}

TEST(RevenueExpensePlot, allZeroMonthsDrawAnEmptyScale)
{
    RevenueExpensePlot plot({{QStringLiteral("يناير"), 0, 0}, {QStringLiteral("فبراير"), 0, 0}});
    layOut(plot, 400);
    EXPECT_DOUBLE_EQ(plot.maximum(), 0);
    EXPECT_TRUE(plot.gridValues().isEmpty());
    for (const QRectF& bar : plot.barRects()) {
        // Scaling zero by a maximum of zero would give NaN, which this check would catch.
        EXPECT_TRUE(std::isfinite(bar.top()));
        EXPECT_DOUBLE_EQ(bar.height(), 0);
    }
}

// The sign of a sweep only tells its direction, so absolute values are added: a full pie gives 360
// whichever way it is drawn.
double sweepTotal(const ExpensePie& pie)
{
    double total = 0;
    for (const auto& [start, sweep] : pie.sliceAngles())
        total += std::abs(sweep);
    return total;
}

TEST(ExpensePieChart, slicesShareTheCircleAndTheLegendShowsEachPercentage)
{
    ExpensePieChart chart({{QStringLiteral("الإيجار"), 50, pieColor(0)},
                           {QStringLiteral("الرواتب"), 30, pieColor(1)},
                           {QStringLiteral("الكهرباء"), 20, pieColor(2)}});
    layOut(chart, 500);
    ASSERT_NE(chart.pie(), nullptr);
    const QList<std::pair<double, double>> angles = chart.pie()->sliceAngles();
    ASSERT_EQ(angles.size(), 3);
    EXPECT_NEAR(sweepTotal(*chart.pie()), 360, 1e-9);
    // The shares are out of a total of 100: 50 takes 180 degrees and 20 takes 72.
    EXPECT_NEAR(std::abs(angles[0].second), 180, 1e-9);
    EXPECT_NEAR(std::abs(angles[2].second), 72, 1e-9);
    QStringList shares;
    for (const QLabel* share : chart.findChildren<QLabel*>(QStringLiteral("expenseShareLabel")))
        shares.append(share->text());
    // The legend labels are expected in the order in which the categories were given.
    EXPECT_EQ(shares, (QStringList {QStringLiteral("50%"), QStringLiteral("30%"), QStringLiteral("20%")}));
}

TEST(ExpensePieChart, twelveCategoriesReuseThePaletteAndTheLegendListsFive)
{
    QList<ExpenseCategory> categories;
    for (int index = 0; index < 12; ++index)
        categories.append({QStringLiteral("حساب %1").arg(index), 12.0 - index, pieColor(index)});
    ExpensePieChart chart(categories);
    layOut(chart, 500);
    // The pie draws a slice for each of the twelve categories; only the legend is cut short.
    EXPECT_EQ(chart.pie()->sliceAngles().size(), 12);
    EXPECT_NEAR(sweepTotal(*chart.pie()), 360, 1e-9);
    // The palette starts over at index 10, so a colour alone does not identify a category in a
    // long list.
    EXPECT_EQ(pieColor(10), pieColor(0));
    EXPECT_EQ(pieColor(11), pieColor(1));
    EXPECT_EQ(chart.findChildren<QWidget*>(QStringLiteral("expenseLegendLine")).size(), ExpensePieChart::legendLines);
}

TEST(ExpensePieChart, aZeroTotalDrawsAnEmptyPie)
{
    ExpensePieChart chart({{QStringLiteral("الإيجار"), 0, pieColor(0)}, {QStringLiteral("الرواتب"), 0, pieColor(1)}});
    layOut(chart, 500);
    // With a total of zero there are no shares to compute, so no slices exist and looking one up
    // gives -1. The legend still lists both categories, at 0%.
    EXPECT_TRUE(chart.pie()->sliceAngles().isEmpty());
    EXPECT_EQ(chart.pie()->sliceAt(QPointF(10, 10)), -1);
    const QList<QLabel*> shares = chart.findChildren<QLabel*>(QStringLiteral("expenseShareLabel"));
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares[0]->text(), QStringLiteral("0%"));
}

TEST(DashboardCharts, withoutDataShowTheirEmptyCards)
{
    // Without data the charts build no plot or pie, so these accessors return null and callers
    // have to check. Categories that are all zero still get a pie, as the test above shows.
    RevenueExpenseChart bars({});
    ExpensePieChart pie({});
    EXPECT_EQ(bars.plot(), nullptr);
    EXPECT_EQ(pie.pie(), nullptr);
    EXPECT_EQ(bars.findChild<QLabel*>(QStringLiteral("chartEmptyLabel"))->text(), QStringLiteral("لا توجد بيانات"));
    EXPECT_EQ(pie.findChild<QLabel*>(QStringLiteral("chartEmptyLabel"))->text(), QStringLiteral("لا توجد مصروفات"));
}

} // namespace
} // namespace ledrovo
