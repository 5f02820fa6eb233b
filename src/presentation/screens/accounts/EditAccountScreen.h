#pragma once

// The form that changes an account's code, names and description; its type is shown but kept. The fields
// are filled once from the stored account, so later reads keep what the user typed.

#include "presentation/screens/accounts/AccountFormPage.h"

namespace ledrovo
{

class EditAccountScreen : public AccountFormPage
{
    Q_OBJECT

public:
    EditAccountScreen(ProviderContainer& container, Router& router, QString accountId, QWidget* parent = nullptr);

private:
    void _render();
    void _saveTyped() override;

    ProviderContainer& _container;
    QString _accountId;
    bool _isFilled = false;
};

} // namespace ledrovo
