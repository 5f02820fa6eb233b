#pragma once

// The rules of the products list: which type a tab shows, which products a search keeps, and which are low on
// stock. The search over a large catalogue runs on a worker thread.
//
//     const QList<Product> shown = co_await ProductList::searchOnWorker(delivered, typedText);

#include "data/database/tables/Products.h"
#include "data/repositories/ProductListReader.h"
#include "data/repositories/ProductStats.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ledrovo
{

namespace ProductList
{

// Tab 0 shows every type ("all"), tab 1 "product", any other "service".
QString typeFilterOf(int tabIndex);
int tabIndexOf(const QString& typeFilter);
// The type the products stream is asked for: none for "all".
std::optional<QString> streamTypeOf(const QString& typeFilter);

// An empty search keeps everything. Otherwise the lower-cased search text must appear in the lower-cased
// English name, Arabic name or code, or in the barcode as stored.
bool matches(const Product& product, const QString& searchText);
QList<Product> search(const QList<Product>& products, const QString& searchText);
QCoro::Task<QList<Product>> searchOnWorker(QList<Product> products, QString searchText);

// A tracked product whose stock is at or below its reorder level.
bool isLowStock(const Product& product);
QString displayName(const Product& product);

// The counts the products screen shows: the chips count every product, the status bar the active ones of the tab.
struct ProductCounts
{
    ProductStats all {};
    qint64 ofTab = 0;

    bool operator==(const ProductCounts&) const = default;
};

// The page read of the tab's active products that the search keeps.
ProductListQuery queryOf(const QString& tenantId, const QString& typeFilter, const QString& searchText);
// Two grouped reads on the database worker; the tab's count leaves the search out.
QCoro::Task<ProductCounts> readCounts(std::shared_ptr<ProductListReader> reader, ProductListQuery query);

} // namespace ProductList

} // namespace ledrovo
