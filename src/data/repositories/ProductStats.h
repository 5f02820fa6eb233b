#pragma once

#include <QtGlobal>

namespace ledrovo
{

// The counts shown above a tenant's products list, over the products that are not deleted.
struct ProductStats
{
    qint64 products = 0; // of type "product"
    qint64 services = 0; // of type "service"
    qint64 active = 0; // either type
    // Goods that track their stock, have a reorder level and hold no more than it.
    qint64 lowStock = 0;

    bool operator==(const ProductStats&) const = default;
};

} // namespace ledrovo
