#pragma once

#include <QString>

namespace ledrovo
{

// One account line of the income statement workbook.
struct IncomeStatementEntry
{
    QString name; // the English account name
    QString nameAr; // the Arabic name, or the English one when the account has none
    double amount = 0.0; // the balance as a positive amount

    bool operator==(const IncomeStatementEntry&) const = default;
};

} // namespace ledrovo
