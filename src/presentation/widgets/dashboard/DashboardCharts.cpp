#include "presentation/widgets/dashboard/DashboardCharts.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "presentation/widgets/dashboard/DashboardTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <numbers>

namespace ledrovo
{

namespace
{

constexpr int gridLineCount = 4;
constexpr double gridOpacity = 0.3;
constexpr int legendSquarePixels = 12;

QColor revenueColor()
{
    return AppTheme::current().success.foreground;
}

QColor expenseColor()
{
    return AppTheme::current().danger.foreground;
}

QWidget* legendEntry(const QColor& color, const QString& text)
{
    auto* entry = new QWidget;
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ThemeData::Spacing::extraSmall);
    auto* square = new QLabel;
    QPixmap swatch(legendSquarePixels, legendSquarePixels);
    swatch.fill(color);
    square->setPixmap(swatch);
    row->addWidget(square);
    auto* label = new QLabel(text);
    setTextStyle(label, TextStyle::BodySmall);
    row->addWidget(label);
    return entry;
}

QLabel* boldTitle(const QString& text)
{
    auto* title = new QLabel(text);
    setTextStyle(title, TextStyle::TitleMedium);
    return title;
}

// The card of a chart with nothing to draw: the chart's icon over a short text, 200 pixels high.
void fillEmpty(QFrame* frame, IconName icon, const QString& text)
{
    auto* column = new QVBoxLayout(frame);
    column->addStretch();
    column->addWidget(iconLabel(icon, 48, AppTheme::current().onSurfaceVariant), 0, Qt::AlignHCenter);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("chartEmptyLabel"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addStretch();
    frame->setFixedHeight(RevenueExpensePlot::plotHeightPixels);
}

} // namespace

QColor pieColor(int index)
{
    static const std::array<QColor, 10> palette {QColor(0x21, 0x96, 0xF3),
                                                 QColor(0xF4, 0x43, 0x36),
                                                 QColor(0x4C, 0xAF, 0x50),
                                                 QColor(0xFF, 0x98, 0x00),
                                                 QColor(0x9C, 0x27, 0xB0),
                                                 QColor(0x00, 0xBC, 0xD4),
                                                 QColor(0xE9, 0x1E, 0x63),
                                                 QColor(0x79, 0x55, 0x48),
                                                 QColor(0x60, 0x7D, 0x8B),
                                                 QColor(0xFF, 0xEB, 0x3B)};
    return palette[static_cast<size_t>(index % static_cast<int>(palette.size()))];
}

RevenueExpensePlot::RevenueExpensePlot(QList<MonthlyData> months, QWidget* parent)
    : QWidget(parent)
    , _months(std::move(months))
{
    setObjectName(QStringLiteral("revenueExpensePlot"));
    setFixedHeight(plotHeightPixels);
    setMouseTracking(true);
    QList<double> values;
    for (const MonthlyData& month : _months)
        values << month.revenue << month.expense;
    _maximum = DashboardCharts::yMaximum(values);
}

QRectF RevenueExpensePlot::_plotArea() const
{
    // The axis labels stand on the leading side: on the right while the program reads right to left.
    QRectF area(axisWidthPixels, 4, width() - axisWidthPixels - 4, height() - monthLabelHeightPixels - 4);
    if (layoutDirection() == Qt::RightToLeft)
        area.moveLeft(4);
    return area;
}

double RevenueExpensePlot::_yOf(double value) const
{
    const QRectF area = _plotArea();
    return area.bottom() - DashboardCharts::barHeight(value, _maximum, area.height());
}

QList<QRectF> RevenueExpensePlot::barRects() const
{
    QList<QRectF> rects;
    if (_months.isEmpty())
        return rects;
    const QRectF area = _plotArea();
    const double slot = area.width() / _months.size();
    for (int index = 0; index < _months.size(); ++index) {
        // The first month stands at the reading start: the right edge when right to left.
        const int position = layoutDirection() == Qt::RightToLeft ? _months.size() - 1 - index : index;
        const double centre = area.left() + slot * (position + 0.5);
        const std::array<double, 2> values {_months[index].revenue, _months[index].expense};
        for (int series = 0; series < 2; ++series) {
            // Revenue first in the reading direction.
            const bool isFirstOnLeft = layoutDirection() != Qt::RightToLeft;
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
    if (!(_maximum > 0))
        return values;
    for (int line = 0; line <= gridLineCount; ++line)
        values.append(_maximum * line / gridLineCount);
    return values;
}

QString RevenueExpensePlot::tooltipOf(int barIndex) const
{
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
        if (bar.height() <= 0)
            continue;
        painter.setBrush(index % 2 == 0 ? revenueColor() : expenseColor());
        // Rounded at the top only: a rounded rectangle with its lower corners squared off.
        QPainterPath path;
        path.addRoundedRect(bar, 4, 4);
        path.addRect(bar.adjusted(0, std::min(4.0, bar.height() / 2), 0, 0));
        path.setFillRule(Qt::WindingFill);
        painter.drawPath(path.simplified());
    }
    painter.setPen(theme.onSurfaceVariant);
    for (int index = 0; index < _months.size() && 2 * index + 1 < bars.size(); ++index) {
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
            column.setTop(_plotArea().top());
            if (column.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), tooltipOf(index), this);
                return true;
            }
        }
        QToolTip::hideText();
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
    if (months.isEmpty()) {
        fillEmpty(this, IconName::BarChart, tr("لا توجد بيانات"));
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    auto* header = new QHBoxLayout;
    header->addWidget(boldTitle(tr("الإيرادات والمصروفات")));
    header->addStretch();
    header->addWidget(legendEntry(revenueColor(), tr("الإيرادات")));
    header->addWidget(legendEntry(expenseColor(), tr("المصروفات")));
    column->addLayout(header);
    _plot = new RevenueExpensePlot(std::move(months));
    column->addWidget(_plot);
}

ExpensePie::ExpensePie(QList<ExpenseCategory> categories, QWidget* parent)
    : QWidget(parent)
    , _categories(std::move(categories))
{
    setObjectName(QStringLiteral("expensePie"));
    setFixedHeight(pieHeightPixels);
    setMinimumWidth(2 * (holeRadiusPixels + touchedSliceRadiusPixels));
    setMouseTracking(true);
    QList<double> amounts;
    for (const ExpenseCategory& category : _categories)
        amounts.append(category.amount);
    _sweeps = DashboardCharts::sliceSweeps(amounts);
}

QList<std::pair<double, double>> ExpensePie::sliceAngles() const
{
    QList<std::pair<double, double>> angles;
    // From twelve o'clock, clockwise while reading right to left... and counter-clockwise left to right, so the
    // largest slice starts at the top on the reading side.
    const double direction = layoutDirection() == Qt::RightToLeft ? 1.0 : -1.0;
    double start = 90.0;
    for (const double sweep : _sweeps) {
        angles.append({start, direction * sweep});
        start += direction * sweep;
    }
    return angles;
}

int ExpensePie::sliceAt(const QPointF& point) const
{
    const QPointF centre = QRectF(rect()).center();
    const QPointF offset = point - centre;
    const double distance = std::hypot(offset.x(), offset.y());
    if (distance < holeRadiusPixels || distance > holeRadiusPixels + touchedSliceRadiusPixels)
        return -1;
    // Screen y grows downwards; angles grow counter-clockwise.
    double angle = std::atan2(-offset.y(), offset.x()) * 180.0 / std::numbers::pi;
    const QList<std::pair<double, double>> angles = sliceAngles();
    for (int index = 0; index < angles.size(); ++index) {
        const double from = std::min(angles[index].first, angles[index].first + angles[index].second);
        const double to = std::max(angles[index].first, angles[index].first + angles[index].second);
        double probe = angle;
        while (probe < from)
            probe += 360.0;
        while (probe >= from + 360.0)
            probe -= 360.0;
        if (probe <= to)
            return index;
    }
    return -1;
}

void ExpensePie::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QList<std::pair<double, double>> angles = sliceAngles();
    if (angles.isEmpty()) {
        // Nothing to share out: an empty ring.
        QColor ring = AppTheme::current().outlineVariant;
        painter.setPen(QPen(ring, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, holeRadiusPixels + sliceRadiusPixels, holeRadiusPixels + sliceRadiusPixels);
        painter.drawEllipse(centre, holeRadiusPixels, holeRadiusPixels);
        return;
    }
    double total = 0;
    for (const ExpenseCategory& category : _categories)
        total += std::max(0.0, category.amount);
    for (int index = 0; index < angles.size(); ++index) {
        const auto [start, sweep] = angles[index];
        if (sweep == 0.0)
            continue;
        const bool isTouched = index == _touchedIndex;
        const double outer = holeRadiusPixels + (isTouched ? touchedSliceRadiusPixels : sliceRadiusPixels);
        QPainterPath slice;
        slice.arcMoveTo(QRectF(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer), start);
        slice.arcTo(QRectF(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer), start, sweep);
        const QRectF hole(
            centre.x() - holeRadiusPixels, centre.y() - holeRadiusPixels, 2 * holeRadiusPixels, 2 * holeRadiusPixels);
        slice.arcTo(hole, start + sweep, -sweep);
        slice.closeSubpath();
        painter.setBrush(_categories[index].color);
        // The gap between slices: a stroke in the card's own colour.
        painter.setPen(QPen(AppTheme::current().surface, 2));
        painter.drawPath(slice);
        const double middle = (start + sweep / 2) * std::numbers::pi / 180.0;
        const double labelRadius = holeRadiusPixels + (outer - holeRadiusPixels) / 2;
        const QPointF labelCentre(centre.x() + labelRadius * std::cos(middle),
                                  centre.y() - labelRadius * std::sin(middle));
        QFont bold = font();
        bold.setBold(true);
        bold.setPointSize(isTouched ? 14 : 12);
        // Small slices keep their share in the legend only: the title would spill over the neighbours.
        if (std::abs(sweep) < 18.0 && !isTouched)
            continue;
        painter.setFont(bold);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(labelCentre.x() - 30, labelCentre.y() - 12, 60, 24),
                         Qt::AlignCenter,
                         DashboardTexts::percent(_categories[index].amount, total));
    }
}

void ExpensePie::mouseMoveEvent(QMouseEvent* event)
{
    const int touched = sliceAt(event->position());
    if (touched != _touchedIndex) {
        _touchedIndex = touched;
        update();
    }
}

void ExpensePie::leaveEvent(QEvent*)
{
    if (_touchedIndex != -1) {
        _touchedIndex = -1;
        update();
    }
}

ExpensePieChart::ExpensePieChart(QList<ExpenseCategory> categories, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("expensePieChart"));
    setProperty("card", true);
    if (categories.isEmpty()) {
        fillEmpty(this, IconName::PieChart, tr("لا توجد مصروفات"));
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    column->addWidget(boldTitle(tr("توزيع المصروفات")));
    auto* row = new QHBoxLayout;
    _pie = new ExpensePie(categories);
    row->addWidget(_pie, 2);
    auto* legend = new QVBoxLayout;
    legend->setObjectName(QStringLiteral("expenseLegendLayout"));
    double total = 0;
    for (const ExpenseCategory& category : categories)
        total += std::max(0.0, category.amount);
    for (int index = 0; index < categories.size() && index < legendLines; ++index) {
        const ExpenseCategory& category = categories[index];
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("expenseLegendLine"));
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 0, 0, 0);
        QPixmap swatch(legendSquarePixels, legendSquarePixels);
        swatch.fill(category.color);
        auto* square = new QLabel;
        square->setPixmap(swatch);
        lineRow->addWidget(square);
        auto* name = new QLabel(category.name);
        name->setMinimumWidth(40);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setTextStyle(name, TextStyle::BodySmall);
        lineRow->addWidget(name, 1);
        auto* share = new QLabel(DashboardTexts::percent(category.amount, total));
        share->setObjectName(QStringLiteral("expenseShareLabel"));
        QFont bold = share->font();
        bold.setBold(true);
        share->setFont(bold);
        lineRow->addWidget(share);
        legend->addWidget(line);
    }
    legend->addStretch();
    row->addLayout(legend, 3);
    column->addLayout(row);
}

} // namespace ledrovo
