/*
 * Draws the settings icons as strokes at paint time, so one description serves each size. icon()
 * wraps a name and a colour in a SettingsIconEngine and gives it to a QIcon. When pixels are
 * wanted, pixmap() prepares a transparent image and calls paint(), which settles the colour, maps
 * the 24-unit grid onto the target rectangle and sets the pen. drawIcon() then issues the shapes
 * and relies on that pen, brush and scale being in place.
 */
#include "presentation/screens/settings/SettingsIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace
{

// Coordinates are grid units with y growing downwards. The switch has no default: a value without
// a case would draw nothing and leave the icon blank, so a new enumerator needs its own case here.
void drawIcon(QPainter& painter, SettingsIconName name)
{
    switch (name) {
    case SettingsIconName::Person:
        painter.drawEllipse(QPointF(12, 8), 4, 4);
        // QPainter::drawArc() counts in sixteenths of a degree, hence the factor 16;
        // QPainterPath::arcTo() further down takes whole degrees. Half a turn from 0 gives the
        // upper half of the ellipse, the shoulders from y = 20 up to y = 14.
        painter.drawArc(QRectF(4, 14, 16, 12), 0, 180 * 16);
        break;
    case SettingsIconName::Business:
        // Both blocks stand on the same ground line, 8 + 13 = 21 and 3 + 18 = 21, and share the
        // wall at x = 11.
        painter.drawRect(QRectF(3, 8, 8, 13));
        painter.drawRect(QRectF(11, 3, 10, 18));
        for (const qreal y : {7.0, 11.0, 15.0})
            painter.drawLine(QPointF(14, y), QPointF(18, y));
        painter.drawLine(QPointF(6, 12), QPointF(8, 12));
        painter.drawLine(QPointF(6, 16), QPointF(8, 16));
        break;
    case SettingsIconName::Palette:
        painter.drawEllipse(QRectF(3, 3, 18, 18));
        // With no brush set, the dots are filled by their own outline: the 2-unit pen reaches 1
        // unit inwards, more than the 0.8 radius, so each becomes a solid dot of radius 1.8.
        for (const QPointF& dot : {QPointF(8, 9), QPointF(12, 7), QPointF(16, 9), QPointF(8, 14)})
            painter.drawEllipse(dot, 0.8, 0.8);
        break;
    case SettingsIconName::Storage:
        for (const qreal y : {4.0, 10.0, 16.0})
            painter.drawRoundedRect(QRectF(3, y, 18, 4.5), 1, 1);
        break;
    case SettingsIconName::Logout:
        painter.drawPolyline(QPolygonF {QPointF(10, 3), QPointF(4, 3), QPointF(4, 21), QPointF(10, 21)});
        painter.drawLine(QPointF(9, 12), QPointF(21, 12));
        painter.drawPolyline(QPolygonF {QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)});
        break;
    case SettingsIconName::DarkMode: {
        // The crescent is a disc of radius 9 around (12, 12) minus one of radius 7.5 around (16.5,
        // 7.5), which opens it to the upper right. Subtracting the paths yields one outline, so
        // the stroke follows the inner edge too.
        QPainterPath moon;
        moon.addEllipse(QRectF(3, 3, 18, 18));
        QPainterPath cut;
        cut.addEllipse(QRectF(9, 0, 15, 15));
        painter.drawPath(moon.subtracted(cut));
        break;
    }
    case SettingsIconName::LightMode:
        painter.drawEllipse(QPointF(12, 12), 4, 4);
        for (int ray = 0; ray < 8; ++ray) {
            // Saved and restored for each ray, as translate() and rotate() add to the current
            // transform; without this the second ray would start from the first one's position.
            // Ray 2 is turned by 90 degrees.
            painter.save();
            painter.translate(12, 12);
            painter.rotate(ray * 45.0);
            painter.drawLine(QPointF(0, 7), QPointF(0, 10));
            painter.restore();
        }
        break;
    case SettingsIconName::Language:
        painter.drawEllipse(QRectF(3, 3, 18, 18));
        painter.drawEllipse(QRectF(8, 3, 8, 18));
        painter.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case SettingsIconName::Currency:
        painter.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        painter.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case SettingsIconName::Phone: {
        QPainterPath handset;
        handset.moveTo(5, 3);
        handset.lineTo(9, 3);
        handset.lineTo(10, 8);
        handset.lineTo(8, 10);
        handset.cubicTo(9.5, 13, 11, 14.5, 14, 16);
        handset.lineTo(16, 14);
        handset.lineTo(21, 15);
        handset.lineTo(21, 19);
        // The last curve ends on the starting point (5, 3), which closes the outline without
        // closeSubpath().
        handset.cubicTo(12, 20, 4, 12, 5, 3);
        painter.drawPath(handset);
        break;
    }
    case SettingsIconName::AddPhoto:
        painter.drawRoundedRect(QRectF(2, 6, 16, 14), 2, 2);
        painter.drawEllipse(QPointF(10, 13), 3.5, 3.5);
        painter.drawLine(QPointF(20, 2), QPointF(20, 8));
        painter.drawLine(QPointF(17, 5), QPointF(23, 5));
        break;
    case SettingsIconName::PhotoLibrary:
        painter.drawRoundedRect(QRectF(6, 2, 16, 16), 2, 2);
        painter.drawPolyline(QPolygonF {QPointF(2, 6), QPointF(2, 22), QPointF(18, 22)});
        painter.drawPolyline(
            QPolygonF {QPointF(8, 15), QPointF(12, 10), QPointF(15, 13), QPointF(17, 11), QPointF(20, 15)});
        break;
    case SettingsIconName::Camera:
        painter.drawRoundedRect(QRectF(2, 7, 20, 14), 2, 2);
        painter.drawRect(QRectF(8, 4, 8, 3));
        painter.drawEllipse(QPointF(12, 14), 4, 4);
        break;
    case SettingsIconName::Star: {
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between the outer radius 10 and the inner 4.2.
        // Taking off 90 degrees puts corner 0 at the top, at (12, 2.5); corner 1 lies at -54
        // degrees, about (14.5, 9.1).
        for (int point = 0; point < 10; ++point) {
            const qreal radius = point % 2 == 0 ? 10 : 4.2;
            const qreal angle = (point * 36.0 - 90.0) * 3.14159265 / 180.0;
            star << QPointF(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        }
        painter.drawPolygon(star);
        break;
    }
    case SettingsIconName::OpenInNew:
        painter.drawPolyline(
            QPolygonF {QPointF(11, 4), QPointF(4, 4), QPointF(4, 20), QPointF(20, 20), QPointF(20, 13)});
        painter.drawLine(QPointF(11, 13), QPointF(20, 4));
        painter.drawPolyline(QPolygonF {QPointF(14, 4), QPointF(20, 4), QPointF(20, 10)});
        break;
    case SettingsIconName::MenuBook:
        painter.drawPolygon(QPolygonF {QPointF(2, 5), QPointF(11, 6), QPointF(11, 21), QPointF(2, 20)});
        painter.drawPolygon(QPolygonF {QPointF(22, 5), QPointF(13, 6), QPointF(13, 21), QPointF(22, 20)});
        break;
    case SettingsIconName::Support:
        painter.drawArc(QRectF(4, 3, 16, 16), 0, 180 * 16);
        painter.drawRoundedRect(QRectF(3, 11, 4, 7), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(17, 11, 4, 7), 1.5, 1.5);
        painter.drawPolyline(QPolygonF {QPointF(19, 18), QPointF(19, 21), QPointF(13, 21)});
        break;
    case SettingsIconName::CloudSync: {
        QPainterPath cloud;
        cloud.moveTo(6, 19);
        // The three arcs run clockwise, as their sweeps are negative: up the left side, over the
        // top and down the right side to (19, 19). arcTo() joins each arc to the previous end with
        // a straight line, and closeSubpath() adds the flat base.
        cloud.arcTo(QRectF(1, 11, 8, 8), 270, -180);
        cloud.arcTo(QRectF(5, 4, 12, 12), 180, -180);
        cloud.arcTo(QRectF(15, 10, 8, 9), 90, -180);
        cloud.closeSubpath();
        painter.drawPath(cloud);
        break;
    }
    case SettingsIconName::Backup:
        painter.drawRoundedRect(QRectF(3, 10, 18, 11), 2, 2);
        painter.drawLine(QPointF(12, 3), QPointF(12, 15));
        painter.drawPolyline(QPolygonF {QPointF(8, 7), QPointF(12, 3), QPointF(16, 7)});
        break;
    case SettingsIconName::Restore:
        // Starts at 30 degrees and sweeps 300 counter-clockwise, leaving a gap of 60 degrees on
        // the right.
        painter.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
        painter.drawPolyline(QPolygonF {QPointF(4, 6), QPointF(4, 11), QPointF(9, 11)});
        painter.drawPolyline(QPolygonF {QPointF(12, 8), QPointF(12, 12), QPointF(15, 14)});
        break;
    case SettingsIconName::Location: {
        QPainterPath pin;
        pin.moveTo(12, 22);
        pin.cubicTo(5, 14, 5, 10, 5, 9);
        // The arc is the upper half of a circle of radius 7 around (12, 9). It runs from (5, 9),
        // where the left curve ends, to (19, 9), where the right one begins.
        pin.arcTo(QRectF(5, 2, 14, 14), 180, -180);
        pin.cubicTo(19, 10, 19, 14, 12, 22);
        painter.drawPath(pin);
        painter.drawEllipse(QPointF(12, 9), 2.5, 2.5);
        break;
    }
    case SettingsIconName::Gavel:
        painter.drawLine(QPointF(4, 20), QPointF(13, 11));
        painter.drawRect(QRectF(11, 3, 10, 6));
        painter.drawLine(QPointF(3, 22), QPointF(12, 22));
        break;
    }
}

class SettingsIconEngine : public QIconEngine
{
public:
    SettingsIconEngine(SettingsIconName name, QColor color)
        : _name(name)
        , _color(std::move(color))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // An invalid colour, the default of icon(), means the application palette's text colour.
        // It is looked up at each paint rather than stored, so a repaint after a theme change
        // picks up the new one.
        QColor color = _color.isValid() ? _color : QGuiApplication::palette().color(QPalette::WindowText);
        if (mode == QIcon::Disabled)
            color.setAlphaF(0.38F);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The pen width is scaled along with the shapes: in a 48-pixel square the factor is 2 and
        // strokes are 4 pixels wide. A rectangle that is not square stretches the icon.
        painter->scale(rect.width() / 24.0, rect.height() / 24.0);
        painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        drawIcon(*painter, _name);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap result(size);
        // A new QPixmap has undefined content, and the icons cover only part of it.
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return result;
    }

    QIconEngine* clone() const override { return new SettingsIconEngine(_name, _color); }

private:
    SettingsIconName _name;
    QColor _color;
};

} // namespace

namespace SettingsIcons
{

QIcon icon(SettingsIconName name, const QColor& color)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new SettingsIconEngine(name, color));
}

} // namespace SettingsIcons
