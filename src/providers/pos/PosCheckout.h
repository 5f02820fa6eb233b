#pragma once

// The rules of the checkout: what the received-amount field starts with, the change, and when the sale may
// be completed. A card or bank payment takes the exact total whatever the (hidden) field holds, fractions
// included; a cash payment needs at least the total in the field; a credit sale needs nothing.

#include <QString>

namespace ledrovo::PosCheckout
{

// Each rule counts at `decimals`, those of the sale's currency (PosCartState::decimals).

// The grand total as the cashier would type it: whole when it is whole, else with the currency's decimals.
QString initialReceivedText(double grandTotal, int decimals);
// The field read as an amount at the currency's unit; 0 when it is not one.
double receivedAmount(const QString& text, int decimals);
// What is handed back, to the currency's smallest unit: nothing unless the received amount passes the total.
double change(double received, double grandTotal, int decimals);
bool canComplete(const QString& method, double received, double grandTotal, int decimals, bool isProcessing);
// What the sale records as handed over: the field for cash, the exact total for card and bank, the field for
// credit (it is only kept, never booked).
double amountReceivedFor(const QString& method, double received, double grandTotal);

} // namespace ledrovo::PosCheckout
