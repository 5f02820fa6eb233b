#pragma once

#include "platform/money/Amount.h"

namespace ledrovo
{

// The book's rules of money, written once for every floor and for the server stand-in: how an amount rounds to its
// currency's smallest unit (the `decimals` of its row in `currencies`), when a debt or an invoice is settled, when
// an entry balances, and how an invoice line's gross, discount, tax and total and an invoice's totals are computed.
// Every rule counts in the exact Amount and Decimal (Amount.h); a double from a column or the wire is held at its
// currency's unit first. No Qt: the stand-in includes these headers alone.
//
//     Money::rounded(1.005, 2)                 // 1.01
//     Money::isSettled(1.00 - 0.70 - 0.30, 2)  // true: 1.00 − 0.30 leaves nothing once each is held at the cent
//     Money::isBalanced(10.0, 10.0, 2)         // true: 1000 cents on each side
namespace Money
{

// An amount read from a column or the wire, at its currency's unit.
inline Amount held(double amount, int decimals)
{
    return Amount::fromDouble(amount, decimals);
}

// The amount rounded to its currency's decimals: 2.675 → 2.68, 0.005 → 0.01, -1.005 → -1.01.
inline double rounded(double amount, int decimals)
{
    return held(amount, decimals).toDouble();
}

// True when the amount is nothing in its currency: less than half of the smallest unit either way.
inline bool isZero(double amount, int decimals)
{
    return held(amount, decimals).isZero();
}

// What is left to pay of a total, each at the currency's unit; never below zero (an overpayment leaves nothing).
inline Amount remaining(const Amount& total, const Amount& paid)
{
    const Amount left = total - paid;
    return left.isNegative() ? Amount::zero(left.decimals()) : left;
}

inline double remaining(double total, double paid, int decimals)
{
    return remaining(held(total, decimals), held(paid, decimals)).toDouble();
}

// A debt or an invoice is settled when nothing, or less than nothing, is left of it once the total and what was
// paid are each held at the currency's unit: 1.00 paid 0.70 and 0.30 is settled, 1.00 paid 0.99 is not.
inline bool isSettled(double total, double paid, int decimals)
{
    return !(held(total, decimals) - held(paid, decimals)).isPositive();
}

// Where a debt stands once payments have left `remainingAfter` of its `original` amount: paid when nothing is left
// at the smallest unit, partial when less than the original is left, else open. The book and the stand-in both
// decide a debt's status by it.
enum class Standing
{
    Open,
    Partial,
    Paid,
};

inline Standing standing(double original, double remainingAfter, int decimals)
{
    const Amount left = held(remainingAfter, decimals);
    if (!left.isPositive())
        return Standing::Paid;
    return left < held(original, decimals) ? Standing::Partial : Standing::Open;
}

// The ledger carries no currency of its own: it is kept in the book's currency and every screen, report and
// document shows it with these decimals, so entries, trial balances and the accounting equation balance at them.
inline constexpr int ledgerDecimals = defaultDecimals;

// True when two amounts are the same once each is held at its currency's unit: 0.1 + 0.2 and 0.3 are, 111.10 and
// 111.11 are not.
inline bool isSameAmount(double first, double second, int decimals)
{
    return held(first, decimals) == held(second, decimals);
}

// An entry balances when its debits and its credits, each line held at the currency's unit, add up to the same
// whole number of units. Totals of lines already held at the unit compare the same way.
inline bool isBalanced(double totalDebit, double totalCredit, int decimals)
{
    return isSameAmount(totalDebit, totalCredit, decimals);
}

// How far apart the two sides are as isBalanced sees them: 0 exactly when they balance (10.00 against 10.01: 0.01).
inline double imbalance(double totalDebit, double totalCredit, int decimals)
{
    return (held(totalDebit, decimals) - held(totalCredit, decimals)).abs().toDouble();
}

// An amount times an exchange rate, each as its shortest text reads, rounded once to the unit of the currency of
// toDecimals: 123456.78 at 0.000385 into dollars is 47.53.
inline Amount converted(double amount, double rate, int toDecimals)
{
    return held(amount, largestDecimals).convertedAt(Decimal::fromDouble(rate), toDecimals);
}

// A running total kept as a double, added to exactly: both held at the unit of `decimals` (largestDecimals for a
// sum of amounts of any currency, each already at its own unit).
inline double plus(double total, double amount, int decimals)
{
    return (held(total, decimals) + held(amount, decimals)).toDouble();
}

// The exact sum of amounts at the currency's unit, each held there first.
template <typename Range>
Amount sum(const Range& amounts, int decimals)
{
    Amount total = Amount::zero(decimals);
    for (const double amount : amounts)
        total += held(amount, decimals);
    return total;
}

// One invoice or sale line as it is typed: the discount is a percentage of quantity × unit price, the tax a
// percentage of what is left after the discount.
struct LineFigures
{
    double quantity = 1.0;
    double unitPrice = 0.0;
    double discountPercent = 0.0;
    double taxPercent = 0.0;
};

// The amounts of one line, each rounded to the currency's decimals, so that the form, the cart, the stored invoice,
// its entry, its debt and its documents all carry the same figures and the line totals add up to the invoice's.
struct LineAmounts
{
    double gross = 0.0;
    double discount = 0.0;
    double tax = 0.0;
    double total = 0.0;
};

// A line's amounts exactly: the unit price held at the unit, then one rounding for quantity × price, one for the
// discount and one for the tax; the total is their exact sum.
struct ExactLineAmounts
{
    Amount gross;
    Amount discount;
    Amount tax;
    Amount total;
};

inline ExactLineAmounts exactLineAmounts(const LineFigures& line, int decimals)
{
    ExactLineAmounts amounts;
    amounts.gross = held(line.unitPrice, decimals).times(Decimal::fromDouble(line.quantity));
    amounts.discount = amounts.gross.percent(Decimal::fromDouble(line.discountPercent));
    amounts.tax = (amounts.gross - amounts.discount).percent(Decimal::fromDouble(line.taxPercent));
    amounts.total = amounts.gross - amounts.discount + amounts.tax;
    return amounts;
}

inline LineAmounts lineAmounts(const LineFigures& line, int decimals)
{
    const ExactLineAmounts exact = exactLineAmounts(line, decimals);
    return {exact.gross.toDouble(), exact.discount.toDouble(), exact.tax.toDouble(), exact.total.toDouble()};
}

// An invoice's totals: the sums of its lines' rounded amounts. The total is subtotal − discount + tax.
struct InvoiceTotals
{
    double subtotal = 0.0;
    double discount = 0.0;
    double tax = 0.0;
    double total = 0.0;
};

// Any range of LineFigures: QList, std::vector, an array.
template <typename LineRange>
InvoiceTotals invoiceTotals(const LineRange& lines, int decimals)
{
    Amount subtotal = Amount::zero(decimals);
    Amount discount = Amount::zero(decimals);
    Amount tax = Amount::zero(decimals);
    for (const LineFigures& line : lines) {
        const ExactLineAmounts amounts = exactLineAmounts(line, decimals);
        subtotal += amounts.gross;
        discount += amounts.discount;
        tax += amounts.tax;
    }
    return {subtotal.toDouble(), discount.toDouble(), tax.toDouble(), (subtotal - discount + tax).toDouble()};
}

} // namespace Money

} // namespace ledrovo
