/*
 * Checks money arithmetic from single amounts up to whole invoices, mostly as tables of named
 * cases run by one parameterized test each. Money::Amount holds a value at a currency's smallest
 * unit, and Money::Decimal holds a typed quantity, percentage or rate. The later tables cover the
 * functions that take and return doubles: rounding, settling, balancing and invoice lines. One
 * rule runs through them: a double counts as the decimal it prints as, and halves round away from
 * zero.
 */
#include "platform/money/Money.h"

#include "platform/money/KnownCurrencies.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace ledrovo
{
namespace
{

// The text must be a number that Decimal::parse accepts; for other text `value()` throws and the
// case fails.
Money::Decimal typed(const char* text)
{
    return Money::Decimal::parse(text).value();
}

// Shorthand for an amount in a currency with two decimals.
Money::Amount cents(double amount)
{
    return Money::Amount::fromDouble(amount, 2);
}

// Each amount the book meets, worked through the exact type, has one answer whatever its size.
struct AmountCase
{
    const char* name;
    // A function rather than a finished amount, so the arithmetic runs inside the test and not
    // while the table is being built.
    std::function<Money::Amount()> worked;
    // Text with all the unit's decimals, so "0.00" is expected where a bare "0" would be wrong.
    const char* expected;
};

class MoneyAmount : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(MoneyAmount, givesOneAnswerAtTheUnit)
{
    const AmountCase& c = GetParam();
    const Money::Amount amount = c.worked();
    EXPECT_EQ(amount.text(), c.expected);
    // Out to the column and back in is the same amount.
    EXPECT_EQ(Money::Amount::fromDouble(amount.toDouble(), amount.decimals()), amount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    MoneyAmount,
    ::testing::Values(
        AmountCase {"halfCent", [] { return cents(0.005); }, "0.01"},
        AmountCase {"halfHeldBelowInADouble", [] { return cents(1.005); }, "1.01"},
        AmountCase {"halfHeldBelowAgain", [] { return cents(2.675); }, "2.68"},
        AmountCase {"negativeHalfAwayFromZero", [] { return cents(-1.005); }, "-1.01"},
        AmountCase {"paidInTwoPartsLeavesNothing", [] { return cents(1.00) - cents(0.70) - cents(0.30); }, "0.00"},
        AmountCase {"doubleNoiseIsNothing", [] { return cents(1.00 - 0.70 - 0.30); }, "0.00"},
        AmountCase {"halfPastADoublesCentSpacing", [] { return cents(16777216.025); }, "16777216.03"},
        AmountCase {"typedHalfPastADoublesCentSpacing",
                    [] { return Money::Amount::fromDecimal(typed("16777216.025"), 2); },
                    "16777216.03"},
        AmountCase {"quantityTimesALargePrice", [] { return cents(11372954.35).times(typed("1.5")); }, "17059431.53"},
        AmountCase {"tenPercentOf12345", [] { return cents(123.45).percent(typed("10")); }, "12.35"},
        AmountCase {"convertedPriceHeldThenTimesThree",
                    [] { return cents(10.0).convertedAt(typed("0.3333"), 2).times(typed("3")); },
                    "9.99"},
        AmountCase {"smallRateIntoDollars", [] { return cents(123456.78).convertedAt(typed("0.000385"), 2); }, "47.53"},
        AmountCase {"rateIntoAWholeCurrency",
                    [] { return Money::Amount::fromDouble(1299.5, 3).convertedAt(typed("2"), 0); },
                    "2599"},
        AmountCase {"aQuadrillion", [] { return cents(1e15); }, "1000000000000000.00"},
        AmountCase {"aQuadrillionAtSixDecimals",
                    [] { return Money::Amount::fromDouble(1e15, 6).times(typed("1.000001")); },
                    "1000001000000000.000000"},
        AmountCase {"sixDecimalsHalf", [] { return Money::Amount::fromDouble(0.0000005, 6); }, "0.000001"},
        AmountCase {"wholeCurrencyHalf", [] { return Money::Amount::fromDouble(2070.5, 0); }, "2071"},
        AmountCase {"unusableDecimalsAreTwo", [] { return Money::Amount::fromDouble(1.234, 9); }, "1.23"},
        AmountCase {"notANumberIsNothing", [] { return cents(std::nan("")); }, "0.00"}),
    [](const auto& row) { return std::string(row.param.name); });

// Quantities, percentages and rates read and print exactly as typed.
struct DecimalCase
{
    const char* name;
    const char* text;
    // Empty when the text must be refused.
    std::optional<std::string> printed;
};

class MoneyDecimal : public ::testing::TestWithParam<DecimalCase>
{
};

TEST_P(MoneyDecimal, readsAndPrintsAsTyped)
{
    const DecimalCase& c = GetParam();
    const std::optional<Money::Decimal> read = Money::Decimal::parse(c.text);
    // Both must be present or both absent. This has to stop the test on a mismatch, because
    // `c.printed` is dereferenced below.
    ASSERT_EQ(read.has_value(), c.printed.has_value());
    // A refused text has no value left to compare.
    if (!read)
        return;
    EXPECT_EQ(read->text(), *c.printed);
    // Going through a double must lose nothing, which holds for texts of up to 15 significant
    // digits such as 1234567890.12345.
    EXPECT_EQ(Money::Decimal::fromDouble(read->toDouble()), *read);
}

// Printing normalizes: "2.0" loses its zero and ".25" gains one. At most 18 decimal places are
// kept, so 0.0000000000000000015 with its 19 places rounds up to 2 in the eighteenth. Refused are
// exponents, a leading blank, a sign without digits, and a whole part of 20 digits.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MoneyDecimal,
    ::testing::Values(DecimalCase {"whole", "2", "2"},
                      DecimalCase {"wholeWithAPoint", "2.0", "2"},
                      DecimalCase {"half", "1.5", "1.5"},
                      DecimalCase {"negative", "-2", "-2"},
                      DecimalCase {"leadingPoint", ".25", "0.25"},
                      DecimalCase {"rate", "0.000385", "0.000385"},
                      DecimalCase {"fifteenDigits", "1234567890.12345", "1234567890.12345"},
                      DecimalCase {"roundedPastEighteenPlaces", "0.0000000000000000015", "0.000000000000000002"},
                      DecimalCase {"empty", "", std::nullopt},
                      DecimalCase {"signAlone", "-", std::nullopt},
                      DecimalCase {"exponent", "1e5", std::nullopt},
                      DecimalCase {"twoPoints", "1.2.3", std::nullopt},
                      DecimalCase {"blank", " 1", std::nullopt},
                      DecimalCase {"tooManyWholeDigits", "12345678901234567890", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// A Decimal keeps floating noise: 0.1 + 0.2 prints as 0.30000000000000004. It disappears only when
// the value is rounded to a unit.
TEST(MoneyDecimalFromDouble, printsTheShortestTextOfTheDouble)
{
    EXPECT_EQ(Money::Decimal::fromDouble(2.0).text(), "2");
    EXPECT_EQ(Money::Decimal::fromDouble(-2.0).text(), "-2");
    EXPECT_EQ(Money::Decimal::fromDouble(1.005).text(), "1.005");
    EXPECT_EQ(Money::Decimal::fromDouble(0.1 + 0.2).text(), "0.30000000000000004");
}

struct RoundingCase
{
    const char* name;
    double amount;
    int decimals;
    double expected;
};

class MoneyRounding : public ::testing::TestWithParam<RoundingCase>
{
};

TEST_P(MoneyRounding, roundsToTheSmallestUnitHalfAwayFromZero)
{
    const RoundingCase& c = GetParam();
    // EXPECT_DOUBLE_EQ tolerates only a few steps of the last binary digit, far less than one
    // unit, so a result off by a cent still fails.
    EXPECT_DOUBLE_EQ(Money::rounded(c.amount, c.decimals), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         MoneyRounding,
                         ::testing::Values(RoundingCase {"halfCent", 0.005, 2, 0.01},
                                           RoundingCase {"halfHeldBelow", 1.005, 2, 1.01},
                                           RoundingCase {"halfHeldBelowNegative", -1.005, 2, -1.01},
                                           RoundingCase {"tenPercentOf12345", 12.345, 2, 12.35},
                                           RoundingCase {"wholeCurrency", 2070.5, 0, 2071.0},
                                           RoundingCase {"threeDecimals", 10.0005, 3, 10.001},
                                           RoundingCase {"unusableDecimalsAreTwo", 1.234, 9, 1.23}),
                         [](const auto& row) { return std::string(row.param.name); });

struct SettlingCase
{
    const char* name;
    // May itself be the result of a subtraction, as in 1.00 - 0.70, and so carry floating noise.
    double total;
    double paid;
    int decimals;
    bool settled;
    // What is still owed, at the unit; an overpayment leaves 0, not a negative amount.
    double remaining;
};

class MoneySettling : public ::testing::TestWithParam<SettlingCase>
{
};

TEST_P(MoneySettling, isSettledWhenNothingIsLeftAtTheSmallestUnit)
{
    const SettlingCase& c = GetParam();
    EXPECT_EQ(Money::isSettled(c.total, c.paid, c.decimals), c.settled);
    EXPECT_DOUBLE_EQ(Money::remaining(c.total, c.paid, c.decimals), c.remaining);
}

// Total and payment are each rounded before they are subtracted. With 0.995 paid of 1.00, the
// payment reads as 1.00 and nothing is left, whereas rounding the difference of 0.005 would leave
// a cent. With 0.985 paid, it reads as 0.99 and one cent is left, not the two that 0.015 would
// round to. Without decimals 99.6 reads as 100, which settles the total.
INSTANTIATE_TEST_SUITE_P(Cases,
                         MoneySettling,
                         ::testing::Values(SettlingCase {"oneAfterSeventyAndThirty", 1.00 - 0.70, 0.30, 2, true, 0.0},
                                           SettlingCase {
                                               "thousandAfterTwoPayments", 1000.0 - 700.10, 299.90, 2, true, 0.0},
                                           SettlingCase {"aCentLeft", 1.00, 0.99, 2, false, 0.01},
                                           SettlingCase {"halfACentPaidIsACent", 1.00, 0.995, 2, true, 0.0},
                                           SettlingCase {"halfACentShortIsACent", 1.00, 0.985, 2, false, 0.01},
                                           SettlingCase {"overpaid", 1.00, 1.50, 2, true, 0.0},
                                           SettlingCase {"wholeCurrencyHalfLeft", 100.0, 99.6, 0, true, 0.0}),
                         [](const auto& row) { return std::string(row.param.name); });

struct BalanceCase
{
    const char* name;
    double debit;
    double credit;
    int decimals;
    bool balanced;
};

class MoneyBalance : public ::testing::TestWithParam<BalanceCase>
{
};

TEST_P(MoneyBalance, balancesWhenBothSidesReadTheSameAtTheSmallestUnit)
{
    const BalanceCase& c = GetParam();
    EXPECT_EQ(Money::isBalanced(c.debit, c.credit, c.decimals), c.balanced);
    // Swapping the sides must not change the answer.
    EXPECT_EQ(Money::isBalanced(c.credit, c.debit, c.decimals), c.balanced);
}

// The comparison is not a tolerance. 10.004 and 10.006 differ by only 0.002, but read as 10.00 and
// 10.01 and do not balance. 10.0005 and 10.0 both read as 10.00 at two decimals, while at three
// the first becomes 10.001 and they part.
INSTANTIATE_TEST_SUITE_P(Cases,
                         MoneyBalance,
                         ::testing::Values(BalanceCase {"tenAndATenthOfACent", 10.0005, 10.0, 2, true},
                                           BalanceCase {"sumsWithFloatingNoise", 0.1 + 0.2, 0.3, 2, true},
                                           BalanceCase {"aCentApart", 10.01, 10.0, 2, false},
                                           BalanceCase {"readDifferentlyWhenRounded", 10.004, 10.006, 2, false},
                                           BalanceCase {"threeDecimalsSeeATenth", 10.0005, 10.0, 3, false}),
                         [](const auto& row) { return std::string(row.param.name); });

struct InvoiceCase
{
    const char* name;
    // Each line gives quantity, unit price, discount percent and tax percent, in that order. There
    // must be at least one line, since the test takes the first.
    std::vector<Money::LineFigures> lines;
    // Gross, discount, tax and total of the first line alone; `totals` below covers all the lines.
    Money::LineAmounts firstLine;
    Money::InvoiceTotals totals;
};

class MoneyInvoice : public ::testing::TestWithParam<InvoiceCase>
{
};

TEST_P(MoneyInvoice, linesAreRoundedBeforeTheyAreAdded)
{
    const InvoiceCase& c = GetParam();
    const Money::LineAmounts first = Money::lineAmounts(c.lines.front(), 2);
    EXPECT_DOUBLE_EQ(first.gross, c.firstLine.gross);
    EXPECT_DOUBLE_EQ(first.discount, c.firstLine.discount);
    EXPECT_DOUBLE_EQ(first.tax, c.firstLine.tax);
    EXPECT_DOUBLE_EQ(first.total, c.firstLine.total);
    const Money::InvoiceTotals totals = Money::invoiceTotals(c.lines, 2);
    EXPECT_DOUBLE_EQ(totals.subtotal, c.totals.subtotal);
    EXPECT_DOUBLE_EQ(totals.discount, c.totals.discount);
    EXPECT_DOUBLE_EQ(totals.tax, c.totals.tax);
    EXPECT_DOUBLE_EQ(totals.total, c.totals.total);
}

// Three lines of 0.005 give 0.01 each and 0.03 together; adding first would give 0.015 and so
// 0.02. In the last case 3 × 33.33 = 99.99, the discount 9.999 becomes 10.00, and 15 percent of
// the remaining 89.99 is 13.4985, so 13.50, for a total of 103.49. Its second line shows that the
// unit price is rounded first: 0.125 becomes 0.13, twice that is 0.26, and the subtotal is 100.25.
INSTANTIATE_TEST_SUITE_P(Cases,
                         MoneyInvoice,
                         ::testing::Values(InvoiceCase {"threeHalfCentLines",
                                                        {{1, 0.005, 0, 0}, {1, 0.005, 0, 0}, {1, 0.005, 0, 0}},
                                                        {0.01, 0, 0, 0.01},
                                                        {0.03, 0, 0, 0.03}},
                                           InvoiceCase {"tenPercentOff12345",
                                                        {{1, 123.45, 10, 0}},
                                                        {123.45, 12.35, 0, 111.10},
                                                        {123.45, 12.35, 0, 111.10}},
                                           InvoiceCase {"taxOnWhatTheDiscountLeaves",
                                                        {{3, 33.33, 10, 15}, {2, 0.125, 0, 0}},
                                                        {99.99, 10.0, 13.5, 103.49},
                                                        {100.25, 10.0, 13.5, 103.75}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A currency's unit: its row's decimals when the book holds a usable row, else those its code is known by, the
// default two for a code that is not; the stand-in, which holds no rows, counts by the code alone.
struct CurrencyUnitCase
{
    const char* code;
    // The decimals in the currency's row, or empty when there is no row.
    std::optional<long long> stored;
    int decimals;
};

TEST(MoneyCurrencyUnits, aRowsDecimalsElseThoseItsCodeIsKnownBy)
{
    // A stored value from 0 to 6 wins over the code, so KWD with 2 stored counts by 2. The values
    // 7 and -1 are outside that range and fall back to the code: 3 for KWD, 2 for SDG.
    const CurrencyUnitCase cases[] = {
        {"KWD", std::nullopt, 3},
        {"JPY", std::nullopt, 0},
        {"SDG", std::nullopt, 2},
        {"XYZ", std::nullopt, 2},
        {"", std::nullopt, 2},
        {"KWD", 2, 2},
        {"SDG", 3, 3},
        {"USD", 0, 0},
        {"USD", 6, 6},
        {"KWD", 7, 3},
        {"SDG", -1, 2},
    };
    for (const CurrencyUnitCase& row : cases)
        EXPECT_EQ(Money::decimalsOf(row.code, row.stored), row.decimals)
            << row.code << " " << (row.stored ? std::to_string(*row.stored) : "none");
}

} // namespace
} // namespace ledrovo
