/*
 * Runs IdentifyingText::normalForm over a table of typed strings and compares each result with the
 * normal form expected. Some rows must change: digits of other scripts, blanks, invisible
 * characters, accents, dashes and letters drawn like Latin ones. Others must come out as typed,
 * such as letter case, leading zeros and Cyrillic letters with no Latin twin. Each row runs as a
 * test of its own, so one failing row does not hide the rest.
 */
#include "platform/text/IdentifyingText.h"

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct FormCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    const char* typed;
    const char* normal;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FormCase& c, std::ostream* out)
{
    *out << c.name;
}

class NormalForm : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(NormalForm, isWhatTwoSpellingsOfOneCodeShare)
{
    EXPECT_EQ(IdentifyingText::normalForm(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().normal));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    NormalForm,
    ::testing::Values(FormCase {"plainStaysAsItIs", "PRD-0001/a", "PRD-0001/a"},
                      FormCase {"caseStays", "prd1", "prd1"},
                      FormCase {"arabicIndicDigits", "١٢٣٤٥٦٧٨٩", "123456789"},
                      FormCase {"easternArabicIndicDigits", "۱۲۳", "123"},
                      FormCase {"devanagariDigits", "१२३", "123"},
                      FormCase {"blanksAnywhere", " 123 456\t789 ", "123456789"},
                      FormCase {"noBreakAndNarrowSpaces", "12\u00a034\u202f56", "123456"},
                      FormCase {"zeroWidthSpace", "A\u200b1", "A1"},
                      FormCase {"joinersAndWordJoiner", "A\u200c\u200d\u20601", "A1"},
                      FormCase {"directionMarks", "\u200fA1\u200e\u061c", "A1"},
                      FormCase {"embeddingsAndOverrides", "\u202bA1\u202c\u202e", "A1"},
                      FormCase {"isolates", "\u2066A1\u2069\u2067\u2068", "A1"},
                      FormCase {"byteOrderMarkAndSoftHyphen", "\ufeffA\u00ad1", "A1"},
                      FormCase {"variationSelector", "A\ufe0f1", "A1"},
                      FormCase {"fullwidthLettersAndDigits", "Ａ１ｂ２", "A1b2"},
                      FormCase {"fullwidthSpaceAndHyphen", "Ａ\u3000－１", "A-1"},
                      FormCase {"mathematicalDigits", "\U0001D7D9\U0001D7DA", "12"},
                      FormCase {"accentsComposedOrNot", "\u00c9E\u0301", "EE"},
                      FormCase {"invisibleBetweenLetterAndAccent", "E\u200b\u0301", "E"},
                      FormCase {"leadingZerosStay", "007", "007"},
                      FormCase {"tatweel", "كـــ123", "ك123"},
                      FormCase {"arabicVowelMarks", "كَ١٢٣", "ك123"},
                      FormCase {"hyphensAndDashes", "A\u2010B\u2011C\u2012D\u2013E\u2014F\u2015G", "A-B-C-D-E-F-G"},
                      FormCase {"minusSigns", "A\u22121\u2796\u02d72", "A-1--2"},
                      FormCase {"smallAndFullwidthHyphenMinus", "A\ufe631\uff0d2\ufe583", "A-1-2-3"},
                      FormCase {"arabicDecimalSeparator", "١٢٫٥", "12.5"},
                      FormCase {
                          "cyrillicCapitalsDrawnLatin", "\u0410\u0412\u0421\u0415\u041d\u041e\u0420\u0422", "ABCEHOPT"},
                      FormCase {"cyrillicSmallDrawnLatin", "\u0430\u0441\u0435\u043e\u0440\u0445", "aceopx"},
                      FormCase {"greekDrawnLatin", "\u0391\u0392\u039f\u03bf", "ABOo"},
                      FormCase {"cyrillicWithoutLatinTwinStays", "\u0416\u0411", "\u0416\u0411"},
                      FormCase {"arabicLetterLikeLatinStays", "ه٥", "ه5"},
                      FormCase {"onlyInvisible", "\u200b \u200e", ""},
                      FormCase {"arabicLettersStay", "مخزن١", "مخزن1"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
