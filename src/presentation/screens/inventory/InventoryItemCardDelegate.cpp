/*
 * Describes the columns of an inventory item and paints each item as a rounded card instead of
 * table cells. The column list turns a row into display text plus a low-stock flag; the delegate
 * reads both back through the model index, so painting never touches the item itself. The two
 * halves are tied by the column enum, whose values serve as column numbers. Painting fixes the
 * icon square and the quantity and price first, then fits name, code and category into the width
 * left between them.
 */
#include "presentation/screens/inventory/InventoryItemCardDelegate.h"

#include "core/theme/AppTheme.h"
#include "platform/ui/Icons.h"
#include "providers/inventory/InventoryList.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace ledrovo
{

namespace
{

using Column = ColumnDescriptor<InventoryItemWithCategory>;

// The margins lie outside the card and the padding inside it. sizeHint adds the vertical ones that
// paint takes off again, so both must use the same constants.
constexpr int cardMarginX = ThemeData::Spacing::large;
constexpr int cardMarginY = ThemeData::Spacing::extraSmall;
constexpr int cardPadding = ThemeData::Spacing::medium;
constexpr int squareSide = 56;
constexpr int warningIconSide = 16;

// Goes through the sibling in the same row, so it works whichever column the view hands to the
// delegate.
QString columnText(const QModelIndex& index, InventoryItemColumn column)
{
    return index.sibling(index.row(), static_cast<int>(column)).data(Qt::DisplayRole).toString();
}

// The pixel size replaces any point size in the base font, while its family is kept. Measuring and
// drawing both go through here, which keeps the metrics true to the text.
QFont sizedFont(const QFont& base, TextStyle style, bool isBold)
{
    QFont font = base;
    font.setPixelSize(ThemeData::textPixels(style));
    font.setBold(isBold);
    return font;
}

} // namespace

// The order must follow the values of InventoryItemColumn, because columnText and paint use those
// values as column numbers. Headers are translated once, when the list is built.
QList<Column> inventoryItemColumns()
{
    const auto tr
        = [](const char* text) { return QCoreApplication::translate("ledrovo::InventoryItemCardDelegate", text); };
    return {
        Column::text(tr("الاسم"),
                     [](const InventoryItemWithCategory& row) { return InventoryList::itemName(row.item); }),
        Column::text(tr("الرمز"),
                     [](const InventoryItemWithCategory& row) {
                         // The prefix is part of the cell's text, so paint draws it as it comes.
                         // It is looked up at each read, unlike the header.
                         return QCoreApplication::translate("ledrovo::InventoryItemCardDelegate", "الرمز: ")
                             + row.item.sku;
                     }),
        Column::text(tr("الفئة"),
                     [](const InventoryItemWithCategory& row) {
                         // An item without a category yields an empty string, which paint takes as
                         // the sign to drop the third line.
                         return row.category ? InventoryList::categoryName(*row.category) : QString();
                     }),
        Column::text(tr("الكمية"),
                     [](const InventoryItemWithCategory& row) { return InventoryList::quantityText(row.item); })
            .withRole([](const InventoryItemWithCategory& row, int role) {
                // Gives paint the flag apart from the text, so it need not parse the quantity.
                // Other roles get an invalid QVariant.
                return role == lowStockRole ? QVariant(InventoryList::isLowStock(row.item)) : QVariant();
            }),
        Column::text(tr("سعر البيع"),
                     [](const InventoryItemWithCategory& row) {
                         return InventoryList::moneyText(row.item.sellingPrice, row.item.currency);
                     }),
    };
}

// Room is kept for three lines even when the item has no category, so rows with the same font are
// equally high. With a title of 24 and small lines of 16 pixels the text needs 24 + 2 * 16 = 56,
// the same as the square.
QSize InventoryItemCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics title(sizedFont(option.font, TextStyle::TitleMedium, true));
    const QFontMetrics small(sizedFont(option.font, TextStyle::BodySmall, false));
    const int textHeight = title.height() + 2 * small.height();
    return {squareSide * 4, qMax(squareSide, textHeight) + 2 * cardPadding + 2 * cardMarginY};
}

void InventoryItemCardDelegate::paint(QPainter* painter,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const ThemeData& theme = AppTheme::current();
    const Qt::LayoutDirection direction = option.direction;
    const QRect cardRect = option.rect.adjusted(cardMarginX, cardMarginY, -cardMarginX, -cardMarginY);
    const bool isHovered = option.state.testFlag(QStyle::State_MouseOver);
    const bool isSelected = option.state.testFlag(QStyle::State_Selected);

    // Pen, font, render hint and layout direction all change below; the matching restore keeps
    // them from leaking into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp and
    // inside the card.
    card.addRoundedRect(QRectF(cardRect).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->fillPath(card, isSelected || isHovered ? theme.surfaceContainerLow : theme.surfaceContainerLowest);
    painter->setPen(QPen(theme.outlineVariant, 1));
    painter->drawPath(card);

    const QRect inner = cardRect.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    // Laid out left to right as for a left-to-right reader, then mirrored for right to left.
    const auto place = [&](const QRect& logical) { return QStyle::visualRect(direction, inner, logical); };
    const bool isRightToLeft = direction == Qt::RightToLeft;
    // The side is already chosen here for the direction. AlignAbsolute stops Qt from swapping left
    // and right a second time when the painter runs right to left.
    const Qt::Alignment leading
        = Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment trailing
        = Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft ? Qt::AlignLeft : Qt::AlignRight);

    // With inner spanning x 0 to 299, the square takes 0 to 55, and place moves it to 244 to 299
    // for right to left.
    const QRect squareLogical(inner.left(), inner.top() + (inner.height() - squareSide) / 2, squareSide, squareSide);
    QPainterPath square;
    square.addRoundedRect(QRectF(place(squareLogical)), 8, 8);
    painter->fillPath(square, theme.primaryContainer);
    const QPixmap mark
        = Icons::icon(IconName::Inventory, IconStyle::Outlined, theme.onPrimaryContainer).pixmap(QSize(28, 28));
    painter->drawPixmap(place(squareLogical).center() - QPoint(14, 14), mark);

    const QFont titleFont = sizedFont(option.font, TextStyle::TitleMedium, true);
    const QFont smallFont = sizedFont(option.font, TextStyle::BodySmall, false);
    const QFont trailingFont = sizedFont(option.font, TextStyle::Body, true);
    const QString quantity = columnText(index, InventoryItemColumn::Quantity);
    const QString price = columnText(index, InventoryItemColumn::SellingPrice);
    const bool isLow
        = index.sibling(index.row(), static_cast<int>(InventoryItemColumn::Quantity)).data(lowStockRole).toBool();

    // The end column first: the texts in the middle take what is left.
    const QFontMetrics trailingMetrics(trailingFont);
    // A quantity 60 pixels wide takes 60 + 16 + 4 = 80 when low. The wider of this and the price
    // sets the width of the whole end column.
    const int quantityWidth = trailingMetrics.horizontalAdvance(quantity) + (isLow ? warningIconSide + 4 : 0);
    const int endWidth = qMax(quantityWidth, trailingMetrics.horizontalAdvance(price));
    const int lineHeight = trailingMetrics.height();
    // Centres the two lines and the 4-pixel gap between them: with lines of 20 in a height of 60,
    // the block starts 8 below the top.
    const int endTop = inner.top() + (inner.height() - 2 * lineHeight - 4) / 2;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 to make the column end
    // exactly there.
    const QRect quantityLogical(inner.right() - endWidth + 1, endTop, endWidth, lineHeight);
    const QRect priceLogical(inner.right() - endWidth + 1, endTop + lineHeight + 4, endWidth, lineHeight);
    // A quantity and a price read left to right ("12.0 piece", "25.50 SDG") in either direction.
    painter->setLayoutDirection(Qt::LeftToRight);
    painter->setFont(trailingFont);
    painter->setPen(isLow ? theme.warning.foreground : theme.onSurface);
    const QRect quantityPlace = place(quantityLogical);
    painter->drawText(quantityPlace, trailing, quantity);
    if (isLow) {
        const QPixmap warning
            = Icons::icon(IconName::Warning, IconStyle::Filled, theme.warning.foreground).pixmap(warningIconSide);
        const int textWidth = trailingMetrics.horizontalAdvance(quantity);
        // The icon sits on the inner side of the number: after it when the text hugs the left
        // edge, before it when it hugs the right.
        const int iconLeft = isRightToLeft ? quantityPlace.left() + textWidth + 4
                                           : quantityPlace.right() - textWidth - 4 - warningIconSide;
        painter->drawPixmap(iconLeft, quantityPlace.top() + (lineHeight - warningIconSide) / 2, warning);
    }
    painter->setPen(theme.success.foreground);
    painter->setFont(sizedFont(option.font, TextStyle::Body, false));
    painter->drawText(place(priceLogical), trailing, price);
    // Names and categories follow the reader's direction again, so this must come before they are
    // drawn.
    painter->setLayoutDirection(direction);

    const int textLeft = squareLogical.right() + 1 + cardPadding;
    // In a very narrow row the end column may use up all the space; the width then stops at zero
    // instead of going negative.
    const int textWidth = qMax(0, inner.right() - endWidth - cardPadding - textLeft);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics smallMetrics(smallFont);
    const QString category = columnText(index, InventoryItemColumn::Category);
    // Counts only the lines that will be drawn, so a name and code without a category are still
    // centred as a block.
    const int textHeight = titleMetrics.height() + smallMetrics.height() * (category.isEmpty() ? 1 : 2);
    int top = inner.top() + (inner.height() - textHeight) / 2;
    // Each call draws at the current top and then moves it down by the line's height, so the order
    // of the calls is the order on the card. Text too long for the width is cut with an ellipsis,
    // measured in the font it is drawn in.
    const auto line = [&](const QString& text, const QFont& font, const QColor& colour, int height) {
        painter->setFont(font);
        painter->setPen(colour);
        const QRect logical(textLeft, top, textWidth, height);
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, textWidth);
        painter->drawText(place(logical), leading, shown);
        top += height;
    };
    line(columnText(index, InventoryItemColumn::Name), titleFont, theme.onSurface, titleMetrics.height());
    line(columnText(index, InventoryItemColumn::Sku), smallFont, theme.onSurfaceVariant, smallMetrics.height());
    if (!category.isEmpty())
        line(category, smallFont, theme.onSurfaceVariant, smallMetrics.height());
    painter->restore();
}

} // namespace ledrovo
