/*
 * Draws the application's icons as vector shapes, so one description serves each size, colour and
 * style. Icons::icon wraps a name, style and colour in a VectorIconEngine and hands it to a QIcon.
 * When Qt needs the picture, the engine's paint sets up colour, scale, mirroring and pen, then
 * calls drawIcon, which knows only the 24-unit grid. The pen must be set before drawIcon runs,
 * because the shapes take their colour from it.
 */
#include "platform/ui/Icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace
{

// Draws one icon on a 24 × 24 grid; strokes are 2 units wide, filled shapes use the same colour.
void drawIcon(QPainter& painter, IconName name, bool isFilled)
{
    // The fill is taken from the pen, so paint has to choose the colour only once. Cases below may
    // change pen and brush freely, since paint restores the painter afterwards.
    const QBrush fill = isFilled ? painter.pen().color() : QBrush(Qt::NoBrush);
    painter.setBrush(fill);
    // There is no default case: a name without a case of its own draws nothing and leaves the icon
    // transparent.
    switch (name) {
    case IconName::Dashboard:
        // The tiles stand 2 units apart, for example x 3 to 11 beside 13 to 21. The 1-unit outline
        // of the filled style takes half a unit from each side, which leaves 1 unit open.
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
        QPainterPath receipt;
        receipt.moveTo(5, 2);
        receipt.lineTo(5, 22);
        receipt.lineTo(8, 20);
        receipt.lineTo(11, 22);
        receipt.lineTo(14, 20);
        receipt.lineTo(17, 22);
        receipt.lineTo(19, 20.5);
        receipt.lineTo(19, 2);
        receipt.closeSubpath();
        painter.drawPath(receipt);
        // On a filled shape, details in the same colour would vanish, so they take the palette's
        // Base colour and look cut out. In the outlined style the colour stays and only the width
        // changes. The later cases that replace the pen do so for the same reason. This QPen
        // constructor defaults to square caps, not the round ones paint chose.
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 1.6));
        for (const qreal y : {7.0, 11.0, 15.0})
            painter.drawLine(QPointF(8, y), QPointF(16, y));
        break;
    }
    case IconName::People:
        painter.drawEllipse(QPointF(9, 8), 3.5, 3.5);
        painter.drawEllipse(QPointF(17, 9), 2.5, 2.5);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 and
        // 180 * 16 give the upper half of the ellipse. The rectangle from y 14 to 26 therefore
        // yields shoulders from y 14 down to 20.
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
        // Height and top add up to 21 for each bar (11 + 10, 4 + 17, 14 + 7), which keeps them on
        // one baseline.
        painter.drawRect(QRectF(4, 11, 4, 10));
        painter.drawRect(QRectF(10, 4, 4, 17));
        painter.drawRect(QRectF(16, 14, 4, 7));
        break;
    case IconName::Wallet:
        painter.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
        painter.drawLine(QPointF(5, 6), QPointF(17, 3));
        // The clasp is solid in both styles: Base colour on the filled wallet, the icon's colour
        // on the outlined one.
        painter.setBrush(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color());
        painter.drawEllipse(QPointF(16.5, 13), 1.5, 1.5);
        break;
    case IconName::AccountBalance: {
        QPainterPath roof;
        roof.moveTo(2, 9);
        roof.lineTo(12, 3);
        roof.lineTo(22, 9);
        roof.closeSubpath();
        painter.drawPath(roof);
        painter.drawRect(QRectF(2, 19, 20, 2));
        // The 3-unit pillars cover 5 to 8, 10.5 to 13.5 and 16 to 19, so they are centred on x 12
        // below the tip of the roof.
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
        // The upper half of this ellipse ends at y 8.5, half of its height of 11 below 3. The two
        // lines carry the shackle on from there to the body's top edge at y 10.
        painter.drawArc(QRectF(8, 3, 8, 11), 0, 180 * 16);
        painter.drawLine(QPointF(8, 8.5), QPointF(8, 10));
        painter.drawLine(QPointF(16, 8.5), QPointF(16, 10));
        break;
    case IconName::Add:
        painter.drawLine(QPointF(12, 4), QPointF(12, 20));
        painter.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case IconName::Edit: {
        QPainterPath pencil;
        pencil.moveTo(4, 20);
        pencil.lineTo(5, 15.5);
        pencil.lineTo(15.5, 5);
        pencil.lineTo(19, 8.5);
        pencil.lineTo(8.5, 19);
        pencil.closeSubpath();
        painter.drawPath(pencil);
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
        painter.setPen(QPen(isFilled ? QGuiApplication::palette().color(QPalette::Base) : painter.pen().color(), 2));
        painter.drawRect(QRectF(7, 4, 9, 5));
        painter.drawEllipse(QPointF(12, 15), 2.5, 2.5);
        break;
    case IconName::Refresh:
    case IconName::Sync:
        painter.setBrush(Qt::NoBrush);
        // Starts at 30 degrees and runs 300, so the ring stays open from 330 to 30 degrees on the
        // right. The arrowhead covers the arc's starting point near (18.9, 8).
        painter.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
        painter.setBrush(painter.pen().color());
        painter.drawPolygon(QPolygonF {QPointF(20, 3.5), QPointF(20, 9.5), QPointF(14, 9.5)});
        if (name == IconName::Sync)
            painter.drawEllipse(QPointF(12, 12), 1.5, 1.5);
        break;
    case IconName::Search:
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(10, 10), 6, 6);
        // The ring's lower right point lies near (14.2, 14.2), so the handle starts within the
        // ring's stroke and leaves no gap.
        painter.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    case IconName::Print:
        painter.drawRect(QRectF(7, 3, 10, 5));
        painter.drawRoundedRect(QRectF(3, 8, 18, 9), 1.5, 1.5);
        // The sheet is filled with Base even in the outlined style, so that it hides the printer's
        // lower edge at y 17 where it passes in front. It has to be drawn after the body.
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
        QPainterPath funnel;
        funnel.moveTo(3, 4);
        funnel.lineTo(21, 4);
        funnel.lineTo(14, 12.5);
        funnel.lineTo(14, 20);
        funnel.lineTo(10, 18);
        funnel.lineTo(10, 12.5);
        funnel.closeSubpath();
        painter.drawPath(funnel);
        break;
    }
    case IconName::Settings:
        for (int spoke = 0; spoke < 8; ++spoke) {
            // Saving and restoring around each tooth keeps the rotations from adding up. A tooth
            // reaches from 10 to 6 units off the centre, so its inner edge meets the circle of
            // radius 6 drawn next.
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
        // Changed only after the two binding rings are drawn, because they stick out above the
        // filled sheet and need the icon's own colour.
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
        // The same two marks serve both signs: Info has its dot at 7.5 above a stem from 11 to 17,
        // Warning has a stem from 9 to 14 above a dot at 17.5.
        painter.drawLine(QPointF(12, isInfo ? 11 : 9), QPointF(12, isInfo ? 17 : 14));
        painter.drawPoint(QPointF(12, isInfo ? 7.5 : 17.5));
        break;
    }
    case IconName::Visibility: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        // A quadratic curve reaches only halfway to its control point: with ends at y 12 and
        // control points at 2 and 22, the lids peak at y 7 and 17.
        eye.quadTo(12, 2, 22, 12);
        eye.quadTo(12, 22, 2, 12);
        painter.drawPath(eye);
        painter.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case IconName::Chat: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 3, 18, 14), 3, 3);
        // moveTo begins a second, open subpath for the tail. Its missing side lies on the bubble's
        // bottom edge, which is already outlined.
        bubble.moveTo(7, 17);
        bubble.lineTo(5, 21);
        bubble.lineTo(11, 17);
        painter.drawPath(bubble);
        break;
    }
    }
}

// Keeps only the description of an icon and draws it anew on each request, so no bitmap is stored
// that could blur when scaled.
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
        // An invalid colour means the palette's text colour. It is read at each paint, so a
        // palette change shows at the next repaint.
        QColor color = _color.isValid() ? _color : QGuiApplication::palette().color(QPalette::WindowText);
        // Replaces whatever alpha the colour had. The other modes are all drawn like Normal, and
        // the on/off state is ignored.
        if (mode == QIcon::Disabled)
            color.setAlphaF(0.38F);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The shorter side decides, so the grid keeps its proportions: 48 × 32 pixels give 32 /
        // 24, and the icon covers 32 × 32.
        const qreal scale = qMin(rect.width(), rect.height()) / 24.0;
        if (Icons::isDirectional(_name) && QGuiApplication::layoutDirection() == Qt::RightToLeft) {
            // The flip sends x to -x, so the origin first moves to the right edge. In a 48-pixel
            // square the arrow tip at grid x 4 scales to 8, flips to -8 and lands at 40.
            painter->translate(rect.width(), 0);
            painter->scale(-1, 1);
        }
        painter->scale(scale, scale);
        // Filled shapes take a thin outline so that the gaps between neighbouring shapes stay open.
        const qreal strokeWidth = _style == IconStyle::Filled ? 1.0 : 2.0;
        // The width is in grid units and grows with the scale: 2 units become 4 pixels in a
        // 48-pixel icon.
        painter->setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        drawIcon(*painter, _name, _style == IconStyle::Filled);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap result(size);
        // A new QPixmap has undefined content, and paint leaves the background untouched.
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return result;
    }

    // QIcon calls this when a shared icon has to detach; the caller owns the new engine.
    QIconEngine* clone() const override { return new VectorIconEngine(_name, _style, _color); }

private:
    IconName _name;
    IconStyle _style;
    QColor _color;
};

} // namespace

namespace Icons
{

QIcon icon(IconName name, IconStyle style, const QColor& color)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new VectorIconEngine(name, style, color));
}

bool isDirectional(IconName name)
{
    // A new icon that points along the reading direction has to be added here, or paint will not
    // mirror it in right-to-left layouts.
    return name == IconName::ArrowBack || name == IconName::ChevronForward;
}

} // namespace Icons
