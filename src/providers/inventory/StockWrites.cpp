/*
 * Carries out the stock writes as coroutines that own their record, taken by value so that it
 * lasts across the suspension. The container is held by reference and must outlive the task.
 */
#include "providers/inventory/StockWrites.h"

#include "platform/state/ProviderContainer.h"
#include "providers/inventory/InventoryProviders.h"

namespace ledrovo::StockWrites
{

// Each reads the repository before its first suspension and touches the container again only after the write.

QCoro::Task<> createItem(ProviderContainer& container, NewInventoryItem item)
{
    const std::shared_ptr<InventoryRepository> repository = container.read(inventoryRepositoryProvider);
    co_await repository->createItem(std::move(item));
    // A write that throws does not get here, so the value is left as it was.
    container.invalidate(totalInventoryValueProvider);
}

QCoro::Task<> createCategory(ProviderContainer& container, NewInventoryCategory category)
{
    const std::shared_ptr<InventoryRepository> repository = container.read(inventoryRepositoryProvider);
    // A category by itself holds no stock, so no value is invalidated.
    co_await repository->createCategory(std::move(category));
}

QCoro::Task<> recordMovement(ProviderContainer& container, NewStockMovement movement)
{
    const std::shared_ptr<InventoryRepository> repository = container.read(inventoryRepositoryProvider);
    co_await repository->recordMovement(std::move(movement));
    container.invalidate(totalInventoryValueProvider);
}

} // namespace ledrovo::StockWrites
