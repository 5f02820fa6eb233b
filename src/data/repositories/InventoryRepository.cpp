/*
 * Stores and reads the local stock book: items, their movements, categories and warehouses. Each
 * write runs as one database transaction that checks, changes the rows and queues what the server
 * needs; a refusal is thrown as DataRefusal from inside it or by the amount checks before it. A
 * movement is the only write here that changes an existing item: it turns the stored quantity into
 * a new balance and queues the difference. Warehouse writes also guard the code and the default
 * flag, and clear the old default before they set a new one. The reads are single lookups, one
 * sum, and subscriptions that share a few query helpers.
 */
#include "data/repositories/InventoryRepository.h"

#include "data/database/AppDatabase.h"
#include "data/errors/DataError.h"
#include "data/repositories/AmountChecks.h"
#include "data/repositories/CodeChecks.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/LowStockRules.h"
#include "data/repositories/QueuedWrite.h"
#include "data/sync/PullRequest.h"
#include "data/sync/PushLoop.h"
#include "data/sync/ServerJson.h"
#include "data/sync/StockCounts.h"
#include "data/sync/SyncedTables.h"
#include "data/sync/VersionedUpsert.h"
#include "data/sync/WireRow.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"

#include <QUuid>

#include <stdexcept>

namespace ledrovo
{

namespace
{

// NewInventoryItem carries no unit, so createItem gives every new item this one.
const QString defaultUnit = QStringLiteral("piece");
// The currency createItem stores on a new item. It also decides how many decimals the item's cost
// and price are rounded to, there and in later movements.
const QString stockDefaultCurrency = QString(BookCurrency::defaultCode);
const char* const warehouseNotFoundMessage = "Warehouse not found or does not belong to tenant";

// Makes the key on the client as UUID text without braces. The id is therefore known before the
// insert, and the row, its queue entry and the read after the insert can all use it.
QString newStockRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The stock after the movement; throws the movement's refusals.
double quantityAfter(const InventoryItem& item, const NewStockMovement& movement)
{
    // Stock 10 and an "in" of 5 give 15. The types are compared as exact strings, so any other
    // spelling falls through to the refusal at the end.
    if (movement.movementType == movementtype::in)
        return item.quantity + movement.quantity;
    if (movement.movementType == movementtype::out) {
        const double remaining = item.quantity - movement.quantity;
        // Taking out exactly what is there leaves 0 and passes. Stock 3 with 5 taken out gives -2:
        // a tracked item refuses this, while an item that does not track stock goes on with the
        // negative balance.
        if (remaining < 0.0 && item.trackStock)
            throw DataRefusal(DataErrorKind::InsufficientStock, "Insufficient stock");
        return remaining;
    }
    // The quantity is the new level itself, not a difference: stock 10 adjusted to 4 gives 4. The
    // caller works out the change of -6 from the old and new levels.
    if (movement.movementType == movementtype::adjustment)
        return movement.quantity;
    throw DataRefusal(DataErrorKind::UnknownValue, "Invalid movement type");
}

// Takes the default flag off every default warehouse of the tenant, touching nothing else on
// those rows: they keep their update time and sync state, and nothing is queued for them.
void clearDefaults(sql::Executor& executor, const WarehousesTable& warehouses, const QString& tenantId)
{
    const WarehousesCompanion cleared {.isDefault = false};
    // When the tenant has no default warehouse yet, the condition matches no row and nothing
    // changes.
    executor.update(
        warehouses, cleared, sql::where(QStringLiteral("tenant_id = ? AND is_default = ?"), tenantId, true));
}

// With a tenant given, another tenant's warehouse matches no row, so callers can't tell it from an
// unknown id. Without one, the id alone decides.
sql::Condition warehouseCondition(const QString& warehouseId, const std::optional<QString>& tenantId)
{
    if (tenantId)
        return sql::where(QStringLiteral("id = ? AND tenant_id = ?"), warehouseId, *tenantId);
    return sql::where(QStringLiteral("id = ?"), warehouseId);
}

// Another warehouse of the tenant whose code has the same normal form refuses the code.
void requireFreeWarehouseCode(sql::Executor& executor,
                              const QString& tenantId,
                              const QString& code,
                              const QString& ownId = {})
{
    // The check uses the caller's executor, so it belongs to the same transaction as the write it
    // guards, and its refusal stops that write before any row is changed.
    if (codechecks::isTaken(executor, QStringLiteral("warehouses"), QStringLiteral("code"), tenantId, code, ownId))
        throw DataRefusal(DataErrorKind::WarehouseCodeTaken, "Warehouse code already in use");
}

// Builds the one set of columns that updateWarehouse both stores and queues. An update that only
// clears the phone yields phone as NULL plus the default flag, the update time and the sync mark;
// code, name, address and the rest stay absent and keep their stored values.
WarehousesCompanion warehouseUpdateColumns(const WarehouseUpdate& update, const QDateTime& now)
{
    WarehousesCompanion changes;
    // For columns that can't be cleared: none leaves the slot absent, so the stored value stays.
    auto put = [](auto& slot, const auto& value) {
        if (value)
            slot = *value;
    };
    put(changes.code, update.code);
    put(changes.name, update.name);
    // These three columns may be NULL, so they need three states: absent keeps, a value writes,
    // and a present null clears. The put helper above knows only the first two.
    applyEdit(changes.nameAr, update.nameAr);
    applyEdit(changes.address, update.address);
    applyEdit(changes.phone, update.phone);
    put(changes.isActive, update.isActive);
    // WarehouseUpdate starts with isDefault as false, so a caller editing another field of the
    // default warehouse must pass true, or the warehouse loses the flag.
    changes.isDefault = update.isDefault;
    changes.updatedAt = now;
    // Marks the stored row as holding a change that the server does not have yet.
    changes.isSynced = false;
    return changes;
}

} // namespace

InventoryRepository::InventoryRepository(AppDatabase& database, HttpClient* http)
    : _database(database)
    , _http(http)
    , _syncDao(database)
{
}

// The checks run inside the coroutines, so their refusals reach the caller at its co_await like
// every other failure.

QCoro::Task<InventoryMovement> InventoryRepository::recordMovement(NewStockMovement movement)
{
    // This must come before quantityAfter: comparisons with NaN are false, so a NaN quantity would
    // pass its test for a negative remainder and end up as the item's stock.
    amountchecks::requireFinite(movement.quantity, "Quantity");
    amountchecks::requirePrice(movement.unitCost, "Unit cost");
    const QString id = newStockRowId();
    // One time is taken for the whole job, so the movement, the queued stock change and the item's
    // update time agree.
    const QDateTime now = Clock::now();
    // The job holds copies of the tables, the DAO and the arguments and does not capture the
    // repository, so it does not depend on this object or on the parameters when it runs.
    auto record = [items = _database.inventoryItems(),
                   movements = _database.inventoryMovements(),
                   sync = _syncDao,
                   movement,
                   id,
                   now](sql::Executor& executor) {
        // The item is read in the same transaction that later writes its quantity, so the new
        // balance builds on the very stock it replaces.
        const std::optional<InventoryItem> item
            = executor.getSingleOrNull(sql::select(items).where(QStringLiteral("id = ?"), movement.itemId));
        if (!item)
            throw DataRefusal(DataErrorKind::InventoryItemNotFound, "Item not found");
        // This may throw, and it comes before the first write, so a refused movement leaves
        // neither a movement row nor a queued change.
        const double balance = quantityAfter(*item, movement);
        // The cost is held at the unit of the item's currency, on the movement and on the item alike.
        const double unitCost = Money::rounded(
            movement.unitCost, CurrencyRepository::decimalsOf(executor, CurrenciesTable(), item->currency));

        // The quantity is kept as entered, so for an adjustment it is the level and not the
        // difference. With stock 10 adjusted to 4, the row holds quantity 4 and balanceAfter 4,
        // while the change queued below is -6.
        const InventoryMovementsCompanion row {
            .id = id,
            .itemId = movement.itemId,
            .movementType = movement.movementType,
            .quantity = movement.quantity,
            .unitCost = unitCost,
            .balanceAfter = balance,
            .reason = std::optional<QString>(),
            .reference = std::optional<QString>(),
            .transactionId = std::optional<QString>(),
            .invoiceId = std::optional<QString>(),
            .notes = movement.notes,
            .movementDate = movement.movementDate,
            .createdAt = now,
        };
        executor.insert(movements, row);

        // The movement stays in this book. The change of the count waits beside it (StockCounts.h), so that the
        // server's count takes this change and those of other installations alike; the item itself is no longer
        // synced, and the next run queues it again.
        queueStockChange(executor,
                         sync,
                         id,
                         movement.itemId,
                         balance - item->quantity,
                         movement.movementType == movementtype::in ? std::optional<double>(unitCost) : std::nullopt,
                         now);
        InventoryItemsCompanion stock {.quantity = balance};
        // Only incoming stock sets the item's cost, and it replaces the old cost without
        // averaging: 10 pieces at 2.00 and then 5 at 3.00 leave 15 at 3.00. For "out" and
        // "adjustment" the column stays absent, so the item keeps its cost although the movement
        // row records the one given.
        if (movement.movementType == movementtype::in)
            stock.unitCost = unitCost;
        stock.updatedAt = now;
        stock.isSynced = false;
        executor.update(items, stock, sql::where(QStringLiteral("id = ?"), movement.itemId));
        // Returns the row as the database holds it, with the rounded cost, rather than the
        // caller's input.
        return executor.getSingle(sql::select(movements).where(QStringLiteral("id = ?"), id));
    };
    QCoro::Task<InventoryMovement> recorded = _database.transaction(std::move(record));
    co_return co_await std::move(recorded);
}

QCoro::Task<InventoryItem> InventoryRepository::createItem(NewInventoryItem item)
{
    amountchecks::requireFinite(item.quantity, "Quantity");
    amountchecks::requirePrice(item.unitCost, "Unit cost");
    amountchecks::requirePrice(item.sellingPrice, "Selling price");
    amountchecks::requireFinite(item.reorderLevel, "Reorder level");
    const QString id = newStockRowId();
    const QDateTime now = Clock::now();
    // The amounts here are still as entered. Rounding has to wait for the job, because the
    // currency's decimals are looked up through the executor.
    const InventoryItemsCompanion row {
        .id = id,
        .tenantId = item.tenantId,
        .warehouseId = item.warehouseId,
        .categoryId = item.categoryId,
        .sku = item.sku,
        .name = item.name,
        .nameAr = item.nameAr,
        .description = std::optional<QString>(),
        .unit = defaultUnit,
        .quantity = item.quantity,
        .unitCost = item.unitCost,
        .sellingPrice = item.sellingPrice,
        .currency = stockDefaultCurrency,
        .reorderLevel = item.reorderLevel,
        .barcode = std::optional<QString>(),
        .inventoryAccountId = std::optional<QString>(),
        .cogsAccountId = std::optional<QString>(),
        .salesAccountId = std::optional<QString>(),
        .createdAt = now,
        .updatedAt = now,
    };
    auto write = [items = _database.inventoryItems(), sync = _syncDao, row, now](sql::Executor& executor) {
        // The SKU has to be free within the item's tenant. Checking inside the transaction that
        // inserts keeps the check and the insert together, so the answer still holds when the row
        // is written.
        if (codechecks::isTaken(executor,
                                QStringLiteral("inventory_items"),
                                QStringLiteral("sku"),
                                row.tenantId.value(),
                                row.sku.value()))
            throw DataRefusal(DataErrorKind::SkuTaken, "SKU already in use");
        // Cost and price are held at the unit of the item's currency, as stored and as sent.
        InventoryItemsCompanion held = row;
        // With two decimals, a cost of 1.239 is held as 1.24. The rounded copy goes to both the
        // insert and the queue; passing the unrounded row to either would make the book and the
        // server differ.
        const int decimals = CurrencyRepository::decimalsOf(executor, CurrenciesTable(), row.currency.value());
        held.unitCost = Money::rounded(row.unitCost.value(), decimals);
        held.sellingPrice = Money::rounded(row.sellingPrice.value(), decimals);
        executor.insert(items, held);
        queueRow(executor, sync, syncedtables::inventoryItems(), QStringLiteral("create"), row.id.value(), held, now);
        // Reading back also fills in columns the companion never set, such as trackStock, which
        // quantityAfter relies on later.
        return executor.getSingle(sql::select(items).where(QStringLiteral("id = ?"), row.id.value()));
    };
    QCoro::Task<InventoryItem> stored = _database.transaction(std::move(write));
    co_return co_await std::move(stored);
}

QCoro::Task<InventoryCategory> InventoryRepository::createCategory(NewInventoryCategory category)
{
    const QString id = newStockRowId();
    const QDateTime now = Clock::now();
    // The parent is written as none, so a category created here starts without one.
    const InventoryCategoriesCompanion row {
        .id = id,
        .tenantId = category.tenantId,
        .name = category.name,
        .nameAr = category.nameAr,
        .parentId = std::optional<QString>(),
        .description = std::optional<QString>(),
        .createdAt = now,
        .updatedAt = now,
    };
    // There are no amounts to check, so this is a plain function that hands on the helper's task
    // instead of a coroutine. The lambda does only the local insert; the table, row and time are
    // passed beside it for the queue entry.
    return writeQueuedCreate(_database,
                             _syncDao,
                             syncedtables::inventoryCategories(),
                             row,
                             now,
                             [categories = _database.inventoryCategories(), row](sql::Executor& executor) {
                                 executor.insert(categories, row);
                             });
}

QCoro::Task<Warehouse> InventoryRepository::createWarehouse(NewWarehouse warehouse)
{
    const QString id = newStockRowId();
    const QDateTime now = Clock::now();
    const WarehousesCompanion row {
        .id = id,
        .tenantId = warehouse.tenantId,
        .code = warehouse.code,
        .name = warehouse.name,
        .nameAr = warehouse.nameAr,
        .address = warehouse.address,
        .phone = warehouse.phone,
        .isDefault = warehouse.isDefault,
        .isActive = warehouse.isActive,
        .createdAt = now,
        .updatedAt = now,
    };
    return writeQueuedCreate(_database,
                             _syncDao,
                             syncedtables::warehouses(),
                             row,
                             now,
                             [warehouses = _database.warehouses(), row, warehouse](sql::Executor& executor) {
                                 // The code is checked first, so a refused code is reported before
                                 // any other warehouse loses its default flag.
                                 requireFreeWarehouseCode(executor, warehouse.tenantId, warehouse.code);
                                 // This must run before the insert. Afterwards the new row would
                                 // match the condition too and lose the flag it was just given.
                                 if (warehouse.isDefault)
                                     clearDefaults(executor, warehouses, warehouse.tenantId);
                                 executor.insert(warehouses, row);
                             });
}

QCoro::Task<> InventoryRepository::updateWarehouse(WarehouseUpdate update)
{
    const QDateTime now = Clock::now();
    return _database.transaction(
        [warehouses = _database.warehouses(), sync = _syncDao, update, now](sql::Executor& executor) {
            // The stored row serves three purposes: it proves that the warehouse exists for the
            // given tenant, it supplies the tenant id when the update carries none, and it is the
            // old state that the queued edit is compared with. It therefore has to be read before
            // anything below changes the row.
            const std::optional<Warehouse> stored = executor.getSingleOrNull(
                sql::select(warehouses).where(warehouseCondition(update.warehouseId, update.tenantId)));
            if (!stored)
                throw DataRefusal(DataErrorKind::WarehouseNotFound, warehouseNotFoundMessage);
            // Checked only when the edit carries a code. The stored id is passed along so that a
            // warehouse sent with its own unchanged code does not clash with itself.
            if (update.code)
                requireFreeWarehouseCode(executor, stored->tenantId, *update.code, stored->id);
            // If this warehouse is already the default, it loses the flag here too, and the update
            // below sets it again. In the reverse order the tenant would end up with no default.
            if (update.isDefault)
                clearDefaults(executor, warehouses, stored->tenantId);
            const WarehousesCompanion changes = warehouseUpdateColumns(update, now);
            // The id alone is enough here, because the read above has already applied the tenant
            // condition.
            executor.update(warehouses, changes, sql::where(QStringLiteral("id = ?"), update.warehouseId));
            // Only what the user changed goes out (the default flag always): an edit on another installation of
            // another field stands.
            queueRow(executor,
                     sync,
                     syncedtables::warehouses(),
                     changes,
                     EditOf<Warehouse> {*stored, {QStringLiteral("is_default")}},
                     now);
        });
}

QCoro::Task<std::optional<InventoryItem>> InventoryRepository::getItem(QString itemId)
{
    // Looks at the id alone, so an item marked as deleted is returned as well, unlike in the item
    // lists below.
    return _database.getSingleOrNull(sql::select(_database.inventoryItems()).where(QStringLiteral("id = ?"), itemId));
}

QCoro::Task<std::optional<Warehouse>> InventoryRepository::getWarehouse(QString warehouseId,
                                                                        std::optional<QString> tenantId)
{
    // A warehouse of another tenant comes back as none, not as a refusal as in updateWarehouse.
    return _database.getSingleOrNull(
        sql::select(_database.warehouses()).where(warehouseCondition(warehouseId, tenantId)));
}

QCoro::Task<std::optional<Warehouse>> InventoryRepository::getDefaultWarehouse(QString tenantId)
{
    // Expects at most one match, which the writes above keep up by clearing the old default first.
    // Activity is not part of the condition, so an inactive default is found here although
    // watchWarehouses leaves it out.
    return _database.getSingleOrNull(
        sql::select(_database.warehouses()).where(QStringLiteral("tenant_id = ? AND is_default = ?"), tenantId, true));
}

QCoro::Task<double> InventoryRepository::getTotalInventoryValue(QString tenantId)
{
    // The database multiplies and adds, so no items are loaded: 10 pieces at 2.50 and 4 at 3.00
    // give 37.00. An item with negative stock lowers the total.
    return _database.sum(
        sql::select(_database.inventoryItems()).where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId),
        QStringLiteral("quantity * unit_cost"));
}

sql::Subscription* InventoryRepository::watchItems(const QString& tenantId,
                                                   QObject* context,
                                                   std::function<void(const QList<InventoryItemWithCategory>&)> onData,
                                                   std::function<void(const QString&)> onError) const
{
    // The columns carry their table name because watchItemsWithCategory joins the categories,
    // which have a tenant_id of their own; a bare name would be ambiguous there.
    auto query
        = sql::select(_database.inventoryItems())
              .where(QStringLiteral("inventory_items.tenant_id = ? AND inventory_items.deleted_at IS NULL"), tenantId);
    return watchItemsWithCategory(std::move(query), context, std::move(onData), std::move(onError));
}

sql::Subscription*
InventoryRepository::watchLowStockItems(const QString& tenantId,
                                        QObject* context,
                                        std::function<void(const QList<InventoryItemWithCategory>&)> onData,
                                        std::function<void(const QString&)> onError) const
{
    // The same base as watchItems, narrowed by the shared rule from LowStockRules.h. A change to
    // what counts as low belongs there, not in this query.
    auto query
        = sql::select(_database.inventoryItems())
              .where(QStringLiteral("inventory_items.tenant_id = ? AND inventory_items.deleted_at IS NULL"), tenantId)
              .where(lowStockItemCondition());
    return watchItemsWithCategory(std::move(query), context, std::move(onData), std::move(onError));
}

// The common end of both item lists. The caller passes a query that only filters; the join, the
// order by name and the pairing with categories are added here, so both lists give rows of the
// same shape.
sql::Subscription*
InventoryRepository::watchItemsWithCategory(sql::Select<InventoryItem> query,
                                            QObject* context,
                                            std::function<void(const QList<InventoryItemWithCategory>&)> onData,
                                            std::function<void(const QString&)> onError) const
{
    const InventoryCategoriesTable categories = _database.inventoryCategories();
    // An outer join keeps items that have no category or whose category row is missing; an inner
    // join would drop them from the stock lists.
    query.leftOuterJoin(categories, QStringLiteral("inventory_categories.id = inventory_items.category_id"))
        .orderBy(QStringLiteral("inventory_items.name ASC"));
    // The subscription lives on after this method returns, so the read job keeps its own copies of
    // the query and the tables instead of references to locals.
    std::function<QList<InventoryItemWithCategory>(sql::Executor&)> read
        = [query, items = _database.inventoryItems(), categories](sql::Executor& executor) {
              QList<InventoryItemWithCategory> result;
              // Each joined row holds the columns of both tables. The item part is always there,
              // while the category part reads as none when the join found no match.
              for (const sql::JoinedRow& row : executor.getJoined(query))
                  result.append({row.read(items), row.readOrNull(categories)});
              return result;
          };
    return _database.watchJob(read, context, std::move(onData), std::move(onError));
}

sql::Subscription* InventoryRepository::watchCategories(const QString& tenantId,
                                                        QObject* context,
                                                        std::function<void(const QList<InventoryCategory>&)> onData,
                                                        std::function<void(const QString&)> onError) const
{
    // The tenant is the only filter, and the list comes sorted by name.
    return _database.watch(sql::select(_database.inventoryCategories())
                               .where(QStringLiteral("tenant_id = ?"), tenantId)
                               .orderBy(QStringLiteral("name ASC")),
                           context,
                           std::move(onData),
                           std::move(onError));
}

sql::Subscription* InventoryRepository::watchWarehouses(const QString& tenantId,
                                                        QObject* context,
                                                        std::function<void(const QList<Warehouse>&)> onData,
                                                        std::function<void(const QString&)> onError) const
{
    // The flag is sorted descending, so the default warehouse comes first and the others follow by
    // name. Inactive warehouses are left out.
    return _database.watch(sql::select(_database.warehouses())
                               .where(QStringLiteral("tenant_id = ? AND is_active = ?"), tenantId, true)
                               .orderBy(QStringLiteral("is_default DESC, name ASC")),
                           context,
                           std::move(onData),
                           std::move(onError));
}

sql::Subscription* InventoryRepository::watchWarehouse(const QString& warehouseId,
                                                       const std::optional<QString>& tenantId,
                                                       QObject* context,
                                                       std::function<void(const std::optional<Warehouse>&)> onData,
                                                       std::function<void(const QString&)> onError) const
{
    // Uses the same condition as getWarehouse, so the watch and the single lookup agree on which
    // warehouse matches; onData takes an optional because there may be none.
    return _database.watchSingleOrNull(
        sql::select(_database.warehouses()).where(warehouseCondition(warehouseId, tenantId)),
        context,
        std::move(onData),
        std::move(onError));
}

} // namespace ledrovo
