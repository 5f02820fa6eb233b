#pragma once

#include <QDateTime>
#include <QString>

namespace ledrovo
{

// One month of the dashboard's revenue and expense chart.
struct MonthlyChartData
{
    QDateTime month; // the first day of the month, 00:00 local
    double revenue = 0.0; // absolute value
    double expense = 0.0; // absolute value

    // The Arabic name of the month ("يناير" for January).
    QString monthLabel() const;

    bool operator==(const MonthlyChartData&) const = default;
};

} // namespace ledrovo
