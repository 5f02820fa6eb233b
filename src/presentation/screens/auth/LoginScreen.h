#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace ledrovo
{

class AuthNotifier;
class BusyButton;
class NoticeBox;
class TextField;

// The first page of the sign-in navigator: e-mail and password, checked when the button is pressed, then handed to
// the sign-in state. Success needs nothing more here: the guard replaces the navigator with the application.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    LoginScreen(AuthNotifier& notifier,
                const std::optional<QString>& errorMessage,
                const std::optional<QString>& errorMessageAr,
                std::function<void()> openRegister,
                QWidget* parent = nullptr);

    // What the button does; public so that a test can wait for it.
    QCoro::Task<> submit();

private:
    bool _validate();

    AuthNotifier& _notifier;
    std::function<void()> _openRegister;
    NoticeBox* _errorBox;
    TextField* _emailField;
    TextField* _passwordField;
    BusyButton* _loginButton;
};

} // namespace ledrovo
