#pragma once

#include "data/database/tables/Contacts.h"
#include "data/database/tables/InvoiceLines.h"
#include "data/database/tables/Invoices.h"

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

    bool operator==(const InvoiceWithLines&) const = default;
};

} // namespace ledrovo
