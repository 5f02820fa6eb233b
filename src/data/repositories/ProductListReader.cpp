/*
 * Turns a ProductListQuery into SQL for one page of products, for the number of rows in the whole
 * list, and for the counts shown beside it. Conditions come in two layers: pages and their row
 * count use the full set from shownProducts, while the grouped counts use only the base set from
 * keptProducts. The coroutine methods pass copies of the reader and the query to a database job,
 * which calls the overload taking an executor. The statement methods build the same SQL without
 * running it.
 */
#include "data/repositories/ProductListReader.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/ListSearch.h"
#include "data/repositories/LowStockRules.h"
#include "data/repositories/ProductRepository.h"
#include "platform/sql/ResultCursor.h"

namespace ledrovo
{

namespace
{

// What a query keeps, its type and its active and low-stock flags aside: those narrow the page only.
QList<sql::Condition> keptProducts(const ProductListQuery& query)
{
    QList<sql::Condition> conditions {
        sql::where(QStringLiteral("products.tenant_id = ? AND products.deleted_at IS NULL"), query.tenantId)};
    // An unset category keeps every product; one that is set to an empty text still filters,
    // keeping only products whose category is empty.
    if (query.category)
        conditions << sql::where(QStringLiteral("products.category = ?"), *query.category);
    conditions << listsearch::anyColumnContains({QStringLiteral("products.name"), QStringLiteral("products.name_ar")},
                                                query.search,
                                                {QStringLiteral("products.code"), QStringLiteral("products.barcode")});
    return conditions;
}

// What the page keeps: the kept products of its type, active flag and low-stock flag.
QList<sql::Condition> shownProducts(const ProductListQuery& query)
{
    // Built on top of keptProducts, so a condition added there narrows the page, its row count and
    // the grouped counts alike.
    QList<sql::Condition> conditions = keptProducts(query);
    if (query.productType)
        conditions << sql::where(QStringLiteral("products.product_type = ?"), *query.productType);
    if (query.isActive)
        conditions << sql::where(QStringLiteral("products.is_active = ?"), *query.isActive);
    if (query.lowStockOnly)
        conditions << sql::where(lowStockProductCondition());
    return conditions;
}

// Fixed texts only; the rowid last makes the order total.
QString orderingOf(const ProductListQuery& query)
{
    QStringList terms;
    switch (query.sortKey) {
    case ProductSortKey::Name:
        terms << QStringLiteral("products.name");
        break;
    case ProductSortKey::Code:
        terms << QStringLiteral("products.code");
        break;
    case ProductSortKey::Price:
        terms << QStringLiteral("products.unit_price");
        break;
    case ProductSortKey::Stock:
        terms << QStringLiteral("products.stock_quantity");
        break;
    }
    // Rows with equal sort values have no fixed order of their own, so without this term a product
    // could appear on two pages or on none as the offset moves.
    terms << QStringLiteral("products.rowid");
    // Each term gets the direction, the rowid too, so descending is the exact reverse of
    // ascending: price descending gives "products.unit_price DESC, products.rowid DESC".
    const QString direction = query.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    for (QString& term : terms)
        term += direction;
    return terms.join(QStringLiteral(", "));
}

} // namespace

const QSet<QString>& ProductListReader::tables()
{
    static const QSet<QString> read {QStringLiteral("products")};
    return read;
}

ProductListReader::ProductListReader(AppDatabase& database)
    : _database(database)
    , _products(database.products())
{
}

QCoro::Task<QList<Product>> ProductListReader::page(ProductListQuery query, qint64 offset, int count)
{
    // The job holds its own copies of the reader and the query, so it does not depend on the
    // caller's objects still existing when it runs. Passing the executor selects the overload that
    // does the reading.
    return _database.run([reader = *this, query, offset, count](sql::Executor& executor) {
        return reader.page(executor, query, offset, count);
    });
}

QCoro::Task<qint64> ProductListReader::count(ProductListQuery query)
{
    return _database.run([reader = *this, query](sql::Executor& executor) { return reader.count(executor, query); });
}

QCoro::Task<ProductStats> ProductListReader::counts(ProductListQuery query)
{
    return _database.run([reader = *this, query](sql::Executor& executor) { return reader.counts(executor, query); });
}

sql::Subscription* ProductListReader::watchCounts(const ProductListQuery& query,
                                                  QObject* context,
                                                  std::function<void(const ProductStats&)> onData,
                                                  std::function<void(const QString&)> onError) const
{
    // Uses the same counts overload as the one-off read, so watched and requested figures follow
    // the same rules.
    std::function<ProductStats(sql::Executor&)> read
        = [reader = *this, query](sql::Executor& executor) { return reader.counts(executor, query); };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

sql::Select<Product> ProductListReader::_pageSelect(const ProductListQuery& query, qint64 offset, int count) const
{
    sql::Select<Product> select = sql::select(_products);
    for (const sql::Condition& condition : shownProducts(query))
        select.where(condition);
    // The limit takes the row count first and the offset second: with 200 rows a page, the third
    // page is limit(200, 400).
    select.orderBy(orderingOf(query)).limit(count, offset);
    return select;
}

QList<Product>
ProductListReader::page(sql::Executor& executor, const ProductListQuery& query, qint64 offset, int count) const
{
    return sql::readRecords(executor, _pageSelect(query, offset, count), listsearch::pageRoom(count));
}

sql::Statement ProductListReader::pageStatement(const ProductListQuery& query, qint64 offset, int count) const
{
    return _pageSelect(query, offset, count).statement();
}

sql::Statement ProductListReader::countsStatement(const ProductListQuery& query) const
{
    const sql::Condition kept = listsearch::allOf(keptProducts(query));
    // Each comparison yields 1 or 0, so SUM counts the matching rows in a single pass; over no
    // rows SUM is NULL, which COALESCE turns into 0. The two type values are bound first because
    // their placeholders stand in the SELECT list, ahead of those in the WHERE text. The low-stock
    // condition is inserted as text and adds no values of its own.
    return {QStringLiteral("SELECT COALESCE(SUM(products.product_type = ?), 0) AS goods, "
                           "COALESCE(SUM(products.product_type = ?), 0) AS services, "
                           "COALESCE(SUM(products.is_active), 0) AS active, "
                           "COALESCE(SUM(%1), 0) AS low_stock "
                           "FROM products WHERE %2")
                .arg(lowStockProductCondition(), kept.text),
            sql::values(producttype::goods, producttype::service) + kept.arguments};
}

sql::Statement ProductListReader::countStatement(const ProductListQuery& query) const
{
    // Takes the same conditions as _pageSelect, so the total matches the rows that paging through
    // the list can reach.
    const sql::Condition shown = listsearch::allOf(shownProducts(query));
    return {QStringLiteral("SELECT COUNT(*) AS shown FROM products WHERE %1").arg(shown.text), shown.arguments};
}

qint64 ProductListReader::count(sql::Executor& executor, const ProductListQuery& query) const
{
    const sql::Statement statement = countStatement(query);
    // COUNT without GROUP BY returns one row even when no product matches, so there is a first row
    // to read.
    return executor.select(statement.text, statement.arguments).constFirst().read<qint64>(QStringLiteral("shown"));
}

ProductStats ProductListReader::counts(sql::Executor& executor, const ProductListQuery& query) const
{
    const sql::Statement statement = countsStatement(query);
    // The aggregates have no GROUP BY either, so an empty list still gives one row, with four
    // zeros.
    const sql::SqlRow row = executor.select(statement.text, statement.arguments).constFirst();
    return ProductStats {
        .products = row.read<qint64>(QStringLiteral("goods")),
        .services = row.read<qint64>(QStringLiteral("services")),
        .active = row.read<qint64>(QStringLiteral("active")),
        .lowStock = row.read<qint64>(QStringLiteral("low_stock")),
    };
}

} // namespace ledrovo
