#pragma once

// The numbers a record's fields hold, and why one is refused. The repositories' checks (amountchecks) hold every
// field to its bounds and throw these; a form asks the same checks under the field; ErrorMessages::forAmount is the
// one sentence for each, naming the field and the reason.

namespace ledrovo
{

enum class AmountField
{
    Quantity,
    UnitPrice,
    DiscountPercent,
    TaxPercent, // the tax of an invoice line
    TaxRate, // a product's tax rate
    CreditLimit,
};

enum class AmountFault
{
    Unreadable, // typed text that is no number ("1e15", "1 234", "12,5")
    NotFinite,
    TooLarge, // past the bound every amount keeps
    Negative,
    OverAHundred, // a discount above 100 %
};

} // namespace ledrovo
