#pragma once

// The writes of the warehouse forms and of the warehouses dialog, through the inventory repository of the
// container: a new warehouse and a change to one. A warehouse made the default takes the flag off the others, so
// the default warehouse is read again after each. Each throws what the repository throws (a code taken, a
// warehouse of another tenant).
//
//     co_await WarehouseWrites::updateWarehouse(container, WarehouseForm::update(draft, warehouseId, tenantId));

#include "data/repositories/InventoryRecords.h"

#include <QCoro/QCoroTask>

namespace ledrovo
{

class ProviderContainer;

namespace WarehouseWrites
{

QCoro::Task<> createWarehouse(ProviderContainer& container, NewWarehouse warehouse);
QCoro::Task<> updateWarehouse(ProviderContainer& container, WarehouseUpdate update);

} // namespace WarehouseWrites

} // namespace ledrovo
