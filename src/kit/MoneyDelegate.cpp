#include "kit/MoneyDelegate.h"

#include <QStyle>

namespace ledrovo
{

MoneyDelegate::MoneyDelegate(QObject* parent)
    : TextCellDelegate(parent)
{
}

void MoneyDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    TextCellDelegate::initStyleOption(option, index);
    // Resolve leading/trailing against the table's direction first, then lay the digits out left to right.
    option->displayAlignment = QStyle::visualAlignment(option->direction, option->displayAlignment) | Qt::AlignAbsolute;
    option->direction = Qt::LeftToRight;
}

} // namespace ledrovo
