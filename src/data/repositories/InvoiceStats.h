#pragma once

namespace ledrovo
{

// A tenant's invoice totals over the invoices that are not deleted, whatever their status. An
// outstanding figure is total less paid, summed over the invoices of that side.
struct InvoiceStats
{
    double totalSales = 0.0;
    double totalPurchases = 0.0;
    double salesOutstanding = 0.0;
    double purchasesOutstanding = 0.0;

    bool operator==(const InvoiceStats&) const = default;
};

} // namespace ledrovo
