#pragma once

namespace ledrovo
{

// The dashboard's figures of the current month and the all-time group balances.
struct DashboardStats
{
    double totalRevenue = 0.0; // this month, absolute value
    double totalExpenses = 0.0; // this month, absolute value
    double netProfit = 0.0; // totalRevenue - totalExpenses
    double cashBalance = 0.0; // cash and bank accounts, signed
    double totalReceivables = 0.0; // receivable accounts, signed
    double totalPayables = 0.0; // payable accounts, absolute value
    double revenueGrowth = 0.0; // percent against the previous month
    double expenseGrowth = 0.0; // percent against the previous month

    bool operator==(const DashboardStats&) const = default;
};

} // namespace ledrovo
