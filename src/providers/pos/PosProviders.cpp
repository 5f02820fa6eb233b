#include "providers/pos/PosProviders.h"

#include "providers/WatchedStream.h"
#include "providers/products/ProductProviders.h"

namespace ledrovo::PosProviders
{

Stream<QList<Product>> productSearch(Ref& ref, QString text)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<ProductRepository> repository = ref.watch(productRepositoryProvider);
    if (!tenantId)
        return Stream<QList<Product>>::just({});
    return watchedStream<QList<Product>>(
        repository,
        [tenantId = *tenantId, text](const ProductRepository& source, QObject* context, auto onData, auto onError) {
            source.watchProductSearch(tenantId, text, context, onData, onError);
        });
}

} // namespace ledrovo::PosProviders
