#pragma once

#include "data/database/tables/Products.h"
#include "providers/pos/PosSale.h"

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace ledrovo
{

class AppBar;
class FormDialog;
class KitDialog;

// The point of sale's bars, and what it shows over itself.
namespace PosSheets
{

// The narrow layout's app bar, with the button that opens the invoices (`openInvoices`, kept alive by `context`).
AppBar* appBar(QObject* context, std::function<void()> openInvoices);
// The wide layout's toolbar: back, the title, the barcode dialog and the invoices.
QWidget* desktopToolbar(QObject* context,
                        std::function<void()> back,
                        std::function<void()> barcode,
                        std::function<void()> invoices);
// A product's details for the sheet a long press opens: name, description, price, stock, code and barcode, and an
// "add to cart" button that closes the sheet with true.
QWidget* productDetails(const Product& product);
// The dialog asking for a barcode; what was typed lands in `typed` when it is accepted.
FormDialog* barcodeDialog(std::shared_ptr<QString> typed, QWidget* parent);
// The dialog after a sale: the invoice number and the offer to print the receipt (accepted: print).
KitDialog* saleSuccessDialog(const PosSaleResult& result, QWidget* parent);

} // namespace PosSheets

} // namespace ledrovo
