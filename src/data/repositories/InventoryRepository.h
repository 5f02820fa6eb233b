#pragma once

// The local side of the inventory: creates stock items, categories and warehouses (each queued
// for the server in the same database transaction), edits warehouses while keeping at most one
// default per tenant, records stock movements that rewrite an item's quantity and cost, and
// serves the watched lists, the low-stock list and the stock value.
//
// A stock movement stays in this book: it marks its item unsynced, so the next sync run queues the item
// again with its new count and cost.

#include "data/database/dao/SyncDao.h"
#include "data/database/tables/InventoryCategories.h"
#include "data/database/tables/InventoryItems.h"
#include "data/database/tables/InventoryMovements.h"
#include "data/database/tables/Warehouses.h"
#include "data/repositories/InventoryItemWithCategory.h"
#include "data/repositories/InventoryRecords.h"
#include "data/sync/SyncRun.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;
class HttpClient;

class InventoryRepository
{
public:
    // Without an HTTP client the repository works locally only.
    explicit InventoryRepository(AppDatabase& database, HttpClient* http = nullptr);

    // Reads the item and sets its quantity from the movement, in one database transaction with
    // the movement's own row, so overlapping movements never lose one another's change:
    //   "in"          quantity + moved; the movement's unit cost becomes the item's cost;
    //   "out"         quantity - moved; below zero only when the item does not track its stock
    //                 ("Insufficient stock" otherwise);
    //   "adjustment"  the moved quantity is the new stock level.
    // The item is updated now and the movement queued ("inventory_movement", "create") in the same
    // transaction; the item's sync state is left as it is. "Item not found" (of any
    // tenant, deleted or not) comes before "Invalid movement type". A quantity or cost that is
    // not a finite number, and a negative cost, are refused before anything is read.
    QCoro::Task<InventoryMovement> recordMovement(NewStockMovement movement);

    // Stores an active, tracked item in "piece" and "SDG" and queues ("inventory_item", "create"),
    // both or neither. A SKU whose normal form (IdentifyingText) another item of the tenant's has, deleted or not,
    // is refused (DataErrorKind::SkuTaken) and nothing is written.
    QCoro::Task<InventoryItem> createItem(NewInventoryItem item);
    // Stores a category and queues ("inventory_category", "create"), both or neither.
    QCoro::Task<InventoryCategory> createCategory(NewInventoryCategory category);
    // Stores a warehouse and queues ("warehouse", "create"). A default warehouse first takes the
    // flag off the tenant's other warehouses; all of it commits together or not at all, so a
    // refused insert leaves the old default in place. A code whose normal form (IdentifyingText) another warehouse
    // of the tenant's has is refused (DataErrorKind::WarehouseCodeTaken), on an update too.
    QCoro::Task<Warehouse> createWarehouse(NewWarehouse warehouse);
    // Writes the given fields and the default flag (updated now, not synced) and queues
    // ("warehouse", "update"), all in one transaction; making it the default takes the flag off
    // the other warehouses of its own tenant. "Warehouse not found or does not belong to tenant".
    QCoro::Task<> updateWarehouse(WarehouseUpdate update);

    // Any tenant, deleted or not.
    QCoro::Task<std::optional<InventoryItem>> getItem(QString itemId);
    QCoro::Task<std::optional<Warehouse>> getWarehouse(QString warehouseId, std::optional<QString> tenantId = {});
    // Active or not; throws when the tenant has several defaults (as rows pulled from a server may).
    QCoro::Task<std::optional<Warehouse>> getDefaultWarehouse(QString tenantId);
    // The sum of quantity x unit cost over the tenant's items that are not deleted, active or not;
    // negative stock lowers it.
    QCoro::Task<double> getTotalInventoryValue(QString tenantId);

    // Watched reads: the current result at once, again after every write to the tables they read,
    // until `context` is deleted.
    //
    // The tenant's items that are not deleted, active or not, by name, each with its category.
    sql::Subscription* watchItems(const QString& tenantId,
                                  QObject* context,
                                  std::function<void(const QList<InventoryItemWithCategory>&)> onData,
                                  std::function<void(const QString&)> onError = {}) const;
    // watchItems narrowed to active items at or below their reorder level; an item without one is
    // never low, and whether the item tracks its stock does not matter.
    sql::Subscription* watchLowStockItems(const QString& tenantId,
                                          QObject* context,
                                          std::function<void(const QList<InventoryItemWithCategory>&)> onData,
                                          std::function<void(const QString&)> onError = {}) const;
    // The tenant's categories by name.
    sql::Subscription* watchCategories(const QString& tenantId,
                                       QObject* context,
                                       std::function<void(const QList<InventoryCategory>&)> onData,
                                       std::function<void(const QString&)> onError = {}) const;
    // The tenant's active warehouses, the default first, then by name.
    sql::Subscription* watchWarehouses(const QString& tenantId,
                                       QObject* context,
                                       std::function<void(const QList<Warehouse>&)> onData,
                                       std::function<void(const QString&)> onError = {}) const;
    // The warehouse (of that tenant when one is given), or none while no row matches.
    sql::Subscription* watchWarehouse(const QString& warehouseId,
                                      const std::optional<QString>& tenantId,
                                      QObject* context,
                                      std::function<void(const std::optional<Warehouse>&)> onData,
                                      std::function<void(const QString&)> onError = {}) const;

private:
    sql::Subscription* watchItemsWithCategory(sql::Select<InventoryItem> query,
                                              QObject* context,
                                              std::function<void(const QList<InventoryItemWithCategory>&)> onData,
                                              std::function<void(const QString&)> onError) const;

    AppDatabase& _database;
    HttpClient* _http = nullptr;
    SyncDao _syncDao;
};

} // namespace ledrovo
