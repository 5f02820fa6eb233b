/*
 * Turns an arc by timer: each tick moves the angle and asks for a repaint, and the show and hide
 * events start and stop the timer. At 12 degrees every 30 ms a full turn takes about 900 ms.
 */
#include "presentation/widgets/auth/BusyIndicator.h"

#include <QPainter>

namespace ledrovo
{

BusyIndicator::BusyIndicator(int diameterPixels, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , _color(color)
{
    setFixedSize(diameterPixels, diameterPixels);
    // Lets clicks through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer.setInterval(30);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _angleDegrees = (_angleDegrees + 12) % 360;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax(2.0, width() / 10.0);
    painter.setPen(QPen(_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Inset by the pen width, so the stroke isn't cut at the edges.
    const QRectF circle = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // In sixteenths of a degree; the negated start turns the arc clockwise, and 270 degrees leave
    // a quarter open.
    painter.drawArc(circle, -_angleDegrees * 16, 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _timer.start();
}

void BusyIndicator::hideEvent(QHideEvent* event)
{
    _timer.stop();
    QWidget::hideEvent(event);
}

} // namespace ledrovo
