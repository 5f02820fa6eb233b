/*
 * Builds the values behind the catalogue's providers from the shared product repository. The list
 * is a stream set up by tenantWatchedStream around the repository's watchProducts, while a single
 * product, the counts and the categories are one-time reads. The counts and categories also depend
 * on the current tenant; a single product is found by its id alone.
 */
#include "providers/products/ProductProviders.h"

#include "providers/WatchedStream.h"

namespace ledrovo::ProductProviders
{

// Every builder watches what it needs before its first suspension: the Ref is only valid while it runs.

Stream<QList<Product>> products(Ref& ref, std::optional<QString> productType)
{
    return tenantWatchedStream<QList<Product>>(
        ref,
        productRepositoryProvider,
        [productType](
            const ProductRepository& source, const QString& tenantId, QObject* context, auto onData, auto onError) {
            source.watchProducts(tenantId, productType, context, onData, onError);
        });
}

QCoro::Task<std::optional<Product>> product(Ref& ref, QString productId)
{
    std::shared_ptr<ProductRepository> repository = ref.watch(productRepositoryProvider);
    co_return co_await repository->getProduct(std::move(productId));
}

QCoro::Task<ProductStats> productStats(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    // Watched before the tenant is tested, so both dependencies are registered even when the
    // result is only zeros. The local pointer also keeps the repository alive while the read is
    // suspended.
    std::shared_ptr<ProductRepository> repository = ref.watch(productRepositoryProvider);
    if (!tenantId)
        co_return ProductStats {};
    co_return co_await repository->getProductStats(*tenantId);
}

QCoro::Task<QStringList> productCategories(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<ProductRepository> repository = ref.watch(productRepositoryProvider);
    if (!tenantId)
        co_return QStringList {};
    co_return co_await repository->getCategories(*tenantId);
}

} // namespace ledrovo::ProductProviders
