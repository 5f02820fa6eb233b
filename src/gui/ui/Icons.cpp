/*
 * Draws the program's icons as vector shapes and hands them out as QIcon objects. A QIcon made
 * here owns an engine that holds a name, a style and a colour; when Qt asks it for a pixmap, the
 * engine builds a key, looks in one process-wide store and paints into a new transparent pixmap if
 * the drawing is missing. Painting sets up colour, mirroring, scale and pen first, and then a
 * single switch issues the strokes in grid units. The switch takes its colour from the painter's
 * pen, so the pen has to be set before it runs.
 */
#include "gui/ui/Icons.h"

#include "gui/ui/KeptPixmaps.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <cmath>

namespace ledrovo
{

namespace
{

// The cloud of the sync icons, on the icons' 24 × 24 grid.
void drawCloud(QPainter& painter)
{
    // A negative sweep in arcTo runs clockwise on screen. The first arc climbs the left side from
    // (5, 19) to (5, 11), the second passes over the top from (5, 10) to (17, 10), and the third
    // comes down the right side from (19, 10) to (19, 19). arcTo joins each arc to the previous
    // point with a straight line, and closing the path draws the flat base, so the outline has no
    // gaps and can be filled.
    QPainterPath cloud;
    cloud.moveTo(6, 19);
    cloud.arcTo(QRectF(1, 11, 8, 8), 270, -180);
    cloud.arcTo(QRectF(5, 4, 12, 12), 180, -180);
    cloud.arcTo(QRectF(15, 10, 8, 9), 90, -180);
    cloud.closeSubpath();
    painter.drawPath(cloud);
}

// Draws one icon on a 24 × 24 grid; strokes are 2 units wide, filled shapes use the same colour.
void drawIcon(QPainter& painter, IconName name, bool isFilled)
{
    // The fill is taken from the pen the caller has set. The cases below change pen and brush
    // freely and don't put them back: the caller must wrap this call in save() and restore().
    const QBrush fill = isFilled ? painter.pen().color() : QBrush(Qt::NoBrush);
    painter.setBrush(fill);
    // There is no default case: a name without a case of its own draws nothing, and a compiler
    // that checks switches over enums can point out a newly added name that was forgotten here.
    switch (name) {
    case IconName::Dashboard:
        painter.drawRect(QRectF(3, 3, 8, 10));
        painter.drawRect(QRectF(13, 3, 8, 6));
        painter.drawRect(QRectF(13, 11, 8, 10));
        painter.drawRect(QRectF(3, 15, 8, 6));
        break;
    case IconName::AccountTree:
        painter.drawRect(QRectF(3, 3, 7, 6));
        painter.drawRect(QRectF(14, 10, 7, 5));
        painter.drawRect(QRectF(14, 17, 7, 5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF {QPointF(6.5, 9), QPointF(6.5, 19.5), QPointF(14, 19.5)});
        painter.drawLine(QPointF(6.5, 12.5), QPointF(14, 12.5));
        break;
    case IconName::ReceiptLong: {
        painter.drawPolygon(QPolygonF {QPointF(5, 2),
                                       QPointF(5, 22),
                                       QPointF(8, 20),
                                       QPointF(11, 22),
                                       QPointF(14, 20),
                                       QPointF(17, 22),
                                       QPointF(19, 20.5),
                                       QPointF(19, 2)});
        // On a filled body, lines in the body's colour would be invisible, so they are drawn in
        // the palette's Base colour and look cut out; in the outlined style they keep the pen's
        // colour. The pen must change after the body is drawn, or the body's outline would take
        // the Base colour too. A QPen built from colour and width alone has square caps, which
        // lengthen each line by half its width: 8 to 16 becomes 7.2 to 16.8 here. Several cases
        // below use the same technique.
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 1.6));
        for (const qreal y : {7.0, 11.0, 15.0})
            painter.drawLine(QPointF(8, y), QPointF(16, y));
        break;
    }
    case IconName::People:
        painter.drawEllipse(QPointF(9, 8), 3.5, 3.5);
        painter.drawEllipse(QPointF(17, 9), 2.5, 2.5);
        // QPainter measures arc and chord angles in sixteenths of a degree, counterclockwise from
        // three o'clock, so 0 to 180 * 16 is the upper half. This ellipse is centred at y = 20:
        // the shoulders rise to 14 and end in a flat edge at 20.
        painter.drawChord(QRectF(2, 14, 14, 12), 0, 180 * 16);
        painter.drawChord(QRectF(13, 15, 9, 9), 0, 180 * 16);
        break;
    case IconName::Inventory:
        painter.drawRect(QRectF(3, 3, 18, 5));
        painter.drawRect(QRectF(4.5, 8, 15, 13));
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 2));
        painter.drawLine(QPointF(9.5, 12), QPointF(14.5, 12));
        break;
    case IconName::BarChart:
        painter.drawRect(QRectF(4, 11, 4, 10));
        painter.drawRect(QRectF(10, 4, 4, 17));
        painter.drawRect(QRectF(16, 14, 4, 7));
        break;
    case IconName::Wallet:
        painter.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
        painter.drawLine(QPointF(5, 6), QPointF(17, 3));
        // In the filled style the clasp is a Base-coloured dot still ringed by the 1-unit pen. The
        // ring covers radii 1 to 2, which leaves an opening of radius 1. In the outlined style the
        // dot is solid.
        painter.setBrush(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color());
        painter.drawEllipse(QPointF(16.5, 13), 1.5, 1.5);
        break;
    case IconName::AccountBalance: {
        painter.drawPolygon(QPolygonF {QPointF(2, 9), QPointF(12, 3), QPointF(22, 9)});
        painter.drawRect(QRectF(2, 19, 20, 2));
        for (const qreal x : {5.0, 10.5, 16.0})
            painter.drawRect(QRectF(x, 11, 3, 6));
        break;
    }
    case IconName::Email:
        painter.drawRect(QRectF(2.5, 5, 19, 14));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 2));
        painter.drawPolyline(QPolygonF {QPointF(3, 6), QPointF(12, 12.5), QPointF(21, 6)});
        break;
    case IconName::Lock:
        painter.drawRoundedRect(QRectF(5, 10, 14, 11), 1.5, 1.5);
        painter.setBrush(Qt::NoBrush);
        // The ellipse is centred at y = 8.5, so its upper half ends at (8, 8.5) and (16, 8.5). The
        // two short lines carry those ends down to the top of the body at y = 10; if the arc's
        // rectangle moves, they must move with it.
        painter.drawArc(QRectF(8, 3, 8, 11), 0, 180 * 16);
        painter.drawLine(QPointF(8, 8.5), QPointF(8, 10));
        painter.drawLine(QPointF(16, 8.5), QPointF(16, 10));
        break;
    case IconName::Add:
        painter.drawLine(QPointF(12, 4), QPointF(12, 20));
        painter.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case IconName::Edit: {
        painter.drawPolygon(
            QPolygonF {QPointF(4, 20), QPointF(5, 15.5), QPointF(15.5, 5), QPointF(19, 8.5), QPointF(8.5, 19)});
        break;
    }
    case IconName::Delete:
        painter.drawRect(QRectF(6, 7, 12, 14));
        painter.drawLine(QPointF(4, 5), QPointF(20, 5));
        painter.drawLine(QPointF(9.5, 3), QPointF(14.5, 3));
        break;
    case IconName::Save:
        painter.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        painter.setBrush(Qt::NoBrush);
        // With the brush off and the pen in Base, the label and the hub show as outlines on the
        // filled body.
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 2));
        painter.drawRect(QRectF(7, 4, 9, 5));
        painter.drawEllipse(QPointF(12, 15), 2.5, 2.5);
        break;
    case IconName::Refresh:
    case IconName::Sync:
        painter.setBrush(Qt::NoBrush);
        // The arc starts at 30 degrees and runs counterclockwise for 300, leaving a 60-degree gap
        // centred on the right-hand side. It begins near (18.9, 8), which is where the arrowhead
        // below sits.
        painter.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
        // The arrowhead, and the dot that tells Sync from Refresh, are solid in both styles.
        painter.setBrush(painter.pen().color());
        painter.drawPolygon(QPolygonF {QPointF(20, 3.5), QPointF(20, 9.5), QPointF(14, 9.5)});
        if (name == IconName::Sync)
            painter.drawEllipse(QPointF(12, 12), 1.5, 1.5);
        break;
    case IconName::Search:
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(10, 10), 6, 6);
        painter.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    case IconName::Print:
        painter.drawRect(QRectF(7, 3, 10, 5));
        painter.drawRoundedRect(QRectF(3, 8, 18, 9), 1.5, 1.5);
        // The sheet is filled with Base in both styles, because it has to hide the body's lower
        // edge: the body ends at y = 17, while the sheet spans 13 to 21.
        painter.setBrush(QGuiApplication::palette().color(QPalette::Base));
        painter.drawRect(QRectF(7, 13, 10, 8));
        break;
    case IconName::Share:
        painter.drawEllipse(QPointF(18, 5), 2.5, 2.5);
        painter.drawEllipse(QPointF(6, 12), 2.5, 2.5);
        painter.drawEllipse(QPointF(18, 19), 2.5, 2.5);
        painter.drawLine(QPointF(8, 11), QPointF(16, 6));
        painter.drawLine(QPointF(8, 13), QPointF(16, 18));
        break;
    case IconName::Filter: {
        painter.drawPolygon(QPolygonF {
            QPointF(3, 4), QPointF(21, 4), QPointF(14, 12.5), QPointF(14, 20), QPointF(10, 18), QPointF(10, 12.5)});
        break;
    }
    case IconName::Settings:
        for (int spoke = 0; spoke < 8; ++spoke) {
            // Saving and restoring around each spoke keeps the rotations from adding up, so spoke
            // 3 stands at 135 degrees and not at the sum of those before it. Each tooth reaches
            // from 10 units out to 6, where it meets the rim of the circle drawn afterwards.
            painter.save();
            painter.translate(12, 12);
            painter.rotate(spoke * 45.0);
            painter.drawRect(QRectF(-1.5, -10, 3, 4));
            painter.restore();
        }
        painter.drawEllipse(QPointF(12, 12), 6, 6);
        painter.setBrush(isFilled ? QGuiApplication::palette().color(QPalette::Base) : Qt::NoBrush);
        painter.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        break;
    case IconName::Close:
        painter.drawLine(QPointF(5, 5), QPointF(19, 19));
        painter.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case IconName::Check:
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF {QPointF(4, 12.5), QPointF(9.5, 18), QPointF(20, 6.5)});
        break;
    case IconName::Calendar:
        painter.drawRoundedRect(QRectF(3.5, 5, 17, 16), 1.5, 1.5);
        painter.drawLine(QPointF(8, 3), QPointF(8, 6));
        painter.drawLine(QPointF(16, 3), QPointF(16, 6));
        // The two rings are drawn before the pen changes, since they stick out above the body and
        // need the icon's own colour. Only the line under the heading is drawn in Base on a filled
        // body.
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 2));
        painter.drawLine(QPointF(4, 10), QPointF(20, 10));
        break;
    case IconName::ArrowBack:
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(4, 12), QPointF(20, 12));
        painter.drawPolyline(QPolygonF {QPointF(11, 5), QPointF(4, 12), QPointF(11, 19)});
        break;
    case IconName::ChevronForward:
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF {QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)});
        break;
    case IconName::Info:
    case IconName::Warning: {
        if (name == IconName::Info) {
            painter.drawEllipse(QPointF(12, 12), 9, 9);
        } else {
            QPainterPath triangle;
            triangle.moveTo(12, 3);
            triangle.lineTo(22, 20.5);
            triangle.lineTo(2, 20.5);
            triangle.closeSubpath();
            painter.drawPath(triangle);
        }
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 2));
        const bool isInfo = name == IconName::Info;
        // The two signs are turned upside down against each other: Info has its dot at 7.5 above a
        // stem from 11 to 17, Warning a stem from 9 to 14 above a dot at 17.5. The dot is a single
        // point, so its size is the pen's width.
        painter.drawLine(QPointF(12, isInfo ? 11 : 9), QPointF(12, isInfo ? 17 : 14));
        painter.drawPoint(QPointF(12, isInfo ? 7.5 : 17.5));
        break;
    }
    case IconName::Visibility:
    case IconName::VisibilityOff: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        // A quadratic curve reaches only halfway to its control point: with ends at y = 12 and the
        // control at 2, the lid peaks at y = 7. The lower lid mirrors it at 17, so the eye is 10
        // units high, not 20.
        eye.quadTo(12, 2, 22, 12);
        eye.quadTo(12, 22, 2, 12);
        painter.drawPath(eye);
        painter.drawEllipse(QPointF(12, 12), 3, 3);
        if (name == IconName::VisibilityOff)
            painter.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    }
    case IconName::Chat: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 3, 18, 14), 3, 3);
        // The tail is a second subpath left open along y = 17, where the bubble's own lower edge
        // already closes it to the eye. Filling closes a subpath by itself, so the tail is solid
        // in the filled style.
        bubble.moveTo(7, 17);
        bubble.lineTo(5, 21);
        bubble.lineTo(11, 17);
        painter.drawPath(bubble);
        break;
    }
    case IconName::ErrorOutline:
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.drawLine(QPointF(12, 7), QPointF(12, 13));
        painter.drawPoint(QPointF(12, 16.5));
        break;
    case IconName::Smartphone:
        painter.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 2));
        painter.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        break;
    case IconName::Person:
        painter.drawEllipse(QPointF(12, 8), 4, 4);
        painter.drawArc(QRectF(4, 14, 16, 12), 0, 180 * 16);
        break;
    case IconName::Business:
        painter.drawRect(QRectF(3, 8, 8, 13));
        painter.drawRect(QRectF(11, 3, 10, 18));
        for (const qreal y : {7.0, 11.0, 15.0})
            painter.drawLine(QPointF(14, y), QPointF(18, y));
        painter.drawLine(QPointF(6, 12), QPointF(8, 12));
        painter.drawLine(QPointF(6, 16), QPointF(8, 16));
        break;
    case IconName::Palette:
        painter.drawEllipse(QRectF(3, 3, 18, 18));
        for (const QPointF& dot : {QPointF(8, 9), QPointF(12, 7), QPointF(16, 9), QPointF(8, 14)})
            painter.drawEllipse(dot, 0.8, 0.8);
        break;
    case IconName::Storage:
        // The bars are 4.5 high and start 6 apart, which leaves 1.5 between them. The filled
        // style's 1-unit outline takes half a unit from either side, so a gap of 0.5 remains.
        for (const qreal y : {4.0, 10.0, 16.0})
            painter.drawRoundedRect(QRectF(3, y, 18, 4.5), 1, 1);
        break;
    case IconName::Logout:
        painter.drawPolyline(QPolygonF {QPointF(10, 3), QPointF(4, 3), QPointF(4, 21), QPointF(10, 21)});
        painter.drawLine(QPointF(9, 12), QPointF(21, 12));
        painter.drawPolyline(QPolygonF {QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)});
        break;
    case IconName::DarkMode: {
        QPainterPath moon;
        moon.addEllipse(QRectF(3, 3, 18, 18));
        QPainterPath cut;
        cut.addEllipse(QRectF(9, 0, 15, 15));
        // Subtracting the paths gives one crescent, open to the upper right, whose inner edge is
        // stroked like the outer one. Painting a second disc over the first would instead need to
        // know the background's colour.
        painter.drawPath(moon.subtracted(cut));
        break;
    }
    case IconName::LightMode:
        painter.drawEllipse(QPointF(12, 12), 4, 4);
        for (int ray = 0; ray < 8; ++ray) {
            painter.save();
            painter.translate(12, 12);
            painter.rotate(ray * 45.0);
            painter.drawLine(QPointF(0, 7), QPointF(0, 10));
            painter.restore();
        }
        break;
    case IconName::Language:
        painter.drawEllipse(QRectF(3, 3, 18, 18));
        painter.drawEllipse(QRectF(8, 3, 8, 18));
        painter.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case IconName::Currency:
        painter.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        painter.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case IconName::Phone: {
        QPainterPath handset;
        handset.moveTo(5, 3);
        handset.lineTo(9, 3);
        handset.lineTo(10, 8);
        handset.lineTo(8, 10);
        handset.cubicTo(9.5, 13, 11, 14.5, 14, 16);
        handset.lineTo(16, 14);
        handset.lineTo(21, 15);
        handset.lineTo(21, 19);
        // The last curve ends at the starting point (5, 3), which closes the handset without
        // closeSubpath().
        handset.cubicTo(12, 20, 4, 12, 5, 3);
        painter.drawPath(handset);
        break;
    }
    case IconName::AddPhoto:
        painter.drawRoundedRect(QRectF(2, 6, 16, 14), 2, 2);
        painter.drawEllipse(QPointF(10, 13), 3.5, 3.5);
        painter.drawLine(QPointF(20, 2), QPointF(20, 8));
        painter.drawLine(QPointF(17, 5), QPointF(23, 5));
        break;
    case IconName::PhotoLibrary:
        painter.drawRoundedRect(QRectF(6, 2, 16, 16), 2, 2);
        painter.drawPolyline(QPolygonF {QPointF(2, 6), QPointF(2, 22), QPointF(18, 22)});
        painter.drawPolyline(
            QPolygonF {QPointF(8, 15), QPointF(12, 10), QPointF(15, 13), QPointF(17, 11), QPointF(20, 15)});
        break;
    case IconName::Camera:
        painter.drawRoundedRect(QRectF(2, 7, 20, 14), 2, 2);
        painter.drawRect(QRectF(8, 4, 8, 3));
        painter.drawEllipse(QPointF(12, 14), 4, 4);
        break;
    case IconName::Star: {
        QPolygonF star;
        for (int point = 0; point < 10; ++point) {
            const qreal radius = point % 2 == 0 ? 10 : 4.2;
            // Ten points stand 36 degrees apart, alternating between the outer radius 10 and the
            // inner 4.2. The -90 puts the first one at the top, as y grows downwards: point 0 is
            // (12, 2.5) and point 1, at -54 degrees, is about (14.5, 9.1). The lowest tips reach
            // about 20.6.
            const qreal angle = (point * 36.0 - 90.0) * 3.14159265 / 180.0;
            star << QPointF(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        }
        painter.drawPolygon(star);
        break;
    }
    case IconName::OpenInNew:
        painter.drawPolyline(
            QPolygonF {QPointF(11, 4), QPointF(4, 4), QPointF(4, 20), QPointF(20, 20), QPointF(20, 13)});
        painter.drawLine(QPointF(11, 13), QPointF(20, 4));
        painter.drawPolyline(QPolygonF {QPointF(14, 4), QPointF(20, 4), QPointF(20, 10)});
        break;
    case IconName::MenuBook:
        painter.drawPolygon(QPolygonF {QPointF(2, 5), QPointF(11, 6), QPointF(11, 21), QPointF(2, 20)});
        painter.drawPolygon(QPolygonF {QPointF(22, 5), QPointF(13, 6), QPointF(13, 21), QPointF(22, 20)});
        break;
    case IconName::Support:
        // The band's ends fall at (4, 11) and (20, 11), level with the tops of the two ear pieces.
        painter.drawArc(QRectF(4, 3, 16, 16), 0, 180 * 16);
        painter.drawRoundedRect(QRectF(3, 11, 4, 7), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(17, 11, 4, 7), 1.5, 1.5);
        painter.drawPolyline(QPolygonF {QPointF(19, 18), QPointF(19, 21), QPointF(13, 21)});
        break;
    case IconName::CloudSync:
        drawCloud(painter);
        break;
    case IconName::Backup:
        painter.drawRoundedRect(QRectF(3, 10, 18, 11), 2, 2);
        painter.drawLine(QPointF(12, 3), QPointF(12, 15));
        painter.drawPolyline(QPolygonF {QPointF(8, 7), QPointF(12, 3), QPointF(16, 7)});
        break;
    case IconName::Restore:
        painter.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
        painter.drawPolyline(QPolygonF {QPointF(4, 6), QPointF(4, 11), QPointF(9, 11)});
        painter.drawPolyline(QPolygonF {QPointF(12, 8), QPointF(12, 12), QPointF(15, 14)});
        break;
    case IconName::Location: {
        QPainterPath pin;
        pin.moveTo(12, 22);
        pin.cubicTo(5, 14, 5, 10, 5, 9);
        // The arc begins exactly where the curve before it ends, at (5, 9), and passes over the
        // top to (19, 9), so no joining line appears. The last curve mirrors the first and returns
        // to the tip.
        pin.arcTo(QRectF(5, 2, 14, 14), 180, -180);
        pin.cubicTo(19, 10, 19, 14, 12, 22);
        painter.drawPath(pin);
        painter.drawEllipse(QPointF(12, 9), 2.5, 2.5);
        break;
    }
    case IconName::Gavel:
        painter.drawLine(QPointF(4, 20), QPointF(13, 11));
        painter.drawRect(QRectF(11, 3, 10, 6));
        painter.drawLine(QPointF(3, 22), QPointF(12, 22));
        break;
    case IconName::TrendingUp:
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF {QPointF(2, 18), QPointF(9, 11), QPointF(13, 15), QPointF(21, 7)});
        painter.drawPolyline(QPolygonF {QPointF(15, 7), QPointF(21, 7), QPointF(21, 13)});
        break;
    case IconName::TrendingDown:
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF {QPointF(2, 6), QPointF(9, 13), QPointF(13, 9), QPointF(21, 17)});
        painter.drawPolyline(QPolygonF {QPointF(15, 17), QPointF(21, 17), QPointF(21, 11)});
        break;
    case IconName::ArrowUpward:
        painter.drawLine(QPointF(12, 20), QPointF(12, 4));
        painter.drawPolyline(QPolygonF {QPointF(5, 11), QPointF(12, 4), QPointF(19, 11)});
        break;
    case IconName::ArrowDownward:
        painter.drawLine(QPointF(12, 4), QPointF(12, 20));
        painter.drawPolyline(QPolygonF {QPointF(5, 13), QPointF(12, 20), QPointF(19, 13)});
        break;
    case IconName::CloudOff:
    case IconName::CloudDone: {
        drawCloud(painter);
        painter.setBrush(Qt::NoBrush);
        // Changed after the cloud is drawn, so that the slash or the tick stands out on a filled
        // cloud while the cloud keeps the icon's colour.
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 1.8));
        if (name == IconName::CloudOff)
            painter.drawLine(QPointF(3, 3), QPointF(21, 21));
        else
            painter.drawPolyline(QPolygonF {QPointF(8.5, 13.5), QPointF(11, 16), QPointF(15.5, 11.5)});
        break;
    }
    case IconName::PieChart:
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.drawLine(QPointF(12, 3), QPointF(12, 12));
        painter.drawLine(QPointF(12, 12), QPointF(20, 16));
        break;
    case IconName::Build: {
        // A wrench: the open jaw at the top end, the handle running down to the other corner.
        QPainterPath jaw;
        jaw.moveTo(QPointF(14.5, 3.5));
        // The arc runs counterclockwise from 110 to 400 degrees, that is, to 40, and leaves a
        // 70-degree opening at the upper right. The next line goes in to (17.5, 6.5) and back out,
        // which cuts the notch of the jaw.
        jaw.arcTo(QRectF(11, 3, 10, 10), 110, 290);
        jaw.lineTo(QPointF(17.5, 6.5));
        jaw.lineTo(QPointF(14.5, 3.5));
        painter.drawPath(jaw);
        // The handle is one thick stroke, the same in both styles. The round cap has to be named,
        // because a new QPen would otherwise end square.
        painter.setPen(QPen(painter.pen().color(), 3.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(13, 11), QPointF(4.5, 19.5));
        break;
    }
    }
}

// The icons drawn so far, by size, mode, colour and direction: a few hundred kilobytes in a day.
KeptPixmaps& drawnIcons()
{
    // Built at the first call and shared by all engines, so separate QIcon objects with the same
    // look reuse one drawing.
    static KeptPixmaps icons(4 * 1024);
    return icons;
}

// An engine's fields are set once and not changed afterwards; what varies between paints comes
// from the arguments, the application's palette and the layout direction.
class VectorIconEngine : public QIconEngine
{
public:
    VectorIconEngine(IconName name, IconStyle style, QColor color)
        : _name(name)
        , _style(style)
        , _color(color)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // An invalid colour means "follow the palette" and is resolved at each paint, so such an
        // icon takes up a new theme's text colour the next time it is drawn.
        QColor color = _color.isValid() ? _color : QGuiApplication::palette().color(QPalette::WindowText);
        // This replaces the colour's alpha and does not multiply it: a colour that was already
        // half transparent also ends at 0.38. Other modes look like the normal one.
        if (mode == QIcon::Disabled)
            color.setAlphaF(0.38F);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The shorter side sets the scale, so the drawing keeps its proportions. A 48 × 24
        // rectangle gives scale 1, and the icon takes the left 24 pixels, or the right 24 when
        // mirrored.
        const qreal scale = qMin(rect.width(), rect.height()) / 24.0;
        if (Icons::isDirectional(_name) && QGuiApplication::layoutDirection() == Qt::RightToLeft) {
            // The origin moves to the right edge before the x axis is flipped; the flip alone
            // would throw the drawing out to the left of the rectangle. At 24 × 24 the tip of the
            // back arrow moves from x = 4 to x = 20.
            painter->translate(rect.width(), 0);
            painter->scale(-1, 1);
        }
        painter->scale(scale, scale);
        // Filled shapes take a thin outline so that the gaps between neighbouring shapes stay open.
        const qreal strokeWidth = _style == IconStyle::Filled ? 1.0 : 2.0;
        // Set after scaling, so the width is in grid units and grows with the icon: an outlined
        // icon at 48 pixels gets strokes 4 pixels wide. This pen also tells drawIcon which colour
        // to use.
        painter->setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        drawIcon(*painter, _name, _style == IconStyle::Filled);
        painter->restore();
    }

    // Drawn once for each size, mode, colour and direction: the screens ask for the same few icons at every
    // paint and every rebuild of their rows.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The colour is resolved here by the same rule as in paint(), and the two must stay in
        // step. iconName() holds 0 for a palette colour, so without the resolved value in the key
        // an icon kept under the old text colour would still be found after the theme changes.
        const QColor color = _color.isValid() ? _color : QGuiApplication::palette().color(QPalette::WindowText);
        const bool isMirrored = Icons::isDirectional(_name) && QGuiApplication::layoutDirection() == Qt::RightToLeft;
        // The disabled mode needs its own part in the key, since the fading happens in paint() and
        // isn't in this colour. Anything new that changes the drawing has to be added here too, or
        // a kept pixmap of the wrong look is returned. The state is part of the key although
        // paint() ignores it, so on and off are kept separately.
        const QString key = QStringLiteral("ledrovo-icon-%1-%2-%3-%4x%5-%6-%7")
                                .arg(iconName())
                                .arg(color.rgba())
                                .arg(int(mode))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(isMirrored ? 1 : 0)
                                .arg(int(state));
        // The lambda holds this engine's pointer and a reference to the size argument, so it may
        // run only while this call lasts and must not be stored.
        const auto draw = [this, &size, mode, state] {
            QPixmap result(size);
            // A new pixmap's content is undefined, so it is cleared before the antialiased strokes
            // are blended onto it.
            result.fill(Qt::transparent);
            {
                // The inner block ends the painter before the pixmap is returned; a pixmap should
                // not be copied or handed on while a painter is still active on it.
                QPainter painter(&result);
                paint(&painter, QRect(QPoint(0, 0), size), mode, state);
            }
            return result;
        };
        return drawnIcons().obtain(key, draw);
    }

    // The drawing and its colour: two icons of one name draw alike.
    QString iconName() override
    {
        return QStringLiteral("%1-%2-%3").arg(int(_name)).arg(int(_style)).arg(_color.isValid() ? _color.rgba() : 0);
    }

    // QIcon calls this when a shared icon has to be detached; the caller owns the new engine.
    QIconEngine* clone() const override { return new VectorIconEngine(_name, _style, _color); }

private:
    IconName _name;
    IconStyle _style;
    // Invalid when the icon follows the palette's WindowText colour.
    QColor _color;
};

} // namespace

namespace Icons
{

QIcon icon(IconName name, IconStyle style, const QColor& color)
{
    // The QIcon takes ownership of the engine and deletes it with its last copy.
    return QIcon(new VectorIconEngine(name, style, color));
}

bool isDirectional(IconName name)
{
    // These are mirrored in right-to-left layouts; other names, TrendingUp and OpenInNew among
    // them, look the same in both directions. Both paint() and the pixmap key ask this function,
    // so adding a name here is enough to have it flipped and kept separately for each direction.
    return name == IconName::ArrowBack || name == IconName::ChevronForward || name == IconName::Logout;
}

} // namespace Icons

} // namespace ledrovo
