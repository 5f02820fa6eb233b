#pragma once

// The dashboard's two charts, painted in the theme's colours and laid out right to left: revenue and expenses of
// the last months as pairs of bars, and the month's expenses as a pie with a legend of the largest five.

#include "presentation/widgets/dashboard/ExpensePieChart.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QRectF>
#include <QString>

namespace ledrovo
{

struct MonthlyData
{
    QString label;
    double revenue = 0.0;
    double expense = 0.0;
};

// The bars of the revenue and expense chart, without the card around them.
class RevenueExpensePlot : public QWidget
{
    Q_OBJECT

public:
    static constexpr int plotHeightPixels = 200;
    static constexpr int axisWidthPixels = 50;
    static constexpr int monthLabelHeightPixels = 30;
    static constexpr int barWidthPixels = 12;

    explicit RevenueExpensePlot(QList<MonthlyData> months, QWidget* parent = nullptr);

    // Revenue then expense bar of each month, in list order, in the widget's coordinates.
    QList<QRectF> barRects() const;
    // The scale's top and the values at its grid lines, bottom first; no lines on an empty scale.
    double maximum() const { return _maximum; }
    QList<double> gridValues() const;
    // What hovering a bar shows: its series, a line break and its amount with the currency.
    QString tooltipOf(int barIndex) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF _plotArea() const;
    double _yOf(double value) const;

    QList<MonthlyData> _months;
    double _maximum = 0.0;
};

class RevenueExpenseChart : public QFrame
{
    Q_OBJECT

public:
    explicit RevenueExpenseChart(QList<MonthlyData> months, QWidget* parent = nullptr);
    RevenueExpensePlot* plot() const { return _plot; }

private:
    RevenueExpensePlot* _plot = nullptr;
};

} // namespace ledrovo
