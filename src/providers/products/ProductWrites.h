#pragma once

// The writes of the product page, through the product repository of the container, each followed by the reads
// it makes stale: switching a product on or off, and deleting it. Each throws what the repository throws
// ("Product not found").
//
//     co_await ProductWrites::toggleActive(container, productId);

#include <QCoro/QCoroTask>
#include <QString>

namespace ledrovo
{

class ProviderContainer;

namespace ProductWrites
{

// The product is read again, and the counts, which tell active products apart.
QCoro::Task<> toggleActive(ProviderContainer& container, QString productId);
// Marks it deleted; the list and the counts are read again.
QCoro::Task<> deleteProduct(ProviderContainer& container, QString productId);

} // namespace ProductWrites

} // namespace ledrovo
