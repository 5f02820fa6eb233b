#pragma once

#include "data/database/tables/Contacts.h"
#include "data/database/tables/Invoices.h"
#include "platform/money/Amount.h"

#include <optional>

namespace ledrovo
{

// One row of the invoice lists: the invoice and its contact, none when the invoice has no contact
// or its contact row is missing (a walk-in sale).
struct InvoiceWithDetails
{
    Invoice invoice;
    std::optional<Contact> contact;
    // The decimals of the invoice's currency (its smallest unit), which the lists show its amounts with.
    int decimals = Money::defaultDecimals;

    bool operator==(const InvoiceWithDetails&) const = default;
};

} // namespace ledrovo
