/*
 * Builds the registration form and sends it as a single request. The constructor creates the
 * fields, groups them into sections and stacks these in a centred column with the error box and
 * the submit button, both inherited from SignInPage. A click on the button or Return in a field
 * starts submit(), which goes no further while the button is busy or when _validate() finds an
 * error. Otherwise it copies the values, hands the request to attempt() and, on success, calls
 * back to return to the first page.
 */
#include "presentation/screens/auth/RegisterScreen.h"

#include "gui/theme/AppTheme.h"
#include "kit/AppBar.h"
#include "kit/BusyButton.h"
#include "kit/CentredColumn.h"
#include "kit/FormSection.h"
#include "kit/KitWidgets.h"
#include "kit/NoticeBox.h"
#include "kit/TextField.h"
#include "platform/services/DetachedTask.h"
#include "providers/auth/AuthNotifier.h"
#include "providers/auth/AuthValidators.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int registerColumnWidthPixels = 400;

} // namespace

RegisterScreen::RegisterScreen(AuthNotifier& notifier,
                               std::function<void()> returnToFirstPage,
                               std::function<void()> goBack,
                               QWidget* parent)
    : SignInPage(notifier, QStringLiteral("registerButton"), tr("إنشاء الحساب"), parent)
    , _returnToFirstPage(std::move(returnToFirstPage))
{
    setObjectName(QStringLiteral("registerScreen"));

    auto* appBar = new AppBar(tr("إنشاء حساب جديد"), this);
    appBar->addBackButton(QStringLiteral("registerBackButton"));
    // goBack is copied into the lambda, since the constructor's parameter is gone by the time the
    // button is pressed. It may be empty, in which case the press does nothing.
    connect(appBar, &AppBar::backRequested, this, [goBack] {
        if (goBack)
            goBack();
    });

    auto* heading = new QLabel(tr("أنشئ حسابك في ليدروفي"), this);
    heading->setObjectName(QStringLiteral("registerHeadingLabel"));
    setTextStyle(heading, TextStyle::TitleLarge);
    auto* subtitle = new QLabel(tr("ابدأ بإدارة حساباتك ومعاملاتك المالية"), this);
    subtitle->setProperty("textColor", QStringLiteral("dimmed"));

    // Must run before _buildSections(), which hands these fields to the sections. The field
    // pointers have no initial value until this call sets them.
    _buildFields();

    auto* footer = new QLabel(tr("بإنشاء الحساب، أنت توافق على شروط الاستخدام وسياسة الخصوصية"), this);
    setTextStyle(footer, TextStyle::BodySmall);
    footer->setAlignment(Qt::AlignCenter);
    // Without wrapping, the whole sentence on one line would set the label's minimum width and
    // could push the column wider.
    footer->setWordWrap(true);

    const QList<QWidget*> sections = _buildSections();

    auto* body = new CentredColumn(registerColumnWidthPixels, this);
    QVBoxLayout* column = body->column();
    column->addWidget(heading);
    column->addWidget(subtitle);
    column->addWidget(_errorBox);
    for (QWidget* section : sections)
        column->addWidget(section);
    column->addSpacing(ThemeData::Spacing::small);
    column->addWidget(_submitButton);
    column->addWidget(footer);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    // The stretch of 1 gives the body all the height that the app bar leaves.
    page->addWidget(body, 1);
}

void RegisterScreen::_buildFields()
{
    _fullNameField
        = new TextField({QStringLiteral("fullName"), tr("الاسم الكامل"), tr("أحمد محمد"), IconName::Person}, this);
    _emailField = newEmailField();
    _phoneField = new TextField({QStringLiteral("phone"),
                                 tr("رقم الهاتف (اختياري)"),
                                 QStringLiteral("09XXXXXXXX"),
                                 IconName::Smartphone,
                                 TextField::Script::Latin},
                                this);
    // The hint only steers on-screen keyboards. It does not reject other characters typed on a
    // hardware keyboard, and _validate() does not check the phone either.
    _phoneField->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _businessNameField = new TextField(
        {QStringLiteral("businessName"), tr("اسم النشاط / الشركة"), tr("شركة النيل للتجارة"), IconName::Business},
        this);
    _passwordField = newPasswordField(QStringLiteral("password"), tr("كلمة المرور"));
    _confirmationField = newPasswordField(QStringLiteral("confirmation"), tr("تأكيد كلمة المرور"));

    // submit() is a coroutine, so the slot cannot wait for it; startDetached() takes the task
    // along with a name for it.
    connect(_submitButton, &QPushButton::clicked, this, [this] {
        startDetached(submit(), QStringLiteral("RegisterScreen::submit"));
    });
    // Return in any field sends the form, as on the log-in screen.
    for (TextField* field :
         {_fullNameField, _emailField, _phoneField, _businessNameField, _passwordField, _confirmationField})
        connect(field->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            startDetached(submit(), QStringLiteral("RegisterScreen::submit"));
        });
}

// Groups the fields made by _buildFields(). The order of the returned list is the order in which
// the constructor stacks the sections on the page.
QList<QWidget*> RegisterScreen::_buildSections()
{
    auto* personal = new FormSection(QStringLiteral("personal"), tr("المعلومات الشخصية"), std::nullopt, this);
    personal->addField(_fullNameField);
    personal->addField(_emailField);
    personal->addField(_phoneField);
    auto* business = new FormSection(QStringLiteral("business"), tr("معلومات النشاط التجاري"), std::nullopt, this);
    business->addField(_businessNameField);
    auto* password = new FormSection(QStringLiteral("password"), tr("كلمة المرور"), std::nullopt, this);
    password->addField(_passwordField);
    password->addField(_confirmationField);
    return {personal, business, password};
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

// Checks the required fields and shows each result beside its field. The optional phone number has
// no check here.
bool RegisterScreen::_validate()
{
    // One copy of the password serves both its own check and the comparison with the confirmation,
    // so both judge the same text.
    const QString password = _passwordField->text();
    const std::pair<TextField*, std::optional<QString>> checks[] = {
        {_fullNameField, authvalidators::fullName(_fullNameField->text())},
        {_emailField, authvalidators::registerEmail(_emailField->text())},
        {_businessNameField, authvalidators::businessName(_businessNameField->text())},
        {_passwordField, authvalidators::registerPassword(password)},
        {_confirmationField, authvalidators::passwordConfirmation(_confirmationField->text(), password)},
    };
    bool isValid = true;
    // The loop does not stop at the first error, so the user sees all of them at once. A field
    // that passes is given std::nullopt in place of an earlier message. If only the email fails,
    // isValid goes true, false and then stays false through the remaining checks.
    for (const auto& [field, error] : checks) {
        field->setError(error);
        isValid = isValid && !error;
    }
    return isValid;
}

QCoro::Task<> RegisterScreen::submit()
{
    // The busy test matters for Return, which reaches this point without going through the button.
    // It comes first, so a press during a running request leaves the field errors as they are.
    if (_submitButton->isBusy() || !_validate())
        co_return;
    // The page can be destroyed while the request is awaited; the QPointer then turns null and the
    // code after co_await can tell.
    QPointer<RegisterScreen> self(this);
    // The values are read before the first suspension, so later edits in the fields do not change
    // what is sent. Names, email and phone are trimmed, but the password goes exactly as typed,
    // since spaces may be part of it.
    const QString email = _emailField->text().trimmed();
    const QString password = _passwordField->text();
    const QString fullName = _fullNameField->text().trimmed();
    const QString businessName = _businessNameField->text().trimmed();
    const QString phoneText = _phoneField->text().trimmed();
    // A blank phone is sent as absent rather than as empty text: "  " trims to nothing and becomes
    // std::nullopt, while " 0912 " is sent as "0912".
    const std::optional<QString> phone = phoneText.isEmpty() ? std::nullopt : std::optional<QString>(phoneText);
    AuthNotifier* notifier = &_notifier;
    // The lambda captures the notifier and copies of the values instead of the page, so calling it
    // never touches a field. The notifier itself is held by pointer and must outlive the request.
    const std::function<QCoro::Task<bool>()> request = [notifier, email, password, fullName, businessName, phone] {
        return notifier->registerAccount(email, password, fullName, businessName, phone);
    };
    const bool isRegistered = co_await attempt(request);
    // The guard shows the application once the navigator is back at its first page.
    if (self && isRegistered && _returnToFirstPage)
        _returnToFirstPage();
}

} // namespace ledrovo
