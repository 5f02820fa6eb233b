// The warehouse writes of the warehouses dialog and the warehouse form: the default warehouse, which is read once
// and kept, is read again after each, and a code another warehouse holds is refused to the caller.

#include "providers/warehouses/WarehouseWrites.h"

#include "../ProviderWritesFixture.h"
#include "providers/inventory/InventoryProviders.h"

namespace ledrovo::testing
{
namespace
{

class WarehouseWritesTest : public ProviderWritesFixture
{
protected:
    QString create(const QString& code, bool isDefault)
    {
        wait(WarehouseWrites::createWarehouse(
            *_container, {.tenantId = shopTenant, .code = code, .name = code, .isDefault = isDefault}));
        // A fresh read of the list, which may not have caught up with the write yet.
        _container->invalidate(warehousesProvider);
        for (const Warehouse& warehouse : valueOf(warehousesProvider))
            if (warehouse.code == code)
                return warehouse.id;
        return QString();
    }

    std::optional<QString> defaultCode()
    {
        const std::optional<Warehouse> found = valueOf(defaultWarehouseProvider);
        return found ? std::optional(found->code) : std::nullopt;
    }
};

TEST_F(WarehouseWritesTest, theDefaultWarehouseIsReadAgainAfterEachWrite)
{
    EXPECT_EQ(defaultCode(), std::nullopt);
    create(QStringLiteral("MAIN"), true);
    EXPECT_EQ(defaultCode(), QStringLiteral("MAIN")) << "after a new default warehouse";

    const QString backId = create(QStringLiteral("BACK"), false);
    EXPECT_EQ(defaultCode(), QStringLiteral("MAIN"));
    wait(WarehouseWrites::updateWarehouse(*_container,
                                          {.warehouseId = backId, .isDefault = true, .tenantId = shopTenant}));
    EXPECT_EQ(defaultCode(), QStringLiteral("BACK")) << "after another one was made the default";
}

TEST_F(WarehouseWritesTest, aCodeAnotherWarehouseHoldsIsRefusedAndTheDefaultStays)
{
    create(QStringLiteral("MAIN"), true);
    const QString backId = create(QStringLiteral("BACK"), false);

    const NewWarehouse again {
        .tenantId = shopTenant, .code = QStringLiteral("MAIN"), .name = QStringLiteral("Again"), .isDefault = true};
    EXPECT_EQ(refusalOf(WarehouseWrites::createWarehouse(*_container, again)), DataErrorKind::WarehouseCodeTaken);
    const WarehouseUpdate renamed {
        .warehouseId = backId, .isDefault = true, .tenantId = shopTenant, .code = QStringLiteral("MAIN")};
    EXPECT_EQ(refusalOf(WarehouseWrites::updateWarehouse(*_container, renamed)), DataErrorKind::WarehouseCodeTaken);
    EXPECT_EQ(defaultCode(), QStringLiteral("MAIN"));
}

} // namespace
} // namespace ledrovo::testing
