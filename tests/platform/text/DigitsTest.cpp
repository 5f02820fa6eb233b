// Digits of every script read as one set, for amounts, codes and phone numbers alike.
#include "platform/text/Digits.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

struct DigitCase
{
    const char* name;
    // One whole code point, so a digit beyond the basic plane fits without being split into a
    // surrogate pair.
    char32_t code;
    // The digit's value from 0 to 9, or -1 when the character is not a decimal digit. Zero is a
    // valid result, so callers cannot test for it as a failure.
    int value;
};

class DigitValue : public ::testing::TestWithParam<DigitCase>
{
};

TEST_P(DigitValue, isTheDigitOfAnyScriptAndNothingElse)
{
    EXPECT_EQ(Digits::valueOf(GetParam().code), GetParam().value);
}

// The superscript two and the Roman numeral twelve stand for numbers but are not decimal digits,
// so they give -1 like letters do.
INSTANTIATE_TEST_SUITE_P(Cases,
                         DigitValue,
                         ::testing::Values(DigitCase {"western", U'7', 7},
                                           DigitCase {"arabicIndic", U'\u0663', 3},
                                           DigitCase {"persian", U'\u06F9', 9},
                                           DigitCase {"fullWidth", U'\uFF15', 5},
                                           DigitCase {"devanagari", U'\u096A', 4},
                                           DigitCase {"outsideTheBasicPlane", U'\U0001D7D8', 0},
                                           DigitCase {"latinLetter", U'a', -1},
                                           DigitCase {"arabicLetter", U'\u0628', -1},
                                           DigitCase {"superscript", U'\u00B2', -1},
                                           DigitCase {"romanNumeral", U'\u216B', -1},
                                           DigitCase {"arabicDecimalSeparator", U'\u066B', -1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(WesternDigits, rewriteOnlyTheDigitsAndKeepEverythingElseInPlace)
{
    // The double-struck zero takes two UTF-16 units and becomes a single "0", so the result can be
    // shorter than the input. The superscript two stays as it is.
    EXPECT_EQ(Digits::western(QString::fromUtf8("٠٩١٢ ۳٤-ab𝟘²")), QStringLiteral("0912 34-ab0²"));
    EXPECT_EQ(Digits::western(QString()), QString());
}

} // namespace
} // namespace ledrovo
