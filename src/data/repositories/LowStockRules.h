#pragma once

// When a stock item or a product runs low, as SQL conditions: the low-stock lists and every low-stock count
// use these, and no other.

#include <QString>

namespace ledrovo
{

// A stock item runs low when it is active and holds no more than its reorder level; a missing level makes the
// comparison NULL, so such an item is never low.
inline QString lowStockItemCondition()
{
    return QStringLiteral(
        "inventory_items.is_active = 1 AND inventory_items.quantity <= inventory_items.reorder_level");
}

// Goods (type "product") that track their stock, have a reorder level and hold no more than it.
inline QString lowStockProductCondition()
{
    return QStringLiteral("products.product_type = 'product' AND products.track_inventory = 1 AND "
                          "products.reorder_level IS NOT NULL AND products.stock_quantity <= products.reorder_level");
}

} // namespace ledrovo
