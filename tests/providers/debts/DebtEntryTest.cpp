/*
 * Checks the rules that turn typed amounts and debt records into the texts and answers shown for
 * them. Two tables drive most of it: one runs typed text through the check for a new debt or for a
 * payment, the other maps a status to its label and to whether it takes a payment. Separate tests
 * cover lateness, totals by currency, contact names and single amounts. The functions get plain
 * values, and lateness gets the current time as an argument, so the results don't depend on when
 * the tests run.
 */
#include "providers/debts/DebtEntry.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// Exactly one of amount and error is set in the rows below: the number when the text passes,
// otherwise the sentence to show.
struct AmountCase
{
    const char* name;
    QString typed;
    // What is left of the debt, for a payment; none for a new debt.
    std::optional<double> remaining;
    std::optional<double> amount;
    std::optional<QString> error;
    // The decimals of the debt's currency, for a payment.
    int decimals = 2;
};

class TypedAmountTest : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(TypedAmountTest, givesTheNumberOrTheSentenceUnderTheField)
{
    const AmountCase& row = GetParam();
    // The optional is tested for holding a value, not for being nonzero, so a row with 0 left
    // would still go to the payment check.
    const DebtEntry::AmountCheck check = row.remaining
        ? DebtEntry::checkPaymentAmount(row.typed, *row.remaining, row.decimals)
        : DebtEntry::checkDebtAmount(row.typed);
    EXPECT_EQ(check.amount, row.amount);
    EXPECT_EQ(check.error, row.error);
}

// The two checks word bad text differently: letters in a new debt are called a wrong number, while
// in a payment they get the same sentence as zero or a negative. At two decimals 0.125 becomes
// 0.13; at none 0.4 rounds to 0, which is then refused like a typed zero.
INSTANTIATE_TEST_SUITE_P(
    Amounts,
    TypedAmountTest,
    ::testing::Values(
        AmountCase {"debtEmpty", QString(), std::nullopt, std::nullopt, QStringLiteral("مطلوب")},
        AmountCase {"debtBlank", QStringLiteral("  "), std::nullopt, std::nullopt, QStringLiteral("مطلوب")},
        AmountCase {"debtLetters", QStringLiteral("12a"), std::nullopt, std::nullopt, QStringLiteral("رقم غير صحيح")},
        AmountCase {"debtZero", QStringLiteral("0"), std::nullopt, std::nullopt, QStringLiteral("مبلغ غير صحيح")},
        AmountCase {"debtNegative", QStringLiteral("-5"), std::nullopt, std::nullopt, QStringLiteral("مبلغ غير صحيح")},
        AmountCase {"debtGrouped", QStringLiteral("1,250.5"), std::nullopt, 1250.5, std::nullopt},
        AmountCase {"debtArabicDigits", QStringLiteral("١٢٫٥"), std::nullopt, 12.5, std::nullopt},
        AmountCase {"paymentEmpty", QString(), 100.0, std::nullopt, QStringLiteral("مطلوب")},
        AmountCase {"paymentLetters", QStringLiteral("abc"), 100.0, std::nullopt, QStringLiteral("مبلغ غير صحيح")},
        AmountCase {"paymentZero", QStringLiteral("0"), 100.0, std::nullopt, QStringLiteral("مبلغ غير صحيح")},
        AmountCase {"paymentNegative", QStringLiteral("-1"), 100.0, std::nullopt, QStringLiteral("مبلغ غير صحيح")},
        AmountCase {
            "paymentAboveLeft", QStringLiteral("100.01"), 100.0, std::nullopt, QStringLiteral("أكبر من المتبقي")},
        AmountCase {"paymentOfAllLeft", QStringLiteral("100.00"), 100.0, 100.0, std::nullopt},
        // What is left is read at the cent, as the dialog shows and fills it in: 10.006 left is 10.01.
        AmountCase {"paymentOfWhatIsLeftAtTheCent", QStringLiteral("10.01"), 10.006, 10.01, std::nullopt},
        AmountCase {"paymentAboveWhatIsLeftAtTheCent",
                    QStringLiteral("10.02"),
                    10.006,
                    std::nullopt,
                    QStringLiteral("أكبر من المتبقي")},
        AmountCase {"paymentRoundedDown", QStringLiteral("10.00"), 10.004, 10.0, std::nullopt},
        // At the unit of the debt's currency: a thousandth stays in dinars of three decimals, rounds in pounds.
        AmountCase {"paymentAtThreeDecimals", QStringLiteral("0.125"), 1.0, 0.125, std::nullopt, 3},
        AmountCase {"paymentAtTwoDecimals", QStringLiteral("0.125"), 1.0, 0.13, std::nullopt, 2},
        AmountCase {
            "paymentAtNoDecimals", QStringLiteral("0.4"), 1.0, std::nullopt, QStringLiteral("مبلغ غير صحيح"), 0}),
    [](const ::testing::TestParamInfo<AmountCase>& row) { return std::string(row.param.name); });

struct StatusCase
{
    const char* name;
    QString status;
    QString label;
    bool isPayable;
};

class DebtStatusTest : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(DebtStatusTest, namesTheStatusAndSaysWhetherItTakesAPayment)
{
    const StatusCase& row = GetParam();
    Debt debt;
    debt.status = row.status;
    EXPECT_EQ(DebtEntry::statusLabel(row.status), row.label);
    EXPECT_EQ(DebtEntry::isPayable(debt), row.isPayable);
}

// The last row shows the fallback: a status without a label of its own, such as posted, is shown
// as stored and takes a payment.
INSTANTIATE_TEST_SUITE_P(
    Statuses,
    DebtStatusTest,
    ::testing::Values(StatusCase {"open", QStringLiteral("open"), QStringLiteral("مفتوح"), true},
                      StatusCase {"partial", QStringLiteral("partial"), QStringLiteral("جزئي"), true},
                      StatusCase {"paid", QStringLiteral("paid"), QStringLiteral("مسدد"), false},
                      StatusCase {"cancelled", QStringLiteral("cancelled"), QStringLiteral("ملغي"), true},
                      StatusCase {"unknown", QStringLiteral("posted"), QStringLiteral("posted"), true}),
    [](const ::testing::TestParamInfo<StatusCase>& row) { return std::string(row.param.name); });

TEST(DebtEntryTest, aDueDateIsLateOnlyOnceItHasPassedAndWhileTheDebtIsUnpaid)
{
    // One second past the due moment on the same day is already late: the time of day counts, not
    // just the date.
    const QDateTime now(QDate(2026, 3, 7), QTime(0, 0, 1));
    Debt debt;
    debt.status = QStringLiteral("open");
    debt.dueDate = QDateTime(QDate(2026, 3, 7), QTime(0, 0));
    EXPECT_TRUE(DebtEntry::isOverdue(debt, now));
    EXPECT_FALSE(DebtEntry::isOverdue(debt, debt.dueDate->addSecs(-1)));
    // The due date is still set and has passed, so the status alone keeps the debt from being
    // late.
    debt.status = QStringLiteral("paid");
    EXPECT_FALSE(DebtEntry::isOverdue(debt, now));
    // The status goes back to open below, so that the missing due date alone explains the result.
    debt.dueDate.reset();
    debt.status = QStringLiteral("open");
    EXPECT_FALSE(DebtEntry::isOverdue(debt, now));
}

TEST(DebtEntryTest, totalsShowEachCurrencyOnItsOwnLine)
{
    // No totals at all still give a line, zero pounds, rather than an empty text.
    EXPECT_EQ(DebtEntry::totalsText({}), QStringLiteral("0.00 ج.س"));
    EXPECT_EQ(DebtEntry::totalsText({{QStringLiteral("SDG"), 7500}, {QStringLiteral("USD"), 499.98}}),
              QStringLiteral("7500.00 ج.س\n499.98 USD"));
    // Each at its own currency's decimals, pounds first.
    const QMap<QString, double> owed {{QStringLiteral("KWD"), 4.125}, {QStringLiteral("SDG"), 12.5}};
    // KWD sorts before SDG in the map, so the order of the text can't come from the map's keys.
    // SDG has no entry in the decimals passed here and is printed with two.
    EXPECT_EQ(DebtEntry::totalsText(DebtEntry::currencyTotals(owed, {{QStringLiteral("KWD"), 3}})),
              QStringLiteral("12.50 ج.س\n4.125 KWD"));
}

TEST(DebtEntryTest, aDebtWithoutItsContactIsUnknown)
{
    DebtWithContact orphan;
    EXPECT_EQ(DebtEntry::contactName(orphan), QStringLiteral("غير معروف"));
    EXPECT_EQ(DebtEntry::initial(orphan), QStringLiteral("?"));
    orphan.contact = Contact {};
    orphan.contact->name = QStringLiteral("sara");
    // The initial is the first letter as a capital: sara gives S.
    EXPECT_EQ(DebtEntry::initial(orphan), QStringLiteral("S"));
}

TEST(DebtEntryTest, anAmountIsShownWithTheDecimalsOfItsCurrency)
{
    EXPECT_EQ(DebtEntry::amountWithCurrency(250, QStringLiteral("SDG"), 2), QStringLiteral("250.00 ج.س"));
    EXPECT_EQ(DebtEntry::amountWithCurrency(1.125, QStringLiteral("KWD"), 3), QStringLiteral("1.125 KWD"));
    EXPECT_EQ(DebtEntry::amountWithCurrency(1500, QStringLiteral("JPY"), 0), QStringLiteral("1500 JPY"));
}

} // namespace
} // namespace ledrovo
