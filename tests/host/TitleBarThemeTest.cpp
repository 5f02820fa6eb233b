/*
 * Checks that titleBarThemeFor answers dark for a stored 0, and light for 1, 2 or a missing value.
 * Each row of the table runs as a test of its own, with the row's name ending the test's name.
 */
#include "host/TitleBarTheme.h"

#include <gtest/gtest.h>
#include <string>

using ledrovo::host::TitleBarTheme;
using ledrovo::host::titleBarThemeFor;

namespace
{

struct ThemeCase
{
    const char* name;
    // Empty is not the same as 0: a missing value must give light, while 0 gives dark.
    std::optional<std::uint32_t> appsUseLightTheme;
    TitleBarTheme theme;
};

class TitleBarThemeChoice : public ::testing::TestWithParam<ThemeCase>
{
};

TEST_P(TitleBarThemeChoice, isDarkOnlyWhenAppsUseLightThemeIsZero)
{
    EXPECT_EQ(titleBarThemeFor(GetParam().appsUseLightTheme), GetParam().theme);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         TitleBarThemeChoice,
                         ::testing::Values(ThemeCase {"zeroIsDark", 0u, TitleBarTheme::dark},
                                           ThemeCase {"oneIsLight", 1u, TitleBarTheme::light},
                                           ThemeCase {"missingIsLight", std::nullopt, TitleBarTheme::light},
                                           ThemeCase {"otherValueIsLight", 2u, TitleBarTheme::light}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
