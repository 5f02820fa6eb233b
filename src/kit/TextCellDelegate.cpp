/*
 * A cell is painted in a fixed order, ground, focus frame, icon and then text, since each lies
 * over the one before it. The text comes from a cache whose key holds what shapes it but neither
 * its colour nor its place: glyphs are kept relative to the line's own left edge, so one entry
 * serves a cell wherever it scrolls and whether or not it is selected. The cache is filled from
 * const painting code without a lock, so painting has to stay on one thread.
 */
#include "kit/TextCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

namespace ledrovo
{

namespace
{

// One line of `text` laid out from its left edge, however wide, in the reading direction given.
QTextLine layOut(QTextLayout& layout, const QString& text, Qt::LayoutDirection direction)
{
    // AlignAbsolute keeps left meaning left for right-to-left text too; without it the alignment
    // would be mirrored and the glyphs would not start at the line's left edge, which paint()
    // counts on.
    QTextOption textOption(Qt::AlignLeft | Qt::AlignAbsolute);
    textOption.setTextDirection(direction);
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setText(text);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // No line width is set, so ending the layout is what puts the whole text on the line; its
    // width and height are read only after this.
    layout.endLayout();
    return line;
}

// Where a line of `width` starts in `area` for a horizontal alignment already resolved to the left or right.
qreal startOf(const QRect& area, qreal width, Qt::Alignment alignment)
{
    // With an area starting at 10 and 100 wide, a line of 30 starts at 80 on the right, at 45 in
    // the centre and otherwise at 10.
    if (alignment & Qt::AlignRight)
        return area.left() + area.width() - width;
    if (alignment & Qt::AlignHCenter)
        return area.left() + (area.width() - width) / 2;
    return area.left();
}

} // namespace

// Takes in the same five fields that equality compares, so equal keys hash alike. A new field that
// changes the shaped glyphs has to be in LineKey, or one cell would be drawn with another's line.
size_t qHash(const TextCellDelegate::LineKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.text, key.font, key.width, int(key.direction), int(key.elideMode));
}

TextCellDelegate::TextCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The untouched option is passed on, because the base class fills in its own copy from the
    // index.
    if (cell.features.testFlag(QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const bool isSelected = cell.state.testFlag(QStyle::State_Selected);

    // The ground and the selection as the style draws them under the cell's content, and its focus frame; a plain
    // cell has none of them (the view has drawn its row's ground already).
    if (isSelected || cell.backgroundBrush.style() != Qt::NoBrush)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    if (cell.state.testFlag(QStyle::State_HasFocus))
        _drawFocusFrame(*style, cell, painter);

    // Places are worked out from the leading edge and then mirrored for a right-to-left table.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect content = cell.rect.adjusted(margin, 0, -margin, 0);
    if (!cell.icon.isNull()) {
        const QSize size = cell.decorationSize;
        const QRect place(
            content.left(), content.top() + (content.height() - size.height()) / 2, size.width(), size.height());
        const QIcon::Mode mode = !cell.state.testFlag(QStyle::State_Enabled) ? QIcon::Disabled
            : isSelected                                                     ? QIcon::Selected
                                                                             : QIcon::Normal;
        cell.icon.paint(painter, QStyle::visualRect(cell.direction, cell.rect, place), Qt::AlignCenter, mode);
        // In a cell 100 wide with a margin of 3 and an icon of 16, the icon takes 3 to 18 and the
        // text starts at 22; mirrored, the icon takes 81 to 96 and the text 3 to 77.
        content.setLeft(content.left() + size.width() + margin);
    }
    // Leaving here also keeps widths of zero or less out of the cache.
    if (cell.text.isEmpty() || content.width() <= 0)
        return;

    const QRect textRect = QStyle::visualRect(cell.direction, cell.rect, content);
    // The cache owns the line, and a later insertion may delete it, so the reference is used
    // within this call and not kept.
    const ShapedLine& line
        = _shaped(LineKey {cell.text, cell.font, textRect.width(), cell.direction, cell.textElideMode});
    const Qt::Alignment alignment
        = QStyle::visualAlignment(cell.direction, cell.displayAlignment) & Qt::AlignHorizontal_Mask;
    const QPointF origin(startOf(textRect, line.width, alignment),
                         textRect.top() + (textRect.height() - line.height) / 2);

    QPalette::ColorGroup group = cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !cell.state.testFlag(QStyle::State_Active))
        group = QPalette::Inactive;
    const QPen pen = painter->pen();
    // The Text role already carries the model's foreground colour, put there by initStyleOption().
    painter->setPen(cell.palette.color(group, isSelected ? QPalette::HighlightedText : QPalette::Text));
    for (const QGlyphRun& glyphs : line.glyphs)
        painter->drawGlyphRun(origin, glyphs);
    painter->setPen(pen);
}

void TextCellDelegate::_drawFocusFrame(const QStyle& style, const QStyleOptionViewItem& cell, QPainter* painter)
{
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(cell);
    frame.rect = style.subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, cell.widget);
    // Some styles draw the frame only when the focus is marked as coming from the keyboard, so the
    // mark is set for a cell reached by a click as well.
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup group
        = cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    frame.backgroundColor = cell.palette.color(
        group, cell.state.testFlag(QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, cell.widget);
}

const TextCellDelegate::ShapedLine& TextCellDelegate::_shaped(const LineKey& key) const
{
    // A lookup also marks the line as recently used, so the lines evicted first are those that
    // have gone longest without being painted.
    if (const ShapedLine* kept = _lines.object(key))
        return *kept;

    QTextLayout layout(QString(), key.font);
    layout.setCacheEnabled(true);
    QTextLine line = layOut(layout, key.text, key.direction);
    // The full text is measured first, and only one that is too wide is cut and laid out a second
    // time; the width kept is then that of the cut text.
    if (line.naturalTextWidth() > key.width) {
        const QString cut = QFontMetrics(key.font).elidedText(key.text, key.elideMode, key.width);
        line = layOut(layout, cut, key.direction);
    }
    auto* shaped
        = new ShapedLine {.glyphs = layout.glyphRuns(), .width = line.naturalTextWidth(), .height = line.height()};
    // The cache takes ownership. Each line costs 1, so a limit of at least 1 means the new line
    // survives its own insertion and can be returned below.
    _lines.insert(key, shaped);
    return *shaped;
}

} // namespace ledrovo
