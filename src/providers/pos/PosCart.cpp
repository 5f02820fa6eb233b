/*
 * Holds the point-of-sale cart and computes its money figures on demand. The state stores only the
 * inputs, such as quantities, prices, percentages and decimals; totals, change and counts are
 * worked out from them at each call, so no stored sum can fall out of step. Each change in the
 * notifier copies the state, edits the copy and publishes it with one setState, so listeners do
 * not see a half-made edit. An operation that finds nothing to change returns before publishing.
 */
#include "providers/pos/PosCart.h"

#include "data/errors/DataError.h"
#include "data/repositories/AmountChecks.h"
#include "providers/pos/PosCheckout.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>

namespace ledrovo
{

QString PaymentMethod::label(const QString& method)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ledrovo::PaymentMethod", text); };
    if (method == cash)
        return tr("نقداً");
    if (method == card)
        return tr("بطاقة");
    if (method == bankak)
        return tr("بنكك");
    if (method == credit)
        return tr("آجل");
    // The stored text is shown as it is, so a method without words here still appears.
    return method;
}

// At the decimals of the sale's currency, which the invoice repository rounds the stored lines with.
Money::LineAmounts PosCartItem::amounts(int decimals) const
{
    return Money::lineAmounts(figures(), decimals);
}

double PosCartItem::total(int decimals) const
{
    // Gross less discount, with the tax left out: 2 × 50 at 10 % has a gross of 100 and a discount
    // of 10, and shows 90.
    const Money::LineAmounts line = amounts(decimals);
    return Money::remaining(line.gross, line.discount, decimals);
}

double PosCartState::totalAfterDiscounts() const
{
    // Worked out once and used for both figures; subtotal() and itemDiscounts() would each go
    // through the lines again.
    const Money::InvoiceTotals sums = totals();
    return Money::remaining(sums.subtotal, sums.discount, decimals);
}

Money::InvoiceTotals PosCartState::totals() const
{
    QList<Money::LineFigures> lines;
    lines.reserve(items.size());
    for (const PosCartItem& item : items)
        lines.append(item.figures());
    return Money::invoiceTotals(lines, decimals);
}

int PosCartState::itemCount() const
{
    int count = 0;
    // Truncated before adding, so two lines of 1.5 count 2, not 3.
    for (const PosCartItem& item : items)
        count += static_cast<int>(item.quantity);
    return count;
}

double PosCartState::change() const
{
    return PosCheckout::change(amountReceived, grandTotal(), decimals);
}

const PosCartItem* PosCartState::itemOf(const QString& productId) const
{
    const auto found = std::find_if(
        items.cbegin(), items.cend(), [&productId](const PosCartItem& item) { return item.product.id == productId; });
    // Points into this state's own list: use it only while this state lives and its items are
    // unchanged.
    return found == items.cend() ? nullptr : &*found;
}

PosCartNotifier::PosCartNotifier()
    : StateNotifier(PosCartState {})
{
}

int PosCartNotifier::_indexOf(const QString& productId) const
{
    const QList<PosCartItem>& items = state().items;
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (items.at(index).product.id == productId)
            return static_cast<int>(index);
    }
    return -1;
}

double PosCartNotifier::_quantityOf(const QString& productId) const
{
    const int index = _indexOf(productId);
    // Only the one-step operations come through here, so they throw for a missing line, where
    // updateQuantity and removeProduct return quietly.
    if (index < 0)
        throw DataRefusal(DataErrorKind::ProductNotInCart, "Product not found in cart");
    return state().items.at(index).quantity;
}

void PosCartNotifier::addProduct(const Product& product)
{
    PosCartState next = state();
    // The product id decides whether a line exists. For an existing line only the quantity
    // changes, so a price edited in the cart outlives a second add, and the product's current
    // price is used for a new line only.
    const int index = _indexOf(product.id);
    if (index >= 0)
        next.items[index].quantity += 1.0;
    else
        next.items.append(PosCartItem {.product = product, .quantity = 1.0, .unitPrice = product.unitPrice});
    setState(std::move(next));
}

void PosCartNotifier::removeProduct(const QString& productId)
{
    const int index = _indexOf(productId);
    if (index < 0)
        return;
    PosCartState next = state();
    next.items.removeAt(index);
    setState(std::move(next));
}

void PosCartNotifier::incrementQuantity(const QString& productId)
{
    updateQuantity(productId, _quantityOf(productId) + 1.0);
}

void PosCartNotifier::decrementQuantity(const QString& productId)
{
    // Passing through updateQuantity lets the last unit remove the line: 1 gives 0 and the line
    // goes, 1.5 gives 0.5 and it stays.
    updateQuantity(productId, _quantityOf(productId) - 1.0);
}

void PosCartNotifier::updateQuantity(const QString& productId, double quantity)
{
    if (quantity <= 0.0) {
        removeProduct(productId);
        return;
    }
    const int index = _indexOf(productId);
    if (index < 0)
        return;
    PosCartState next = state();
    next.items[index].quantity = quantity;
    setState(std::move(next));
}

std::optional<QString> PosCartNotifier::updateItemPrice(const QString& productId, double price)
{
    // The price is checked before the line is looked up, so a bad one is refused even for a
    // product not in the cart. An unknown product with a good price also answers none, though
    // nothing changed.
    if (std::optional<QString> refused = amountchecks::refusal(AmountField::UnitPrice, price))
        return refused;
    const int index = _indexOf(productId);
    if (index < 0)
        return std::nullopt;
    PosCartState next = state();
    next.items[index].unitPrice = price;
    setState(std::move(next));
    return std::nullopt;
}

std::optional<QString> PosCartNotifier::updateItemDiscount(const QString& productId, double percent)
{
    // The value is a percentage, not a fraction: 10 takes a tenth off, 0.1 a thousandth.
    if (std::optional<QString> refused = amountchecks::refusal(AmountField::DiscountPercent, percent))
        return refused;
    const int index = _indexOf(productId);
    if (index < 0)
        return std::nullopt;
    PosCartState next = state();
    next.items[index].discount = percent;
    setState(std::move(next));
    return std::nullopt;
}

void PosCartNotifier::setCustomer(const std::optional<QString>& customerId, const std::optional<QString>& customerName)
{
    // Id and name change in one step, so listeners do not see one customer's id beside another's
    // name.
    PosCartState next = state();
    next.customerId = customerId;
    next.customerName = customerName;
    setState(std::move(next));
}

void PosCartNotifier::clearCustomer()
{
    setCustomer(std::nullopt, std::nullopt);
}

void PosCartNotifier::setPaymentMethod(const QString& method)
{
    PosCartState next = state();
    next.paymentMethod = method;
    setState(std::move(next));
}

void PosCartNotifier::setAmountReceived(double amount)
{
    PosCartState next = state();
    next.amountReceived = amount;
    setState(std::move(next));
}

void PosCartNotifier::setProcessing(bool isProcessing)
{
    PosCartState next = state();
    next.isProcessing = isProcessing;
    setState(std::move(next));
}

void PosCartNotifier::setDecimals(int decimals)
{
    // The same value again publishes nothing, so repeated currency updates do not disturb
    // listeners.
    if (state().decimals == decimals)
        return;
    PosCartState next = state();
    next.decimals = decimals;
    setState(std::move(next));
}

void PosCartNotifier::clearCart()
{
    // The decimals belong to the currency, not to the sale. Dropping them would count the next
    // cart at the default until the currency units are delivered again.
    setState(PosCartState {.decimals = state().decimals});
}

void PosCartNotifier::resetForNewSale()
{
    // The customer, the amount received and the processing flag fall back to their defaults along
    // with the lines.
    setState(PosCartState {.paymentMethod = state().paymentMethod, .decimals = state().decimals});
}

} // namespace ledrovo
