/*
 * Takes a form's draft through a check, a conversion that adds the current tenant's id, and the
 * repository's write. Both writes are coroutines, so a refusal thrown before the first co_await
 * also reaches the caller when it awaits the task.
 */
#include "providers/accounts/AccountWriter.h"

#include "data/errors/DataError.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"
#include "providers/DatabaseProviders.h"
#include "providers/RepositoryProviders.h"

#include <stdexcept>

namespace ledrovo
{

namespace
{

// Throws one general error for any refused field; the messages for the single fields come from
// checkAccountDraft itself.
void refuseIncomplete(const AccountDraft& draft, bool checksType)
{
    if (checkAccountDraft(draft, checksType).hasErrors())
        throw std::invalid_argument("The account is incomplete");
}

} // namespace

AccountWriter::AccountWriter(ProviderContainer& container)
    : _container(container)
{
}

QCoro::Task<Account> AccountWriter::createAccount(AccountDraft draft)
{
    // Must come before the conversion, which would turn a missing type into id 0.
    refuseIncomplete(draft, true);
    const NewAccount account = newAccountFromDraft(draft, _currentTenantId());
    const std::shared_ptr<AccountRepository> repository = _container.read(accountRepositoryProvider);
    Account created = co_await repository->createAccount(account);
    co_return created;
}

QCoro::Task<Account> AccountWriter::updateAccount(QString accountId, AccountDraft draft)
{
    refuseIncomplete(draft, false);
    const AccountUpdate update = accountUpdateFromDraft(draft, accountId, _currentTenantId());
    const std::shared_ptr<AccountRepository> repository = _container.read(accountRepositoryProvider);
    // If the repository throws, the invalidation below is skipped.
    Account updated = co_await repository->updateAccount(update);
    // The account's page and form read the row once; they read it again after the change.
    _container.invalidate(accountProvider(accountId));
    co_return updated;
}

QString AccountWriter::_currentTenantId() const
{
    // Read anew for each write, so a change of tenant applies from the next write on.
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId)
        throw DataRefusal(DataErrorKind::NoTenant, "No tenant selected");
    return *tenantId;
}

} // namespace ledrovo
