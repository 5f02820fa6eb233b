#pragma once

// The inventory in the provider graph: the shared inventory repository and the per-tenant reads that the
// inventory and warehouse screens watch. Without a tenant, lists are one empty list, the default warehouse is
// none and the stock value is 0.
//
//     container.listen(warehouseProvider(warehouseId), this, render, true);   // follows edits of that warehouse
//     container.refresh(totalInventoryValueProvider);                          // never recomputed by itself

#include "data/repositories/InventoryRepository.h"
#include "providers/RepositoryProviders.h"

#include <optional>

namespace ledrovo
{

inline const Provider<std::shared_ptr<InventoryRepository>>
    inventoryRepositoryProvider(&buildRepository<InventoryRepository>);

namespace InventoryProviders
{

Stream<QList<InventoryItemWithCategory>> items(Ref& ref);
Stream<QList<InventoryCategory>> categories(Ref& ref);
Stream<QList<Warehouse>> warehouses(Ref& ref);
Stream<std::optional<Warehouse>> warehouse(Ref& ref, QString warehouseId);
QCoro::Task<std::optional<Warehouse>> defaultWarehouse(Ref& ref);
QCoro::Task<double> totalInventoryValue(Ref& ref);

} // namespace InventoryProviders

// The tenant's items that are not deleted, by name, each with its category; re-emitted after a change to the
// items or the categories.
inline const StreamProvider<QList<InventoryItemWithCategory>> inventoryItemsProvider(&InventoryProviders::items);
inline const StreamProvider<QList<InventoryCategory>> inventoryCategoriesProvider(&InventoryProviders::categories);
// Active warehouses, the default first, then by name.
inline const StreamProvider<QList<Warehouse>> warehousesProvider(&InventoryProviders::warehouses);
// One warehouse, restricted to the current tenant when there is one.
inline const StreamProviderFamily<std::optional<Warehouse>, QString> warehouseProvider(&InventoryProviders::warehouse);
inline const FutureProvider<std::optional<Warehouse>> defaultWarehouseProvider(&InventoryProviders::defaultWarehouse);
// Computed again only when the tenant or the repository changes, or when a screen refreshes it.
inline const FutureProvider<double> totalInventoryValueProvider(&InventoryProviders::totalInventoryValue);

} // namespace ledrovo
