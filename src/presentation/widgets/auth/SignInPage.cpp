/*
 * Puts together what a sign-in form is made of and runs its requests one at a time. A derived page
 * gets the fields from the two factory methods and hands its request to attempt(), which reads the
 * failure text from the notifier's state after the request has answered.
 */
#include "presentation/widgets/auth/SignInPage.h"

#include "kit/BusyButton.h"
#include "kit/NoticeBox.h"
#include "kit/TextField.h"
#include "providers/auth/AuthNotifier.h"

#include <QLineEdit>
#include <QPointer>

namespace ledrovo
{

SignInPage::SignInPage(AuthNotifier& notifier, const QString& buttonName, const QString& buttonText, QWidget* parent)
    : QWidget(parent)
    , _notifier(notifier)
    , _errorBox(new NoticeBox(QStringLiteral("authError"), Tone::Danger, this))
    , _submitButton(new BusyButton(buttonText, std::nullopt, this))
{
    _submitButton->setObjectName(buttonName);
}

QCoro::Task<bool> SignInPage::attempt(std::function<QCoro::Task<bool>()> request)
{
    if (_submitButton->isBusy())
        co_return false;
    // The page may be deleted while the request is awaited. The guarded pointer is null then, and
    // the coroutine leaves without touching a member.
    QPointer<SignInPage> self(this);
    _submitButton->setBusy(true);
    _errorBox->setMessage(std::nullopt);
    const bool isSignedIn = co_await request();
    if (!self || isSignedIn)
        co_return isSignedIn;
    const AuthState& state = _notifier.state();
    _submitButton->setBusy(false);
    // errorMessageAr wins when it is set; otherwise errorMessage is passed on as it is.
    _errorBox->setMessage(state.errorMessageAr ? state.errorMessageAr : state.errorMessage);
    co_return false;
}

TextField* SignInPage::newEmailField()
{
    auto* field = new TextField({QStringLiteral("email"),
                                 tr("البريد الإلكتروني"),
                                 QStringLiteral("example@email.com"),
                                 IconName::Email,
                                 TextField::Script::Latin},
                                this);
    field->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    return field;
}

TextField* SignInPage::newPasswordField(const QString& name, const QString& label)
{
    return new TextField({name, label, {}, IconName::Lock, TextField::Script::Latin, true}, this);
}

} // namespace ledrovo
