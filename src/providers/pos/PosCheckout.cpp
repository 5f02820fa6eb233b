#include "providers/pos/PosCheckout.h"

#include "platform/text/Formatters.h"
#include "providers/pos/PosCart.h"

#include <cmath>

namespace ledrovo::PosCheckout
{

QString initialReceivedText(double grandTotal)
{
    const bool isWhole = std::abs(grandTotal - std::round(grandTotal)) < amountTolerance;
    return Formatters::fixed(grandTotal, isWhole ? 0 : 2);
}

double receivedAmount(const QString& text)
{
    return Formatters::parseTypedAmount(text).value_or(0.0);
}

double change(double received, double grandTotal)
{
    return received > grandTotal + amountTolerance ? received - grandTotal : 0.0;
}

bool canComplete(const QString& method, double received, double grandTotal, bool isProcessing)
{
    if (isProcessing)
        return false;
    if (method == PaymentMethod::cash)
        return received >= grandTotal - amountTolerance;
    return true;
}

double amountReceivedFor(const QString& method, double received, double grandTotal)
{
    if (method == PaymentMethod::card || method == PaymentMethod::bankak)
        return grandTotal;
    return received;
}

} // namespace ledrovo::PosCheckout
