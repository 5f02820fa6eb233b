/*
 * Builds the values behind the inventory providers from two inputs, the current tenant and the
 * repository. The lists and the single warehouse are streams that the repository keeps feeding,
 * while the default warehouse and the stock value are fetched once per build and so do not follow
 * edits by themselves.
 */
#include "providers/inventory/InventoryProviders.h"

#include "providers/WatchedStream.h"

namespace ledrovo::InventoryProviders
{

// Every builder watches what it needs before its first suspension: the Ref is only valid while it runs.

Stream<QList<InventoryItemWithCategory>> items(Ref& ref)
{
    return tenantWatchedStream<QList<InventoryItemWithCategory>>(
        ref, inventoryRepositoryProvider, &InventoryRepository::watchItems);
}

Stream<QList<InventoryCategory>> categories(Ref& ref)
{
    return tenantWatchedStream<QList<InventoryCategory>>(
        ref, inventoryRepositoryProvider, &InventoryRepository::watchCategories);
}

Stream<QList<Warehouse>> warehouses(Ref& ref)
{
    return tenantWatchedStream<QList<Warehouse>>(
        ref, inventoryRepositoryProvider, &InventoryRepository::watchWarehouses);
}

Stream<std::optional<Warehouse>> warehouse(Ref& ref, QString warehouseId)
{
    // Without a tenant the warehouse is still looked up, by its id alone.
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InventoryRepository> repository = ref.watch(inventoryRepositoryProvider);
    // The lambda captures copies of the id and the tenant and not the Ref, which must not be used
    // once this builder has returned.
    return watchedStream<std::optional<Warehouse>>(
        repository,
        [warehouseId, tenantId](const InventoryRepository& source, QObject* context, auto onData, auto onError) {
            source.watchWarehouse(warehouseId, tenantId, context, onData, onError);
        });
}

QCoro::Task<std::optional<Warehouse>> defaultWarehouse(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InventoryRepository> repository = ref.watch(inventoryRepositoryProvider);
    // Tested only after both watches, so that the repository is a dependency even while there is
    // no tenant.
    if (!tenantId)
        co_return std::nullopt;
    co_return co_await repository->getDefaultWarehouse(*tenantId);
}

QCoro::Task<double> totalInventoryValue(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InventoryRepository> repository = ref.watch(inventoryRepositoryProvider);
    if (!tenantId)
        co_return 0.0;
    // The repository local stays in the coroutine frame across the wait and keeps the object alive
    // until the value arrives.
    co_return co_await repository->getTotalInventoryValue(*tenantId);
}

} // namespace ledrovo::InventoryProviders
