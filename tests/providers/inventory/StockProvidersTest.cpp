// The product and inventory providers of the provider graph: what they give without a tenant, that the
// watched ones follow writes by themselves, and that the futures wait for a refresh.

#include "../ProviderGraphFixture.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/products/ProductProviders.h"

namespace ledrovo::testing
{
namespace
{

// Each test writes through the repositories taken from the graph and then reads the providers, so
// a watched list that changes has heard of the write by itself. Two ways of reading are kept
// apart: track() holds a provider that the test polls with waitUntil, while valueOf() takes one
// answer. Figures such as the product counts and the stock value keep their first answer until
// invalidate() is called, so the tests read them once before a write and again after it.
const QString tenantA = QStringLiteral("tenant-a");
const QString tenantB = QStringLiteral("tenant-b");

class StockProvidersTest : public ProviderGraphFixture
{
protected:
    // Goes straight to the repository and invalidates nothing, so a later change in a provider
    // cannot be owed to this helper. The tenant is passed in rather than taken from the sign-in,
    // which lets a test store rows for a tenant that is not the current one.
    Product addProduct(const QString& tenantId, const QString& name, const QString& type = producttype::goods)
    {
        NewProduct product;
        product.tenantId = tenantId;
        product.productType = type;
        product.name = name;
        product.category = QStringLiteral("Food");
        return wait(_container->read(productRepositoryProvider)->createProduct(product));
    }

    // The sku doubles as the name. The stock value the tests expect is quantity times unit cost,
    // so 10.0 at 2.0 counts for 20.0.
    InventoryItem addItem(const QString& tenantId, const QString& sku, double quantity, double unitCost)
    {
        const NewInventoryItem item {.tenantId = tenantId,
                                     .sku = sku,
                                     .name = sku,
                                     .quantity = quantity,
                                     .unitCost = unitCost,
                                     .reorderLevel = 5.0};
        return wait(_container->read(inventoryRepositoryProvider)->createItem(item));
    }

    Warehouse addWarehouse(const QString& tenantId, const QString& code, bool isDefault)
    {
        const NewWarehouse warehouse {.tenantId = tenantId, .code = code, .name = code, .isDefault = isDefault};
        return wait(_container->read(inventoryRepositoryProvider)->createWarehouse(warehouse));
    }

    // Watched lists re-run after every write, so a test may end while one of them still waits for the
    // database. Ending the graph closes the database, which first finishes what its worker was given; the
    // answers then reach their waiting coroutines here, so none is left unfreed.
    void TearDown() override
    {
        waitForBookIdle();
        // The reset comes before the events are delivered, because closing the database can itself
        // queue answers that would otherwise be missed.
        _container.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(StockProvidersTest, withoutATenantListsAreEmptyAndFiguresZero)
{
    // The override stands before the first read of the lists, so none of them is built with a
    // tenant first.
    _container->overrideWith(currentTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
    // The rows below belong to a real tenant, so the empty answers come from the missing tenant
    // and not from an empty book.
    addProduct(tenantA, QStringLiteral("Tea"));
    addItem(tenantA, QStringLiteral("SKU-1"), 2.0, 3.0);
    const Warehouse warehouse = addWarehouse(tenantA, QStringLiteral("A"), true);

    EXPECT_TRUE(valueOf(allProductsProvider).isEmpty());
    EXPECT_TRUE(valueOf(productsWithTypeProvider(producttype::goods)).isEmpty());
    EXPECT_EQ(valueOf(productStatsProvider), ProductStats {});
    EXPECT_TRUE(valueOf(productCategoriesProvider).isEmpty());
    EXPECT_TRUE(valueOf(inventoryItemsProvider).isEmpty());
    EXPECT_TRUE(valueOf(inventoryCategoriesProvider).isEmpty());
    EXPECT_TRUE(valueOf(warehousesProvider).isEmpty());
    EXPECT_EQ(valueOf(defaultWarehouseProvider), std::nullopt);
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 0.0);
    // With no tenant the row is given, whereas aWarehouseOfAnotherTenantIsNotGiven gets nullopt
    // from the same lookup once a different tenant is signed in.
    EXPECT_EQ(valueOf(warehouseProvider(warehouse.id)), warehouse) << "looked up by its id alone";
}

TEST_F(StockProvidersTest, productListsFollowWritesAndTheCountsWaitForARefresh)
{
    signIn().signIn(tenantA);
    addProduct(tenantA, QStringLiteral("Tea"));
    addProduct(tenantB, QStringLiteral("Foreign"));
    // The three lists are held to the end of the test, so they are live while the later writes and
    // the change of tenant happen.
    const auto all = track(allProductsProvider);
    const auto goods = track(productsWithTypeProvider(producttype::goods));
    const auto services = track(productsWithTypeProvider(producttype::service));
    // The first answers must be in before the next write. Otherwise a size of 2 could come from a
    // late first read and would not prove a re-run.
    ASSERT_TRUE(testsupport::waitUntil([&] { return all->hasData() && goods->hasData() && services->hasData(); }));
    // Two products are stored by now; the one of tenant-b is left out.
    EXPECT_EQ(all->value().size(), 1);
    // This read also fixes the kept answer. Without it the counts would first be worked out after
    // the service is added, and the check for 0 services below would fail.
    EXPECT_EQ(valueOf(productStatsProvider).products, 1);
    EXPECT_EQ(valueOf(productCategoriesProvider), QStringList {QStringLiteral("Food")});

    const Product delivery = addProduct(tenantA, QStringLiteral("Delivery"), producttype::service);
    EXPECT_TRUE(testsupport::waitUntil([&] { return all->hasData() && all->value().size() == 2; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return services->hasData() && services->value().size() == 1; }));
    EXPECT_EQ(goods->value().size(), 1) << "each type streams on its own";
    EXPECT_EQ(valueOf(productStatsProvider).services, 0) << "kept until invalidated";
    EXPECT_EQ(valueOf(productProvider(delivery.id)), delivery);

    _container->invalidate(productStatsProvider);
    // The products figure counts goods alone: one of the goods and one service give products 1 and
    // services 1, while active counts both and gives 2.
    EXPECT_EQ(valueOf(productStatsProvider), (ProductStats {.products = 1, .services = 1, .active = 2}));

    signIn().signIn(tenantB);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        // The name is checked along with the size, so the one row is known to be tenant-b's and
        // not a leftover of tenant-a's list.
        return all->hasData() && all->value().size() == 1 && all->value().first().name == QStringLiteral("Foreign");
    }));
}

TEST_F(StockProvidersTest, inventoryListsFollowMovementsAndTheStockValueWaitsForARefresh)
{
    signIn().signIn(tenantA);
    const InventoryItem item = addItem(tenantA, QStringLiteral("SKU-1"), 10.0, 2.0);
    // Not a default, so the read of the default warehouse below has nullopt to keep.
    addWarehouse(tenantA, QStringLiteral("B"), false);
    const auto items = track(inventoryItemsProvider);
    const auto warehouses = track(warehousesProvider);
    ASSERT_TRUE(testsupport::waitUntil([&] { return items->hasData() && warehouses->hasData(); }));
    // This figure and the default warehouse are read before the writes that change them, which is
    // what makes their later answers stale until invalidated.
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 20.0);
    EXPECT_EQ(valueOf(defaultWarehouseProvider), std::nullopt);

    // Takes 6 of the 10 in stock. The 4 left at 2.0 each are worth 8.0, the figure expected after
    // the refresh.
    const NewStockMovement sale {.itemId = item.id,
                                 .movementType = movementtype::out,
                                 .quantity = 6.0,
                                 .unitCost = 2.0,
                                 .movementDate = QDateTime(QDate(2025, 7, 3), QTime(9, 0))};
    wait(_container->read(inventoryRepositoryProvider)->recordMovement(sale));
    EXPECT_TRUE(testsupport::waitUntil([&] { return items->value().first().item.quantity == 4.0; }));
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 20.0) << "not recomputed after stock changes";
    _container->invalidate(totalInventoryValueProvider);
    EXPECT_EQ(valueOf(totalInventoryValueProvider), 8.0);

    const Warehouse main = addWarehouse(tenantA, QStringLiteral("A"), true);
    // The newer warehouse is expected in front of the older one. It has both the lower code and
    // the default flag, so this check does not tell which of the two orders the list.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return warehouses->hasData() && warehouses->value().size() == 2 && warehouses->value().first().id == main.id;
    }));
    _container->invalidate(defaultWarehouseProvider);
    EXPECT_EQ(valueOf(defaultWarehouseProvider), main);

    // Tracked before the update, so the new name can only arrive by the provider following the
    // write. Its value is an optional and is tested before the name is read.
    const auto watched = track(warehouseProvider(main.id));
    wait(_container->read(inventoryRepositoryProvider)
             ->updateWarehouse(
                 WarehouseUpdate {.warehouseId = main.id, .isDefault = true, .name = QStringLiteral("Main")}));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return watched->hasData() && watched->value() && watched->value()->name == QStringLiteral("Main"); }));
}

TEST_F(StockProvidersTest, aWarehouseOfAnotherTenantIsNotGiven)
{
    signIn().signIn(tenantA);
    // The warehouse does exist, so the nullopt below comes from its tenant and not from an unknown
    // id.
    const Warehouse foreign = addWarehouse(tenantB, QStringLiteral("X"), false);

    EXPECT_EQ(valueOf(warehouseProvider(foreign.id)), std::nullopt);
}

} // namespace
} // namespace ledrovo::testing
