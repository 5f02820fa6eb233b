#pragma once

#include "data/database/tables/Contacts.h"
#include "data/database/tables/InvoiceLines.h"
#include "data/database/tables/Invoices.h"
#include "platform/money/Amount.h"

#include <QList>

#include <optional>

namespace ledrovo
{

// An invoice with its lines, by line order, and its contact when it has one.
struct InvoiceWithLines
{
    Invoice invoice;
    QList<InvoiceLine> lines;
    std::optional<Contact> contact;
    // The decimals of the invoice's currency, which its screens and documents show every amount with.
    int decimals = Money::defaultDecimals;

    bool operator==(const InvoiceWithLines&) const = default;
};

} // namespace ledrovo
