#pragma once

// The point-of-sale cart: its lines, the customer, the payment method and the amount handed over, with
// the totals derived from them on every read; and the notifier whose operations replace the whole cart
// in one step. UI thread only.
//
//     PosCartNotifier& cart = container.notifier(posCartProvider);
//     cart.addProduct(product);                       // a second add raises the line's quantity
//     container.read(posCartProvider).grandTotal();   // the invoice the sale makes has this total

#include "data/database/tables/Products.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/state/StateNotifier.h"

#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

namespace PaymentMethod
{
inline const QString cash = QStringLiteral("cash");
inline const QString card = QStringLiteral("card");
inline const QString bankak = QStringLiteral("bankak");
inline const QString credit = QStringLiteral("credit");

// "نقداً", "بطاقة", "بنكك", "آجل"; any other method as it is.
QString label(const QString& method);
} // namespace PaymentMethod

// The currency the point of sale's invoices are in.
inline const QString posSaleCurrency = QString(BookCurrency::defaultCode);

// One line: the product as it was when the line was made (later edits of the product do not reach it).
struct PosCartItem
{
    Product product {};
    double quantity = 1.0; // fractions allowed
    double unitPrice = 0.0;
    double discount = 0.0; // percent, 0 to 100

    // The line as the sale's invoice stores it in a currency of `decimals` (Money::lineAmounts): the cart's
    // (PosCartState::decimals). The tax rate is the product row's: the line keeps no copy of its own.
    Money::LineFigures figures() const { return {quantity, unitPrice, discount, product.taxRate}; }
    Money::LineAmounts amounts(int decimals) const;
    // Before tax, as the cart shows it.
    double total(int decimals) const;
};

struct PosCartState
{
    QList<PosCartItem> items {};
    std::optional<QString> customerId {};
    std::optional<QString> customerName {};
    QString paymentMethod = PaymentMethod::cash;
    double amountReceived = 0.0;
    bool isProcessing = false;
    // The decimals of the currency a sale is invoiced in (posSaleCurrency), from its row: every amount of the
    // cart is counted at them, as the invoice is stored.
    int decimals = Money::defaultDecimals;

    bool isEmpty() const { return items.isEmpty(); }
    // The sale's invoice totals as the invoice repository stores them (Money::invoiceTotals).
    Money::InvoiceTotals totals() const;
    double subtotal() const { return totals().subtotal; }
    double itemDiscounts() const { return totals().discount; }
    double totalAfterDiscounts() const;
    double totalTax() const { return totals().tax; }
    double grandTotal() const { return totals().total; }
    // The quantities truncated to whole numbers line by line: 2.5 counts 2.
    int itemCount() const;
    double change() const;
    // The line of that product, or nullptr.
    const PosCartItem* itemOf(const QString& productId) const;
};

class PosCartNotifier : public StateNotifier<PosCartState>
{
public:
    PosCartNotifier();

    // A product already in the cart gets one more unit and keeps its place, price and discount.
    void addProduct(const Product& product);
    void removeProduct(const QString& productId);
    // Throw "Product not found in cart" for a product without a line.
    void incrementQuantity(const QString& productId);
    void decrementQuantity(const QString& productId);
    // 0 or less removes the line; an unknown product changes nothing.
    void updateQuantity(const QString& productId, double quantity);
    // A negative price, or a discount outside 0 to 100 %, changes nothing: its sentence (naming the field) is
    // answered. None when it was taken.
    std::optional<QString> updateItemPrice(const QString& productId, double price);
    std::optional<QString> updateItemDiscount(const QString& productId, double percent);
    void setCustomer(const std::optional<QString>& customerId, const std::optional<QString>& customerName);
    void clearCustomer();
    void setPaymentMethod(const QString& method);
    void setAmountReceived(double amount);
    void setProcessing(bool isProcessing);
    // The decimals of the sale's currency, as its row in the currencies table gives them.
    void setDecimals(int decimals);
    // Back to an empty cash cart.
    void clearCart();
    // Empty for the next sale, keeping the payment method.
    void resetForNewSale();

private:
    int _indexOf(const QString& productId) const;
    double _quantityOf(const QString& productId) const;
};

} // namespace ledrovo
