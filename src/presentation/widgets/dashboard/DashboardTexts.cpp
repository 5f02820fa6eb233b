/*
 * Turns the dashboard's figures into display strings, warnings and chart geometry. The functions
 * keep no state: the caller passes in both the moment and the current time, so the same input
 * gives the same text under the same translation. Sentences go through one shared translation
 * lookup and numbers through Formatters. The chart functions count negative and non-finite values
 * as nothing, so a bad amount cannot distort a scale or a pie.
 */
#include "presentation/widgets/dashboard/DashboardTexts.h"

#include "platform/money/Money.h"
#include "platform/text/Formatters.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace ledrovo
{

namespace
{

// Free functions have no tr() of their own, so the context is named here. Catalogue entries must
// use this same context name, or the lookup returns the Arabic source text.
QString dashboardTextsText(const char* text)
{
    return QCoreApplication::translate("DashboardTexts", text);
}

constexpr qint64 microsecondsPerMinute = 60'000'000LL;
constexpr qint64 microsecondsPerHour = 3'600'000'000LL;
constexpr qint64 microsecondsPerDay = 86'400'000'000LL;

// Whole microseconds from `moment` to `now`; negative when `moment` lies ahead.
qint64 microsecondsBetween(const QDateTime& moment, const QDateTime& now)
{
    return moment.msecsTo(now) * 1000;
}

} // namespace

namespace DashboardTexts
{

QString currencySymbol()
{
    return QStringLiteral("ج.س");
}

QString money(double amount, int decimals)
{
    return Formatters::grouped(amount, decimals) + QLatin1Char(' ') + currencySymbol();
}

QString growth(double percent)
{
    // Only the plus is added by hand, because a negative number already brings its own minus sign.
    return (percent >= 0 ? QStringLiteral("+") : QString()) + Formatters::fixed(percent, 1) + QLatin1Char('%');
}

QString margin(double netProfit, double totalRevenue)
{
    // Revenue that is nothing at the ledger's smallest unit (a leftover of adding amounts that cancel) is no base
    // that would turn a small loss into a share of thousands of billions of percent.
    const bool hasRevenue = totalRevenue > 0.0 && !Money::isZero(totalRevenue, Money::ledgerDecimals);
    // A net profit of 125 on revenue of 1000 gives 12.5; a loss gives a negative share.
    const double share = hasRevenue ? netProfit / totalRevenue * 100 : 0.0;
    return Formatters::fixed(share, 1) + QLatin1Char('%');
}

QList<DashboardAlert> alerts(const std::optional<DashboardStats>& stats)
{
    QList<DashboardAlert> raised;
    // Absent figures must not be read as zeros: a balance of 0 would raise the low-cash alert.
    if (!stats)
        return raised;
    if (stats->cashBalance < 1000)
        raised.append({dashboardTextsText("تحذير: رصيد منخفض"),
                       dashboardTextsText("رصيدك النقدي منخفض. تأكد من متابعة التدفقات النقدية."),
                       AlertType::lowBalance});
    // The comparison is strict: with 5000 in cash, receivables of 10000 raise nothing and 10001
    // do.
    if (stats->totalReceivables > 2 * stats->cashBalance)
        raised.append({dashboardTextsText("مستحقات عالية"),
                       dashboardTextsText("لديك مستحقات كبيرة. تابع تحصيلها من العملاء."),
                       AlertType::info});
    if (stats->netProfit < 0)
        raised.append({dashboardTextsText("تحذير: خسارة"),
                       dashboardTextsText("أظهرت الفترة الحالية خسارة. راجع المصروفات."),
                       AlertType::overdue});
    return raised;
}

QString axisLabel(double value)
{
    // The larger unit has to be tested first, since millions also pass the thousands test.
    // Negative values match neither and are written out whole.
    if (value >= 1'000'000)
        return Formatters::fixed(value / 1'000'000, 1) + QLatin1Char('M');
    if (value >= 1'000)
        return Formatters::fixed(value / 1'000, 1) + QLatin1Char('K');
    return Formatters::fixed(value, 0);
}

QString elapsed(const QDateTime& moment, const QDateTime& now)
{
    const qint64 difference = microsecondsBetween(moment, now);
    // Integer division drops the remainder, so 90 seconds count as 1 minute. A moment ahead of now
    // gives zero or a negative count and falls into the first case.
    const qint64 minutes = difference / microsecondsPerMinute;
    if (minutes < 1)
        return dashboardTextsText("الآن");
    if (minutes < 60)
        return dashboardTextsText("منذ %1 دقيقة").arg(minutes);
    const qint64 hours = difference / microsecondsPerHour;
    // From 24 hours on the text counts whole days: 47 hours read as 1 day.
    if (hours > 23)
        return dashboardTextsText("منذ %1 يوم").arg(difference / microsecondsPerDay);
    return dashboardTextsText("منذ %1 ساعة").arg(hours);
}

QString entryDate(const QDateTime& moment, const QDateTime& now)
{
    const qint64 difference = microsecondsBetween(moment, now);
    // An entry dated ahead (a mistyped year, a clock set back) would otherwise read as today: show its date.
    if (difference < 0)
        return Formatters::dateTime(moment, QStringLiteral("yyyy/MM/dd"));
    // Days are full spans of 24 hours, not calendar dates: 30 hours give 1, 50 hours give 2.
    const qint64 days = difference / microsecondsPerDay;
    if (days == 0)
        return dashboardTextsText("اليوم %1").arg(Formatters::hoursMinutes(moment));
    if (days == 1)
        return dashboardTextsText("أمس");
    if (days < 7)
        return dashboardTextsText("منذ %1 أيام").arg(days);
    return Formatters::dateTime(moment, QStringLiteral("yyyy/MM/dd"));
}

QString percent(double amount, double total)
{
    const double share = total > 0 ? amount / total * 100 : 0.0;
    return Formatters::fixed(share, 0) + QLatin1Char('%');
}

} // namespace DashboardTexts

namespace DashboardCharts
{

double yMaximum(const QList<double>& values)
{
    // Starting from 0 means negative values never set the scale. A largest value of 500 gives 600,
    // so the tallest bar fills five sixths of the plot.
    double largest = 0;
    for (const double value : values) {
        if (std::isfinite(value))
            largest = std::max(largest, value);
    }
    return largest * 1.2;
}

double barHeight(double value, double maximum, double plotHeight)
{
    // The negated comparison also catches a maximum that is NaN, which a plain "maximum <= 0"
    // would let through.
    if (!(maximum > 0) || !std::isfinite(value) || value <= 0)
        return 0;
    // A value above the scale is cut to the full plot height. 300 on a scale to 600 in a plot 200
    // high gives 100.
    return std::min(value, maximum) / maximum * plotHeight;
}

QList<double> sliceSweeps(const QList<double>& amounts)
{
    double total = 0;
    for (const double amount : amounts) {
        if (std::isfinite(amount) && amount > 0)
            total += amount;
    }
    QList<double> sweeps;
    // Finite amounts can still add up to infinity, which would turn the sweeps into zeros.
    if (!(total > 0) || !std::isfinite(total))
        return sweeps;
    // Skipped amounts keep a sweep of 0 so that indexes still match the caller's list: 30, -5, 10
    // gives 270, 0, 90.
    for (const double amount : amounts)
        sweeps.append(std::isfinite(amount) && amount > 0 ? amount / total * 360.0 : 0.0);
    return sweeps;
}

} // namespace DashboardCharts

} // namespace ledrovo
