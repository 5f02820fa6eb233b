#pragma once

#include <QString>

namespace ledrovo
{

// One expense account's share of the current month.
struct ExpenseBreakdown
{
    QString name; // the Arabic name, else the English one
    double amount = 0.0; // the month's balance, absolute value

    bool operator==(const ExpenseBreakdown&) const = default;
};

} // namespace ledrovo
