#include "presentation/screens/auth/LoginScreen.h"

#include "core/theme/AppTheme.h"
#include "platform/ui/Icons.h"
#include "presentation/screens/auth/AuthValidators.h"
#include "presentation/widgets/auth/AuthErrorBox.h"
#include "presentation/widgets/auth/AuthFormColumn.h"
#include "presentation/widgets/auth/AuthTextField.h"
#include "presentation/widgets/auth/BusyButton.h"
#include "providers/AuthNotifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace ledrovo
{

LoginScreen::LoginScreen(AuthNotifier& notifier,
                         const std::optional<QString>& errorMessage,
                         const std::optional<QString>& errorMessageAr,
                         std::function<void()> openRegister,
                         QWidget* parent)
    : QWidget(parent)
    , _notifier(notifier)
    , _openRegister(std::move(openRegister))
    , _errorBox(new AuthErrorBox(this))
{
    setObjectName(QStringLiteral("loginScreen"));
    const ThemeData& theme = AppTheme::current();

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("loginIconLabel"));
    icon->setPixmap(Icons::icon(IconName::Wallet, IconStyle::Filled, theme.primary).pixmap(80, 80));
    auto* brand = new QLabel(QStringLiteral("ليدروفي"), this);
    brand->setObjectName(QStringLiteral("loginBrandLabel"));
    brand->setProperty("textStyle", QStringLiteral("headlineLarge"));
    auto* tagline = new QLabel(QStringLiteral("نظام المحاسبة الذكي"), this);
    tagline->setObjectName(QStringLiteral("loginTaglineLabel"));
    tagline->setProperty("textColor", QStringLiteral("dimmed"));

    _errorBox->setMessage(errorMessageAr ? errorMessageAr : errorMessage);

    _emailField = new AuthTextField({QStringLiteral("email"),
                                     QStringLiteral("البريد الإلكتروني"),
                                     QStringLiteral("example@email.com"),
                                     Icons::icon(IconName::Email),
                                     true,
                                     false},
                                    this);
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _passwordField = new AuthTextField(
        {QStringLiteral("password"), QStringLiteral("كلمة المرور"), QString(), Icons::icon(IconName::Lock), true, true},
        this);

    _loginButton = new BusyButton(QStringLiteral("تسجيل الدخول"), this);
    _loginButton->setObjectName(QStringLiteral("loginButton"));
    connect(_loginButton, &QPushButton::clicked, this, [this] { submit(); });
    connect(_passwordField->lineEdit(), &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* noAccount = new QLabel(QStringLiteral("ليس لديك حساب؟"), this);
    auto* createAccountButton = new QPushButton(QStringLiteral("إنشاء حساب جديد"), this);
    createAccountButton->setObjectName(QStringLiteral("createAccountButton"));
    createAccountButton->setProperty("variant", QStringLiteral("text"));
    connect(createAccountButton, &QPushButton::clicked, this, [this] {
        if (_openRegister)
            _openRegister();
    });
    auto* registerRow = new QHBoxLayout;
    registerRow->addStretch();
    registerRow->addWidget(noAccount);
    registerRow->addWidget(createAccountButton);
    registerRow->addStretch();

    auto* footer = new QLabel(QStringLiteral("بتسجيل الدخول، أنت توافق على شروط الاستخدام وسياسة الخصوصية"), this);
    footer->setObjectName(QStringLiteral("loginFooterLabel"));
    footer->setProperty("textStyle", QStringLiteral("bodySmall"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setWordWrap(true);

    auto* body = new AuthFormColumn(this);
    QVBoxLayout* column = body->column();
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(brand, 0, Qt::AlignHCenter);
    column->addWidget(tagline, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(_errorBox);
    column->addWidget(_emailField);
    column->addWidget(_passwordField);
    column->addSpacing(8);
    column->addWidget(_loginButton);
    column->addLayout(registerRow);
    column->addWidget(footer);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(body);
}

bool LoginScreen::_validate()
{
    const auto emailError = authvalidators::loginEmail(_emailField->text());
    const auto passwordError = authvalidators::loginPassword(_passwordField->text());
    _emailField->setError(emailError);
    _passwordField->setError(passwordError);
    return !emailError && !passwordError;
}

QCoro::Task<> LoginScreen::submit()
{
    if (_loginButton->isBusy() || !_validate())
        co_return;
    QPointer<LoginScreen> self(this);
    _loginButton->setBusy(true);
    _errorBox->setMessage(std::nullopt);
    const QString email = _emailField->text().trimmed();
    const QString password = _passwordField->text();

    const bool signedIn = co_await _notifier.login(email, password);
    // On success the guard replaces this page; the button stays busy until then.
    if (signedIn || !self)
        co_return;
    const AuthState& state = _notifier.state();
    _loginButton->setBusy(false);
    _errorBox->setMessage(state.errorMessageAr ? state.errorMessageAr : state.errorMessage);
}

} // namespace ledrovo
