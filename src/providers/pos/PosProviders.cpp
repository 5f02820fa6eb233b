/*
 * Connects the point of sale to the provider graph: it builds the cart and keeps its decimals in
 * step with the currency table, and offers the product search and the barcode lookup. The search
 * is a watched stream for the tenant, the lookup a single awaited read.
 */
#include "providers/pos/PosProviders.h"

#include "platform/state/ProviderContainer.h"
#include "providers/WatchedStream.h"
#include "providers/currencies/CurrencyUnits.h"
#include "providers/products/ProductProviders.h"

namespace ledrovo::PosProviders
{

std::shared_ptr<PosCartNotifier> cart(Ref& ref)
{
    auto notifier = std::make_shared<PosCartNotifier>();
    // The weak pointer keeps the listener from holding the cart alive. Units still loading or
    // failed are skipped, so the cart keeps its last decimals.
    const auto takeUnits = [cart = std::weak_ptr<PosCartNotifier>(notifier)](const AsyncValue<CurrencyUnits>& units) {
        const std::shared_ptr<PosCartNotifier> held = cart.lock();
        if (held && units.hasData())
            held->setDecimals(units.value().decimalsOf(posSaleCurrency));
    };
    // Read and listened to, not watched: a watch would rebuild the provider on a currency change
    // and lose the open cart.
    takeUnits(ref.read(currencyUnitsProvider));
    ref.listen(currencyUnitsProvider,
               [takeUnits](const std::optional<AsyncValue<CurrencyUnits>>&, const AsyncValue<CurrencyUnits>& units) {
                   takeUnits(units);
               });
    return notifier;
}

Stream<QList<Product>> productSearch(Ref& ref, QString text)
{
    return tenantWatchedStream<QList<Product>>(
        ref,
        productRepositoryProvider,
        [text](const ProductRepository& source, const QString& tenantId, QObject* context, auto onData, auto onError) {
            source.watchProductSearch(tenantId, text, context, onData, onError);
        });
}

QCoro::Task<std::optional<Product>> productWithBarcode(ProviderContainer& container, QString tenantId, QString barcode)
{
    const std::shared_ptr<ProductRepository> products = container.read(productRepositoryProvider);
    co_return co_await products->getProductByBarcode(std::move(tenantId), std::move(barcode));
}

} // namespace ledrovo::PosProviders
