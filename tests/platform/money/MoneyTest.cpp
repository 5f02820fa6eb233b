#include "platform/money/Money.h"

#include <gtest/gtest.h>
#include <vector>

namespace ledrovo
{
namespace
{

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
    double total;
    double paid;
    int decimals;
    bool settled;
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

INSTANTIATE_TEST_SUITE_P(Cases,
                         MoneySettling,
                         ::testing::Values(SettlingCase {"oneAfterSeventyAndThirty", 1.00 - 0.70, 0.30, 2, true, 0.0},
                                           SettlingCase {
                                               "thousandAfterTwoPayments", 1000.0 - 700.10, 299.90, 2, true, 0.0},
                                           SettlingCase {"aCentLeft", 1.00, 0.99, 2, false, 0.01},
                                           SettlingCase {"halfACentLeftIsACent", 1.00, 0.995, 2, false, 0.01},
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
    EXPECT_EQ(Money::isBalanced(c.credit, c.debit, c.decimals), c.balanced);
}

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
    std::vector<Money::LineFigures> lines;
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
                                                        {100.24, 10.0, 13.5, 103.74}}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
