/*
 * Tests the arithmetic and wording behind exchange rates on plain values, with no provider graph.
 * Unreadable text is treated in two ways: convert() counts it as zero so that a result can always
 * be shown, while checkRate() refuses it with a message. Pairs are written as the currency
 * converted from, then the one converted into. A history is listed newest first, and each rate is
 * compared with its older neighbour.
 */
#include "providers/rates/RateMath.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

struct ConvertCase
{
    const char* name;
    // The text as typed, which may be empty or no number at all.
    QString amount;
    double rate;
    QString shown;
};

class ConverterTest : public ::testing::TestWithParam<ConvertCase>
{
};

// convert() returns the full product and rateText() cuts it to the given two decimals, so 1 at
// 3.14159 stays 3.14159 as a number and is shown as "3.14".
TEST_P(ConverterTest, multipliesTheAmountByTheRateAndRoundsOnlyTheText)
{
    const ConvertCase& row = GetParam();
    EXPECT_EQ(RateMath::rateText(RateMath::convert(row.amount, row.rate), 2), row.shown);
}

// A comma groups thousands here: "1,000" at 0.5 gives 500.00. A negative amount is converted like
// any other, -4 at 2.5 giving -10.00.
INSTANTIATE_TEST_SUITE_P(
    Amounts,
    ConverterTest,
    ::testing::Values(ConvertCase {"one", QStringLiteral("1"), 3.14159, QStringLiteral("3.14")},
                      ConvertCase {"many", QStringLiteral("250"), 2.5, QStringLiteral("625.00")},
                      ConvertCase {"empty", QString(), 2.5, QStringLiteral("0.00")},
                      ConvertCase {"letters", QStringLiteral("abc"), 2.5, QStringLiteral("0.00")},
                      ConvertCase {"negative", QStringLiteral("-4"), 2.5, QStringLiteral("-10.00")},
                      ConvertCase {"grouped", QStringLiteral("1,000"), 0.5, QStringLiteral("500.00")}),
    [](const ::testing::TestParamInfo<ConvertCase>& row) { return std::string(row.param.name); });

struct RateCase
{
    const char* name;
    QString typed;
    QString from;
    QString to;
    // A case has either a rate and an empty error, or no rate and a message.
    std::optional<double> rate;
    QString error;
};

class RateCheckTest : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(RateCheckTest, refusesWhatIsNoRateOrNoPair)
{
    const RateCase& row = GetParam();
    const RateMath::RateCheck check = RateMath::checkRate(row.typed, row.from, row.to);
    EXPECT_EQ(check.rate, row.rate);
    EXPECT_EQ(check.error, row.error);
}

// One message answers zero, negative, empty and unreadable rates alike; a rate that is too large
// and a pair of one currency have their own.
const QString invalid = QStringLiteral("الرجاء إدخال سعر صحيح");

// "1,5" is refused rather than read as 15 or 1.5, while the Arabic decimal sign is accepted and
// gives 2.5. The twenty digits are about 1.2e19, far above the limit of 1e12 named in the message.
// "samePair" has a good rate of 2, so the pair alone causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Rates,
    RateCheckTest,
    ::testing::Values(RateCase {"good", QStringLiteral("3.14159"), "USD", "SDG", 3.14159, {}},
                      RateCase {"zero", QStringLiteral("0"), "USD", "SDG", std::nullopt, invalid},
                      RateCase {"negative", QStringLiteral("-5"), "USD", "SDG", std::nullopt, invalid},
                      RateCase {"letters", QStringLiteral("abc"), "USD", "SDG", std::nullopt, invalid},
                      RateCase {"commaDecimal", QStringLiteral("1,5"), "USD", "SDG", std::nullopt, invalid},
                      RateCase {"empty", QString(), "USD", "SDG", std::nullopt, invalid},
                      RateCase {"arabicDigitsAndDecimal", QStringLiteral("٢٫٥"), "USD", "SDG", 2.5, {}},
                      RateCase {"twentyDigits",
                                QStringLiteral("12345678901234567890"),
                                "USD",
                                "SDG",
                                std::nullopt,
                                QStringLiteral("المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)")},
                      RateCase {"samePair",
                                QStringLiteral("2"),
                                "USD",
                                "USD",
                                std::nullopt,
                                QStringLiteral("لا يمكن تحويل من نفس العملة")}),
    [](const ::testing::TestParamInfo<RateCase>& row) { return std::string(row.param.name); });

// The code doubles as the label, since the pairs compared below hold codes only.
QList<CurrencyChoice> offered(const QStringList& codes)
{
    QList<CurrencyChoice> choices;
    for (const QString& code : codes)
        choices.append({code, code});
    return choices;
}

// The cards follow the order of the offered list and skip the book's own currency. With SDG, USD,
// SAR and KWD offered and a book in SDG, that gives USD, SAR and KWD into SDG, then USD into SAR.
// A book in USD gets three cards and no closing USD to SAR one, its list already pairing SAR with
// USD.
TEST(RateMathTest, quickCardsTakeEveryOtherOfferedCurrencyIntoTheBooksOwnThenTheDollarIntoTheRiyal)
{
    using Pairs = QList<std::pair<QString, QString>>;
    // The standing choices in a book kept in pounds: the six cards of the rates screen.
    EXPECT_EQ(RateMath::quickPairs(CurrencyChoices::standing(), QStringLiteral("SDG")),
              (Pairs {{"USD", "SDG"}, {"SAR", "SDG"}, {"AED", "SDG"}, {"EUR", "SDG"}, {"EGP", "SDG"}, {"USD", "SAR"}}));
    const QList<CurrencyChoice> currencies = offered({"SDG", "USD", "SAR", "KWD"});
    EXPECT_EQ(RateMath::quickPairs(currencies, QStringLiteral("SDG")),
              (Pairs {{"USD", "SDG"}, {"SAR", "SDG"}, {"KWD", "SDG"}, {"USD", "SAR"}}));
    EXPECT_EQ(RateMath::quickPairs(currencies, QStringLiteral("USD")),
              (Pairs {{"SDG", "USD"}, {"SAR", "USD"}, {"KWD", "USD"}}));
    // The dollar is the first choice to convert from, into the book's own currency.
    EXPECT_EQ(RateMath::startingPair(currencies, QStringLiteral("SAR")), std::pair(QString("USD"), QString("SAR")));
    // A book kept in dollars opens on the first other currency, never on one currency on both sides.
    EXPECT_EQ(RateMath::startingPair(currencies, QStringLiteral("USD")), std::pair(QString("SDG"), QString("USD")));
}

TEST(RateMathTest, eachRateOfAHistoryIsComparedWithTheOlderOneAfterIt)
{
    // Only the rate is filled in; the place in the list tells which rate is older.
    const auto rate = [](double value) {
        ExchangeRate row;
        row.rate = value;
        return row;
    };
    // Newest first: 2.6 - 2.4 gives +0.20 and 2.4 - 2.5 gives -0.10. The result keeps one entry
    // for each rate, so the last has an entry without a change.
    const QList<std::optional<RateMath::Change>> found = RateMath::changes({rate(2.6), rate(2.4), rate(2.5)});
    // Guards the indexing below, which needs three entries.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0]->text, QStringLiteral("+0.20"));
    EXPECT_EQ(found[1]->text, QStringLiteral("-0.10"));
    EXPECT_FALSE(found[2].has_value()) << "the oldest has nothing to compare with";
    EXPECT_TRUE(RateMath::changes({}).isEmpty());
}

// The newer rate comes first in change(), so 2.4 after 2.5 is a fall of 0.10. A difference of zero
// takes the plus sign and sets isRise, leaving only a lower rate as a fall.
TEST(RateMathTest, aHeldRateCountsAsARise)
{
    EXPECT_EQ(RateMath::change(2.5, 2.5).text, QStringLiteral("+0.00"));
    EXPECT_TRUE(RateMath::change(2.5, 2.5).isRise);
    EXPECT_EQ(RateMath::change(2.4, 2.5).text, QStringLiteral("-0.10"));
    EXPECT_FALSE(RateMath::change(2.4, 2.5).isRise);
}

} // namespace
} // namespace ledrovo
