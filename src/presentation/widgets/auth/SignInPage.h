#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

namespace ledrovo
{

class AuthNotifier;
class BusyButton;
class NoticeBox;
class TextField;

// What the log-in and register pages share: the sign-in state they hand the form to, the box above the form
// that tells why the last attempt failed, and the button that sends the form, busy while an attempt runs.
class SignInPage : public QWidget
{
    Q_OBJECT

protected:
    // Object names: <buttonName> for the button, "authErrorBox" and "authErrorLabel" for the box.
    SignInPage(AuthNotifier& notifier, const QString& buttonName, const QString& buttonText, QWidget* parent);

    // Runs one attempt unless one runs already: the button is busy and the box empty meanwhile. On failure the
    // button comes back and the box tells the sign-in state's message; on success the button stays busy, as
    // the guard is about to replace the page. Answers whether the attempt succeeded.
    QCoro::Task<bool> attempt(std::function<QCoro::Task<bool>()> request);

    // The fields both forms have: the e-mail address, and a password with its eye button.
    TextField* newEmailField();
    TextField* newPasswordField(const QString& name, const QString& label);

    AuthNotifier& _notifier;
    NoticeBox* _errorBox;
    BusyButton* _submitButton;
};

} // namespace ledrovo
