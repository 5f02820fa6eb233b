#pragma once

// The month's expenses as a pie in the theme's card, with a legend of the largest five and their shares.

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

namespace ledrovo
{

struct ExpenseCategory
{
    QString name;
    double amount = 0.0;
    QColor color;
};

// The pie's ten series colours, reused in turn by the eleventh category onwards.
QColor pieColor(int index);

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
