/*
 * Builds the log-in form and passes the typed e-mail and password to the sign-in state. A click
 * and the Enter key in the password field both start submit(), which validates, copies the values
 * and waits for the attempt through the base page. The error of an earlier attempt comes in
 * through the constructor, and typed() and fillIn() carry the text from one log-in page to the
 * next.
 */
#include "presentation/screens/auth/LoginScreen.h"

#include "gui/theme/AppTheme.h"
#include "kit/BusyButton.h"
#include "kit/CentredColumn.h"
#include "kit/KitWidgets.h"
#include "kit/NoticeBox.h"
#include "kit/TextField.h"
#include "platform/services/DetachedTask.h"
#include "providers/auth/AuthNotifier.h"
#include "providers/auth/AuthValidators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int columnWidthPixels = 400;

} // namespace

LoginScreen::LoginScreen(AuthNotifier& notifier,
                         const std::optional<QString>& errorMessage,
                         const std::optional<QString>& errorMessageAr,
                         std::function<void()> openRegister,
                         QWidget* parent)
    : SignInPage(notifier, QStringLiteral("loginButton"), tr("تسجيل الدخول"), parent)
    , _openRegister(std::move(openRegister))
{
    setObjectName(QStringLiteral("loginScreen"));
    const ThemeData& theme = AppTheme::current();

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("loginIconLabel"));
    icon->setPixmap(Icons::icon(IconName::Wallet, IconStyle::Filled, theme.primary).pixmap(80, 80));
    auto* brand = new QLabel(tr("ليدروفي"), this);
    brand->setObjectName(QStringLiteral("loginBrandLabel"));
    setTextStyle(brand, TextStyle::HeadlineLarge);
    auto* tagline = new QLabel(tr("نظام المحاسبة الذكي"), this);
    tagline->setObjectName(QStringLiteral("loginTaglineLabel"));
    tagline->setProperty("textColor", QStringLiteral("dimmed"));

    // The Arabic message wins when both are given; the other one is used only without it, and with
    // neither the box receives an empty optional.
    _errorBox->setMessage(errorMessageAr ? errorMessageAr : errorMessage);
    _emailField = newEmailField();
    _passwordField = newPasswordField(QStringLiteral("password"), tr("كلمة المرور"));

    connect(_submitButton, &QPushButton::clicked, this, [this] {
        startDetached(submit(), QStringLiteral("LoginScreen::submit"));
    });
    // Enter does not go through the button, so submit() itself has to turn away a second attempt
    // while one is running.
    connect(_passwordField->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        startDetached(submit(), QStringLiteral("LoginScreen::submit"));
    });

    auto* noAccount = new QLabel(tr("ليس لديك حساب؟"), this);
    auto* createAccountButton = new QPushButton(tr("إنشاء حساب جديد"), this);
    createAccountButton->setObjectName(QStringLiteral("createAccountButton"));
    createAccountButton->setProperty("variant", QStringLiteral("text"));
    connect(createAccountButton, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a page made without this callback ignores the
        // click.
        if (_openRegister)
            _openRegister();
    });
    auto* registerRow = new QHBoxLayout;
    registerRow->addStretch();
    registerRow->addWidget(noAccount);
    registerRow->addWidget(createAccountButton);
    registerRow->addStretch();

    auto* footer = new QLabel(tr("بتسجيل الدخول، أنت توافق على شروط الاستخدام وسياسة الخصوصية"), this);
    footer->setObjectName(QStringLiteral("loginFooterLabel"));
    setTextStyle(footer, TextStyle::BodySmall);
    footer->setAlignment(Qt::AlignCenter);
    footer->setWordWrap(true);

    // The column stacks its parts in the order they are added, with the error box right above the
    // fields.
    auto* body = new CentredColumn(columnWidthPixels, this);
    QVBoxLayout* column = body->column();
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(brand, 0, Qt::AlignHCenter);
    column->addWidget(tagline, 0, Qt::AlignHCenter);
    column->addSpacing(ThemeData::Spacing::large);
    column->addWidget(_errorBox);
    column->addWidget(_emailField);
    column->addWidget(_passwordField);
    column->addSpacing(ThemeData::Spacing::small);
    column->addWidget(_submitButton);
    column->addLayout(registerRow);
    column->addWidget(footer);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(body);
}

void LoginScreen::showEvent(QShowEvent* event)
{
    SignInPage::showEvent(event);
    // After the page is in place: a sign-out would otherwise leave the focus on whatever control Qt picks next.
    QTimer::singleShot(0, this, [this] {
        // Chosen when the timer fires, not when the page is shown, so text put in by fillIn() in
        // the same turn counts: with an e-mail filled in, the focus goes to the password. As the
        // timer's context is this page, nothing runs if the page is destroyed first.
        TextField* field = _emailField->text().isEmpty() ? _emailField : _passwordField;
        field->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
}

// Returns the text as typed, with the e-mail untrimmed, so that fillIn() restores exactly what the
// user saw.
LoginScreen::Typed LoginScreen::typed() const
{
    return {_emailField->text(), _passwordField->text()};
}

void LoginScreen::fillIn(const Typed& typed)
{
    _emailField->setText(typed.email);
    _passwordField->setText(typed.password);
}

bool LoginScreen::_validate()
{
    // Both fields are checked before either result is used, so two mistakes are reported together.
    // Each field is handed its result on every attempt, an empty one included.
    const auto emailError = authvalidators::loginEmail(_emailField->text());
    const auto passwordError = authvalidators::loginPassword(_passwordField->text());
    _emailField->setError(emailError);
    _passwordField->setError(passwordError);
    return !emailError && !passwordError;
}

QCoro::Task<> LoginScreen::submit()
{
    // The busy test comes first: a repeated click or Enter during an attempt ends here without
    // validating again or touching the fields' errors.
    if (_submitButton->isBusy() || !_validate())
        co_return;
    const QString email = _emailField->text().trimmed();
    const QString password = _passwordField->text();
    // The request holds the notifier and not the page, which may be replaced while the log-in
    // runs; the notifier has to outlive the request.
    AuthNotifier* notifier = &_notifier;
    // On success the guard replaces this page.
    const std::function<QCoro::Task<bool>()> request
        = [notifier, email, password] { return notifier->login(email, password); };
    // The request lives in this coroutine's frame until the attempt ends. No member is used after
    // the wait, as the page may be gone by then.
    co_await attempt(request);
}

} // namespace ledrovo
