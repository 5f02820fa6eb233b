/*
 * Changes a product through the repository and then invalidates the providers that the change
 * makes stale. The write is awaited first, so the reads that follow see the stored result. If it
 * throws, the exception reaches the caller and nothing is invalidated.
 */
#include "providers/products/ProductWrites.h"

#include "platform/state/ProviderContainer.h"
#include "providers/products/ProductProviders.h"

namespace ledrovo::ProductWrites
{

QCoro::Task<> toggleActive(ProviderContainer& container, QString productId)
{
    const std::shared_ptr<ProductRepository> products = container.read(productRepositoryProvider);
    co_await products->toggleActive(productId);
    container.invalidate(productProvider(productId));
    container.invalidate(productStatsProvider);
}

QCoro::Task<> deleteProduct(ProviderContainer& container, QString productId)
{
    const std::shared_ptr<ProductRepository> products = container.read(productRepositoryProvider);
    co_await products->deleteProduct(productId);
    container.invalidate(allProductsProvider);
    container.invalidate(productStatsProvider);
}

} // namespace ledrovo::ProductWrites
