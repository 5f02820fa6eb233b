#include "gui/router/RouterView.h"
#include "main/LedrovoApp.h"
#include "presentation/screens/auth/AuthUiFixture.h"
#include "presentation/widgets/auth/AuthGuard.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPointer>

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
    // The log-in page opens ready for typing: the e-mail field has the focus, not the log-in button.
    EXPECT_TRUE(testsupport::eventually([this] {
        QWidget* focused = window.focusWidget();
        return focused && focused->objectName() == QLatin1String("emailLineEdit");
    })) << (window.focusWidget() ? window.focusWidget()->objectName().toStdString() : std::string("none"));

    type(guard->currentChild(), "emailLineEdit", QStringLiteral("amna@example.com"));
    type(guard->currentChild(), "passwordLineEdit", QStringLiteral("secret123"));
    click(guard->currentChild(), "loginButton");

    ASSERT_TRUE(settlesOn("app"));
    EXPECT_EQ(app->container().read(authProvider).user->email, QStringLiteral("amna@example.com"));
    screenshot(QStringLiteral("shell-after-sign-in.png"));
}

// The same with the keyboard alone, typed into the window as a user types.
TEST_F(SignInWalkthroughTest, aNewUserRegistersWithTheKeyboardAlone)
{
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(settlesOn("auth_navigator"));
    QWindow* keyboard = window.windowHandle();
    const auto typeText = [keyboard](const char* text) {
        for (const char* key = text; *key; ++key)
            QTest::keyClick(keyboard, *key);
    };

    find<QWidget>(guard->currentChild(), "createAccountButton")->setFocus();
    QTest::keyClick(keyboard, Qt::Key_Space);
    QPointer<QWidget> registerScreen = find<QWidget>(guard->currentChild(), "registerScreen");
    ASSERT_TRUE(registerScreen && registerScreen->isVisible());

    // The first keys land in the first field, and a space stays on the page.
    typeText("Amna Osman");
    ASSERT_TRUE(registerScreen && registerScreen->isVisible()) << "a space must not leave the page";
    EXPECT_EQ(find<QLineEdit>(registerScreen, "fullNameLineEdit")->text(), QStringLiteral("Amna Osman"));

    for (const auto& [field, text] : {std::pair {"emailLineEdit", "amna@example.com"},
                                      std::pair {"businessNameLineEdit", "Nile Store"},
                                      std::pair {"passwordLineEdit", "secret123"},
                                      std::pair {"confirmationLineEdit", "secret123"}}) {
        find<QLineEdit>(registerScreen, field)->setFocus();
        typeText(text);
    }
    QTest::keyClick(keyboard, Qt::Key_Return);

    ASSERT_TRUE(settlesOn("app"));
    EXPECT_EQ(app->container().read(authProvider).user->email, QStringLiteral("amna@example.com"));
}

} // namespace
} // namespace ledrovo
