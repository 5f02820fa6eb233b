#include "providers/pos/PosCheckout.h"

#include "platform/money/Money.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "providers/pos/PosCart.h"

#include <cmath>

namespace ledrovo::PosCheckout
{

QString initialReceivedText(double grandTotal)
{
    const bool isWhole = Money::isZero(grandTotal - std::round(grandTotal), Money::defaultDecimals);
    return Formatters::fixed(grandTotal, isWhole ? 0 : 2);
}

double receivedAmount(const QString& text)
{
    const std::optional<Money::Amount> received = InputLimits::readTypedMoney(text, Money::defaultDecimals);
    return received ? received->toDouble() : 0.0;
}

double change(double received, double grandTotal)
{
    return Money::remaining(received, grandTotal, Money::defaultDecimals);
}

bool canComplete(const QString& method, double received, double grandTotal, bool isProcessing)
{
    if (isProcessing)
        return false;
    if (method == PaymentMethod::cash)
        return Money::isSettled(grandTotal, received, Money::defaultDecimals);
    return true;
}

double amountReceivedFor(const QString& method, double received, double grandTotal)
{
    if (method == PaymentMethod::card || method == PaymentMethod::bankak)
        return grandTotal;
    return received;
}

} // namespace ledrovo::PosCheckout
