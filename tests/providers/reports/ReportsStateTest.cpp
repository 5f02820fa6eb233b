// The reports screen's dates without widgets: the quick chips, the header, and the days the statements cover.

#include "providers/reports/ReportsState.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

// Hour and minute default to zero, so at(2025, 7, 1) is midnight at the start of that day. Seconds
// can't be given and are zero, which is why an expected end of day is built as 23:59 plus
// addSecs(59).
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return {QDate(year, month, day), QTime(hour, minute)};
}

struct QuickDateCase
{
    const char* name;
    QuickDate chip;
    QDateTime now;
    QuickDateRange expected;
};

class QuickDateTest : public ::testing::TestWithParam<QuickDateCase>
{
};

TEST_P(QuickDateTest, givesTheChipsStartAndEnd)
{
    // The time of day is compared too, so a month chip must end at midnight of its last day, not
    // at 23:59:59. Widening to the whole day is checked separately, through dates().
    EXPECT_EQ(ReportsNotifier::quickDateRange(GetParam().chip, GetParam().now), GetParam().expected);
}

// The odd time of day matters: it tells a chip that returns now (09:05) from one that returns the
// start of a day (00:00).
const QDateTime midJuly = at(2025, 7, 3, 9, 5);
const QDateTime midJanuary = at(2025, 1, 20, 16, 45);

INSTANTIATE_TEST_SUITE_P(
    Chips,
    QuickDateTest,
    ::testing::Values(
        QuickDateCase {"todayIsNowTwice", QuickDate::Today, midJuly, {midJuly, midJuly}},
        QuickDateCase {"thisMonthRunsToItsLastDay", QuickDate::ThisMonth, midJuly, {at(2025, 7, 1), at(2025, 7, 31)}},
        QuickDateCase {"thisMonthInFebruaryOfALeapYear",
                       QuickDate::ThisMonth,
                       at(2024, 2, 10, 8),
                       {at(2024, 2, 1), at(2024, 2, 29)}},
        QuickDateCase {"lastMonth", QuickDate::LastMonth, midJuly, {at(2025, 6, 1), at(2025, 6, 30)}},
        QuickDateCase {"lastMonthInJanuaryIsDecemberOfTheYearBefore",
                       QuickDate::LastMonth,
                       midJanuary,
                       {at(2024, 12, 1), at(2024, 12, 31)}},
        QuickDateCase {"thisYearEndsNow", QuickDate::ThisYear, midJuly, {at(2025, 1, 1), midJuly}},
        QuickDateCase {"lastYear", QuickDate::LastYear, midJanuary, {at(2024, 1, 1), at(2024, 12, 31)}}),
    [](const ::testing::TestParamInfo<QuickDateCase>& row) { return std::string(row.param.name); });

TEST(ReportsNotifierTest, aFreshScreenReadsUntilNowAndCoversTheYearToDate)
{
    ReportsNotifier reports(midJuly);
    EXPECT_EQ(reports.headerText(), QStringLiteral("حتى 3 يوليو 2025"));
    const ReportDates dates = reports.dates();
    // The screen was opened at 09:05, yet balances run to 23:59:59 of 3 July, so entries made
    // later that day still count.
    EXPECT_EQ(dates.balancesUntil, at(2025, 7, 3, 23, 59).addSecs(59)) << "the whole as-of day counts";
    EXPECT_EQ(dates.periodStart, at(2025, 1, 1));
    EXPECT_EQ(dates.periodEnd, dates.balancesUntil);
}

TEST(ReportsNotifierTest, thePeriodModeShowsAPeriodAtOnceAndKeepsTheOneChosen)
{
    ReportsNotifier reports(midJuly);
    reports.togglePeriodMode();
    EXPECT_TRUE(reports.state().isPeriodMode);
    // No period chosen yet: the month of the as-of day, up to that day.
    EXPECT_EQ(reports.headerText(), QStringLiteral("من 1 يوليو 2025 إلى 3 يوليو 2025"));
    EXPECT_EQ(reports.dates().periodStart, at(2025, 7, 1));

    // The chosen period is held apart from the as-of date: March replaces the default month, while
    // balancesUntil stays on 3 July.
    reports.choosePeriod(at(2025, 3, 1), at(2025, 3, 31));
    EXPECT_EQ(reports.headerText(), QStringLiteral("من 1 مارس 2025 إلى 31 مارس 2025"));
    EXPECT_EQ(reports.dates().periodStart, at(2025, 3, 1));
    EXPECT_EQ(reports.dates().periodEnd, at(2025, 3, 31, 23, 59).addSecs(59));
    EXPECT_EQ(reports.dates().balancesUntil, at(2025, 7, 3, 23, 59).addSecs(59)) << "the as-of date stays";

    // A single date turns the period off but keeps it for the header button.
    reports.chooseDate(at(2025, 5, 10));
    EXPECT_FALSE(reports.state().isPeriodMode);
    EXPECT_EQ(reports.headerText(), QStringLiteral("حتى 10 مايو 2025"));
    EXPECT_EQ(reports.dates().periodStart, at(2025, 1, 1)) << "the year to the as-of day again";
    // The as-of day is now 10 May, so falling back to the default would give 1 to 10 May. Reading
    // March again proves that the kept period wins.
    reports.togglePeriodMode();
    EXPECT_EQ(reports.headerText(), QStringLiteral("من 1 مارس 2025 إلى 31 مارس 2025"));
}

TEST(ReportsNotifierTest, aPeriodChosenBackwardsCoversTheSameDays)
{
    ReportsNotifier reports(midJuly);
    // No toggle is needed before this: choosing a period is enough for dates() to use it. The days
    // must be put in order before the end is widened, or the period would start at 23:59:59 on 1
    // March and lose nearly all of that day.
    reports.choosePeriod(at(2025, 3, 31), at(2025, 3, 1));
    EXPECT_EQ(reports.dates().periodStart, at(2025, 3, 1));
    EXPECT_EQ(reports.dates().periodEnd, at(2025, 3, 31, 23, 59).addSecs(59));
}

TEST(ReportsNotifierTest, calendarsOpenInsideTheirRange)
{
    const QDate first(2020, 1, 1);
    const QDate last(2025, 7, 3);
    EXPECT_EQ(ReportsNotifier::dayWithin(QDate(2025, 7, 31), first, last), last) << "a month chip's end after today";
    EXPECT_EQ(ReportsNotifier::dayWithin(QDate(2019, 5, 1), first, last), first);
    EXPECT_EQ(ReportsNotifier::dayWithin(QDate(2024, 5, 1), first, last), QDate(2024, 5, 1));
    // Here the range is empty, as the first day lies after the last, and the first day must win.
    // Capping at the last day and then raising to the first gives 1 August; the reverse order
    // would give 3 July. std::clamp is no substitute, since it is undefined when its bounds are
    // crossed.
    EXPECT_EQ(ReportsNotifier::dayWithin(QDate(2024, 5, 1), QDate(2025, 8, 1), last), QDate(2025, 8, 1))
        << "never a day before the first";
}

} // namespace
} // namespace ledrovo::testing
