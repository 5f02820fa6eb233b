/*
 * Paints a rounded rectangle in a translucent shade of one colour behind a column of child
 * widgets.
 */
#include "kit/TintedBox.h"

#include "gui/theme/AppTheme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace ledrovo
{

TintedBox::TintedBox(const QColor& color, double opacity, QWidget* parent)
    : QFrame(parent)
    , _color(color)
    , _opacity(opacity)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(
        ThemeData::Spacing::medium, ThemeData::Spacing::medium, ThemeData::Spacing::medium, ThemeData::Spacing::medium);
    column->setSpacing(ThemeData::Spacing::extraSmall);
}

void TintedBox::addWidget(QWidget* widget)
{
    // The column layout from the constructor makes the box the widget's parent.
    layout()->addWidget(widget);
}

void TintedBox::setColor(const QColor& color)
{
    _color = color;
    update();
}

void TintedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = _color;
    // This replaces the colour's own alpha: a half-transparent colour with opacity 0.1 is painted
    // at 0.1, not 0.05.
    tint.setAlphaF(static_cast<float>(_opacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace ledrovo
