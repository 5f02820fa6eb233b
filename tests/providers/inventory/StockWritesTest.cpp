// The stock dialogs' writes: what they store, that the stock value (never recomputed by itself) follows the
// writes that change it, and that a refusal reaches the dialog that asked.

#include "providers/inventory/StockWrites.h"

#include "../ProviderWritesFixture.h"
#include "providers/inventory/InventoryProviders.h"

namespace ledrovo::testing
{
namespace
{

// Writes go through the StockWrites functions, which are handed the container, and the tests read
// the providers afterwards without invalidating anything themselves. A fresh stock value therefore
// shows that the write had it read again. The first test follows the value through an item, a
// movement and a category, and the second shows that a refused write throws to its caller and
// leaves the value alone. The item() helper only builds the input and stores nothing.
class StockWritesTest : public ProviderWritesFixture
{
protected:
    NewInventoryItem item(const QString& sku, double quantity, double unitCost) const
    {
        return {.tenantId = shopTenant, .sku = sku, .name = sku, .quantity = quantity, .unitCost = unitCost};
    }
};

TEST_F(StockWritesTest, theStockValueFollowsANewItemAndAMovementButNotACategory)
{
    // Reading the value before the first write gives it an old answer to keep, so the 20.0 below
    // cannot be a first computation.
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 0.0);

    wait(StockWrites::createItem(*_container, item(QStringLiteral("OIL-1"), 10.0, 2.0)));
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 20.0) << "read again after the new item";

    const InventoryItem stored = valueOf(inventoryItemsProvider).first().item;
    const NewStockMovement sale {.itemId = stored.id,
                                 .movementType = movementtype::out,
                                 .quantity = 6.0,
                                 .unitCost = 2.0,
                                 .movementDate = QDateTime(QDate(2025, 7, 3), QTime(9, 0))};
    // 10 less 6 leaves 4, and 4 at 2.0 is 8.0.
    wait(StockWrites::recordMovement(*_container, sale));
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 8.0) << "read again after the movement";

    wait(StockWrites::createCategory(*_container, {.tenantId = shopTenant, .name = QStringLiteral("Oils")}));
    EXPECT_EQ(valueOf(inventoryCategoriesProvider).size(), 1);
    // A category carries no stock, so the value is the same whether or not it was read again.
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 8.0);
}

TEST_F(StockWritesTest, aRefusedWriteReachesTheCallerAndChangesNoFigure)
{
    wait(StockWrites::createItem(*_container, item(QStringLiteral("OIL-1"), 1.0, 5.0)));
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 5.0);

    // The same sku for the same tenant is refused. Had it been stored, its 3 at 5.0 would have
    // raised the value from 5.0 to 20.0.
    EXPECT_EQ(refusalOf(StockWrites::createItem(*_container, item(QStringLiteral("OIL-1"), 3.0, 5.0))),
              DataErrorKind::SkuTaken);
    const InventoryItem stored = valueOf(inventoryItemsProvider).first().item;
    // Asks for 4 when 1 is in stock, which would leave the quantity at -3.
    const NewStockMovement tooMuch {.itemId = stored.id,
                                    .movementType = movementtype::out,
                                    .quantity = 4.0,
                                    .unitCost = 5.0,
                                    .movementDate = QDateTime(QDate(2025, 7, 3), QTime(9, 0))};
    EXPECT_ANY_THROW(wait(StockWrites::recordMovement(*_container, tooMuch))) << "more than the stock";
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 5.0);
}

} // namespace
} // namespace ledrovo::testing
