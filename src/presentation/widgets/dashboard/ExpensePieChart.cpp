/*
 * Paints expense categories as a ring of slices and sets that ring beside a legend in a card. The
 * amounts become sweeps once, on construction; sliceAngles() then places them according to the
 * layout direction. Painting and hit testing both read those angles, so the slice drawn under the
 * pointer is the slice reported. Categories, sweeps and the touched index share one numbering,
 * which has to stay aligned. Mouse events only change the touched index and ask for a repaint.
 */
#include "presentation/widgets/dashboard/ExpensePieChart.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "presentation/widgets/dashboard/ChartCard.h"
#include "presentation/widgets/dashboard/DashboardTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <numbers>

namespace ledrovo
{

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
    // The index must not be negative: its remainder would be negative too and become a huge
    // position after the cast. Index 10 takes the first colour again.
    return palette[static_cast<size_t>(index % static_cast<int>(palette.size()))];
}

ExpensePie::ExpensePie(QList<ExpenseCategory> categories, QWidget* parent)
    : QWidget(parent)
    , _categories(std::move(categories))
{
    setObjectName(QStringLiteral("expensePie"));
    setFixedHeight(pieHeightPixels);
    // Leaves room for an enlarged slice on both sides: 2 * (40 + 50) = 180 pixels.
    setMinimumWidth(2 * (holeRadiusPixels + touchedSliceRadiusPixels));
    // Without tracking, Qt sends move events only while a mouse button is held, and hovering would
    // do nothing.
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
    // Positive sweeps run counter-clockwise, so that is the direction used right to left; left to
    // right runs clockwise. Starts are not brought back into one turn: sweeps of 270 and 90 give
    // (90, 270) and (360, 90) right to left.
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
    // The band reaches to the enlarged radius, 40 to 90 pixels from the centre, for touched and
    // resting slices alike. An enlarged slice therefore stays touched when the pointer moves onto
    // its outer rim.
    if (distance < holeRadiusPixels || distance > holeRadiusPixels + touchedSliceRadiusPixels)
        return -1;
    // Screen y grows downwards; angles grow counter-clockwise.
    double angle = std::atan2(-offset.y(), offset.x()) * 180.0 / std::numbers::pi;
    const QList<std::pair<double, double>> angles = sliceAngles();
    for (int index = 0; index < angles.size(); ++index) {
        // A clockwise slice has a negative sweep, so its end lies below its start; ordering the
        // two lets one test serve both directions.
        const double from = std::min(angles[index].first, angles[index].first + angles[index].second);
        const double to = std::max(angles[index].first, angles[index].first + angles[index].second);
        double probe = angle;
        // atan2 yields -180 to 180 while slice angles may lie beyond that, so the pointer's angle
        // is moved by full turns into the turn that begins at `from`. For a slice from 360 to 450,
        // a pointer at 45 becomes 405 and hits.
        while (probe < from)
            probe += 360.0;
        while (probe >= from + 360.0)
            probe -= 360.0;
        // Both ends count as inside, so a point on a shared edge goes to the slice that comes
        // first in the list.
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
    // Negative amounts count as zero here just as they do in the sweeps, so the printed
    // percentages agree with the slice sizes.
    double total = 0;
    for (const ExpenseCategory& category : _categories)
        total += std::max(0.0, category.amount);
    for (int index = 0; index < angles.size(); ++index) {
        const auto [start, sweep] = angles[index];
        // A category without a positive amount draws nothing, but its index is still used up,
        // which keeps later slices paired with their own colour and amount.
        if (sweep == 0.0)
            continue;
        const bool isTouched = index == _touchedIndex;
        const double outer = holeRadiusPixels + (isTouched ? touchedSliceRadiusPixels : sliceRadiusPixels);
        QPainterPath slice;
        slice.arcMoveTo(QRectF(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer), start);
        slice.arcTo(QRectF(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer), start, sweep);
        const QRectF hole(
            centre.x() - holeRadiusPixels, centre.y() - holeRadiusPixels, 2 * holeRadiusPixels, 2 * holeRadiusPixels);
        // The inner arc runs backwards from the slice's end to its start, so the outline goes
        // round the ring segment once and leaves the hole open.
        slice.arcTo(hole, start + sweep, -sweep);
        slice.closeSubpath();
        painter.setBrush(_categories[index].color);
        // The gap between slices: a stroke in the card's own colour.
        painter.setPen(QPen(AppTheme::current().surface, 2));
        painter.drawPath(slice);
        // The label sits at the middle of the slice's angle and halfway across the ring. A start
        // of 90 with a sweep of 270 gives 225 degrees, the lower left, at radius 60 while at rest.
        const double middle = (start + sweep / 2) * std::numbers::pi / 180.0;
        const double labelRadius = holeRadiusPixels + (outer - holeRadiusPixels) / 2;
        const QPointF labelCentre(centre.x() + labelRadius * std::cos(middle),
                                  centre.y() - labelRadius * std::sin(middle));
        // Touching a slice enlarges its text, and also shows the text on a slice under 18 degrees
        // (5% of the circle), which otherwise has none.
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
    // Move events arrive in quick succession, so a repaint is requested only when the slice under
    // the pointer changes.
    if (touched != _touchedIndex) {
        _touchedIndex = touched;
        update();
    }
}

void ExpensePie::leaveEvent(QEvent*)
{
    // No move event follows once the pointer is outside, so without this reset the last slice
    // would stay enlarged.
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
    // This path returns before a pie is made, so pie() stays null for an empty list and callers
    // have to allow for that.
    if (categories.isEmpty()) {
        ChartCard::fillEmpty(this, IconName::PieChart, tr("لا توجد مصروفات"));
        return;
    }
    QVBoxLayout* column = ChartCard::column(this);
    column->addWidget(ChartCard::title(tr("توزيع المصروفات")));
    auto* row = new QHBoxLayout;
    _pie = new ExpensePie(categories);
    row->addWidget(_pie, 2);
    auto* legend = new QVBoxLayout;
    legend->setObjectName(QStringLiteral("expenseLegendLayout"));
    // The total covers all the categories, not just those in the legend, so the listed shares may
    // add up to less than 100%.
    double total = 0;
    for (const ExpenseCategory& category : categories)
        total += std::max(0.0, category.amount);
    // The legend takes the first five in the order given. They are the largest five only if the
    // caller passes the list sorted by amount, largest first.
    for (int index = 0; index < categories.size() && index < legendLines; ++index) {
        const ExpenseCategory& category = categories[index];
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("expenseLegendLine"));
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 0, 0, 0);
        lineRow->addWidget(ChartCard::swatch(category.color));
        auto* name = new QLabel(category.name);
        name->setMinimumWidth(40);
        // An ignored width hint keeps a long name from widening the card: the label takes whatever
        // space the share leaves, down to 40 pixels.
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
    // The stretch takes up the spare height, so a short legend stays together at the top.
    legend->addStretch();
    row->addLayout(legend, 3);
    column->addLayout(row);
}

} // namespace ledrovo
