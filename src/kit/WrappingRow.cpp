/*
 * Lays items out left to right or right to left, starting a new line when the next one does not
 * fit. One routine, _arrange, does both jobs: heightForWidth() runs it to measure and
 * setGeometry() runs it to place, so the height promised and the lines drawn come from the same
 * rules. The layout owns its items until takeAt() hands them out.
 */
#include "kit/WrappingRow.h"

#include <QStyle>
#include <QWidget>

namespace ledrovo
{

WrappingRow::WrappingRow(QWidget* parent, int spacingPixels)
    : QLayout(parent)
    , _spacingPixels(spacingPixels)
{
    setContentsMargins(0, 0, 0, 0);
}

WrappingRow::~WrappingRow()
{
    // takeAt() answers null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrappingRow::addItem(QLayoutItem* item)
{
    _items.append(item);
}

int WrappingRow::count() const
{
    return static_cast<int>(_items.size());
}

QLayoutItem* WrappingRow::itemAt(int index) const
{
    return _items.value(index);
}

QLayoutItem* WrappingRow::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

Qt::Orientations WrappingRow::expandingDirections() const
{
    return {};
}

bool WrappingRow::hasHeightForWidth() const
{
    return true;
}

int WrappingRow::heightForWidth(int width) const
{
    return _arrange(QRect(0, 0, width, 0), true);
}

QSize WrappingRow::minimumSize() const
{
    QSize size;
    // The widest single item sets the minimum width, since the others can wrap below it.
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrappingRow::sizeHint() const
{
    // One line when the room allows it.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        width += item->sizeHint().width() + (width > 0 ? _spacingPixels : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void WrappingRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    _arrange(rect, false);
}

int WrappingRow::_arrange(const QRect& rect, bool isMeasuring) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool isRightToLeft = parentWidget() ? parentWidget()->layoutDirection() == Qt::RightToLeft : false;
    int x = 0;
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // x already includes the gap after the previous item. With width 100, spacing 8 and three
        // items of 40, x reaches 96 and the third wraps. An item at x 0 stays, however wide.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y += lineHeight + _spacingPixels;
            lineHeight = 0;
        }
        if (!isMeasuring) {
            // QRect::right() is left + width - 1, hence the + 1.
            const int left = isRightToLeft ? area.right() + 1 - x - size.width() : area.x() + x;
            item->setGeometry(QRect(QPoint(left, y), size));
        }
        x += size.width() + _spacingPixels;
        lineHeight = qMax(lineHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    // y started below the top margin, so only the bottom one is added.
    return y + lineHeight - rect.y() + margins.bottom();
}

} // namespace ledrovo
