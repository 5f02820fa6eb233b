#include "main/LedrovoApp.h"
#include "platform/router/RouterView.h"
#include "presentation/screens/auth/AuthUiFixture.h"
#include "presentation/widgets/auth/AuthGuard.h"
#include "support/WaitForTask.h"

#include <QDir>
#include <QMainWindow>

namespace ledrovo
{
namespace
{

// A new user registers and signs in through the real screens of the started program, against the stand-in.
// With LEDROVO_SCREENSHOT_DIR set it also saves the log-in page and the shell after sign-in.
class SignInWalkthroughTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        app = new LedrovoApp(&window, [this](ProviderContainer& appContainer) {
            appContainer.overrideWith(authProvider, [this](Ref&) { return std::make_shared<AuthNotifier>(*service); });
        });
        window.setCentralWidget(app);
        window.resize(1280, 800);
        window.show();
        guard = app->findChild<AuthGuard*>();
        ASSERT_NE(guard, nullptr);
    }

    // Waits until the guard shows `key` and its fade-in has ended.
    bool settlesOn(const char* key)
    {
        return testsupport::eventually([this, key] {
            return guard->currentKey() == QLatin1String(key) && guard->currentChild()
                && !guard->currentChild()->graphicsEffect();
        });
    }

    void screenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        EXPECT_TRUE(window.grab().save(folder + QLatin1Char('/') + name));
    }

    QMainWindow window;
    LedrovoApp* app = nullptr;
    AuthGuard* guard = nullptr;
};

TEST_F(SignInWalkthroughTest, newUserRegistersSignsOutAndSignsInAgain)
{
    ASSERT_TRUE(settlesOn("auth_navigator"));
    screenshot(QStringLiteral("login.png"));

    click(guard->currentChild(), "createAccountButton");
    QWidget* registerScreen = find<QWidget>(guard->currentChild(), "registerScreen");
    type(registerScreen, "fullNameLineEdit", QStringLiteral("آمنة عثمان"));
    type(registerScreen, "emailLineEdit", QStringLiteral("amna@example.com"));
    type(registerScreen, "phoneLineEdit", QStringLiteral("0912345678"));
    type(registerScreen, "businessNameLineEdit", QStringLiteral("متجر النيل"));
    type(registerScreen, "passwordLineEdit", QStringLiteral("secret123"));
    type(registerScreen, "confirmationLineEdit", QStringLiteral("secret123"));
    screenshot(QStringLiteral("register.png"));
    click(registerScreen, "registerButton");

    ASSERT_TRUE(settlesOn("app"));
    EXPECT_EQ(guard->currentChild(), static_cast<QWidget*>(app->routerView()));
    screenshot(QStringLiteral("shell-after-register.png"));

    // The application's own container is the one the guard watches.
    testsupport::waitForTask(app->container().notifier(authProvider).logout());
    ASSERT_TRUE(settlesOn("auth_navigator"));

    type(guard->currentChild(), "emailLineEdit", QStringLiteral("amna@example.com"));
    type(guard->currentChild(), "passwordLineEdit", QStringLiteral("secret123"));
    click(guard->currentChild(), "loginButton");

    ASSERT_TRUE(settlesOn("app"));
    EXPECT_EQ(app->container().read(authProvider).user->email, QStringLiteral("amna@example.com"));
    screenshot(QStringLiteral("shell-after-sign-in.png"));
}

} // namespace
} // namespace ledrovo
