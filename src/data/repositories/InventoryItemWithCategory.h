#pragma once

#include "data/database/tables/InventoryCategories.h"
#include "data/database/tables/InventoryItems.h"
#include "platform/money/Amount.h"

#include <optional>

namespace ledrovo
{

// A stock item with the category its category id names; none when the item has no category or
// that category row is missing.
struct InventoryItemWithCategory
{
    InventoryItem item;
    std::optional<InventoryCategory> category;
    // The decimals of the item's currency (its smallest unit), which the stock lists show its cost and price with.
    int decimals = Money::defaultDecimals;

    bool operator==(const InventoryItemWithCategory&) const = default;
};

} // namespace ledrovo
