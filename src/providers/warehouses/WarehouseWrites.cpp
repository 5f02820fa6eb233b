/*
 * Passes warehouse writes to the inventory repository and, once one has finished, invalidates the
 * default warehouse held by the container.
 */
#include "providers/warehouses/WarehouseWrites.h"

#include "platform/state/ProviderContainer.h"
#include "providers/inventory/InventoryProviders.h"

namespace ledrovo::WarehouseWrites
{

QCoro::Task<> createWarehouse(ProviderContainer& container, NewWarehouse warehouse)
{
    const std::shared_ptr<InventoryRepository> repository = container.read(inventoryRepositoryProvider);
    co_await repository->createWarehouse(std::move(warehouse));
    // Reached only when the write succeeded: an exception from the repository leaves through the
    // co_await, and the provider is not invalidated.
    container.invalidate(defaultWarehouseProvider);
}

QCoro::Task<> updateWarehouse(ProviderContainer& container, WarehouseUpdate update)
{
    const std::shared_ptr<InventoryRepository> repository = container.read(inventoryRepositoryProvider);
    co_await repository->updateWarehouse(std::move(update));
    container.invalidate(defaultWarehouseProvider);
}

} // namespace ledrovo::WarehouseWrites
