#pragma once

// The stock list read a page at a time: the stock items a category, a warehouse, the low-stock flag and a
// search text keep, in the order the list asks for, with their categories, and the count, low-stock count
// and stock value of the same items from one grouped query, per currency (never added up from loaded
// rows). Reads run on the database worker.
//
//     StockListQuery query {.tenantId = tenantId, .search = text};
//     QList<InventoryItemWithCategory> rows = co_await reader.page(query, 0, 200);
//     StockListTotals totals = co_await reader.totals(query);

#include "data/database/tables/InventoryCategories.h"
#include "data/database/tables/InventoryItems.h"
#include "data/repositories/InventoryItemWithCategory.h"
#include "platform/sql/Database.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

enum class StockSortKey
{
    Name,
    Sku,
    Quantity,
    Value, // quantity × unit cost
};

struct StockListQuery
{
    QString tenantId {};
    std::optional<QString> categoryId {};
    std::optional<QString> warehouseId {};
    // Items that run low only (lowStockItemCondition).
    bool lowStockOnly = false;
    // A piece of the name, Arabic name, SKU or barcode, ASCII letters in any case; empty keeps all.
    QString search {};
    StockSortKey sortKey = StockSortKey::Name;
    bool descending = false;

    bool operator==(const StockListQuery&) const = default;
};

// Over the items a query keeps, its low-stock flag left out.
struct StockListTotals
{
    qint64 count = 0;
    qint64 lowStock = 0;
    // Quantity × unit cost, by the items' currency.
    QMap<QString, double> valueByCurrency {};
    // The decimals of each of those currencies (their smallest unit), which the value is shown with.
    QMap<QString, int> decimals {};

    bool operator==(const StockListTotals&) const = default;
};

class StockListReader
{
public:
    explicit StockListReader(AppDatabase& database);

    // The tables its reads depend on: a write to one of them (sql::Database::tablesWritten) calls for a
    // reload of the pages and totals.
    static const QSet<QString>& tables();

    QCoro::Task<QList<InventoryItemWithCategory>> page(StockListQuery query, qint64 offset, int count);
    QCoro::Task<StockListTotals> totals(StockListQuery query);
    // The totals again after every change to the stock items, until `context` is deleted.
    sql::Subscription* watchTotals(const StockListQuery& query,
                                   QObject* context,
                                   std::function<void(const StockListTotals&)> onData,
                                   std::function<void(const QString&)> onError = {}) const;

    QList<InventoryItemWithCategory>
    page(sql::Executor& executor, const StockListQuery& query, qint64 offset, int count) const;
    StockListTotals totals(sql::Executor& executor, const StockListQuery& query) const;
    sql::Statement pageStatement(const StockListQuery& query, qint64 offset, int count) const;
    sql::Statement totalsStatement(const StockListQuery& query) const;

private:
    sql::Select<InventoryItem> _pageSelect(const StockListQuery& query, qint64 offset, int count) const;

    AppDatabase& _database;
    InventoryItemsTable _items;
    InventoryCategoriesTable _categories;
};

} // namespace ledrovo
