/*
 * Checks which page the guard puts in front of the user as the sign-in state changes: a loading
 * page, the log-in navigator or the application itself. The tests type and click in the real
 * screens against the fixture's server and follow the guard's current key. A change of key and the
 * removal of the old page do not happen together, so pages going away are waited for separately.
 * Two tests drop the shared guard and build their own container, because the notifier has to be
 * set up before a guard first reads it.
 */
#include "presentation/widgets/auth/AuthGuard.h"

#include "presentation/screens/auth/AuthUiFixture.h"
#include "support/WaitForTask.h"

#include <QPointer>

namespace ledrovo
{
namespace
{

using testsupport::waitForTask;

class AuthGuardTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        // The label stands for the routed application and is handed to the guard below; the test
        // keeps only a watching pointer to it.
        application = new QLabel(QStringLiteral("the application"));
        application->setObjectName(QStringLiteral("routedApplication"));
        guard = std::make_unique<AuthGuard>(container, application);
        guard->resize(480, 900);
        guard->show();
    }

    bool shows(const char* key) { return guard->currentKey() == QLatin1String(key); }
    AuthNotifier& notifier() { return container.notifier(authProvider); }

    // Turns null if the guard destroys the application, which is how the sign-out test tells
    // hiding from deleting.
    QPointer<QLabel> application;
    // As a member of the derived class it is destroyed before the fixture's own members, so the
    // container the guard was given outlives it.
    std::unique_ptr<AuthGuard> guard;
};

TEST_F(AuthGuardTest, showsLoadingThenTheLogInNavigatorThenTheApplication)
{
    // The restore has not finished before the first turn of the event loop only with a slow store; here it may
    // already have, so the guard is either loading or on the log-in screen.
    EXPECT_TRUE(shows("loading") || shows("auth_navigator"));
    ASSERT_TRUE(testsupport::eventually([this] { return shows("auth_navigator"); }));
    EXPECT_NE(guard->currentChild()->findChild<QWidget*>(QStringLiteral("loginScreen")), nullptr);
    EXPECT_TRUE(application->isHidden());

    // The account is added only now, after the log-in screen has appeared, and before the form is
    // sent.
    server.registerAccount(QStringLiteral("amna@example.com"));
    QTest::keyClicks(find<QLineEdit>(guard.get(), "emailLineEdit"), QStringLiteral("amna@example.com"));
    QTest::keyClicks(find<QLineEdit>(guard.get(), "passwordLineEdit"), QStringLiteral("secret123"));
    click(guard.get(), "loginButton");
    // Read straight after the click without running the event loop: the guard must leave the form
    // at once, not when the server answers.
    EXPECT_TRUE(shows("loading"));
    EXPECT_NE(guard->currentChild()->objectName(), QStringLiteral("authNavigator"));

    ASSERT_TRUE(testsupport::eventually([this] { return shows("app"); }));
    EXPECT_EQ(guard->currentChild(), application.data());
    // The old log-in page may outlive the change of key for a while, so its removal is waited for.
    EXPECT_TRUE(testsupport::eventually(
        [this] { return guard->findChild<QWidget*>(QStringLiteral("loginScreen")) == nullptr; }));

    // Signing out hides the application without destroying it, so its location is kept.
    waitForTask(notifier().logout());
    EXPECT_TRUE(shows("auth_navigator"));
    // The pointer is tested first: a destroyed application makes the condition stay false, and the
    // wait fails instead of reading a deleted widget.
    EXPECT_TRUE(testsupport::eventually([this] { return application && application->isHidden(); }));
}

// The form sent and the form shown after the failure are two different widgets, with the loading
// page between them; the typed texts have to be carried over to the new one.
TEST_F(AuthGuardTest, failedLogInEndsOnANewLogInScreenWithTheTexts)
{
    ASSERT_TRUE(testsupport::eventually([this] { return shows("auth_navigator"); }));
    // The key is the same before and after the failure, so only comparing widgets tells the new
    // navigator from the old. The watching pointer later shows that the old one was really
    // deleted.
    QPointer<QWidget> firstNavigator = guard->currentChild();
    QTest::keyClicks(find<QLineEdit>(firstNavigator, "emailLineEdit"), QStringLiteral("nobody@example.com"));
    QTest::keyClicks(find<QLineEdit>(firstNavigator, "passwordLineEdit"), QStringLiteral("secret123"));

    click(firstNavigator, "loginButton");

    ASSERT_TRUE(
        testsupport::eventually([&] { return shows("auth_navigator") && guard->currentChild() != firstNavigator; }));
    QWidget* navigator = guard->currentChild();
    EXPECT_EQ(find<QLabel>(navigator, "authErrorLabel")->text(),
              QStringLiteral("البريد الإلكتروني أو كلمة المرور غير صحيحة"));
    // What was typed stays, to be corrected rather than typed again.
    EXPECT_EQ(find<QLineEdit>(navigator, "emailLineEdit")->text(), QStringLiteral("nobody@example.com"));
    EXPECT_EQ(find<QLineEdit>(navigator, "passwordLineEdit")->text(), QStringLiteral("secret123"));
    EXPECT_TRUE(testsupport::eventually([&] { return firstNavigator.isNull(); }));
}

TEST_F(AuthGuardTest, failedRegistrationAlsoEndsOnTheLogInScreen)
{
    // The address is taken beforehand, which makes the server refuse the registration sent below.
    server.registerAccount(QStringLiteral("amna@example.com"));
    ASSERT_TRUE(testsupport::eventually([this] { return shows("auth_navigator"); }));
    click(guard->currentChild(), "createAccountButton");
    QWidget* registerScreen = find<QWidget>(guard->currentChild(), "registerScreen");
    ASSERT_TRUE(registerScreen && registerScreen->isVisible());
    type(registerScreen, "fullNameLineEdit", QStringLiteral("Amna Osman"));
    type(registerScreen, "emailLineEdit", QStringLiteral("amna@example.com"));
    type(registerScreen, "businessNameLineEdit", QStringLiteral("Nile Shop"));
    type(registerScreen, "passwordLineEdit", QStringLiteral("secret123"));
    type(registerScreen, "confirmationLineEdit", QStringLiteral("secret123"));
    // Taken while the registration screen is open: it belongs to the same navigator as the log-in
    // screen, and the failure replaces that navigator as a whole.
    QPointer<QWidget> firstNavigator = guard->currentChild();

    click(registerScreen, "registerButton");

    ASSERT_TRUE(
        testsupport::eventually([&] { return shows("auth_navigator") && guard->currentChild() != firstNavigator; }));
    QWidget* navigator = guard->currentChild();
    // The new navigator starts at its log-in screen, so the user lands there with the message and
    // not back on the registration form.
    EXPECT_EQ(navigator->findChild<QWidget*>(QStringLiteral("registerScreen")), nullptr);
    EXPECT_NE(navigator->findChild<QWidget*>(QStringLiteral("loginScreen")), nullptr);
    EXPECT_EQ(find<QLabel>(navigator, "authErrorLabel")->text(),
              QStringLiteral("البريد الإلكتروني مسجل مسبقاً. جرب تسجيل الدخول بدلاً من ذلك"));
}

TEST_F(AuthGuardTest, storedTokenWithoutUserEndsOnTheLogInScreenWithTheRestoreMessage)
{
    guard.reset();
    auto store = std::make_shared<MemorySecureStore>();
    // Only the token is written, with no user beside it, so the restore finds half a session and
    // must end in a failure.
    testsupport::waitForTask(store->write(QString::fromLatin1(AuthService::accessTokenKey), QStringLiteral("token")));
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    // Declared before the container and the guard, since the notifier keeps working with this
    // service; being destroyed in reverse order, both are gone before it is.
    auto restoring = std::make_unique<AuthService>(store, options);
    ProviderContainer restoredContainer;
    // The override must be in place before the guard is built, because the guard's first read of
    // the provider creates the notifier.
    restoredContainer.overrideWith(authProvider,
                                   [&restoring](Ref&) { return std::make_shared<AuthNotifier>(*restoring); });
    AuthGuard restoredGuard(restoredContainer, new QLabel);
    restoredGuard.show();

    ASSERT_TRUE(testsupport::eventually([&] { return restoredGuard.currentKey() == QLatin1String("auth_navigator"); }));
    EXPECT_EQ(find<QLabel>(restoredGuard.currentChild(), "authErrorLabel")->text(),
              QStringLiteral("فشل استعادة الجلسة"));
}

// A guard told to wait (a window's first frame) shows the loading page whole, never starts the restore by itself,
// and follows the state once told to.
TEST_F(AuthGuardTest, aWaitingGuardShowsTheLoadingPageWholeUntilItWatches)
{
    guard.reset();
    ProviderContainer ownContainer;
    bool isNotifierBuilt = false;
    // The flag records the moment the provider is first read, which is what would set off the
    // restore.
    ownContainer.overrideWith(authProvider, [this, &isNotifierBuilt](Ref&) {
        isNotifierBuilt = true;
        return std::make_shared<AuthNotifier>(*service);
    });
    AuthGuard waiting(ownContainer, new QLabel, nullptr, AuthGuard::Watch::later);
    waiting.show();

    // Gives the event loop time to run, so that a restore begun by the guard itself would have
    // shown by now.
    QTest::qWait(200);
    EXPECT_EQ(waiting.currentKey(), QStringLiteral("loading"));
    // With no graphics effect on the page, nothing such as a fade can leave it half drawn in the
    // first frame.
    EXPECT_EQ(waiting.currentChild()->graphicsEffect(), nullptr);
    EXPECT_FALSE(isNotifierBuilt);

    // From here the guard reads the provider, which builds the notifier and lets the state lead to
    // the log-in screen.
    waiting.watchSignIn();
    EXPECT_TRUE(testsupport::eventually([&] { return waiting.currentKey() == QLatin1String("auth_navigator"); }));
}

} // namespace
} // namespace ledrovo
