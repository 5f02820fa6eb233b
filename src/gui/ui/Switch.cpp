/*
 * Paints a checkable button as a track with a knob, in palette colours. The base class keeps the
 * checked state and handles clicks and keys. paintEvent() reads that state, the focus, the enabled
 * state and the layout direction afresh each time, so the class stores nothing itself.
 */
#include "gui/ui/Switch.h"

#include <QPainter>
#include <QStyle>

namespace ledrovo
{

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the 52×32 size hint the track is 48×24, so the radius is 12 and the knob's is 8 when on,
    // 6 when off.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const qreal radius = track.height() / 2;
    const QPalette& colors = palette();
    QColor accent = colors.color(QPalette::Highlight);
    QColor outline = colors.color(QPalette::PlaceholderText);
    if (!isEnabled()) {
        accent.setAlphaF(0.38F);
        outline.setAlphaF(0.38F);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colors.color(QPalette::Text), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius + 3, radius + 3);
    }
    painter.setPen(isChecked() ? Qt::NoPen : QPen(outline, 2));
    painter.setBrush(isChecked() ? accent : colors.color(QPalette::Base));
    painter.drawRoundedRect(track, radius, radius);

    // Off: a small knob at the leading end; on: a larger one at the trailing end.
    const qreal knobRadius = isChecked() ? radius - 4 : radius - 6;
    // A square as high as the track, flush with one end: x is 2 when off and 50 - 24 = 26 when on.
    // visualRect() swaps the two right to left.
    const QRect logicalKnob(
        QPoint(qRound(isChecked() ? track.right() - radius * 2 : track.left()), qRound(track.top())),
        QSize(qRound(radius * 2), qRound(radius * 2)));
    const QRectF knob = QStyle::visualRect(layoutDirection(), rect(), logicalKnob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? colors.color(QPalette::HighlightedText) : outline);
    painter.drawEllipse(knob.center(), knobRadius, knobRadius);
}

} // namespace ledrovo
