#include "kit/TextCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace ledrovo
{

namespace
{

// One line of text laid out in the given width, aligned as asked.
QTextLine layOut(QTextLayout& layout, const QTextOption& textOption, qreal width)
{
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    layout.endLayout();
    return line;
}

} // namespace

TextCellDelegate::TextCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    const QIcon icon = cell.icon;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // The ground, the selection and the focus frame as the style draws them, without the content.
    cell.text.clear();
    cell.icon = QIcon();
    cell.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // Places are worked out from the leading edge and then mirrored for a right-to-left table.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect content = cell.rect.adjusted(margin, 0, -margin, 0);
    const bool isSelected = cell.state.testFlag(QStyle::State_Selected);
    painter->save();
    if (!icon.isNull()) {
        const QSize size = cell.decorationSize;
        const QRect place(
            content.left(), content.top() + (content.height() - size.height()) / 2, size.width(), size.height());
        const QIcon::Mode mode = !cell.state.testFlag(QStyle::State_Enabled) ? QIcon::Disabled
            : isSelected                                                     ? QIcon::Selected
                                                                             : QIcon::Normal;
        icon.paint(painter, QStyle::visualRect(cell.direction, cell.rect, place), Qt::AlignCenter, mode);
        content.setLeft(content.left() + size.width() + margin);
    }
    if (!text.isEmpty() && content.width() > 0) {
        const QRect textRect = QStyle::visualRect(cell.direction, cell.rect, content);
        QTextOption textOption(QStyle::visualAlignment(cell.direction, cell.displayAlignment)
                               & Qt::AlignHorizontal_Mask);
        textOption.setTextDirection(cell.direction);
        textOption.setWrapMode(QTextOption::NoWrap);
        QTextLayout layout(text, cell.font);
        QTextLine line = layOut(layout, textOption, textRect.width());
        if (line.naturalTextWidth() > textRect.width()) {
            layout.setText(cell.fontMetrics.elidedText(text, cell.textElideMode, textRect.width()));
            line = layOut(layout, textOption, textRect.width());
        }
        QPalette::ColorGroup group = cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !cell.state.testFlag(QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(cell.palette.color(group, isSelected ? QPalette::HighlightedText : QPalette::Text));
        layout.draw(painter, QPointF(textRect.left(), textRect.top() + (textRect.height() - line.height()) / 2));
    }
    painter->restore();
}

} // namespace ledrovo
