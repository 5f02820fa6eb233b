#pragma once

#include <QString>

namespace ledrovo
{

// One line of the invoice document's items table, copied from an invoice line in the lines' order.
struct InvoiceItemData
{
    QString description;
    double quantity = 0.0;
    double unitPrice = 0.0;
    double total = 0.0; // the line total as stored, not recomputed

    bool operator==(const InvoiceItemData&) const = default;
};

} // namespace ledrovo
