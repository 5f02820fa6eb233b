#pragma once

// Draws one stock item of the stock list as a card: the inventory mark in a rounded square, the name over the
// SKU and the category, and at the end the quantity (orange with a warning mark when low) over the selling
// price (green). Every card has the same height, so a long list costs only the cards on the screen.

#include "core/widgets/ColumnDescriptor.h"
#include "data/repositories/InventoryItemWithCategory.h"

#include <QStyledItemDelegate>

namespace ledrovo
{

// The columns of the stock list's model, which the card reads back.
enum class InventoryItemColumn
{
    Name,
    Sku,
    Category,
    Quantity,
    SellingPrice,
    Count,
};

// True on the quantity column of an item that is low on stock.
inline constexpr int lowStockRole = Qt::UserRole + 40;

QList<ColumnDescriptor<InventoryItemWithCategory>> inventoryItemColumns();

class InventoryItemCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ledrovo
