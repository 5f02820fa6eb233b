/*
 * Draws revenue and expense as a pair of bars for each month, with grid lines, axis labels, month
 * names and tooltips. The chart is the card around it: it shows either a placeholder or a header
 * with a legend and the plot. The plot fixes its scale once, at construction, and works out all
 * geometry from the current size and layout direction when asked. Painting and tooltips both start
 * from barRects(), so what is drawn and what answers the mouse stay in step.
 */
#include "presentation/widgets/dashboard/DashboardCharts.h"

#include "gui/theme/AppTheme.h"
#include "presentation/widgets/dashboard/ChartCard.h"
#include "presentation/widgets/dashboard/DashboardTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

#include <array>

namespace ledrovo
{

namespace
{

// Counts the intervals, not the lines: gridValues() adds the zero line, which makes five.
constexpr int gridLineCount = 4;
constexpr double gridOpacity = 0.3;

// Read from the theme at each call. Legend and bars both ask here, so a series has one colour in
// both.
QColor revenueColor()
{
    return AppTheme::current().success.foreground;
}

QColor expenseColor()
{
    return AppTheme::current().danger.foreground;
}

} // namespace

RevenueExpensePlot::RevenueExpensePlot(QList<MonthlyData> months, QWidget* parent)
    : QWidget(parent)
    , _months(std::move(months))
{
    setObjectName(QStringLiteral("revenueExpensePlot"));
    setFixedHeight(plotHeightPixels);
    setMouseTracking(true);
    QList<double> values;
    // Both series go into one list, so they share a scale and their bars can be compared.
    for (const MonthlyData& month : _months)
        values << month.revenue << month.expense;
    _maximum = DashboardCharts::yMaximum(values);
}

QRectF RevenueExpensePlot::_plotArea() const
{
    // The axis labels stand on the leading side: on the right while the program reads right to left.
    QRectF area(axisWidthPixels, 4, width() - axisWidthPixels - 4, height() - monthLabelHeightPixels - 4);
    // Moving the area keeps its width, so the strip for the axis labels passes from the left side
    // to the right.
    if (layoutDirection() == Qt::RightToLeft)
        area.moveLeft(4);
    return area;
}

double RevenueExpensePlot::_yOf(double value) const
{
    const QRectF area = _plotArea();
    // Widget coordinates grow downwards, so the height is taken off the bottom edge. Grid lines
    // and bars both use this and therefore line up.
    return area.bottom() - DashboardCharts::barHeight(value, _maximum, area.height());
}

QList<QRectF> RevenueExpensePlot::barRects() const
{
    // Two bars for each month, in the order of _months whatever the layout direction: revenue at 2
    // * index, expense at 2 * index + 1. Painting, month names and tooltips rely on this order, so
    // bars without height are listed too.
    QList<QRectF> rects;
    if (_months.isEmpty())
        return rects;
    const QRectF area = _plotArea();
    const double slot = area.width() / _months.size();
    for (int index = 0; index < _months.size(); ++index) {
        // The first month stands at the reading start: the right edge when right to left.
        const int position = layoutDirection() == Qt::RightToLeft ? _months.size() - 1 - index : index;
        // With an area 600 wide and six months a slot is 100 wide; position 0 is centred 50 from
        // the left edge, position 5 at 550.
        const double centre = area.left() + slot * (position + 0.5);
        const std::array<double, 2> values {_months[index].revenue, _months[index].expense};
        for (int series = 0; series < 2; ++series) {
            // Revenue first in the reading direction.
            const bool isFirstOnLeft = layoutDirection() != Qt::RightToLeft;
            // The pair stands on either side of the centre, one pixel away from it each, which
            // leaves a gap of two.
            const double left = (series == 0) == isFirstOnLeft ? centre - barWidthPixels - 1 : centre + 1;
            const double top = _yOf(values[static_cast<size_t>(series)]);
            rects.append(QRectF(left, top, barWidthPixels, area.bottom() - top));
        }
    }
    return rects;
}

QList<double> RevenueExpensePlot::gridValues() const
{
    QList<double> values;
    // Written as a negation so that a maximum that is not a number ends here as well. The empty
    // list tells paintEvent() to draw the base line alone.
    if (!(_maximum > 0))
        return values;
    // A maximum of 1000 gives 0, 250, 500, 750 and 1000.
    for (int line = 0; line <= gridLineCount; ++line)
        values.append(_maximum * line / gridLineCount);
    return values;
}

QString RevenueExpensePlot::tooltipOf(int barIndex) const
{
    // Undoes the order of barRects(): bar 5 is month 2, and being odd it is the expense. The index
    // must come from that list, as at() does not allow one outside it.
    const MonthlyData& month = _months.at(barIndex / 2);
    const bool isRevenue = barIndex % 2 == 0;
    const QString series = isRevenue ? tr("إيرادات") : tr("مصروفات");
    return series + QLatin1Char('\n') + DashboardTexts::money(isRevenue ? month.revenue : month.expense, 0);
}

void RevenueExpensePlot::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = _plotArea();
    QColor gridColor = theme.outlineVariant;
    gridColor.setAlphaF(gridOpacity);
    const bool isRightToLeft = layoutDirection() == Qt::RightToLeft;
    QFont small = font();
    small.setPixelSize(ThemeData::textPixels(TextStyle::BodySmall) - 1);
    painter.setFont(small);
    for (const double value : gridValues()) {
        const double y = _yOf(value);
        painter.setPen(QPen(gridColor, 1));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(theme.onSurfaceVariant);
        // The box is 16 pixels high and starts 8 above the grid line, which centres the label on
        // it.
        const QRectF labelBox = isRightToLeft ? QRectF(area.right() + 4, y - 8, axisWidthPixels - 6, 16)
                                              : QRectF(0, y - 8, axisWidthPixels - 6, 16);
        painter.drawText(labelBox,
                         (isRightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                         DashboardTexts::axisLabel(value));
    }
    if (gridValues().isEmpty()) {
        // An empty scale (every month at zero): only the base line.
        painter.setPen(QPen(gridColor, 1));
        painter.drawLine(QPointF(area.left(), area.bottom()), QPointF(area.right(), area.bottom()));
    }
    const QList<QRectF> bars = barRects();
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < bars.size(); ++index) {
        const QRectF& bar = bars[index];
        // Skipping the bar here, not in barRects(), keeps the even and odd indices true for the
        // bars that follow.
        if (bar.height() <= 0)
            continue;
        painter.setBrush(index % 2 == 0 ? revenueColor() : expenseColor());
        // Rounded at the top only: a rounded rectangle with its lower corners squared off.
        QPainterPath path;
        path.addRoundedRect(bar, 4, 4);
        // The square part starts 4 pixels down, or halfway down a bar lower than 8: a bar 6 high
        // is squared off from 3.
        path.addRect(bar.adjusted(0, std::min(4.0, bar.height() / 2), 0, 0));
        // The two shapes overlap. The default odd-even rule would leave a hole there; winding fill
        // joins them.
        path.setFillRule(Qt::WindingFill);
        painter.drawPath(path.simplified());
    }
    painter.setPen(theme.onSurfaceVariant);
    for (int index = 0; index < _months.size() && 2 * index + 1 < bars.size(); ++index) {
        // The mean of the two bar centres is the middle of the month's slot, in either layout
        // direction.
        const double centre = bars[2 * index].center().x() / 2 + bars[2 * index + 1].center().x() / 2;
        painter.drawText(QRectF(centre - 40, area.bottom() + 8, 80, monthLabelHeightPixels - 8),
                         Qt::AlignHCenter | Qt::AlignTop,
                         _months[index].label);
    }
}

bool RevenueExpensePlot::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QList<QRectF> bars = barRects();
        for (int index = 0; index < bars.size(); ++index) {
            // The whole column above a bar answers, so a short bar is easy to point at.
            QRectF column = bars[index];
            // A month at zero answers too, although no bar is painted for it.
            column.setTop(_plotArea().top());
            if (column.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), tooltipOf(index), this);
                return true;
            }
        }
        QToolTip::hideText();
        // Ignoring the event lets Qt offer it to the parent widget, which may have a tooltip of
        // its own.
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

RevenueExpenseChart::RevenueExpenseChart(QList<MonthlyData> months, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("revenueExpenseChart"));
    setProperty("card", true);
    // This test must come before the months are moved into the plot. On this path _plot is not
    // assigned.
    if (months.isEmpty()) {
        ChartCard::fillEmpty(this, IconName::BarChart, tr("لا توجد بيانات"));
        return;
    }
    QVBoxLayout* column = ChartCard::column(this);
    auto* header = new QHBoxLayout;
    header->addWidget(ChartCard::title(tr("الإيرادات والمصروفات")));
    header->addStretch();
    header->addLayout(ChartCard::legendEntry(revenueColor(), tr("الإيرادات")));
    header->addLayout(ChartCard::legendEntry(expenseColor(), tr("المصروفات")));
    column->addLayout(header);
    _plot = new RevenueExpensePlot(std::move(months));
    column->addWidget(_plot);
}

} // namespace ledrovo
