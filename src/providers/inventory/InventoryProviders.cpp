#include "providers/inventory/InventoryProviders.h"

#include "providers/WatchedStream.h"

namespace ledrovo::InventoryProviders
{

// Every builder watches what it needs before its first suspension: the Ref is only valid while it runs.

Stream<QList<InventoryItemWithCategory>> items(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InventoryRepository> repository = ref.watch(inventoryRepositoryProvider);
    if (!tenantId)
        return Stream<QList<InventoryItemWithCategory>>::just({});
    return watchedStream<QList<InventoryItemWithCategory>>(
        repository,
        [tenantId = *tenantId](const InventoryRepository& source, QObject* context, auto onData, auto onError) {
            source.watchItems(tenantId, context, onData, onError);
        });
}

Stream<QList<InventoryItemWithCategory>> lowStockItems(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InventoryRepository> repository = ref.watch(inventoryRepositoryProvider);
    if (!tenantId)
        return Stream<QList<InventoryItemWithCategory>>::just({});
    return watchedStream<QList<InventoryItemWithCategory>>(
        repository,
        [tenantId = *tenantId](const InventoryRepository& source, QObject* context, auto onData, auto onError) {
            source.watchLowStockItems(tenantId, context, onData, onError);
        });
}

Stream<QList<InventoryCategory>> categories(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InventoryRepository> repository = ref.watch(inventoryRepositoryProvider);
    if (!tenantId)
        return Stream<QList<InventoryCategory>>::just({});
    return watchedStream<QList<InventoryCategory>>(
        repository,
        [tenantId = *tenantId](const InventoryRepository& source, QObject* context, auto onData, auto onError) {
            source.watchCategories(tenantId, context, onData, onError);
        });
}

Stream<QList<Warehouse>> warehouses(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InventoryRepository> repository = ref.watch(inventoryRepositoryProvider);
    if (!tenantId)
        return Stream<QList<Warehouse>>::just({});
    return watchedStream<QList<Warehouse>>(
        repository,
        [tenantId = *tenantId](const InventoryRepository& source, QObject* context, auto onData, auto onError) {
            source.watchWarehouses(tenantId, context, onData, onError);
        });
}

Stream<std::optional<Warehouse>> warehouse(Ref& ref, QString warehouseId)
{
    // Without a tenant the warehouse is still looked up, by its id alone.
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InventoryRepository> repository = ref.watch(inventoryRepositoryProvider);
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
    co_return co_await repository->getTotalInventoryValue(*tenantId);
}

} // namespace ledrovo::InventoryProviders
