/*
 * Draws each icon as vector strokes on a 24-unit grid and returns it as a transparent pixmap.
 * icon() prepares the scale and the pen, and draw() picks the shapes, which all rely on that pen
 * and the empty brush.
 */
#include "presentation/widgets/auth/AuthIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ledrovo::AuthIcons
{

namespace
{

void drawEye(QPainter& painter)
{
    // A quadratic curve reaches only halfway to its control point: with controls at y 2 and 22 the
    // lids peak at y 7 and 17.
    QPainterPath eye;
    eye.moveTo(2, 12);
    eye.quadTo(12, 2, 22, 12);
    eye.quadTo(12, 22, 2, 12);
    painter.drawPath(eye);
    painter.drawEllipse(QPointF(12, 12), 3, 3);
}

void draw(QPainter& painter, AuthIcon name)
{
    switch (name) {
    case AuthIcon::Person:
        painter.drawEllipse(QPointF(12, 8), 4, 4);
        // Angles count in sixteenths of a degree; this is the upper half of the ellipse, the
        // shoulders.
        painter.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
        break;
    case AuthIcon::Phone:
        painter.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        painter.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        break;
    case AuthIcon::Business:
        painter.drawRect(QRectF(3, 7, 11, 14));
        painter.drawRect(QRectF(14, 11, 7, 10));
        // The round cap turns each point into a dot as wide as the pen.
        for (const qreal y : {10.5, 14.0, 17.5}) {
            painter.drawPoint(QPointF(6.5, y));
            painter.drawPoint(QPointF(10.5, y));
        }
        break;
    case AuthIcon::Visibility:
        drawEye(painter);
        break;
    case AuthIcon::VisibilityOff:
        drawEye(painter);
        painter.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case AuthIcon::ErrorOutline:
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.drawLine(QPointF(12, 7), QPointF(12, 13));
        painter.drawPoint(QPointF(12, 16.5));
        break;
    }
}

} // namespace

QIcon icon(AuthIcon name, const QColor& color)
{
    constexpr int pixels = 48;
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / 24.0, pixels / 24.0);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter, name);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace ledrovo::AuthIcons
