#pragma once

#include "data/database/tables/Contacts.h"
#include "providers/pos/PosCart.h"

#include <memory>
#include <optional>

class QWidget;

namespace ledrovo
{

class FormDialog;
class ProviderContainer;

// The parts of the cart panel and what it shows over the point of sale.
namespace PosCartParts
{

// The values of a cart line that the line's options edit.
enum LineValue
{
    Quantity,
    Discount,
    Price,
};

// An amount of the sale in whole pounds, with the currency.
QString withCurrency(double amount);
// What the panel shows in place of the lines while the cart is empty.
QWidget* emptyState();
// A totals row: the label and, at the far end, the amount (named `name` + "Label"), both bold for the grand total.
QWidget* totalRow(const QString& name, const QString& label, const QString& amount, bool isBold = false);
// The customer picker: the business's active customers, read a page at a time as the list scrolls, and a
// "walk-in customer" button. The sheet closes with the picked row (the contact lands in `picked` first) or -1
// for the walk-in customer.
QWidget*
customerPicker(ProviderContainer& container, int minimumHeightPixels, std::shared_ptr<std::optional<Contact>> picked);
// A line's options: edit the quantity, add a discount, change the price (the sheet closes with the LineValue) or
// remove the line (-1).
QWidget* lineOptions(const PosCartItem& item);
// The dialog editing one value of a line, filled with the value as it stands; the text typed lands in `typed`
// when it is accepted.
FormDialog* lineValueDialog(const PosCartItem& item, int which, std::shared_ptr<QString> typed, QWidget* parent);

} // namespace PosCartParts

} // namespace ledrovo
