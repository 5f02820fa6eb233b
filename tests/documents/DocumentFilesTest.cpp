#include "documents/DocumentFiles.h"

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct SafeNameCase
{
    const char* name;
    const char* given;
    const char* expected;
};

class SafeFileName : public ::testing::TestWithParam<SafeNameCase>
{
};

TEST_P(SafeFileName, keepsTheFileInItsFolder)
{
    EXPECT_EQ(DocumentFiles::safeFileName(QString::fromUtf8(GetParam().given)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SafeFileName,
    ::testing::Values(SafeNameCase {"plainArabic", "كشف_يومي_2026-12-14.pdf", "كشف_يومي_2026-12-14.pdf"},
                      SafeNameCase {"slashes", "a/b\\c.pdf", "a_b_c.pdf"},
                      SafeNameCase {"parentFolder", "../../etc/passwd", ".._.._etc_passwd"},
                      SafeNameCase {"refusedByWindows", "INV<1>:\"2\"|?*.xlsx", "INV_1___2____.xlsx"},
                      SafeNameCase {"controlCharacters", "a\tb\nc", "a_b_c"},
                      SafeNameCase {"trailingDotsAndBlanks", "report. . ", "report"},
                      SafeNameCase {"onlyDots", "..", "_"},
                      SafeNameCase {"empty", "", "_"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
