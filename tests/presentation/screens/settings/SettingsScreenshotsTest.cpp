// The settings screens as a user sees them at desktop and phone sizes: no control cut off at the window's side,
// and pictures for the eye when LEDROVO_SCREENSHOT_DIR is set.

#include "SettingsScreenFixture.h"
#include "presentation/screens/ScreenGrab.h"
#include "presentation/screens/settings/CompanySettingsScreen.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "support/WaitForTask.h"

#include <QLineEdit>

namespace ledrovo::testing
{
namespace
{

class SettingsScreenshotsTest : public SettingsScreenFixture, public ::testing::WithParamInterface<GrabSize>
{
protected:
    SettingsScreenshotsTest() { applyProgramLook(); }
};

TEST_P(SettingsScreenshotsTest, settingsScreenFitsItsWindow)
{
    registerAndSignIn();
    const GrabSize size = GetParam();
    show<SettingsScreen>(size.widthPixels, size.heightPixels);
    grabAndCheck(&_window, QStringLiteral("settings"), size);
}

TEST_P(SettingsScreenshotsTest, companySettingsScreenFitsItsWindow)
{
    registerAndSignIn();
    const GrabSize size = GetParam();
    auto* screen = show<CompanySettingsScreen>(size.widthPixels, size.heightPixels);
    ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
    if (auto* address = screen->findChild<QLineEdit*>(QStringLiteral("cityLineEdit")))
        address->setText(QStringLiteral("الرياض"));
    grabAndCheck(&_window, QStringLiteral("company-settings"), size);
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         SettingsScreenshotsTest,
                         ::testing::Values(desktopGrab, mobileGrab),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
