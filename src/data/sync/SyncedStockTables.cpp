// The descriptions of the stock's synced tables: warehouses, categories, items and their movements.

#include "data/repositories/PageDecimals.h"
#include "data/sync/StockCounts.h"
#include "data/sync/SyncedTableKeys.h"
#include "data/sync/SyncedTables.h"

namespace ledrovo::syncedtables
{

namespace
{

bool namesStockCurrency(const ServerRow<InventoryItem>& server)
{
    const sql::Value<QString>& named = server.overwrite.currency;
    return named.isPresent() && !named.isNullMarker() && !named.value().isEmpty();
}

// A stock item's cost and price are in its own currency: the one the server's copy names, else the one of the item
// held here; an item that names none is in the business's.
QString stockCurrency(sql::Executor& executor,
                      const ServerRow<InventoryItem>& server,
                      const std::optional<InventoryItem>& local)
{
    if (namesStockCurrency(server))
        return server.overwrite.currency.value();
    if (local && !local->currency.isEmpty())
        return local->currency;
    return CurrencyRepository::bookCurrencyOf(executor, TenantsTable(), server.tenantId);
}

int stockDecimals(sql::Executor& executor,
                  pagedecimals::Lookup& decimals,
                  const ServerRow<InventoryItem>& server,
                  const std::optional<InventoryItem>& local)
{
    return decimals.of(stockCurrency(executor, server, local));
}

// An item the server's copy names no currency of is written in the currency its money was held at, rather than in
// the column's default.
PulledCheck<InventoryItem> stockInItsCurrency(sql::Executor& executor,
                                              pagedecimals::Lookup&,
                                              const ServerRow<InventoryItem>& server,
                                              const std::optional<InventoryItem>& local)
{
    if (namesStockCurrency(server))
        return {};
    PulledCheck<InventoryItem> checked;
    checked.completedRow = server.row;
    checked.completedRow->currency = stockCurrency(executor, server, local);
    return checked;
}

// The server's count of an item plus the changes of it made here that wait to go, and the cost of the stock taken in
// here last.
bool addWaitingStockChange(sql::Executor& executor, ServerRow<InventoryItem>& server)
{
    bool changed = false;
    if (server.overwrite.quantity.isPresent()) {
        const double change = stockChangeNotIn(executor, server.id, server.overwrite.quantity.value());
        if (change != 0.0) {
            server.overwrite.quantity = server.overwrite.quantity.value() + change;
            server.row.quantity = server.row.quantity.value() + change;
            changed = true;
        }
    }
    if (server.overwrite.unitCost.isPresent()) {
        if (const std::optional<double> cost = waitingUnitCost(executor, server.id)) {
            server.overwrite.unitCost = *cost;
            server.row.unitCost = *cost;
            changed = true;
        }
    }
    return changed;
}

} // namespace

const SyncedTable<Warehouse>& warehouses()
{
    static const SyncedTable<Warehouse> table {
        .entityType = QStringLiteral("warehouse"),
        .basePath = QStringLiteral("/api/v1/inventory/warehouses"),
        .conflictStatuses = {409, 400},
        .requeued = true,
        .uniqueKeys = {identifyingKey("warehouses", "code")},
        .listed = true,
    };
    return table;
}

const SyncedTable<InventoryCategory>& inventoryCategories()
{
    static const SyncedTable<InventoryCategory> table {
        .entityType = QStringLiteral("inventory_category"),
        .basePath = QStringLiteral("/api/v1/inventory/categories"),
        .conflictStatuses = {409, 400},
        .requeued = true,
    };
    return table;
}

const SyncedTable<InventoryItem>& inventoryItems()
{
    static const SyncedTable<InventoryItem> table {
        .entityType = QStringLiteral("inventory_item"),
        .basePath = QStringLiteral("/api/v1/inventory/items"),
        .conflictStatuses = {409, 400},
        .requeued = true,
        // The server calls the reorder level "reorder_point" and keeps no account ids on items.
        .wireNames = {{QStringLiteral("reorder_level"), "reorder_point", true}},
        .notSent = {QStringLiteral("inventory_account_id"),
                    QStringLiteral("cogs_account_id"),
                    QStringLiteral("sales_account_id")},
        // A create carries the count the server last had; the changes made here since follow it after the
        // run's pulls (StockCounts.h).
        .sentRows = countsAsTheServerHasThem,
        .references
        = {{QStringLiteral("warehouse_id"), QStringLiteral("warehouses"), QStringLiteral("item's warehouse")},
           {QStringLiteral("category_id"), QStringLiteral("inventory_categories"), QStringLiteral("item's category")},
           accountReference(QStringLiteral("inventory_account_id"), QStringLiteral("item's account")),
           accountReference(QStringLiteral("cogs_account_id"), QStringLiteral("item's account")),
           accountReference(QStringLiteral("sales_account_id"), QStringLiteral("item's account"))},
        .uniqueKeys = {identifyingKey("inventory_items", "sku")},
        .check = stockInItsCurrency,
        // A pulled count is the server's and the changes made here that it has not taken yet.
        .addLocalShare = addWaitingStockChange,
        .listed = true,
        .moneyColumns = {QStringLiteral("unit_cost"), QStringLiteral("selling_price")},
        .moneyDecimals = stockDecimals,
    };
    return table;
}

// Never sent: an item's count and cost travel in the item's own record. Records an older version queued wait
// only to be taken out of the queue; their tenant is their item's.
const SyncedTable<InventoryMovement>& inventoryMovements()
{
    static const SyncedTable<InventoryMovement> table {
        .entityType = QStringLiteral("inventory_movement"),
        .parent
        = WireParent {QStringLiteral("item_id"), QStringLiteral("inventory_items"), QStringLiteral("movement's item")},
    };
    return table;
}

} // namespace ledrovo::syncedtables
