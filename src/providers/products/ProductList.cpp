/*
 * Turns the tab and the search text of the products screen into filters, search results and
 * counts. A tab index becomes a type filter, and that becomes an optional stream type in which no
 * value means every type; queryOf uses the same conversion for the paged read. A list already
 * delivered is narrowed by search, which asks matches about one product at a time, either directly
 * or on a worker thread. Nothing is kept between calls.
 */
#include "providers/products/ProductList.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace ledrovo
{

namespace ProductList
{

QString typeFilterOf(int tabIndex)
{
    if (tabIndex == 0)
        return QStringLiteral("all");
    return tabIndex == 1 ? QStringLiteral("product") : QStringLiteral("service");
}

int tabIndexOf(const QString& typeFilter)
{
    if (typeFilter == QLatin1String("product"))
        return 1;
    // Text that is neither "product" nor "service" falls back to tab 0, which covers "all". An
    // index past the last tab does not survive the round trip: 5 becomes "service" and comes back
    // as 2.
    return typeFilter == QLatin1String("service") ? 2 : 0;
}

std::optional<QString> streamTypeOf(const QString& typeFilter)
{
    return typeFilter == QLatin1String("all") ? std::nullopt : std::optional<QString>(typeFilter);
}

bool matches(const Product& product, const QString& searchText)
{
    if (searchText.isEmpty())
        return true;
    // Compared without case instead of lower-casing a copy of every field: the search runs over the whole
    // catalogue at each keystroke.
    const QString needle = searchText.toLower();
    return product.name.contains(needle, Qt::CaseInsensitive)
        || (product.nameAr && product.nameAr->contains(needle, Qt::CaseInsensitive))
        || (product.code && product.code->contains(needle, Qt::CaseInsensitive))
        || (product.barcode && product.barcode->contains(needle));
}

QList<Product> search(const QList<Product>& products, const QString& searchText)
{
    // Returning the list as it is shares its data, so an empty search copies no products.
    if (searchText.isEmpty())
        return products;
    QList<Product> kept;
    for (const Product& product : products)
        if (matches(product, searchText))
            kept.append(product);
    return kept;
}

QCoro::Task<QList<Product>> searchOnWorker(QList<Product> products, QString searchText)
{
    // The list and the text are moved into the job, so the worker owns what it reads and does not
    // depend on the caller's list, which may change while the search runs.
    QFuture<QList<Product>> running = QtConcurrent::run(
        [products = std::move(products), searchText = std::move(searchText)] { return search(products, searchText); });
    co_return co_await running;
}

bool isLowStock(const Product& product)
{
    // A product without a reorder level is never low, and the level must be tested before it is
    // dereferenced. With a level of 5, a stock of 5 is low and a stock of 6 is not.
    return product.productType == QLatin1String("product") && product.trackInventory && product.reorderLevel
        && product.stockQuantity <= *product.reorderLevel;
}

QString displayName(const Product& product)
{
    return product.nameAr.value_or(product.name);
}

ProductListQuery queryOf(const QString& tenantId, const QString& typeFilter, const QString& searchText)
{
    return {.tenantId = tenantId, .productType = streamTypeOf(typeFilter), .isActive = true, .search = searchText};
}

QCoro::Task<ProductCounts> readCounts(std::shared_ptr<ProductListReader> reader, ProductListQuery query)
{
    ProductCounts counts;
    // Only the tenant is carried over, so the tab's type and its search do not narrow these
    // counts.
    QCoro::Task<ProductStats> all = reader->counts(ProductListQuery {.tenantId = query.tenantId});
    counts.all = co_await all;
    // The query was taken by value, so clearing its search leaves the caller's query as it was.
    query.search.clear();
    QCoro::Task<qint64> ofTab = reader->count(query);
    counts.ofTab = co_await ofTab;
    co_return counts;
}

} // namespace ProductList

} // namespace ledrovo
