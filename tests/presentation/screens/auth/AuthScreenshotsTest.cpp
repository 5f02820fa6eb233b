// The sign-in screens as a user sees them at desktop and phone sizes: no control cut off at the window's side,
// and pictures for the eye when LEDROVO_SCREENSHOT_DIR is set.

#include "presentation/screens/ScreenGrab.h"
#include "presentation/screens/auth/AuthUiFixture.h"
#include "presentation/screens/auth/LoginScreen.h"
#include "presentation/screens/auth/RegisterScreen.h"

namespace ledrovo
{
namespace
{

using testing::GrabSize;

class AuthScreenshotsTest : public AuthUiFixture, public ::testing::WithParamInterface<GrabSize>
{
protected:
    AuthScreenshotsTest() { testing::applyProgramLook(); }

    void showAndGrab(QWidget* screen, const QString& name)
    {
        const GrabSize size = GetParam();
        screen->resize(size.widthPixels, size.heightPixels);
        screen->show();
        testing::grabAndCheck(screen, name, size);
    }
};

TEST_P(AuthScreenshotsTest, loginScreenFitsItsWindow)
{
    LoginScreen screen(container.notifier(authProvider), std::nullopt, QStringLiteral("انتهت الجلسة"), [] {});
    showAndGrab(&screen, QStringLiteral("login"));
}

TEST_P(AuthScreenshotsTest, registerScreenFitsItsWindow)
{
    RegisterScreen screen(
        container.notifier(authProvider), [] {}, [] {});
    showAndGrab(&screen, QStringLiteral("register"));
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         AuthScreenshotsTest,
                         ::testing::Values(testing::desktopGrab, testing::mobileGrab),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
