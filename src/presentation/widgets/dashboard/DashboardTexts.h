#pragma once

// The rules and texts of the dashboard's figures, as plain functions: the growth and margin chips, the alerts
// raised on the month's figures, the axis and money labels, the elapsed-time and entry-date texts and the
// shares of the expense pie.

#include "data/services/DashboardStats.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

enum class AlertType
{
    lowBalance,
    info,
    overdue,
    critical,
};

struct DashboardAlert
{
    QString title;
    QString message;
    AlertType type = AlertType::info;

    bool operator==(const DashboardAlert&) const = default;
};

namespace DashboardTexts
{

// The program's currency after an amount.
QString currencySymbol();
// An amount with grouping and the currency: 1234.5 → "1,234.50 ج.س".
QString money(double amount, int decimals = 2);
// "+12.3%", "+0.0%", "-5.0%".
QString growth(double percent);
// The net profit as a share of the revenue, "12.5%"; "0.0%" without revenue (under a cent counts as none).
QString margin(double netProfit, double totalRevenue);
// Low cash (under 1000), receivables above twice the cash, a loss; in that order.
QList<DashboardAlert> alerts(const std::optional<DashboardStats>& stats);
// Left-axis label: "1.4M", "450.0K", "999".
QString axisLabel(double value);
// "الآن", "منذ 5 دقيقة", "منذ 3 ساعة", "منذ 2 يوم"; a time ahead of now reads "الآن".
QString elapsed(const QDateTime& moment, const QDateTime& now);
// A recent entry's date: "اليوم 09:05", "أمس", "منذ 3 أيام", else "2024/03/05". An entry dated ahead of now
// shows its date.
QString entryDate(const QDateTime& moment, const QDateTime& now);
// A share of the total as a whole percent, "30%"; "0%" when the total is not positive.
QString percent(double amount, double total);

} // namespace DashboardTexts

namespace DashboardCharts
{

// The top of the bar chart's scale: the largest value × 1.2; 0 when every value is 0 (or below).
double yMaximum(const QList<double>& values);
// The height of a bar of `value` in a plot `plotHeight` high over a scale to `maximum`; 0 on an empty scale.
double barHeight(double value, double maximum, double plotHeight);
// The sweep of each slice in degrees, in list order, summing to 360; empty when the total is not positive.
QList<double> sliceSweeps(const QList<double>& amounts);

} // namespace DashboardCharts

} // namespace ledrovo
