#pragma once

// The form that adds an account to the current tenant's chart; returns to the previous page once it is saved.

#include "presentation/screens/accounts/AccountFormPage.h"

namespace ledrovo
{

class NewAccountScreen : public AccountFormPage
{
    Q_OBJECT

public:
    NewAccountScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

private:
    void _saveTyped() override;
};

} // namespace ledrovo
