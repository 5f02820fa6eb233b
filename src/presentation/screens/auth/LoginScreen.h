#pragma once

#include "presentation/widgets/auth/SignInPage.h"

#include <optional>

namespace ledrovo
{

class TextField;

// The first page of the sign-in navigator: e-mail and password, checked when the button is pressed, then handed to
// the sign-in state. Success needs nothing more here: the guard replaces the navigator with the application.
class LoginScreen : public SignInPage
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

    // What the user typed, carried over to the log-in screen that follows a failed attempt.
    struct Typed
    {
        QString email;
        QString password;
    };
    Typed typed() const;
    void fillIn(const Typed& typed);

protected:
    // The page opens ready for typing: the e-mail field, or the password when the address is filled in already.
    void showEvent(QShowEvent* event) override;

private:
    bool _validate();

    std::function<void()> _openRegister;
    TextField* _emailField;
    TextField* _passwordField;
};

} // namespace ledrovo
