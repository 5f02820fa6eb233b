/*
 * Drives a PosCartNotifier directly and checks the cart state it leaves behind. The line rules run
 * as a table: CartRules applies a row's act to a cart already holding tea and sugar, and shapeOf
 * reduces the resulting lines to the four values that are compared. The plain tests after it cover
 * what a list of lines can't show, such as totals, change, item count, payment method and thrown
 * errors. Each test builds its own notifier, so no cart carries over from one to the next; they
 * share only the two constant products.
 */
#include "providers/pos/PosCart.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace ledrovo
{
namespace
{

// The id doubles as the name, since the cart tests tell products apart by id. The tax rate is a
// percentage, so 15 means 15 %, and leaving it out gives an untaxed product.
Product product(const QString& id, double unitPrice, double taxRate = 0.0)
{
    Product row;
    row.id = id;
    row.name = id;
    row.unitPrice = unitPrice;
    row.taxRate = taxRate;
    return row;
}

const Product tea = product(QStringLiteral("tea"), 1000, 15);
const Product sugar = product(QStringLiteral("sugar"), 250);

// Holds just the values a cart rule can change on a line, so a whole cart can be written as a
// short literal. The defaulted comparison is exact, also for the doubles.
struct LineShape
{
    QString productId;
    double quantity;
    double unitPrice;
    double discount;

    bool operator==(const LineShape&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LineShape. Without it a failed comparison would print raw bytes.
void PrintTo(const LineShape& line, std::ostream* out)
{
    *out << line.productId.toStdString() << " x" << line.quantity << " @" << line.unitPrice << " -" << line.discount
         << "%";
}

QList<LineShape> shapeOf(const PosCartState& cart)
{
    QList<LineShape> lines;
    // The price is read from the cart line and not from item.product, because an edited line price
    // may differ from the product's own.
    for (const PosCartItem& item : cart.items)
        lines.append({item.product.id, item.quantity, item.unitPrice, item.discount});
    return lines;
}

// The expected lines list the whole cart in order, so a row also proves that the product it
// doesn't touch stayed as it was.
struct CartCase
{
    const char* name;
    std::function<void(PosCartNotifier&)> act;
    QList<LineShape> lines;
};
void PrintTo(const CartCase& c, std::ostream* out)
{
    *out << c.name;
}

class CartRules : public ::testing::TestWithParam<CartCase>
{
};

// Each case starts from a cart of tea (1000, one unit) then sugar (250, one unit).
TEST_P(CartRules, leaveTheExpectedLines)
{
    PosCartNotifier cart;
    cart.addProduct(tea);
    cart.addProduct(sugar);
    GetParam().act(cart);
    // List equality covers length and order as well, which is how a line that moved or was added
    // twice would show up.
    EXPECT_EQ(shapeOf(cart.state()), GetParam().lines);
}

// The closing lambda turns a row's name into the test's suffix, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CartRules,
    ::testing::Values(CartCase {"addNew", [](PosCartNotifier&) {}, {{"tea", 1, 1000, 0}, {"sugar", 1, 250, 0}}},
                      CartCase {"sameProductTwiceKeepsOneLineInPlace",
                                [](PosCartNotifier& cart) { cart.addProduct(tea); },
                                {{"tea", 2, 1000, 0}, {"sugar", 1, 250, 0}}},
                      CartCase {"againAfterAPriceEditKeepsTheCartPrice",
                                [](PosCartNotifier& cart) {
                                    // The tea line goes from 1000 to 900, then a product with the
                                    // same id arrives at 1200 with another tax rate. Matching goes
                                    // by id, so the quantity becomes 2 and the line stays at 900.
                                    cart.updateItemPrice(QStringLiteral("tea"), 900);
                                    cart.addProduct(product(QStringLiteral("tea"), 1200, 50));
                                },
                                {{"tea", 2, 900, 0}, {"sugar", 1, 250, 0}}},
                      CartCase {"fractionalQuantity",
                                [](PosCartNotifier& cart) { cart.updateQuantity(QStringLiteral("sugar"), 2.5); },
                                {{"tea", 1, 1000, 0}, {"sugar", 2.5, 250, 0}}},
                      CartCase {"increment",
                                [](PosCartNotifier& cart) { cart.incrementQuantity(QStringLiteral("sugar")); },
                                {{"tea", 1, 1000, 0}, {"sugar", 2, 250, 0}}},
                      CartCase {"decrementFromOneRemoves",
                                [](PosCartNotifier& cart) { cart.decrementQuantity(QStringLiteral("tea")); },
                                {{"sugar", 1, 250, 0}}},
                      CartCase {"quantityZeroRemoves",
                                [](PosCartNotifier& cart) { cart.updateQuantity(QStringLiteral("tea"), 0); },
                                {{"sugar", 1, 250, 0}}},
                      CartCase {"negativeQuantityRemoves",
                                [](PosCartNotifier& cart) { cart.updateQuantity(QStringLiteral("sugar"), -3); },
                                {{"tea", 1, 1000, 0}}},
                      CartCase {"quantityOfAnUnknownProductChangesNothing",
                                [](PosCartNotifier& cart) { cart.updateQuantity(QStringLiteral("salt"), 4); },
                                {{"tea", 1, 1000, 0}, {"sugar", 1, 250, 0}}},
                      CartCase {"remove",
                                [](PosCartNotifier& cart) { cart.removeProduct(QStringLiteral("tea")); },
                                {{"sugar", 1, 250, 0}}},
                      CartCase {"removeUnknownChangesNothing",
                                [](PosCartNotifier& cart) { cart.removeProduct(QStringLiteral("salt")); },
                                {{"tea", 1, 1000, 0}, {"sugar", 1, 250, 0}}},
                      CartCase {"clear", [](PosCartNotifier& cart) { cart.clearCart(); }, {}},
                      CartCase {"discount",
                                [](PosCartNotifier& cart) { cart.updateItemDiscount(QStringLiteral("tea"), 12.5); },
                                {{"tea", 1, 1000, 12.5}, {"sugar", 1, 250, 0}}},
                      // Refused, never clamped: the line keeps what it had, and the sentence names the field.
                      CartCase {"discountAbove100IsRefused",
                                [](PosCartNotifier& cart) {
                                    // A refusal comes back as the returned sentence and not as an
                                    // exception, so it is checked inside the act; the row's lines
                                    // then show that the discount stayed 0.
                                    EXPECT_EQ(cart.updateItemDiscount(QStringLiteral("tea"), 150),
                                              QStringLiteral("الخصم بين 0 و 100 %"));
                                },
                                {{"tea", 1, 1000, 0}, {"sugar", 1, 250, 0}}},
                      CartCase {"negativeDiscountIsRefused",
                                [](PosCartNotifier& cart) {
                                    // A valid 10 goes in first, so the expected 10 tells a refusal
                                    // apart from a reset to 0.
                                    cart.updateItemDiscount(QStringLiteral("tea"), 10);
                                    EXPECT_EQ(cart.updateItemDiscount(QStringLiteral("tea"), -5),
                                              QStringLiteral("الخصم بين 0 و 100 %"));
                                },
                                {{"tea", 1, 1000, 10}, {"sugar", 1, 250, 0}}},
                      CartCase {"negativePriceIsRefused",
                                [](PosCartNotifier& cart) {
                                    EXPECT_EQ(cart.updateItemPrice(QStringLiteral("tea"), -50),
                                              QStringLiteral("السعر لا يكون سالباً"));
                                },
                                {{"tea", 1, 1000, 0}, {"sugar", 1, 250, 0}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Two teas at 1000 make 2000, 10 % off takes 200 and leaves 1800, and 15 % tax on that is 270,
// giving 2070. Tax on the undiscounted 2000 would have been 300, so the figures also fix the
// order: discount first, then tax.
TEST(PosCart, aTaxedDiscountedLineGivesTheTotalsAndTheChange)
{
    PosCartNotifier cart;
    cart.addProduct(tea);
    cart.incrementQuantity(QStringLiteral("tea"));
    cart.updateItemDiscount(QStringLiteral("tea"), 10);
    const PosCartState& state = cart.state();

    EXPECT_DOUBLE_EQ(state.subtotal(), 2000);
    EXPECT_DOUBLE_EQ(state.itemDiscounts(), 200);
    EXPECT_DOUBLE_EQ(state.totalAfterDiscounts(), 1800);
    EXPECT_DOUBLE_EQ(state.totalTax(), 270);
    EXPECT_DOUBLE_EQ(state.grandTotal(), 2070);
    // A line's total has its discount taken off but no tax added, hence 1800 and not 2070.
    EXPECT_DOUBLE_EQ(state.items.first().total(state.decimals), 1800);

    cart.setAmountReceived(2100);
    EXPECT_DOUBLE_EQ(cart.state().change(), 30);
    // 2000 is 70 short of 2070, and the change stops at 0 instead of going to -70.
    cart.setAmountReceived(2000);
    EXPECT_DOUBLE_EQ(cart.state().change(), 0);
}

TEST(PosCart, fractionsCountWholeInTheItemCountButFullyInTheAmounts)
{
    PosCartNotifier cart;
    EXPECT_EQ(cart.state().itemCount(), 0);
    EXPECT_DOUBLE_EQ(cart.state().grandTotal(), 0);
    cart.addProduct(sugar);
    cart.updateQuantity(QStringLiteral("sugar"), 2.5);
    cart.addProduct(tea);
    // 2.5 sugar and 1 tea count as 3 items, the half being dropped, while the amounts use the full
    // fraction: 2.5 × 250 + 1000 = 1625.
    EXPECT_EQ(cart.state().itemCount(), 3);
    EXPECT_DOUBLE_EQ(cart.state().subtotal(), 1625);
}

// Both calls empty the cart, but resetForNewSale leaves the payment method alone while clearCart
// puts it back to cash. The second half starts with card still set by the first, so the cash it
// finds can only come from clearCart.
TEST(PosCart, aNewSaleKeepsThePaymentMethodAndClearingGoesBackToCash)
{
    PosCartNotifier cart;
    cart.addProduct(tea);
    cart.setCustomer(QStringLiteral("c-1"), QStringLiteral("Amna"));
    cart.setPaymentMethod(PaymentMethod::card);
    cart.setAmountReceived(1150);
    cart.resetForNewSale();
    EXPECT_TRUE(cart.state().isEmpty());
    EXPECT_FALSE(cart.state().customerId.has_value());
    EXPECT_EQ(cart.state().amountReceived, 0.0);
    EXPECT_EQ(cart.state().paymentMethod, PaymentMethod::card);

    cart.addProduct(tea);
    cart.clearCart();
    EXPECT_EQ(cart.state().paymentMethod, PaymentMethod::cash);
}

// Stepping a quantity needs an existing line and throws without one, unlike updateQuantity and
// removeProduct, which leave the cart unchanged for an unknown id. Sugar is in the cart so that
// the missing line, not an empty cart, is the cause, and it must survive both throws.
TEST(PosCart, changingTheQuantityOfAMissingLineFails)
{
    PosCartNotifier cart;
    cart.addProduct(sugar);
    EXPECT_THROW(cart.incrementQuantity(QStringLiteral("tea")), std::runtime_error);
    EXPECT_THROW(cart.decrementQuantity(QStringLiteral("tea")), std::runtime_error);
    EXPECT_EQ(cart.state().items.size(), 1);
}

} // namespace
} // namespace ledrovo
