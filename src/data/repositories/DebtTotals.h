#pragma once

namespace ledrovo
{

// What a tenant's live "open" and "partial" debts still leave open, by type.
struct DebtTotals
{
    double totalReceivables = 0.0;
    double totalPayables = 0.0;

    friend bool operator==(const DebtTotals&, const DebtTotals&) = default;
};

} // namespace ledrovo
