#pragma once

#include <QtGlobal>

namespace ledrovo
{

// Counts over a tenant's contacts that are not deleted. A contact of type "both" counts as a
// customer and as a vendor.
struct ContactStats
{
    qint64 total = 0;
    qint64 customers = 0;
    qint64 vendors = 0;
    qint64 active = 0;

    friend bool operator==(const ContactStats&, const ContactStats&) = default;
};

} // namespace ledrovo
