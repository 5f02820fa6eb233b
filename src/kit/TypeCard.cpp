/*
 * Draws a selectable card by hand and lets the arrow keys move the choice along a row of sibling
 * cards. A key press finds the visible sibling cards by their position on screen, focuses the
 * neighbour and clicks it. The click does not mark the card as selected here; whoever handles it
 * calls setSelected, which repaints. Size hint and painting add up the same heights, so a change
 * to the stacking must be made in both.
 */
#include "kit/TypeCard.h"

#include "gui/theme/AppTheme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ledrovo
{

namespace
{

constexpr int iconPixels = 32;
constexpr int paddingPixels = ThemeData::Spacing::large;
constexpr qreal cornerRadius = 12;
constexpr qreal tintOpacity = 0.1;

QFont titleFont(const QFont& base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

QFont subtitleFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(ThemeData::textPixels(TextStyle::BodySmall));
    return font;
}

// The cards of the row, in the order they stand from left to right.
QList<TypeCard*> cardsFromLeft(const TypeCard* card)
{
    QWidget* row = card->parentWidget();
    if (!row)
        return {};
    QList<TypeCard*> cards = row->findChildren<TypeCard*>(Qt::FindDirectChildrenOnly);
    // A hidden card cannot take the focus, so it is stepped over.
    cards.removeIf([](const TypeCard* other) { return other->isHidden(); });
    // Sorted by x because the order of creation is not the order on screen: a right-to-left layout
    // puts the first card rightmost.
    std::stable_sort(cards.begin(), cards.end(), [](const TypeCard* first, const TypeCard* second) {
        return first->x() < second->x();
    });
    return cards;
}

} // namespace

TypeCard::TypeCard(IconName icon, const QString& title, const QString& subtitle, const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , _icon(icon)
    , _title(title)
    , _subtitle(subtitle)
    , _color(color)
{
    // The card paints its title itself; the text is set for the base button, from which
    // accessibility tools take the name.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Cards in a row share its spare width, while their height stays at the hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleDescription(subtitle);
}

void TypeCard::setSelected(bool isSelected)
{
    if (_isSelected == isSelected)
        return;
    _isSelected = isSelected;
    update();
}

QSize TypeCard::sizeHint() const
{
    const QFontMetrics title(titleFont(font()));
    const QFontMetrics subtitle(subtitleFont(font()));
    // The wider of the two lines decides, each measured in the font it is painted with.
    const int width = qMax(title.horizontalAdvance(_title), subtitle.horizontalAdvance(_subtitle));
    const int height
        = iconPixels + ThemeData::Spacing::small + title.height() + ThemeData::Spacing::extraSmall + subtitle.height();
    return {width + 2 * paddingPixels, height + 2 * paddingPixels};
}

QSize TypeCard::minimumSizeHint() const
{
    // The width may shrink to the icon and its padding, since the texts are elided when painted.
    // The height may not shrink, as both lines are always drawn.
    return {iconPixels + 2 * paddingPixels, sizeHint().height()};
}

void TypeCard::keyPressEvent(QKeyEvent* event)
{
    // Left and right go to the card standing there; down and up to the next and the previous one in reading order.
    const bool isRightToLeft = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Down:
        // In right-to-left reading the next card stands to the left, so Down steps by -1 there.
        step = isRightToLeft ? -1 : 1;
        break;
    case Qt::Key_Up:
        step = isRightToLeft ? 1 : -1;
        break;
    default:
        // Space clicks (the button's own handling); every other key is left to the page.
        QAbstractButton::keyPressEvent(event);
        return;
    }
    const QList<TypeCard*> cards = cardsFromLeft(this);
    // There is no wrapping: on the last of three cards, Right gives 2 + 1 = 3, which the range
    // check refuses. A card without a parent gets an empty list, where indexOf gives -1 and the
    // result is at most 0, refused as well.
    const qsizetype next = cards.indexOf(this) + step;
    if (next >= 0 && next < cards.size()) {
        // The focus moves along with the click, so that the next arrow key starts from the new
        // card.
        cards[next]->setFocus(Qt::TabFocusReason);
        cards[next]->click();
    }
    // Accepted even at the end of the row, so the arrow does not go on to a parent widget.
    event->accept();
}

void TypeCard::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal borderWidth = _isSelected ? 2.0 : 1.0;
    // A pen is centred on its path, so the frame is inset by half the border to keep the stroke
    // inside the widget. With a 2-pixel border on a card 100 wide, the path runs from 1 to 99 and
    // the stroke from 0 to 100.
    const QRectF frame = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QColor tint = _color;
    tint.setAlphaF(static_cast<float>(tintOpacity));
    painter.setPen(QPen(_isSelected ? _color : theme.outlineVariant, borderWidth));
    painter.setBrush(_isSelected ? QBrush(tint) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    if (hasFocus()) {
        painter.setPen(QPen(theme.primary, 1.0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The focus outline lies 3 pixels further in, and its radius is smaller by the same 3 (9
        // instead of 12), which keeps the corners concentric.
        painter.drawRoundedRect(frame.adjusted(3, 3, -3, -3), cornerRadius - 3, cornerRadius - 3);
    }

    // One centred column: icon, title, subtitle; centring keeps it the same in either reading direction.
    const QFont title = titleFont(font());
    const QFont subtitle = subtitleFont(font());
    const int titleHeight = QFontMetrics(title).height();
    const int subtitleHeight = QFontMetrics(subtitle).height();
    const int contentHeight
        = iconPixels + ThemeData::Spacing::small + titleHeight + ThemeData::Spacing::extraSmall + subtitleHeight;
    // Centres the whole stack: content 90 high in a card of 120 starts at 15. From here on top
    // moves down past each part as it is drawn.
    int top = (height() - contentHeight) / 2;
    const QColor iconColour = _isSelected ? _color : theme.onSurfaceVariant;
    Icons::icon(_icon, IconStyle::Outlined, iconColour)
        .paint(&painter, QRect((width() - iconPixels) / 2, top, iconPixels, iconPixels));
    top += iconPixels + ThemeData::Spacing::small;
    // The band keeps half a padding free on either side, less than the full padding in sizeHint.
    // At the hinted width it is therefore wider than the longer text, and elision starts only once
    // the card is squeezed further.
    const QRect textBand(paddingPixels / 2, top, width() - paddingPixels, titleHeight);
    painter.setFont(title);
    painter.setPen(_isSelected ? _color : theme.onSurface);
    painter.drawText(
        textBand, Qt::AlignCenter, QFontMetrics(title).elidedText(_title, Qt::ElideRight, textBand.width()));
    top += titleHeight + ThemeData::Spacing::extraSmall;
    const QRect subtitleBand(paddingPixels / 2, top, width() - paddingPixels, subtitleHeight);
    painter.setFont(subtitle);
    // The subtitle keeps its muted colour whether or not the card is selected.
    painter.setPen(theme.onSurfaceVariant);
    painter.drawText(subtitleBand,
                     Qt::AlignCenter,
                     QFontMetrics(subtitle).elidedText(_subtitle, Qt::ElideRight, subtitleBand.width()));
}

} // namespace ledrovo
