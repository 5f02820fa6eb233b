#pragma once

// The dashboard's two charts, painted in the theme's colours and laid out right to left: revenue and expenses of
// the last months as pairs of bars, and the month's expenses as a pie with a legend of the largest five.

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

struct ExpenseCategory
{
    QString name;
    double amount = 0.0;
    QColor color;
};

// The pie's ten series colours, reused in turn by the eleventh category onwards.
QColor pieColor(int index);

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

// The pie alone; hovering a slice enlarges it.
class ExpensePie : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pieHeightPixels = 160;
    static constexpr int holeRadiusPixels = 40;
    static constexpr int sliceRadiusPixels = 40;
    static constexpr int touchedSliceRadiusPixels = 50;

    explicit ExpensePie(QList<ExpenseCategory> categories, QWidget* parent = nullptr);

    // Start and sweep of each slice in degrees, counter-clockwise from three o'clock; empty for a zero total.
    QList<std::pair<double, double>> sliceAngles() const;
    int touchedIndex() const { return _touchedIndex; }
    // The slice under a point of the widget, or -1.
    int sliceAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QList<ExpenseCategory> _categories;
    QList<double> _sweeps;
    int _touchedIndex = -1;
};

class ExpensePieChart : public QFrame
{
    Q_OBJECT

public:
    static constexpr int legendLines = 5;

    explicit ExpensePieChart(QList<ExpenseCategory> categories, QWidget* parent = nullptr);
    ExpensePie* pie() const { return _pie; }

private:
    ExpensePie* _pie = nullptr;
};

} // namespace ledrovo
