/*
 * Checks without a book how UnbalancedTransactionException turns two totals into its message, and
 * that both totals stay readable as numbers.
 */
#include "data/database/dao/TransactionExceptions.h"

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

TEST(UnbalancedTransactionException, composesItsMessageFromBothTotals)
{
    const UnbalancedTransactionException error(100.0, 90.0);
    EXPECT_STREQ(error.what(), "Transaction is not balanced. Total Debit: 100.0, Total Credit: 90.0, Difference: 10.0");
    EXPECT_EQ(error.totalDebit(), 100.0);
    EXPECT_EQ(error.totalCredit(), 90.0);
}

// 90.5 less 100.0 is -9.5; the message drops the sign, as the two totals already show which side
// is heavier.
TEST(UnbalancedTransactionException, showsTheDifferenceAsAnAbsoluteValue)
{
    const UnbalancedTransactionException error(90.5, 100.0);
    EXPECT_STREQ(error.what(), "Transaction is not balanced. Total Debit: 90.5, Total Credit: 100.0, Difference: 9.5");
}

TEST(UnbalancedTransactionException, writesLargeWholeTotalsWithoutAnExponent)
{
    const UnbalancedTransactionException error(1000000.0, 999000.0);
    EXPECT_STREQ(error.what(),
                 "Transaction is not balanced. Total Debit: 1000000.0, Total Credit: 999000.0, Difference: 1000.0");
}

// The value has seventeen significant digits. All must survive and no exponent may appear, which
// common default number formatting would not give for so small a value.
TEST(UnbalancedTransactionException, keepsEveryDigitOfTotalsBelowATenThousandth)
{
    const UnbalancedTransactionException error(0.000012345678901234568, 0.0);
    EXPECT_STREQ(error.what(),
                 "Transaction is not balanced. Total Debit: 0.000012345678901234568, Total Credit: 0.0, "
                 "Difference: 0.000012345678901234568");
}

} // namespace
