/*
 * Applies the checkout rules as plain functions that keep no state: the caller passes in the
 * amounts, the method and the decimals. Text from the field goes through receivedAmount first, and
 * the number it gives feeds the other rules.
 */
#include "providers/pos/PosCheckout.h"

#include "platform/money/Money.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "providers/pos/PosCart.h"

namespace ledrovo::PosCheckout
{

QString initialReceivedText(double grandTotal, int decimals)
{
    const Money::Amount total = Money::held(grandTotal, decimals);
    // Compares the total with itself rounded to no decimals: at two decimals 150 starts as "150"
    // and 103.5 as "103.50".
    const bool isWhole = total == total.at(0);
    return Formatters::fixed(total.toDouble(), isWhole ? 0 : total.decimals());
}

double receivedAmount(const QString& text, int decimals)
{
    const std::optional<Money::Amount> received = InputLimits::readTypedMoney(text, decimals);
    return received ? received->toDouble() : 0.0;
}

double change(double received, double grandTotal, int decimals)
{
    return Money::remaining(received, grandTotal, decimals);
}

bool canComplete(const QString& method, double received, double grandTotal, int decimals, bool isProcessing)
{
    // Comes before the method rules, so no payment method can complete a sale that is already
    // being processed.
    if (isProcessing)
        return false;
    if (method == PaymentMethod::cash)
        return Money::isSettled(grandTotal, received, decimals);
    return true;
}

double amountReceivedFor(const QString& method, double received, double grandTotal)
{
    if (method == PaymentMethod::card || method == PaymentMethod::bankak)
        return grandTotal;
    return received;
}

} // namespace ledrovo::PosCheckout
