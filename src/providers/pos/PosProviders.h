#pragma once

// The point of sale in the provider graph: the one cart of the program, which lives as long as the
// container (leaving and re-entering the point of sale keeps it), and the product search the catalogue
// watches, keyed by the typed text.
//
//     container.notifier(posCartProvider).addProduct(product);
//     container.listen(posProductSearchProvider(text), this, [this](const AsyncValue<QList<Product>>& found) {
//         showProducts(found);
//     }, true);

#include "platform/state/Providers.h"
#include "providers/pos/PosCart.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

class ProviderContainer;

namespace PosProviders
{

// The one cart, counting at the decimals of the sale's currency as the currencies table gives them (again when
// the table changes).
std::shared_ptr<PosCartNotifier> cart(Ref& ref);

Stream<QList<Product>> productSearch(Ref& ref, QString text);
// The tenant's live product whose barcode is the scanned or typed text (see ProductRepository::getProductByBarcode),
// or none; throws when several products of the tenant carry it.
QCoro::Task<std::optional<Product>> productWithBarcode(ProviderContainer& container, QString tenantId, QString barcode);

} // namespace PosProviders

// Watches nothing, so nothing rebuilds it: only a sale and the clear action empty the cart.
inline const StateNotifierProvider<PosCartNotifier> posCartProvider(&PosProviders::cart);

// The tenant's active products whose name, Arabic name or code holds the text regardless of letter
// case, or whose barcode holds it as typed; every active product for an empty text; by name. The
// database filters on its worker, so typing over a large catalogue never holds the window. One empty
// list without a tenant.
inline const StreamProviderFamily<QList<Product>, QString> posProductSearchProvider(&PosProviders::productSearch);

} // namespace ledrovo
