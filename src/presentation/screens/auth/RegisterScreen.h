#pragma once

#include "presentation/widgets/auth/SignInPage.h"

namespace ledrovo
{

class TextField;

// Creates a cloud account with its business. Pushed onto the sign-in navigator by the log-in screen; on success it
// returns the navigator to its first page, and the guard then shows the application.
class RegisterScreen : public SignInPage
{
    Q_OBJECT

public:
    RegisterScreen(AuthNotifier& notifier,
                   std::function<void()> returnToFirstPage,
                   std::function<void()> goBack,
                   QWidget* parent = nullptr);

    // What the button does; public so that a test can wait for it.
    QCoro::Task<> submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _buildFields();
    QList<QWidget*> _buildSections();
    bool _validate();

    std::function<void()> _returnToFirstPage;
    TextField* _fullNameField;
    TextField* _emailField;
    TextField* _phoneField;
    TextField* _businessNameField;
    TextField* _passwordField;
    TextField* _confirmationField;
    bool _hasBeenShown = false;
};

} // namespace ledrovo
