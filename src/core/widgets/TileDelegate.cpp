/*
 * Paints a record as a tile and tells the view how tall it is. paint lets the style draw the
 * item's ground, then places the trailing value first, because its width decides how much room the
 * title and subtitle keep. Positions are worked out left to right and mirrored for the option's
 * direction. sizeHint uses the same padding, gap and subtitle font as paint, so the two must
 * change together.
 */
#include "core/widgets/TileDelegate.h"

#include "core/widgets/ColumnDescriptor.h"
#include "core/widgets/RecordTableModelBase.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace ledrovo
{

namespace
{

constexpr int tilePadding = 12;
constexpr int lineGap = 4;

QString columnText(const QModelIndex& index, int column)
{
    // The negative column is caught here, so a part left out gives an empty text, which paint
    // takes as nothing to draw.
    return column >= 0 ? index.sibling(index.row(), column).data(Qt::DisplayRole).toString() : QString();
}

QFont subtitleFont(const QFont& base)
{
    // A base font of 16 pixels gives 13.6, rounded to 14.
    QFont font = base;
    // The theme sizes its font in pixels, and then the font has no point size to scale.
    if (base.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(base.pixelSize() * 0.85)));
    else
        font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

} // namespace

TileDelegate::TileDelegate(TileColumns columns, QObject* parent)
    : QStyledItemDelegate(parent)
    , _columns(columns)
{
}

QStringList TileDelegate::texts(const QModelIndex& index) const
{
    return {
        columnText(index, _columns.title), columnText(index, _columns.subtitle), columnText(index, _columns.trailing)};
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem ground = option;
    initStyleOption(&ground, index);
    // initStyleOption has filled in the text and icon of the index's own cell. They are emptied so
    // that the style draws the ground and selection without a second text under the tile's own.
    ground.text.clear();
    ground.icon = {};
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &ground, painter, widget);

    const QStringList parts = texts(index);
    const bool isSelected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorRole textRole = isSelected ? QPalette::HighlightedText : QPalette::Text;
    const QRect inner = option.rect.adjusted(tilePadding, tilePadding, -tilePadding, -tilePadding);

    // The view uses the same painter for other items, so the font and layout direction changed
    // below are put back at the end.
    painter->save();
    int trailingWidth = 0;
    if (!parts.at(2).isEmpty()) {
        const QModelIndex trailing = index.sibling(index.row(), _columns.trailing);
        const bool isMoney
            = trailing.data(RecordTableModelBase::KindRole).toInt() == static_cast<int>(ColumnKind::Money);
        trailingWidth = option.fontMetrics.horizontalAdvance(parts.at(2));
        // QRect::right() is left + width - 1, hence the + 1. In a tile 300 wide at x 0, inner
        // spans 12 to 287, and a value 50 wide spans 238 to 287.
        const QRect logical(inner.right() - trailingWidth + 1, inner.top(), trailingWidth, inner.height());
        const QRect place = QStyle::visualRect(option.direction, inner, logical);
        // Money keeps its left-to-right order in a right-to-left window too; its place on the
        // trailing side comes from visualRect above.
        painter->setLayoutDirection(isMoney ? Qt::LeftToRight : option.direction);
        // A trailing value may carry its own colour (a tone from the theme), as a table cell does.
        QPalette trailingPalette = option.palette;
        // A selected row ignores the cell's colour and uses the highlighted text colour.
        if (const QVariant colour = trailing.data(Qt::ForegroundRole); colour.canConvert<QColor>() && !isSelected)
            trailingPalette.setColor(QPalette::Text, colour.value<QColor>());
        style->drawItemText(painter,
                            place,
                            Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter,
                            trailingPalette,
                            true,
                            parts.at(2),
                            textRole);
        // Adds the gap before the value: 50 becomes 62, so the title area in the example above is
        // 214 wide and ends at 225, 12 pixels short of the value.
        trailingWidth += tilePadding;
    }
    painter->setLayoutDirection(option.direction);

    const QRect texts(inner.left(), inner.top(), inner.width() - trailingWidth, inner.height());
    const QRect textArea = QStyle::visualRect(option.direction, inner, texts);
    const int titleHeight = option.fontMetrics.height();
    const QRect titleRect(textArea.left(), textArea.top(), textArea.width(), titleHeight);
    // Resolved to a real left or right here, so that both lines start at the leading edge of the
    // mirrored area.
    const Qt::Alignment leading = QStyle::visualAlignment(option.direction, Qt::AlignLeading | Qt::AlignVCenter);
    painter->setFont(option.font);
    style->drawItemText(painter,
                        titleRect,
                        leading,
                        option.palette,
                        true,
                        option.fontMetrics.elidedText(parts.at(0), Qt::ElideRight, titleRect.width()),
                        textRole);
    if (!parts.at(1).isEmpty()) {
        const QFont small = subtitleFont(option.font);
        const QFontMetrics smallMetrics(small);
        const QRect subtitleRect(
            textArea.left(), titleRect.bottom() + 1 + lineGap, textArea.width(), smallMetrics.height());
        painter->setFont(small);
        style->drawItemText(painter,
                            subtitleRect,
                            leading,
                            option.palette,
                            true,
                            smallMetrics.elidedText(parts.at(1), Qt::ElideRight, subtitleRect.width()),
                            isSelected ? QPalette::HighlightedText : QPalette::PlaceholderText);
    }
    painter->restore();
}

QSize TileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Depends on the columns chosen and not on the row's texts, so a row with an empty subtitle is
    // as tall as the others. Line heights of 20 and 17 give 20 + 4 + 17, and 65 with the padding.
    const int lines = option.fontMetrics.height()
        + (_columns.subtitle >= 0 ? lineGap + QFontMetrics(subtitleFont(option.font)).height() : 0);
    return {option.rect.width(), lines + 2 * tilePadding};
}

} // namespace ledrovo
