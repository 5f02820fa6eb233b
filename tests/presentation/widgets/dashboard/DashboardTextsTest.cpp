/*
 * Pins down when the dashboard raises alerts and how it words figures, times and dates, mostly
 * through tables of cases. An alert case fills three figures and compares the types raised, order
 * included. A text case already carries the finished string: the function under test runs while
 * the table is built, and one comparison body serves all four text suites. Elapsed times and dates
 * are measured from one fixed moment, so the day of the run does not matter.
 */
#include "presentation/widgets/dashboard/DashboardTexts.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// Puts the case's own name into the test name. gtest needs it to be unique within the suite and
// made of letters, digits and underscores.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct AlertCase
{
    const char* name;
    double cash;
    double receivables;
    double netProfit;
    // The expected types in the order they must come; empty when no rule holds.
    QList<AlertType> raised;
};

class Alerts : public ::testing::TestWithParam<AlertCase>
{
};

TEST_P(Alerts, raisesTheRulesThatHoldInOrder)
{
    const AlertCase& c = GetParam();
    DashboardStats stats;
    stats.cashBalance = c.cash;
    stats.totalReceivables = c.receivables;
    stats.netProfit = c.netProfit;
    QList<AlertType> raised;
    // The lists are compared position by position, so the right alerts in another order fail too.
    for (const DashboardAlert& alert : DashboardTexts::alerts(stats))
        raised.append(alert.type);
    EXPECT_EQ(raised, c.raised);
}

// The limits are tried at the exact value and a cent beyond it: cash of 1000 raises nothing,
// 999.99 raises lowBalance. The receivables rule is strict: 10000.01 exceeds 2 x 5000, 10000 does
// not. With cash of -10, twice the cash is -20 and receivables of 0 exceed it, so info joins
// lowBalance; with both at 0 it does not.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Alerts,
    ::testing::Values(AlertCase {"cashOfExactlyAThousand", 1000, 0, 0, {}},
                      AlertCase {"cashJustUnderAThousand", 999.99, 0, 0, {AlertType::lowBalance}},
                      AlertCase {"noCashNoReceivables", 0, 0, 0, {AlertType::lowBalance}},
                      AlertCase {"negativeCash", -10, 0, 0, {AlertType::lowBalance, AlertType::info}},
                      AlertCase {"receivablesAboveTwiceTheCash", 5000, 10000.01, 0, {AlertType::info}},
                      AlertCase {"receivablesAtTwiceTheCash", 5000, 10000, 0, {}},
                      AlertCase {"aLoss", 5000, 0, -0.01, {AlertType::overdue}},
                      AlertCase {
                          "allThree", 10, 100, -5, {AlertType::lowBalance, AlertType::info, AlertType::overdue}}),
    caseName<AlertCase>);

// Absent figures are not zero figures: all zeros would raise lowBalance, nullopt raises nothing.
TEST(AlertsWithoutFigures, raiseNothing)
{
    EXPECT_TRUE(DashboardTexts::alerts(std::nullopt).isEmpty());
}

struct TextCase
{
    const char* name;
    // Computed before the test bodies run, so the body has nothing left to call.
    QString actual;
    const char* expected;
};

class Texts : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(Texts, read)
{
    EXPECT_EQ(GetParam().actual, QString::fromUtf8(GetParam().expected));
}

// The plus sign is added from zero upwards, while a negative number brings its own. A margin is
// profit over revenue: 250 / 1000 gives 25.0%. Revenue that is zero, negative or a mere rounding
// remainder gives 0.0%; dividing -18.5 by 2.8e-13 would otherwise print a percentage of sixteen
// digits. One cent still counts as revenue: -0.01 / 0.01 is -100.0%.
INSTANTIATE_TEST_SUITE_P(
    Growth,
    Texts,
    ::testing::Values(TextCase {"roundsToOneDecimal", DashboardTexts::growth(12.34), "+12.3%"},
                      TextCase {"zeroIsSignedPlus", DashboardTexts::growth(0), "+0.0%"},
                      TextCase {"negativeBringsItsSign", DashboardTexts::growth(-5), "-5.0%"},
                      TextCase {"expenseDrop", DashboardTexts::growth(-20), "-20.0%"},
                      TextCase {"marginOfProfit", DashboardTexts::margin(250, 1000), "25.0%"},
                      TextCase {"marginOfALoss", DashboardTexts::margin(-500, 1000), "-50.0%"},
                      TextCase {"marginWithoutRevenue", DashboardTexts::margin(-500, 0), "0.0%"},
                      TextCase {"marginOfNegativeRevenue", DashboardTexts::margin(10, -100), "0.0%"},
                      TextCase {"marginOfRevenueLeftOverFromAddition", DashboardTexts::margin(-18.5, 2.8e-13), "0.0%"},
                      TextCase {"marginOfACent", DashboardTexts::margin(-0.01, 0.01), "-100.0%"}),
    caseName<TextCase>);

// The unit is chosen before rounding: 999999 is below a million, so it is divided by 1000 and
// 999.999 rounds to 1000.0K. Negative amounts get no unit, however large -2500 may look beside a
// thousand. Money has two decimals unless told otherwise; with none, 2500.6 rounds up to 2,501. A
// share of a zero total is 0%, not a division by zero.
INSTANTIATE_TEST_SUITE_P(
    AmountLabels,
    Texts,
    ::testing::Values(TextCase {"belowAThousand", DashboardTexts::axisLabel(999), "999"},
                      TextCase {"justBelowAMillion", DashboardTexts::axisLabel(999999), "1000.0K"},
                      TextCase {"aMillion", DashboardTexts::axisLabel(1e6), "1.0M"},
                      TextCase {"gridLineOfAMillionAndAHalf", DashboardTexts::axisLabel(1'350'000), "1.4M"},
                      TextCase {"thousands", DashboardTexts::axisLabel(450'000), "450.0K"},
                      TextCase {"negative", DashboardTexts::axisLabel(-2500), "-2500"},
                      TextCase {"moneyWithCurrency", DashboardTexts::money(1234567.5), "1,234,567.50 ج.س"},
                      TextCase {"negativeMoney", DashboardTexts::money(-999), "-999.00 ج.س"},
                      TextCase {"wholeMoney", DashboardTexts::money(2500.6, 0), "2,501 ج.س"},
                      TextCase {"shareOfTotal", DashboardTexts::percent(30, 100), "30%"},
                      TextCase {"shareOfNothing", DashboardTexts::percent(0, 0), "0%"}),
    caseName<TextCase>);

// Early in the morning, so that 23:00 of the day before lies just nine hours back.
const QDateTime now(QDate(2024, 3, 12), QTime(8, 0));

// Whole units are counted and the rest is dropped: 23 hours 59 minutes reads as 23 hours, and 60
// minutes already as one hour. A moment still ahead reads like one that has just passed.
INSTANTIATE_TEST_SUITE_P(
    Elapsed,
    Texts,
    ::testing::Values(
        TextCase {"thirtySeconds", DashboardTexts::elapsed(now.addSecs(-30), now), "الآن"},
        TextCase {"fiftyNineMinutes", DashboardTexts::elapsed(now.addSecs(-59 * 60), now), "منذ 59 دقيقة"},
        TextCase {"sixtyMinutes", DashboardTexts::elapsed(now.addSecs(-60 * 60), now), "منذ 1 ساعة"},
        TextCase {"almostADay", DashboardTexts::elapsed(now.addSecs(-(23 * 60 + 59) * 60), now), "منذ 23 ساعة"},
        TextCase {"aDay", DashboardTexts::elapsed(now.addSecs(-24 * 3600), now), "منذ 1 يوم"},
        TextCase {"ahead", DashboardTexts::elapsed(now.addSecs(600), now), "الآن"}),
    caseName<TextCase>);

// The wording follows full 24-hour spans, not the calendar: an entry of the 11th, nine hours old,
// is still worded as today with its time. 36 hours hold one full day and read as yesterday. Three
// days are counted in words, while seven days back, or a date ahead, is written out as year, month
// and day.
INSTANTIATE_TEST_SUITE_P(
    EntryDates,
    Texts,
    ::testing::Values(TextCase {"lateYesterdayUnderADay",
                                DashboardTexts::entryDate(QDateTime(QDate(2024, 3, 11), QTime(23, 0)), now),
                                "اليوم 23:00"},
                      TextCase {"thirtySixHours", DashboardTexts::entryDate(now.addSecs(-36 * 3600), now), "أمس"},
                      TextCase {"threeDays", DashboardTexts::entryDate(now.addDays(-3), now), "منذ 3 أيام"},
                      TextCase {"sevenDays", DashboardTexts::entryDate(now.addDays(-7), now), "2024/03/05"},
                      TextCase {"aDayAhead", DashboardTexts::entryDate(now.addDays(2), now), "2024/03/14"}),
    caseName<TextCase>);

} // namespace
} // namespace ledrovo
