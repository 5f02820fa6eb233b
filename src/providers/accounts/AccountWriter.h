#pragma once

// The two writes of the account forms: a new account and a change to one, each from what the user typed,
// for the current tenant. Both throw with the sentence the form shows after "خطأ: ".

#include "providers/accounts/AccountScreenState.h"

#include <QCoro/QCoroTask>

namespace ledrovo
{

class ProviderContainer;

class AccountWriter
{
public:
    explicit AccountWriter(ProviderContainer& container);

    // Refuses a draft that checkAccountDraft refuses and a book without a current tenant.
    QCoro::Task<Account> createAccount(AccountDraft draft);
    // The account's type is not changed: the update stores code, names and description only.
    QCoro::Task<Account> updateAccount(QString accountId, AccountDraft draft);

private:
    QString _currentTenantId() const;

    ProviderContainer& _container;
};

} // namespace ledrovo
