#include "presentation/screens/auth/RegisterScreen.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusyButton.h"
#include "core/widgets/CentredColumn.h"
#include "core/widgets/FormSection.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/NoticeBox.h"
#include "core/widgets/TextField.h"
#include "presentation/screens/auth/AuthValidators.h"
#include "providers/AuthNotifier.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int columnWidthPixels = 400;

} // namespace

RegisterScreen::RegisterScreen(AuthNotifier& notifier,
                               std::function<void()> returnToFirstPage,
                               std::function<void()> goBack,
                               QWidget* parent)
    : QWidget(parent)
    , _notifier(notifier)
    , _returnToFirstPage(std::move(returnToFirstPage))
    , _errorBox(new NoticeBox(QStringLiteral("authError"), Tone::Danger, this))
{
    setObjectName(QStringLiteral("registerScreen"));

    auto* appBar = new AppBar(tr("إنشاء حساب جديد"), this);
    appBar->addBackButton(QStringLiteral("registerBackButton"));
    connect(appBar, &AppBar::backRequested, this, [goBack] {
        if (goBack)
            goBack();
    });

    auto* heading = new QLabel(tr("أنشئ حسابك في ليدروفي"), this);
    heading->setObjectName(QStringLiteral("registerHeadingLabel"));
    setTextStyle(heading, TextStyle::TitleLarge);
    auto* subtitle = new QLabel(tr("ابدأ بإدارة حساباتك ومعاملاتك المالية"), this);
    subtitle->setProperty("textColor", QStringLiteral("dimmed"));

    _fullNameField
        = new TextField({QStringLiteral("fullName"), tr("الاسم الكامل"), tr("أحمد محمد"), IconName::Person}, this);
    _emailField = new TextField({QStringLiteral("email"),
                                 tr("البريد الإلكتروني"),
                                 QStringLiteral("example@email.com"),
                                 IconName::Email,
                                 TextField::Script::Latin},
                                this);
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _phoneField = new TextField({QStringLiteral("phone"),
                                 tr("رقم الهاتف (اختياري)"),
                                 QStringLiteral("09XXXXXXXX"),
                                 IconName::Smartphone,
                                 TextField::Script::Latin},
                                this);
    _phoneField->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _businessNameField = new TextField(
        {QStringLiteral("businessName"), tr("اسم النشاط / الشركة"), tr("شركة النيل للتجارة"), IconName::Business},
        this);
    _passwordField = new TextField(
        {QStringLiteral("password"), tr("كلمة المرور"), {}, IconName::Lock, TextField::Script::Latin, true}, this);
    _confirmationField = new TextField(
        {QStringLiteral("confirmation"), tr("تأكيد كلمة المرور"), {}, IconName::Lock, TextField::Script::Latin, true},
        this);

    _registerButton = new BusyButton(tr("إنشاء الحساب"), std::nullopt, this);
    _registerButton->setObjectName(QStringLiteral("registerButton"));
    connect(_registerButton, &QPushButton::clicked, this, [this] { submit(); });
    // Return in any field sends the form, as on the log-in screen.
    for (TextField* field :
         {_fullNameField, _emailField, _phoneField, _businessNameField, _passwordField, _confirmationField})
        connect(field->lineEdit(), &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* footer = new QLabel(tr("بإنشاء الحساب، أنت توافق على شروط الاستخدام وسياسة الخصوصية"), this);
    setTextStyle(footer, TextStyle::BodySmall);
    footer->setAlignment(Qt::AlignCenter);
    footer->setWordWrap(true);

    auto* personal = new FormSection(QStringLiteral("personal"), tr("المعلومات الشخصية"), std::nullopt, this);
    personal->addField(_fullNameField);
    personal->addField(_emailField);
    personal->addField(_phoneField);
    auto* business = new FormSection(QStringLiteral("business"), tr("معلومات النشاط التجاري"), std::nullopt, this);
    business->addField(_businessNameField);
    auto* password = new FormSection(QStringLiteral("password"), tr("كلمة المرور"), std::nullopt, this);
    password->addField(_passwordField);
    password->addField(_confirmationField);

    auto* body = new CentredColumn(columnWidthPixels, this);
    QVBoxLayout* column = body->column();
    column->addWidget(heading);
    column->addWidget(subtitle);
    column->addWidget(_errorBox);
    column->addWidget(personal);
    column->addWidget(business);
    column->addWidget(password);
    column->addSpacing(ThemeData::Spacing::small);
    column->addWidget(_registerButton);
    column->addWidget(footer);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(body, 1);
}

void RegisterScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page opens ready for typing: without this the back button, first in the focus chain, takes the
    // keyboard, and the first space typed leaves the page.
    if (!_hasBeenShown && !isAncestorOf(QApplication::focusWidget()))
        _fullNameField->lineEdit()->setFocus(Qt::OtherFocusReason);
    _hasBeenShown = true;
}

bool RegisterScreen::_validate()
{
    const QString password = _passwordField->text();
    const std::pair<TextField*, std::optional<QString>> checks[] = {
        {_fullNameField, authvalidators::fullName(_fullNameField->text())},
        {_emailField, authvalidators::registerEmail(_emailField->text())},
        {_businessNameField, authvalidators::businessName(_businessNameField->text())},
        {_passwordField, authvalidators::registerPassword(password)},
        {_confirmationField, authvalidators::passwordConfirmation(_confirmationField->text(), password)},
    };
    bool isValid = true;
    for (const auto& [field, error] : checks) {
        field->setError(error);
        isValid = isValid && !error;
    }
    return isValid;
}

QCoro::Task<> RegisterScreen::submit()
{
    if (_registerButton->isBusy() || !_validate())
        co_return;
    QPointer<RegisterScreen> self(this);
    _registerButton->setBusy(true);
    _errorBox->setMessage(std::nullopt);
    // Every argument is a named local: temporaries inside a co_await expression are mishandled by GCC 12.
    const QString email = _emailField->text().trimmed();
    const QString password = _passwordField->text();
    const QString fullName = _fullNameField->text().trimmed();
    const QString businessName = _businessNameField->text().trimmed();
    const QString phoneText = _phoneField->text().trimmed();
    std::optional<QString> phone;
    if (!phoneText.isEmpty())
        phone = phoneText;

    const bool registered = co_await _notifier.registerAccount(email, password, fullName, businessName, phone);
    if (!self)
        co_return;
    if (registered) {
        // The button stays busy: the guard replaces the navigator with the application.
        if (_returnToFirstPage)
            _returnToFirstPage();
        co_return;
    }
    const AuthState& state = _notifier.state();
    _registerButton->setBusy(false);
    _errorBox->setMessage(state.errorMessageAr ? state.errorMessageAr : state.errorMessage);
}

} // namespace ledrovo
