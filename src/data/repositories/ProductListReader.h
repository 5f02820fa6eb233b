#pragma once

// The products list read a page at a time: the products a type, a category, the active flag, the
// low-stock flag and a search text keep, in the order the list asks for, and the counts of the same
// products from one grouped query (never counted from loaded rows). Reads run on the database worker.
//
//     ProductListQuery query {.tenantId = tenantId, .productType = producttype::service, .search = text};
//     QList<Product> rows = co_await reader.page(query, 0, 200);
//     ProductStats counts = co_await reader.counts(query);

#include "data/database/tables/Products.h"
#include "data/repositories/ProductStats.h"
#include "platform/sql/Database.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

enum class ProductSortKey
{
    Name,
    Code,
    Price, // the unit price
    Stock, // the stock quantity
};

struct ProductListQuery
{
    QString tenantId {};
    // producttype::goods or producttype::service; none keeps both.
    std::optional<QString> productType {};
    std::optional<QString> category {};
    std::optional<bool> isActive {};
    // Goods that run low only (lowStockProductCondition).
    bool lowStockOnly = false;
    // A piece of the name, Arabic name, code or barcode, ASCII letters in any case; empty keeps all.
    QString search {};
    ProductSortKey sortKey = ProductSortKey::Name;
    bool descending = false;

    bool operator==(const ProductListQuery&) const = default;
};

class ProductListReader
{
public:
    explicit ProductListReader(AppDatabase& database);

    // The tables its reads depend on: a write to one of them (sql::Database::tablesWritten) calls for a
    // reload of the pages and totals.
    static const QSet<QString>& tables();

    QCoro::Task<QList<Product>> page(ProductListQuery query, qint64 offset, int count);
    // How many products the whole list holds: every condition of the query, as its pages keep them.
    QCoro::Task<qint64> count(ProductListQuery query);
    // Over the products the query keeps, its type, active and low-stock flags left out (so every chip has
    // its count).
    QCoro::Task<ProductStats> counts(ProductListQuery query);
    // The counts again after every change to the products, until `context` is deleted.
    sql::Subscription* watchCounts(const ProductListQuery& query,
                                   QObject* context,
                                   std::function<void(const ProductStats&)> onData,
                                   std::function<void(const QString&)> onError = {}) const;

    QList<Product> page(sql::Executor& executor, const ProductListQuery& query, qint64 offset, int count) const;
    qint64 count(sql::Executor& executor, const ProductListQuery& query) const;
    ProductStats counts(sql::Executor& executor, const ProductListQuery& query) const;
    sql::Statement pageStatement(const ProductListQuery& query, qint64 offset, int count) const;
    sql::Statement countStatement(const ProductListQuery& query) const;
    sql::Statement countsStatement(const ProductListQuery& query) const;

private:
    sql::Select<Product> _pageSelect(const ProductListQuery& query, qint64 offset, int count) const;

    AppDatabase& _database;
    ProductsTable _products;
};

} // namespace ledrovo
