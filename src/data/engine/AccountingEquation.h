#pragma once

namespace ledrovo
{

// Assets = Liabilities + Equity + (Revenue − Expenses), over all posted entries of a tenant.
// Each sum adds the balances of the accounts of one type, each on its normal side.
struct AccountingEquation
{
    double assets = 0.0;
    double liabilities = 0.0;
    double equity = 0.0;
    double revenue = 0.0;
    double expenses = 0.0;
    double netIncome = 0.0; // revenue − expenses
    bool isBalanced = true; // the two sides are the same whole number of the ledger's units
    double difference = 0.0; // assets − (liabilities + equity + netIncome)

    bool operator==(const AccountingEquation&) const = default;
};

} // namespace ledrovo
