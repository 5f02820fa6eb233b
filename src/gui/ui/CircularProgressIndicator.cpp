/*
 * Draws a three-quarter arc that a timer turns while the widget is shown: each tick advances the
 * angle and asks for a repaint, which reads it.
 */
#include "gui/ui/CircularProgressIndicator.h"

#include <QPainter>

namespace ledrovo
{

namespace
{

constexpr int frameIntervalMs = 16;
constexpr int degreesPerFrame = 6;
constexpr int strokeWidthPixels = 4;

} // namespace

CircularProgressIndicator::CircularProgressIndicator(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("circularProgressIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _timer.setInterval(frameIntervalMs);
    connect(&_timer, &QTimer::timeout, this, [this] {
        // Sixty steps of 6 degrees make a turn, about 0.96 s at 16 ms each; the remainder keeps
        // the angle between 0 and 354.
        _angleDegrees = (_angleDegrees + degreesPerFrame) % 360;
        update();
    });
}

void CircularProgressIndicator::setColor(const QColor& color)
{
    _color = color;
    update();
}

void CircularProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = _color.isValid() ? _color : palette().color(QPalette::Highlight);
    painter.setPen(QPen(color, strokeWidthPixels, Qt::SolidLine, Qt::RoundCap));
    // Half the pen's width falls outside the circle: at 36 by 36 the side is 32, inset by 2, and
    // the stroke just reaches the edge.
    const int side = qMin(width(), height()) - strokeWidthPixels;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(circle, -_angleDegrees * 16, 270 * 16);
}

void CircularProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _timer.start();
}

void CircularProgressIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _timer.stop();
}

} // namespace ledrovo
