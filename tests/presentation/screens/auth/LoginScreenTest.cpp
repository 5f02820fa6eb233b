#include "presentation/screens/auth/LoginScreen.h"

#include "kit/BusyButton.h"
#include "presentation/screens/auth/AuthUiFixture.h"
#include "presentation/screens/auth/RegisterScreen.h"
#include "support/WaitForTask.h"

namespace ledrovo
{
namespace
{

// Compared with the paths the server counted, so these must match the ones the service really
// posts to; otherwise the checks for zero requests would pass without proving anything.
const QString loginPath = QStringLiteral("/api/v1/auth/login");
const QString registerPath = QStringLiteral("/api/v1/auth/register");

class LoginScreenTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        // The status settles asynchronously, so the screen is built only afterwards. A timeout
        // here is a fatal failure in SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(testsupport::eventually([this] { return status() == AuthStatus::Unauthenticated; }));
        screen = std::make_unique<LoginScreen>(container.notifier(authProvider), std::nullopt, std::nullopt, [] {});
        screen->resize(480, 800);
        screen->show();
    }

    // Being a member of the derived class, the screen is destroyed before the base fixture's
    // container, whose notifier it was given.
    std::unique_ptr<LoginScreen> screen;
};

TEST_F(LoginScreenTest, checksOnlyWhenPressedAndSendsNothingInvalid)
{
    // The address has no @ sign, yet typing alone must not raise an error; the password field is
    // left empty for the second message.
    type(screen.get(), "emailLineEdit", QStringLiteral("amna.example.com"));
    EXPECT_EQ(errorUnder(screen.get(), "emailErrorLabel"), QString());

    click(screen.get(), "loginButton");

    EXPECT_EQ(errorUnder(screen.get(), "emailErrorLabel"), QStringLiteral("يرجى إدخال بريد إلكتروني صحيح"));
    EXPECT_EQ(errorUnder(screen.get(), "passwordErrorLabel"), QStringLiteral("يرجى إدخال كلمة المرور"));
    EXPECT_EQ(status(), AuthStatus::Unauthenticated);
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), loginPath), 0);
}

// The e-mail goes without its surrounding blanks; the password exactly as typed, blanks included.
TEST_F(LoginScreenTest, signsInWithTrimmedAddressAndUntouchedPassword)
{
    // The account's password really has the outer blanks, so trimming it on the way would make the
    // server refuse the sign-in.
    server.registerAccount(QStringLiteral("amna@example.com"), QStringLiteral(" pass word "));
    type(screen.get(), "emailLineEdit", QStringLiteral("  amna@example.com  "));
    type(screen.get(), "passwordLineEdit", QStringLiteral(" pass word "));

    click(screen.get(), "loginButton");

    // Read straight after the press, before the test waits for anything, while the request is
    // still under way.
    EXPECT_TRUE(find<BusyButton>(screen.get(), "loginButton")->isBusy());
    ASSERT_TRUE(testsupport::eventually([this] { return status() == AuthStatus::Authenticated; }));
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), loginPath), 1);
}

// No account is registered here, so the server refuses the well-formed credentials.
TEST_F(LoginScreenTest, failureShowsTheArabicMessageAndGivesTheButtonBack)
{
    type(screen.get(), "emailLineEdit", QStringLiteral("amna@example.com"));
    type(screen.get(), "passwordLineEdit", QStringLiteral("123456"));

    click(screen.get(), "loginButton");
    // A second press while the first runs starts nothing.
    QTest::mouseClick(find<QAbstractButton>(screen.get(), "loginButton"), Qt::LeftButton);

    auto* button = find<BusyButton>(screen.get(), "loginButton");
    // The end of the busy state marks the answer's arrival; the message and the request count are
    // read only after it.
    ASSERT_TRUE(testsupport::eventually([button] { return !button->isBusy(); }));
    EXPECT_EQ(find<QLabel>(screen.get(), "authErrorLabel")->text(),
              QStringLiteral("البريد الإلكتروني أو كلمة المرور غير صحيحة"));
    EXPECT_FALSE(find<QWidget>(screen.get(), "authErrorBox")->isHidden());
    EXPECT_EQ(find<QLineEdit>(screen.get(), "emailLineEdit")->text(), QStringLiteral("amna@example.com"));
    // Two presses but one request: the second was swallowed while the button was busy.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), loginPath), 1);
}

TEST_F(LoginScreenTest, eyeButtonShowsAndHidesThePassword)
{
    auto* password = find<QLineEdit>(screen.get(), "passwordLineEdit");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    click(screen.get(), "passwordVisibilityButton");
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    click(screen.get(), "passwordVisibilityButton");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

class RegisterScreenTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::eventually([this] { return status() == AuthStatus::Unauthenticated; }));
        // The first callback counts returns to the first page, so tests can tell a finished
        // registration from a refused one.
        screen = std::make_unique<RegisterScreen>(
            container.notifier(authProvider), [this] { ++returnedToFirstPage; }, [] {});
        screen->resize(480, 1000);
        screen->show();
    }

    // Fills a form that passes validation; the blanks around the full name are there to be
    // trimmed. Without an argument the phone stays empty.
    void fill(const QString& phone = {})
    {
        type(screen.get(), "fullNameLineEdit", QStringLiteral("  آمنة عثمان "));
        type(screen.get(), "emailLineEdit", QStringLiteral("amna@example.com"));
        type(screen.get(), "phoneLineEdit", phone);
        type(screen.get(), "businessNameLineEdit", QStringLiteral("متجر النيل"));
        type(screen.get(), "passwordLineEdit", QStringLiteral("secret12"));
        type(screen.get(), "confirmationLineEdit", QStringLiteral("secret12"));
    }

    std::unique_ptr<RegisterScreen> screen;
    int returnedToFirstPage = 0;
};

TEST_F(RegisterScreenTest, showsEachFieldsMessageAndSendsNothingInvalid)
{
    fill();
    // These replace two valid values: a trailing blank makes the confirmation differ from
    // "secret12", and "A" is one character short of the two-character minimum.
    type(screen.get(), "confirmationLineEdit", QStringLiteral("secret12 "));
    type(screen.get(), "businessNameLineEdit", QStringLiteral("A"));

    click(screen.get(), "registerButton");

    EXPECT_EQ(errorUnder(screen.get(), "fullNameErrorLabel"), QString());
    EXPECT_EQ(errorUnder(screen.get(), "businessNameErrorLabel"), QStringLiteral("الاسم يجب أن يكون حرفين على الأقل"));
    EXPECT_EQ(errorUnder(screen.get(), "confirmationErrorLabel"), QStringLiteral("كلمات المرور غير متطابقة"));
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), registerPath), 0);
}

TEST_F(RegisterScreenTest, registersWithTrimmedValuesAndABlankPhoneAsAbsent)
{
    // Three blanks must count as no phone at all, so the account ends with nullopt and not an
    // empty string.
    fill(QStringLiteral("   "));

    click(screen.get(), "registerButton");

    ASSERT_TRUE(testsupport::eventually([this] { return status() == AuthStatus::Authenticated; }));
    const AuthState state = container.read(authProvider);
    EXPECT_EQ(state.user->fullName, QStringLiteral("آمنة عثمان"));
    EXPECT_EQ(state.user->phone, std::nullopt);
    EXPECT_EQ(state.tenant->name, QStringLiteral("متجر النيل"));
    EXPECT_EQ(returnedToFirstPage, 1);
}

TEST_F(RegisterScreenTest, takenAddressShowsTheArabicMessage)
{
    // Takes the same address that fill() types, so the form is valid and only the server can
    // refuse it.
    server.registerAccount(QStringLiteral("amna@example.com"));
    fill();

    click(screen.get(), "registerButton");

    auto* button = find<BusyButton>(screen.get(), "registerButton");
    ASSERT_TRUE(testsupport::eventually([button] { return !button->isBusy(); }));
    EXPECT_EQ(find<QLabel>(screen.get(), "authErrorLabel")->text(),
              QStringLiteral("البريد الإلكتروني مسجل مسبقاً. جرب تسجيل الدخول بدلاً من ذلك"));
    EXPECT_EQ(returnedToFirstPage, 0);
}

TEST_F(RegisterScreenTest, eyeButtonsActIndependently)
{
    // Only the first eye is pressed; the confirmation must keep its dots.
    click(screen.get(), "passwordVisibilityButton");
    EXPECT_EQ(find<QLineEdit>(screen.get(), "passwordLineEdit")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(find<QLineEdit>(screen.get(), "confirmationLineEdit")->echoMode(), QLineEdit::Password);
}

} // namespace
} // namespace ledrovo
