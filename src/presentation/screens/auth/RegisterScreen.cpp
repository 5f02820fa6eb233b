#include "presentation/screens/auth/RegisterScreen.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/AppBar.h"
#include "platform/ui/Icons.h"
#include "presentation/screens/auth/AuthValidators.h"
#include "presentation/widgets/auth/AuthErrorBox.h"
#include "presentation/widgets/auth/AuthFormColumn.h"
#include "presentation/widgets/auth/AuthTextField.h"
#include "presentation/widgets/auth/BusyButton.h"
#include "providers/AuthNotifier.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// A section heading: a short bar in the primary colour, then the title in bold.
QWidget* sectionHeading(const QString& title, const QString& name, QWidget* parent)
{
    auto* heading = new QWidget(parent);
    heading->setObjectName(name);
    auto* bar = new QLabel(heading);
    QPixmap barPixmap(4, 20);
    barPixmap.fill(AppTheme::current().primary);
    bar->setPixmap(barPixmap);
    auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), heading);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    row->addWidget(bar);
    row->addWidget(label, 1);
    return heading;
}

} // namespace

RegisterScreen::RegisterScreen(AuthNotifier& notifier,
                               std::function<void()> returnToFirstPage,
                               std::function<void()> goBack,
                               QWidget* parent)
    : QWidget(parent)
    , _notifier(notifier)
    , _returnToFirstPage(std::move(returnToFirstPage))
    , _errorBox(new AuthErrorBox(this))
{
    setObjectName(QStringLiteral("registerScreen"));
    const QColor iconColor = AppTheme::current().onSurfaceVariant;

    auto* appBar = new AppBar(QStringLiteral("إنشاء حساب جديد"), this);
    auto* backButton = new QToolButton(appBar);
    backButton->setObjectName(QStringLiteral("registerBackButton"));
    backButton->setAutoRaise(true);
    backButton->setIcon(Icons::icon(IconName::ArrowBack, IconStyle::Outlined, AppTheme::current().appBarForeground));
    backButton->setToolTip(QStringLiteral("رجوع"));
    connect(backButton, &QToolButton::clicked, this, [goBack] {
        if (goBack)
            goBack();
    });
    if (auto* barLayout = qobject_cast<QBoxLayout*>(appBar->layout()))
        barLayout->insertWidget(0, backButton);

    auto* heading = new QLabel(QStringLiteral("أنشئ حسابك في ليدروفي"), this);
    heading->setObjectName(QStringLiteral("registerHeadingLabel"));
    heading->setProperty("textStyle", QStringLiteral("titleLarge"));
    auto* subtitle = new QLabel(QStringLiteral("ابدأ بإدارة حساباتك ومعاملاتك المالية"), this);
    subtitle->setProperty("textColor", QStringLiteral("dimmed"));

    _fullNameField = new AuthTextField({QStringLiteral("fullName"),
                                        QStringLiteral("الاسم الكامل"),
                                        QStringLiteral("أحمد محمد"),
                                        Icons::icon(IconName::Person, IconStyle::Outlined, iconColor),
                                        false,
                                        false},
                                       this);
    _emailField = new AuthTextField({QStringLiteral("email"),
                                     QStringLiteral("البريد الإلكتروني"),
                                     QStringLiteral("example@email.com"),
                                     Icons::icon(IconName::Email),
                                     true,
                                     false},
                                    this);
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _phoneField = new AuthTextField({QStringLiteral("phone"),
                                     QStringLiteral("رقم الهاتف (اختياري)"),
                                     QStringLiteral("09XXXXXXXX"),
                                     Icons::icon(IconName::Smartphone, IconStyle::Outlined, iconColor),
                                     true,
                                     false},
                                    this);
    _phoneField->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _businessNameField = new AuthTextField({QStringLiteral("businessName"),
                                            QStringLiteral("اسم النشاط / الشركة"),
                                            QStringLiteral("شركة النيل للتجارة"),
                                            Icons::icon(IconName::Business, IconStyle::Outlined, iconColor),
                                            false,
                                            false},
                                           this);
    _passwordField = new AuthTextField(
        {QStringLiteral("password"), QStringLiteral("كلمة المرور"), QString(), Icons::icon(IconName::Lock), true, true},
        this);
    _confirmationField = new AuthTextField({QStringLiteral("confirmation"),
                                            QStringLiteral("تأكيد كلمة المرور"),
                                            QString(),
                                            Icons::icon(IconName::Lock),
                                            true,
                                            true},
                                           this);

    _registerButton = new BusyButton(QStringLiteral("إنشاء الحساب"), this);
    _registerButton->setObjectName(QStringLiteral("registerButton"));
    connect(_registerButton, &QPushButton::clicked, this, [this] { submit(); });
    // Return in any field sends the form, as on the log-in screen.
    for (AuthTextField* field :
         {_fullNameField, _emailField, _phoneField, _businessNameField, _passwordField, _confirmationField})
        connect(field->lineEdit(), &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* footer = new QLabel(QStringLiteral("بإنشاء الحساب، أنت توافق على شروط الاستخدام وسياسة الخصوصية"), this);
    footer->setProperty("textStyle", QStringLiteral("bodySmall"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setWordWrap(true);

    auto* body = new AuthFormColumn(this);
    QVBoxLayout* column = body->column();
    column->addWidget(heading);
    column->addWidget(subtitle);
    column->addWidget(_errorBox);
    column->addWidget(sectionHeading(QStringLiteral("المعلومات الشخصية"), QStringLiteral("personalSection"), this));
    column->addWidget(_fullNameField);
    column->addWidget(_emailField);
    column->addWidget(_phoneField);
    column->addWidget(
        sectionHeading(QStringLiteral("معلومات النشاط التجاري"), QStringLiteral("businessSection"), this));
    column->addWidget(_businessNameField);
    column->addWidget(sectionHeading(QStringLiteral("كلمة المرور"), QStringLiteral("passwordSection"), this));
    column->addWidget(_passwordField);
    column->addWidget(_confirmationField);
    column->addSpacing(8);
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
    const std::pair<AuthTextField*, std::optional<QString>> checks[] = {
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
