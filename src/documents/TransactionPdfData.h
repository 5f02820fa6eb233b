#pragma once

#include <QString>

#include <optional>

namespace ledrovo
{

// One journal line of the day sheet.
struct TransactionPdfData
{
    QString description; // "" when the entry has none
    double amount = 0.0;
    bool isIncome = false; // a credit line, counted as incoming
    std::optional<QString> accountName;

    bool operator==(const TransactionPdfData&) const = default;
};

} // namespace ledrovo
