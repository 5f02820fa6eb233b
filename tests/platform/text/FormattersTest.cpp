/*
 * Checks both directions between numbers and text: Formatters turns doubles, dates and currency
 * amounts into display text, and InputLimits reads typed text back into a double or a
 * Money::Amount. The larger groups are tables, where a struct holds the input with its expected
 * result and a lambda names each test after its row. Expected texts go through QString::fromUtf8
 * because many hold Arabic words or digits. Display and typed money both round halves away from
 * zero, so similar borderline amounts appear on both sides.
 */
#include "platform/text/Formatters.h"

#include "platform/text/InputLimits.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using namespace ledrovo;

namespace
{

struct NumberCase
{
    const char* name;
    double amount;
    // Places after the point. With 0 the point itself disappears too, as in 2070.4 giving "2070".
    int decimals;
    const char* fixedText;
    const char* groupedText;
};

class NumberText : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberText, usesWesternDigitsPointAndCommaGrouping)
{
    // Both forms are checked from one row, since grouping may add commas but must never change the
    // rounded digits.
    const NumberCase& c = GetParam();
    EXPECT_EQ(Formatters::fixed(c.amount, c.decimals), QString::fromUtf8(c.fixedText));
    EXPECT_EQ(Formatters::grouped(c.amount, c.decimals), QString::fromUtf8(c.groupedText));
}

// Rounding comes before the sign and the commas are settled. -0.001 rounds to zero and loses its
// minus, and 999999.999 first becomes 1000000.00 and then takes two commas. The half rows go away
// from zero: 1.005 gives 1.01 and -2.675 gives -2.68.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    NumberText,
    ::testing::Values(NumberCase {"whole", 1500, 2, "1500.00", "1,500.00"},
                      NumberCase {"millions", 1234567.5, 2, "1234567.50", "1,234,567.50"},
                      NumberCase {"negative", -1234.5, 2, "-1234.50", "-1,234.50"},
                      NumberCase {"small", 999.994, 2, "999.99", "999.99"},
                      NumberCase {"negativeZero", -0.001, 2, "0.00", "0.00"},
                      NumberCase {"noDecimals", 2070.4, 0, "2070", "2,070"},
                      // Halves the double holds just below themselves show as the book
                      // rounds and stores them.
                      NumberCase {"halfAsTyped", 1.005, 2, "1.01", "1.01"},
                      NumberCase {"negativeHalf", -2.675, 2, "-2.68", "-2.68"},
                      NumberCase {"halfOfThreeDecimals", 1.0005, 3, "1.001", "1.001"},
                      NumberCase {"rateBeyondCurrencyPlaces", 0.123456789, 8, "0.12345679", "0.12345679"},
                      NumberCase {"roundsUpIntoNewGroup", 999999.999, 2, "1000000.00", "1,000,000.00"},
                      // Past 2^24 a double's spacing is wider than any nudge; the half still rounds up.
                      NumberCase {"halfPastADoublesCentSpacing", 16777216.025, 2, "16777216.03", "16,777,216.03"},
                      NumberCase {"aQuadrillion", 1e15, 2, "1000000000000000.00", "1,000,000,000,000,000.00"}),
    [](const auto& row) { return std::string(row.param.name); });

struct ShortestCase
{
    const char* name;
    double amount;
    // Plain notation with at least one digit after the point, whatever the size of the number.
    const char* text;
};

class ShortestText : public ::testing::TestWithParam<ShortestCase>
{
};

TEST_P(ShortestText, readsBackAsTheSameDouble)
{
    const ShortestCase& c = GetParam();
    const QString text = Formatters::shortest(c.amount);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    // Exact equality is intended: the text must carry enough digits to give back the very same
    // double, not a close one.
    EXPECT_EQ(text.toDouble(), c.amount);
}

// The sum of 0.1 and 0.2 needs all its 17 digits, because "0.3" would read back as a different
// double. Very large and very small values are written out without an exponent: -1.5e-10 becomes
// nine zeros after the point followed by 15.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ShortestText,
    ::testing::Values(ShortestCase {"whole", 15, "15.0"},
                      ShortestCase {"tenth", 0.1, "0.1"},
                      ShortestCase {"sumOfTenths", 0.1 + 0.2, "0.30000000000000004"},
                      ShortestCase {"large", 1e20, "100000000000000000000.0"},
                      ShortestCase {"negative", -2.5, "-2.5"},
                      ShortestCase {"tinyWithManyDigits", 0.000012345678901234568, "0.000012345678901234568"},
                      ShortestCase {"tinyNegative", -1.5e-10, "-0.00000000015"},
                      ShortestCase {"oneDigitBelowOne", 1e-7, "0.0000001"},
                      ShortestCase {"beyondTwentyDigits", 1.2345e21, "1234500000000000000000.0"},
                      ShortestCase {"largeWithManyDigits", 1.2345678901234566e25, "12345678901234566000000000.0"}),
    [](const auto& row) { return std::string(row.param.name); });

// A quantity prints as it was typed.
TEST(QuantityText, printsAsTyped)
{
    // Unlike shortest, a whole quantity has no ".0", so 2.0 prints as "2". Fractions keep their
    // digits without padding or an exponent.
    const std::pair<double, const char*> cases[] {
        {2.0, "2"}, {1.5, "1.5"}, {-2.0, "-2"}, {0.0, "0"}, {0.000385, "0.000385"}, {11372954.35, "11372954.35"}};
    // The loop runs inside a single test, so the text is added to the failure message to tell
    // which pair went wrong.
    for (const auto& [quantity, text] : cases)
        EXPECT_EQ(Formatters::quantity(quantity), QString::fromUtf8(text)) << text;
}

// A typed amount held at its currency's unit, read digit by digit: never through a double.
struct TypedMoneyCase
{
    const char* name;
    const char* text;
    // Places of the currency's smallest unit; the typed digits beyond them are rounded away.
    int decimals;
    // The exact text of the held amount, or nothing when the input has to be refused.
    std::optional<std::string> held;
};

class TypedMoneyReading : public ::testing::TestWithParam<TypedMoneyCase>
{
};

TEST_P(TypedMoneyReading, holdsTheTypedAmountAtTheUnit)
{
    const TypedMoneyCase& c = GetParam();
    const std::optional<Money::Amount> read = InputLimits::readTypedMoney(QString::fromUtf8(c.text), c.decimals);
    // Stops the test when only one side has a value, so the expected text below is dereferenced
    // only when it exists.
    ASSERT_EQ(read.has_value(), c.held.has_value());
    if (read) {
        EXPECT_EQ(read->text(), *c.held);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         TypedMoneyReading,
                         ::testing::Values(TypedMoneyCase {"tenthOfACentMore", "100.004", 2, "100.00"},
                                           TypedMoneyCase {"halfCent", "0.005", 2, "0.01"},
                                           TypedMoneyCase {"groupedHalf", "16,777,216.025", 2, "16777216.03"},
                                           TypedMoneyCase {"arabicDigitsHalf", "١٠٠٫٠٠٥", 2, "100.01"},
                                           TypedMoneyCase {"negativeHalf", "-1.005", 2, "-1.01"},
                                           TypedMoneyCase {"wholeCurrency", "2.5", 0, "3"},
                                           TypedMoneyCase {"sixDecimals", "0.0000005", 6, "0.000001"},
                                           // Through a double these digits would read 1.005 and round up.
                                           TypedMoneyCase {
                                               "justBelowHalfPastADouble", "1.00499999999999999", 2, "1.00"},
                                           TypedMoneyCase {"notANumber", "abc", 2, std::nullopt},
                                           TypedMoneyCase {"empty", "", 2, std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

struct TypedCase
{
    const char* name;
    const char* text;
    // Empty for every row whose problem is not None, so a refused text yields no partial number.
    std::optional<double> amount;
    // Why the text was refused, which keeps apart an empty field, an amount over the bound and
    // text that is no number.
    InputLimits::AmountProblem problem;
};

class TypedAmountReading : public ::testing::TestWithParam<TypedCase>
{
};

// Every form reads amounts and quantities through this one function, so the whole table holds for all of them.
TEST_P(TypedAmountReading, takesWhatUsersTypeAndRefusesTheRest)
{
    const TypedCase& c = GetParam();
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(QString::fromUtf8(c.text));
    EXPECT_EQ(reading.amount, c.amount);
    EXPECT_EQ(reading.problem, c.problem);
    // parseTypedAmount must give the same amount as the reading above; it returns only the number
    // and leaves out the reason for a refusal.
    EXPECT_EQ(Formatters::parseTypedAmount(QString::fromUtf8(c.text)), c.amount);
}

using Problem = InputLimits::AmountProblem;
// The bound is inclusive on both sides: 1e12 and -1e12 pass, and one hundredth more is TooLarge.
// Long runs of digits are TooLarge as well, but exponents such as 1e308 are NotANumber. Each
// thousands separator needs three digits after it, so "1,23" and "12,,345" fail. A point may lead
// or trail as long as there is a digit, which "." lacks. Surrounding blanks are ignored, and
// blanks alone count as Empty.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TypedAmountReading,
    ::testing::Values(TypedCase {"latin", " 12.5 ", 12.5, Problem::None},
                      TypedCase {"negative", "-3", -3.0, Problem::None},
                      TypedCase {"latinGrouped", "1,234,567.25", 1234567.25, Problem::None},
                      TypedCase {"arabicIndicDigits", "١٢٣", 123.0, Problem::None},
                      TypedCase {"easternArabicIndicDigits", "۱۲۳", 123.0, Problem::None},
                      TypedCase {"arabicSeparators", "١٬٢٣٤٫٥", 1234.5, Problem::None},
                      TypedCase {"arabicDecimalOnly", "١٢٣٫٥", 123.5, Problem::None},
                      TypedCase {"arabicThousandsWithLatinDigits", "1٬000", 1000.0, Problem::None},
                      TypedCase {"mixedSeparators", "1,234٫5", 1234.5, Problem::None},
                      TypedCase {"trailingPoint", "5.", 5.0, Problem::None},
                      TypedCase {"leadingPoint", ".5", 0.5, Problem::None},
                      TypedCase {"exactlyTheBound", "1000000000000", 1e12, Problem::None},
                      TypedCase {"negativeBound", "-1,000,000,000,000", -1e12, Problem::None},
                      TypedCase {"empty", "   ", std::nullopt, Problem::Empty},
                      TypedCase {"justOverTheBound", "1000000000000.01", std::nullopt, Problem::TooLarge},
                      TypedCase {"twentyDigits", "12345678901234567890", std::nullopt, Problem::TooLarge},
                      TypedCase {"twentyArabicDigits", "١٢٣٤٥٦٧٨٩٠١٢٣٤٥٦٧٨٩٠", std::nullopt, Problem::TooLarge},
                      TypedCase {
                          "beyondDouble",
                          "1"
                          "000000000000000000000000000000000000000000000000000000000000"
                          "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                          "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                          "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
                          std::nullopt,
                          Problem::TooLarge},
                      TypedCase {"exponent", "1e308", std::nullopt, Problem::NotANumber},
                      TypedCase {"infinity", "inf", std::nullopt, Problem::NotANumber},
                      TypedCase {"notANumber", "nan", std::nullopt, Problem::NotANumber},
                      TypedCase {"word", "abc", std::nullopt, Problem::NotANumber},
                      TypedCase {"lonePoint", ".", std::nullopt, Problem::NotANumber},
                      TypedCase {"twoPoints", "1.2.3", std::nullopt, Problem::NotANumber},
                      TypedCase {"shortGroup", "1,23", std::nullopt, Problem::NotANumber},
                      TypedCase {"doubledSeparator", "12,,345", std::nullopt, Problem::NotANumber},
                      TypedCase {"arabicShortGroup", "١٬٢٣", std::nullopt, Problem::NotANumber},
                      TypedCase {"otherScriptDigits", "१२३", 123.0, Problem::None},
                      TypedCase {"currencyText", "12 ج.س", std::nullopt, Problem::NotANumber}),
    [](const auto& row) { return std::string(row.param.name); });

struct DateCase
{
    const char* name;
    // Field letters such as d, MM or HH, where doubling a letter pads the number to two digits.
    // Text between single quotes is copied as it stands.
    const char* pattern;
    const char* text;
};

class DateText : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateText, hasArabicNamesAndWesternDigits)
{
    const DateCase& c = GetParam();
    // A Sunday afternoon.
    const QDateTime moment(QDate(2026, 3, 1), QTime(15, 7, 9));
    // The moment has a single-digit day, month and hour on the twelve-hour clock, so padded and
    // unpadded fields give different texts.
    EXPECT_EQ(Formatters::dateTime(moment, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text));
}

// For 1 March at 15:07, "d/M" gives 1/3 while "MM-dd" gives 03-01. The hour reads 15 under HH and
// 3 under h, with the Arabic afternoon mark in place of a. The quoted 'day' keeps its letter d
// instead of having it replaced by the date.
INSTANTIATE_TEST_SUITE_P(Cases,
                         DateText,
                         ::testing::Values(DateCase {"longDay", "EEEE، d MMMM yyyy", "الأحد، 1 مارس 2026"},
                                           DateCase {"longDate", "d MMMM yyyy", "1 مارس 2026"},
                                           DateCase {"short", "d/M/yyyy", "1/3/2026"},
                                           DateCase {"iso", "yyyy-MM-dd", "2026-03-01"},
                                           DateCase {"slashes", "yyyy/MM/dd", "2026/03/01"},
                                           DateCase {"time", "HH:mm:ss", "15:07:09"},
                                           DateCase {"twelveHour", "h:mm a", "3:07 م"},
                                           DateCase {"quoted", "'day' d", "day 1"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DateNames, coverEveryMonthAndDay)
{
    // Months count from 1, and a number past 12 gives an empty string instead of another month's
    // name.
    EXPECT_EQ(Formatters::arabicMonthName(1), QStringLiteral("يناير"));
    EXPECT_EQ(Formatters::arabicMonthName(12), QStringLiteral("ديسمبر"));
    // Qt numbers weekdays from Monday as 1 to Sunday as 7, so this Friday passes 5, and
    // arabicDayName has to count the same way.
    EXPECT_EQ(Formatters::arabicDayName(QDate(2026, 12, 18).dayOfWeek()), QStringLiteral("الجمعة"));
    EXPECT_TRUE(Formatters::arabicMonthName(13).isEmpty());
}

struct CurrencyCase
{
    const char* name;
    // May be empty or in lower case; both still find a label.
    const char* code;
    double amount;
    const char* moneyText;
};

class CurrencyText : public ::testing::TestWithParam<CurrencyCase>
{
};

TEST_P(CurrencyText, showsTheArabicLabelOfSeededCodes)
{
    const CurrencyCase& row = GetParam();
    // The amount comes first, then a space and the label. It has two decimals but no thousands
    // separators, so 1500 reads "1500.00" here and not "1,500.00".
    EXPECT_EQ(Formatters::money(row.amount, QString::fromUtf8(row.code)), QString::fromUtf8(row.moneyText));
}

// "sdg" finds the same label as "SDG", and an empty code falls back to that label too. USD and EUR
// have no Arabic label and are shown by their code, so an unfamiliar currency still stays visible
// beside its amount.
INSTANTIATE_TEST_SUITE_P(Cases,
                         CurrencyText,
                         ::testing::Values(CurrencyCase {"pound", "SDG", 1500, "1500.00 ج.س"},
                                           CurrencyCase {"lowerCaseCode", "sdg", 2.5, "2.50 ج.س"},
                                           CurrencyCase {"noCodeIsTheBooksPound", "", 7, "7.00 ج.س"},
                                           CurrencyCase {"riyal", "SAR", 10, "10.00 ر.س"},
                                           CurrencyCase {"dirham", "AED", 10, "10.00 د.إ"},
                                           CurrencyCase {"egyptianPound", "EGP", 10, "10.00 ج.م"},
                                           CurrencyCase {"dollarKeepsItsCode", "USD", 499.98, "499.98 USD"},
                                           CurrencyCase {"unknownKeepsItsCode", "EUR", -3, "-3.00 EUR"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
