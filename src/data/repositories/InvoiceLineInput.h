#pragma once

#include <QString>

#include <optional>

namespace ledrovo
{

// One line of a new invoice as its caller hands it in. The repository computes the line's total:
// the discount is a percentage of quantity × unit price, the tax a percentage of what is left
// after the discount.
struct InvoiceLineInput
{
    std::optional<QString> itemId {}; // the product or stock item sold or bought
    QString description {};
    double quantity = 1.0;
    double unitPrice = 0.0;
    double discountPercent = 0.0;
    double taxPercent = 0.0;
    std::optional<QString> accountId {};

    bool operator==(const InvoiceLineInput&) const = default;
};

} // namespace ledrovo
