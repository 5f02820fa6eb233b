#pragma once

// The columns of the stock list: what the table shows of a stock item, and the line under the name that a tile
// shows on narrow windows. The quantity of an item that runs low is drawn in the warning tone.

#include "data/repositories/InventoryItemWithCategory.h"
#include "kit/ColumnDescriptor.h"

#include <QList>

namespace ledrovo
{

enum class InventoryColumn
{
    Name,
    Sku,
    Category,
    Quantity,
    SellingPrice,
    // Hidden in the table: the SKU with its caption, under the name of a tile.
    SkuLine,
    Count,
};

QList<ColumnDescriptor<InventoryItemWithCategory>> inventoryColumns();

} // namespace ledrovo
