#pragma once

// The products and services catalogue in the provider graph: the shared product repository and the
// per-tenant reads that the product screens and the point of sale watch. Without a tenant, lists are one
// empty list and the counts are zero.
//
//     container.listen(productsWithTypeProvider(QStringLiteral("service")), this, render, true);
//     container.invalidate(productStatsProvider);     // counts run again only when asked

#include "data/repositories/ProductRepository.h"
#include "providers/RepositoryProviders.h"

#include <QStringList>

#include <optional>

namespace ledrovo
{

inline const Provider<std::shared_ptr<ProductRepository>>
    productRepositoryProvider(&buildRepository<ProductRepository>);

namespace ProductProviders
{

Stream<QList<Product>> products(Ref& ref, std::optional<QString> productType);
QCoro::Task<std::optional<Product>> product(Ref& ref, QString productId);
QCoro::Task<ProductStats> productStats(Ref& ref);
QCoro::Task<QStringList> productCategories(Ref& ref);

} // namespace ProductProviders

// The tenant's active products and services that are not deleted, by name; re-emitted after every change.
inline const StreamProvider<QList<Product>> allProductsProvider([](Ref& ref) {
    return ProductProviders::products(ref, std::nullopt);
});
// The same for one product type; none or "all" means every type.
inline const StreamProviderFamily<QList<Product>, std::optional<QString>>
    productsWithTypeProvider(&ProductProviders::products);
// Any tenant's product, deleted or not; kept until invalidated.
inline const FutureProviderFamily<std::optional<Product>, QString> productProvider(&ProductProviders::product);
inline const FutureProvider<ProductStats> productStatsProvider(&ProductProviders::productStats);
inline const FutureProvider<QStringList> productCategoriesProvider(&ProductProviders::productCategories);

} // namespace ledrovo
