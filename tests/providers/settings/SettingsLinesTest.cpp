/*
 * Checks the short Arabic lines that describe the business and the signed-in user, built from
 * plain values without a server or widgets. The user line depends on both the sign-in status and
 * the stored user, so a helper builds a signed-in state that a test can then alter.
 */
#include "providers/settings/SettingsLines.h"

#include "platform/text/BidiText.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

TEST(SettingsLinesTest, theBusinessLineShowsTheIdStartOrThatThereIsNone)
{
    EXPECT_EQ(SettingsLines::tenantLine(std::nullopt), QStringLiteral("غير محدد"));
    EXPECT_EQ(SettingsLines::tenantLine(QStringLiteral("0123456789abcdef")), QStringLiteral("معرف: 01234567..."));
    // The cut is at eight characters, but the dots are added even when a shorter id is shown
    // whole.
    EXPECT_EQ(SettingsLines::tenantLine(QStringLiteral("abc")), QStringLiteral("معرف: abc..."));
}

AuthState signedIn(const QString& fullName, const QString& email)
{
    ApiUser user;
    user.email = email;
    user.fullName = fullName;
    AuthState auth;
    auth.status = AuthStatus::Authenticated;
    auth.user = user;
    return auth;
}

TEST(SettingsLinesTest, theUserLineNamesWhoIsSignedInWithWhatThereIs)
{
    const QString name = QStringLiteral("سارة أحمد");
    const QString email = QStringLiteral("sara@example.com");
    EXPECT_EQ(SettingsLines::userLine(signedIn(name, email)),
              BidiText::isolate(name) + QStringLiteral(" · ") + BidiText::leftToRight(email));
    // A name of blanks counts as missing, so neither it nor the separator appears.
    EXPECT_EQ(SettingsLines::userLine(signedIn(QStringLiteral("  "), email)), BidiText::leftToRight(email));
    EXPECT_EQ(SettingsLines::userLine(signedIn(QString(), QString())), QStringLiteral("مستخدم محلي"));
    // A user kept from before the sign-out is not shown as signed in.
    AuthState signedOut = signedIn(name, email);
    signedOut.status = AuthStatus::Unauthenticated;
    EXPECT_EQ(SettingsLines::userLine(signedOut), QStringLiteral("مستخدم محلي"));
}

} // namespace
} // namespace ledrovo
