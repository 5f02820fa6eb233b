#pragma once

// The writes of the stock dialogs, each through the inventory repository of the container: a new item, a new
// category and a stock movement. The stock value is not watched, so the writes that change it have it computed
// again. Each throws what the repository throws (a SKU taken, stock that does not suffice).
//
//     co_await StockWrites::createItem(container, AddItemForm::newItem(draft, tenantId));

#include "data/repositories/InventoryRecords.h"

#include <QCoro/QCoroTask>

namespace ledrovo
{

class ProviderContainer;

namespace StockWrites
{

// The item with its opening stock; the stock value is computed again.
QCoro::Task<> createItem(ProviderContainer& container, NewInventoryItem item);
QCoro::Task<> createCategory(ProviderContainer& container, NewInventoryCategory category);
// The movement and the item's new quantity; the stock value is computed again.
QCoro::Task<> recordMovement(ProviderContainer& container, NewStockMovement movement);

} // namespace StockWrites

} // namespace ledrovo
