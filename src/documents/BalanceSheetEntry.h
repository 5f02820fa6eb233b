#pragma once

#include <QString>

namespace ledrovo
{

// One account line of the balance sheet workbook.
struct BalanceSheetEntry
{
    QString name; // the English account name
    QString nameAr; // the Arabic name, or the English one when the account has none
    double amount = 0.0; // the balance as a positive amount

    bool operator==(const BalanceSheetEntry&) const = default;
};

} // namespace ledrovo
