/*
 * Checks the way from a Windows command line to the program's arguments: splitCommandLine cuts the
 * UTF-16 text into parts, wideToUtf8 converts one text, and entrypointArguments drops the
 * program's name and converts the rest. The texts are char16_t, so the tests do not depend on the
 * width of wchar_t.
 */
#include "host/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using ledrovo::host::entrypointArguments;
using ledrovo::host::splitCommandLine;
using ledrovo::host::wideToUtf8;

namespace
{

struct WideCase
{
    const char* name;
    std::u16string text;
    std::string utf8;
};

class WideToUtf8 : public ::testing::TestWithParam<WideCase>
{
};

// Half a surrogate pair anywhere empties the whole result: "abc" followed by a lone 0xD83D gives
// "", not "abc".
TEST_P(WideToUtf8, convertsWholeTextsOrNothing)
{
    const WideCase& c = GetParam();
    EXPECT_EQ(wideToUtf8(c.text.c_str()), c.utf8);
}

// U+1F600 is the pair D83D DE00 in UTF-16 and the four bytes f0 9f 98 80 in UTF-8. The expected
// text is split before "5" and "b" because both are hex digits and would otherwise be read as part
// of the escape before them.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    WideToUtf8,
    ::testing::Values(WideCase {"empty", u"", ""},
                      WideCase {"ascii", u"report.pdf", "report.pdf"},
                      WideCase {"arabic", u"ليدروفي", "\xd9\x84\xd9\x8a\xd8\xaf\xd8\xb1\xd9\x88\xd9\x81\xd9\x8a"},
                      WideCase {"threeByteSign",
                                u"€5",
                                "\xe2\x82\xac"
                                "5"},
                      WideCase {"surrogatePair",
                                u"a\U0001F600b",
                                "a\xf0\x9f\x98\x80"
                                "b"},
                      WideCase {"unpairedHighSurrogateAtEnd", std::u16string(u"abc") + char16_t(0xD83D), ""},
                      WideCase {"unpairedHighSurrogateInside", std::u16string(u"a") + char16_t(0xD83D) + u"b", ""},
                      WideCase {"loneLowSurrogate", std::u16string(u"a") + char16_t(0xDE00), ""},
                      WideCase {"reversedPair", std::u16string(1, char16_t(0xDE00)) + char16_t(0xD83D), ""}),
    [](const auto& row) { return std::string(row.param.name); });

// A null pointer gives the same answer as an empty text and as a broken one, so callers cannot
// tell the three apart by the result.
TEST(WideToUtf8Null, givesAnEmptyString)
{
    EXPECT_EQ(wideToUtf8(nullptr), "");
}

struct SplitCase
{
    const char* name;
    std::u16string commandLine;
    std::vector<std::u16string> arguments;
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitCommandLine, followsTheWindowsRules)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(splitCommandLine(c.commandLine), c.arguments);
}

// Backslashes count only before a quote: two become one and the quote still delimits, while an odd
// one makes the quote a plain character. The program's name is read without these escapes, so in
// C:\dir\"x y" the backslash stays and the quote opens a quoted part.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SplitCommandLine,
    ::testing::Values(SplitCase {"programOnly", u"ledrovo.exe", {u"ledrovo.exe"}},
                      SplitCase {"emptyTail", u"ledrovo.exe   ", {u"ledrovo.exe"}},
                      SplitCase {"wordThenQuotedWords", u"ledrovo.exe a \"b c\"", {u"ledrovo.exe", u"a", u"b c"}},
                      SplitCase {"quotedProgramWithBlanks",
                                 u"\"C:\\Program Files\\Ledrovo\\ledrovo.exe\" x",
                                 {u"C:\\Program Files\\Ledrovo\\ledrovo.exe", u"x"}},
                      SplitCase {"programTakesNoEscapes", u"C:\\dir\\\"x y\" z", {u"C:\\dir\\x y", u"z"}},
                      SplitCase {"tabsSeparate", u"p\ta\t\tb", {u"p", u"a", u"b"}},
                      SplitCase {"backslashesWithoutQuoteStay", u"p a\\\\b\\", {u"p", u"a\\\\b\\"}},
                      SplitCase {"evenBackslashesBeforeQuote", u"p \"a\\\\\" b", {u"p", u"a\\", u"b"}},
                      SplitCase {"oddBackslashesBeforeQuote", u"p a\\\"b", {u"p", u"a\"b"}},
                      SplitCase {"doubledQuoteInsideQuotes", u"p \"a\"\"b\"", {u"p", u"a\"b"}},
                      SplitCase {"emptyQuotedArgument", u"p \"\" x", {u"p", u"", u"x"}},
                      SplitCase {"quotesJoinParts", u"p a\"b c\"d", {u"p", u"ab cd"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EntrypointArguments, dropTheProgramAndConvertEachArgument)
{
    const std::u16string broken = std::u16string(u"x") + char16_t(0xD800);
    EXPECT_EQ(entrypointArguments(splitCommandLine(u"ledrovo.exe a \"b c\" ليدروفي")),
              (std::vector<std::string> {"a", "b c", "\xd9\x84\xd9\x8a\xd8\xaf\xd8\xb1\xd9\x88\xd9\x81\xd9\x8a"}));
    // An argument that cannot be converted stays as an empty string, so "y" keeps its place as the
    // second argument.
    EXPECT_EQ(entrypointArguments({u"ledrovo.exe", broken, u"y"}), (std::vector<std::string> {"", "y"}));
    EXPECT_TRUE(entrypointArguments(splitCommandLine(u"ledrovo.exe")).empty());
    // Not even a program name is required: an empty list gives an empty list.
    EXPECT_TRUE(entrypointArguments({}).empty());
}

} // namespace
