#pragma once

#include <algorithm>
#include <cmath>

namespace ledrovo
{

// The book's rules of money, written once for every floor and for the server stand-in: how an amount rounds to its
// currency's smallest unit (the `decimals` of its row in `currencies`), when a debt or an invoice is settled, when
// an entry balances, and how an invoice line's gross, discount, tax and total and an invoice's totals are computed.
// Pure functions over doubles, with no Qt: the stand-in includes this header alone.
//
//     Money::rounded(1.005, 2)                 // 1.01
//     Money::isSettled(1.00 - 0.70 - 0.30, 2)  // true: nothing is left once rounded to the cent
//     Money::isBalanced(10.0005, 10.0, 2)      // true: both read 10.00
namespace Money
{

// The decimals of a currency the book does not list, or whose stored decimals are out of range.
inline constexpr int defaultDecimals = 2;
inline constexpr int largestDecimals = 6;

// A currency row's stored decimals when they are usable (0 to 6), else defaultDecimals.
inline int usableDecimals(long long storedDecimals)
{
    return storedDecimals >= 0 && storedDecimals <= largestDecimals ? static_cast<int>(storedDecimals)
                                                                    : defaultDecimals;
}

// The amount counted in the currency's smallest unit, to the nearest whole unit, a half away from zero. The nudge
// keeps a half that the double holds as 0.4999… (1.005 × 100) rounding up, as it was typed. Whole numbers of units
// (exact in a double up to 2^53) are what the rules below compare, so `==` on them is exact.
inline double smallestUnits(double amount, int decimals)
{
    const double scaled = amount * std::pow(10.0, usableDecimals(decimals));
    return std::round(scaled + (scaled >= 0.0 ? 1e-7 : -1e-7));
}

// The amount rounded to its currency's decimals: 2.675 → 2.68, 0.005 → 0.01, -1.005 → -1.01.
inline double rounded(double amount, int decimals)
{
    return smallestUnits(amount, decimals) / std::pow(10.0, usableDecimals(decimals));
}

// True when the amount is nothing in its currency: less than half of the smallest unit either way.
inline bool isZero(double amount, int decimals)
{
    return smallestUnits(amount, decimals) == 0.0;
}

// What is left to pay of a total, rounded to the currency; never below zero (an overpayment leaves nothing).
inline double remaining(double total, double paid, int decimals)
{
    return std::max(0.0, rounded(total - paid, decimals));
}

// A debt or an invoice is settled when what is left of it is nothing at the currency's smallest unit (less than
// half of it) or less than nothing: 1.00 paid 0.70 and 0.30 is settled, 1.00 paid 0.99 is not.
inline bool isSettled(double total, double paid, int decimals)
{
    return smallestUnits(total - paid, decimals) <= 0.0;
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
    const double left = smallestUnits(remainingAfter, decimals);
    if (left <= 0.0)
        return Standing::Paid;
    return left < smallestUnits(original, decimals) ? Standing::Partial : Standing::Open;
}

// The ledger carries no currency of its own: it is kept in the book's currency and every screen, report and
// document shows it with these decimals, so entries, trial balances and the accounting equation balance at them.
inline constexpr int ledgerDecimals = defaultDecimals;

// True when two amounts read the same in their currency, each rounded to its smallest unit: 0.1 + 0.2 and 0.3 do,
// 111.10 and 111.11 do not.
inline bool isSameAmount(double first, double second, int decimals)
{
    return smallestUnits(first, decimals) == smallestUnits(second, decimals);
}

// An entry balances when its debits and its credits, each rounded to the currency's smallest unit, are the same:
// 10.0005 against 10 balances (both read 10.00), 10.004 against 10.006 does not (10.00 and 10.01).
inline bool isBalanced(double totalDebit, double totalCredit, int decimals)
{
    return isSameAmount(totalDebit, totalCredit, decimals);
}

// How far apart the two sides are as isBalanced sees them: 0 exactly when they balance (10.004 against 10.006: 0.01).
inline double imbalance(double totalDebit, double totalCredit, int decimals)
{
    return std::abs(rounded(totalDebit, decimals) - rounded(totalCredit, decimals));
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

inline LineAmounts lineAmounts(const LineFigures& line, int decimals)
{
    LineAmounts amounts;
    amounts.gross = rounded(line.quantity * line.unitPrice, decimals);
    amounts.discount = rounded(line.discountPercent / 100.0 * amounts.gross, decimals);
    amounts.tax = rounded((amounts.gross - amounts.discount) * (line.taxPercent / 100.0), decimals);
    amounts.total = rounded(amounts.gross - amounts.discount + amounts.tax, decimals);
    return amounts;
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
    InvoiceTotals totals;
    for (const LineFigures& line : lines) {
        const LineAmounts amounts = lineAmounts(line, decimals);
        totals.subtotal += amounts.gross;
        totals.discount += amounts.discount;
        totals.tax += amounts.tax;
    }
    totals.subtotal = rounded(totals.subtotal, decimals);
    totals.discount = rounded(totals.discount, decimals);
    totals.tax = rounded(totals.tax, decimals);
    totals.total = rounded(totals.subtotal - totals.discount + totals.tax, decimals);
    return totals;
}

} // namespace Money

} // namespace ledrovo
