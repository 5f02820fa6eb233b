#include "providers/pos/PosProviders.h"

#include "providers/WatchedStream.h"
#include "providers/products/ProductProviders.h"

namespace ledrovo::PosProviders
{

Stream<QList<Product>> productSearch(Ref& ref, QString text)
{
    return tenantWatchedStream<QList<Product>>(
        ref,
        productRepositoryProvider,
        [text](const ProductRepository& source, const QString& tenantId, QObject* context, auto onData, auto onError) {
            source.watchProductSearch(tenantId, text, context, onData, onError);
        });
}

} // namespace ledrovo::PosProviders
