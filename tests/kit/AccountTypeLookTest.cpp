/*
 * Checks the colour and icon that accountTypeLook gives for an account type's code. The table
 * compares both against the current theme, and a second test compares the colours of three more
 * types.
 */
#include "kit/AccountTypeLook.h"

#include "gui/theme/AppTheme.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

struct LookCase
{
    const char* name;
    const char* code;
    // A pointer to a member, so the colour is read from the current theme when the test runs, not
    // when the table is built.
    QColor ThemeData::*color;
    IconName icon;
};

class AccountTypeLooks : public ::testing::TestWithParam<LookCase>
{
};

TEST_P(AccountTypeLooks, followTheTypeCode)
{
    const LookCase& c = GetParam();
    const AccountTypeLook look = accountTypeLook(QString::fromUtf8(c.code));
    EXPECT_EQ(look.color, AppTheme::current().*c.color);
    EXPECT_EQ(look.icon, c.icon);
}

// "memo" plays the unknown code, which falls back to the neutral colour and the storage icon.
INSTANTIATE_TEST_SUITE_P(Cases,
                         AccountTypeLooks,
                         ::testing::Values(LookCase {"asset", "asset", &ThemeData::primary, IconName::AccountBalance},
                                           LookCase {"equity", "equity", &ThemeData::tertiary, IconName::Business},
                                           LookCase {"other", "memo", &ThemeData::onSurfaceVariant, IconName::Storage}),
                         [](const auto& row) { return std::string(row.param.name); });

// These colours sit one level deeper, as in danger.foreground, where a pointer to a QColor member
// of ThemeData cannot reach; hence they are not rows of the table.
TEST(AccountTypeLooks, giveEachKnownTypeItsOwnColour)
{
    const ThemeData& theme = AppTheme::current();
    EXPECT_EQ(accountTypeLook(QStringLiteral("liability")).color, theme.danger.foreground);
    EXPECT_EQ(accountTypeLook(QStringLiteral("revenue")).color, theme.success.foreground);
    EXPECT_EQ(accountTypeLook(QStringLiteral("expense")).color, theme.warning.foreground);
}

} // namespace
} // namespace ledrovo::testing
