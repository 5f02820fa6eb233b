/*
 * Builds and runs the SQL behind a filtered, sorted stock list and its totals. Pages and totals
 * share the conditions that keptItems makes from the query; the page alone also narrows by the
 * low-stock flag, so switching that flag leaves the totals as they were. The coroutine overloads
 * and watchTotals hand a copy of the reader and the query to a database job, and the overloads
 * taking an executor do the work there: build the statement, run it and look up the decimals of
 * the currencies.
 */
#include "data/repositories/StockListReader.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/ListSearch.h"
#include "data/repositories/LowStockRules.h"
#include "data/repositories/PageDecimals.h"
#include "platform/sql/ResultCursor.h"

namespace ledrovo
{

namespace
{

// What a query keeps, its low-stock flag aside: that narrows the page only.
QList<sql::Condition> keptItems(const StockListQuery& query)
{
    // The columns carry their table's name because the page joins inventory_categories, where a
    // bare column name could be ambiguous.
    QList<sql::Condition> conditions {sql::where(
        QStringLiteral("inventory_items.tenant_id = ? AND inventory_items.deleted_at IS NULL"), query.tenantId)};
    // An id that is not set adds no condition, while one set to an empty text is still compared.
    if (query.categoryId)
        conditions << sql::where(QStringLiteral("inventory_items.category_id = ?"), *query.categoryId);
    if (query.warehouseId)
        conditions << sql::where(QStringLiteral("inventory_items.warehouse_id = ?"), *query.warehouseId);
    conditions << listsearch::anyColumnContains(
        {QStringLiteral("inventory_items.name"), QStringLiteral("inventory_items.name_ar")},
        query.search,
        {QStringLiteral("inventory_items.sku"), QStringLiteral("inventory_items.barcode")});
    return conditions;
}

// Fixed texts only; the rowid last makes the order total.
QString orderingOf(const StockListQuery& query)
{
    QStringList terms;
    switch (query.sortKey) {
    case StockSortKey::Name:
        terms << QStringLiteral("inventory_items.name");
        break;
    case StockSortKey::Sku:
        terms << QStringLiteral("inventory_items.sku");
        break;
    case StockSortKey::Quantity:
        terms << QStringLiteral("inventory_items.quantity");
        break;
    case StockSortKey::Value:
        // Worked out per row, so ascending puts 4 pieces at 2.5 (10) before 1 piece at 20.
        terms << QStringLiteral("inventory_items.quantity * inventory_items.unit_cost");
        break;
    }
    // Pages are separate reads cut by limit and offset. Without a last term that differs for each
    // row, items with the same name could change places between two reads and be shown twice or
    // skipped.
    terms << QStringLiteral("inventory_items.rowid");
    const QString direction = query.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // SQL applies a direction to one term only, so each gets its own: by name descending gives
    // "inventory_items.name DESC, inventory_items.rowid DESC", the exact reverse of ascending.
    for (QString& term : terms)
        term += direction;
    return terms.join(QStringLiteral(", "));
}

} // namespace

const QSet<QString>& StockListReader::tables()
{
    static const QSet<QString> read {QStringLiteral("inventory_items"), QStringLiteral("inventory_categories")};
    return read;
}

StockListReader::StockListReader(AppDatabase& database)
    : _database(database)
    , _items(database.inventoryItems())
    , _categories(database.inventoryCategories())
{
}

QCoro::Task<QList<InventoryItemWithCategory>> StockListReader::page(StockListQuery query, qint64 offset, int count)
{
    // The job may run after the caller's reader is gone, so it owns copies of the reader and the
    // query. The copy still refers to the same database, which must outlive the job.
    return _database.run([reader = *this, query, offset, count](sql::Executor& executor) {
        return reader.page(executor, query, offset, count);
    });
}

QCoro::Task<StockListTotals> StockListReader::totals(StockListQuery query)
{
    return _database.run([reader = *this, query](sql::Executor& executor) { return reader.totals(executor, query); });
}

sql::Subscription* StockListReader::watchTotals(const StockListQuery& query,
                                                QObject* context,
                                                std::function<void(const StockListTotals&)> onData,
                                                std::function<void(const QString&)> onError) const
{
    // Each run computes the totals afresh from the tables instead of adjusting the previous ones.
    std::function<StockListTotals(sql::Executor&)> read
        = [reader = *this, query](sql::Executor& executor) { return reader.totals(executor, query); };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

sql::Select<InventoryItem> StockListReader::_pageSelect(const StockListQuery& query, qint64 offset, int count) const
{
    sql::Select<InventoryItem> select = sql::select(_items);
    // An outer join keeps items that have no category or whose category row is missing. An inner
    // join would drop them from the pages while the totals, which join nothing, still counted
    // them.
    select.leftOuterJoin(_categories, QStringLiteral("inventory_categories.id = inventory_items.category_id"));
    for (const sql::Condition& condition : keptItems(query))
        select.where(condition);
    if (query.lowStockOnly)
        select.where(lowStockItemCondition());
    // The limit takes the count first, though this method takes the offset first: offset 400 and
    // count 200 give the 401st to the 600th row.
    select.orderBy(orderingOf(query)).limit(count, offset);
    return select;
}

QList<InventoryItemWithCategory>
StockListReader::page(sql::Executor& executor, const StockListQuery& query, qint64 offset, int count) const
{
    QList<InventoryItemWithCategory> rows = sql::readJoinedRecords<InventoryItemWithCategory>(
        executor, _pageSelect(query, offset, count), _categories, listsearch::pageRoom(count));
    // Each item's cost and price are shown at the decimals of its currency.
    pagedecimals::fill(executor, rows, [](const InventoryItemWithCategory& row) { return row.item.currency; });
    return rows;
}

sql::Statement StockListReader::pageStatement(const StockListQuery& query, qint64 offset, int count) const
{
    return _pageSelect(query, offset, count).statement();
}

sql::Statement StockListReader::totalsStatement(const StockListQuery& query) const
{
    // A condition yields 1, 0 or null, so its SUM counts the matches: 1, 0 and null add up to 1.
    // SUM is null when the condition is null for the whole group, which COALESCE turns into 0.
    // Both texts go into a single arg call, which replaces the markers in one pass and never
    // searches the inserted text for more; the values themselves stay bound arguments.
    const sql::Condition kept = listsearch::allOf(keptItems(query));
    return {QStringLiteral("SELECT inventory_items.currency AS currency, COUNT(*) AS item_count, "
                           "COALESCE(SUM(%1), 0) AS low_stock, "
                           "SUM(inventory_items.quantity * inventory_items.unit_cost) AS value "
                           "FROM inventory_items WHERE %2 GROUP BY 1 ORDER BY 1")
                .arg(lowStockItemCondition(), kept.text),
            kept.arguments};
}

StockListTotals StockListReader::totals(sql::Executor& executor, const StockListQuery& query) const
{
    const sql::Statement statement = totalsStatement(query);
    StockListTotals totals;
    pagedecimals::Lookup decimals(executor);
    // There is one row per currency. Counts are added across the rows while values stay apart: 3
    // items in one currency and 2 in another give a count of 5 and two values. When no item is
    // kept the grouped query returns no row, so the counts stay 0 and both maps empty.
    for (const sql::SqlRow& row : executor.select(statement.text, statement.arguments)) {
        totals.count += row.read<qint64>(QStringLiteral("item_count"));
        totals.lowStock += row.read<qint64>(QStringLiteral("low_stock"));
        const QString currency = row.read<QString>(QStringLiteral("currency"));
        totals.valueByCurrency.insert(currency, row.read<double>(QStringLiteral("value")));
        totals.decimals.insert(currency, decimals.of(currency));
    }
    return totals;
}

} // namespace ledrovo
