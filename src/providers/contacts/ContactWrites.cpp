/*
 * Carries out the contact screens' reads and writes as coroutines over the contact repository.
 * Each one takes the repository from the container into a local shared pointer, which keeps it
 * alive while the coroutine waits. Failures are not caught here, so they reach whoever awaits the
 * task.
 */
#include "providers/contacts/ContactWrites.h"

#include "data/errors/DataError.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"
#include "providers/contacts/ContactProviders.h"

namespace ledrovo::ContactWrites
{

QCoro::Task<std::optional<Contact>> load(ProviderContainer& container, QString contactId)
{
    std::shared_ptr<ContactRepository> contacts = container.read(contactRepositoryProvider);
    co_return co_await contacts->getContact(contactId);
}

QCoro::Task<> save(ProviderContainer& container, std::optional<QString> contactId, ContactDraft draft)
{
    std::shared_ptr<ContactRepository> contacts = container.read(contactRepositoryProvider);
    // An update goes by the contact id alone, so it needs no current tenant and returns before the
    // tenant is read.
    if (contactId) {
        ContactUpdate update = draft.toUpdate(*contactId);
        co_await contacts->updateContact(std::move(update));
        co_return;
    }
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    // Thrown inside a coroutine, so the caller meets it on awaiting the task.
    if (!tenantId)
        throw DataRefusal(DataErrorKind::NoTenant, "Tenant ID not available");
    NewContact contact = draft.toNew(*tenantId);
    co_await contacts->createContact(std::move(contact));
}

// Does not consult the current tenant: the caller must have filled in the record's tenantId.
QCoro::Task<> create(ProviderContainer& container, NewContact contact)
{
    std::shared_ptr<ContactRepository> contacts = container.read(contactRepositoryProvider);
    co_await contacts->createContact(std::move(contact));
}

QCoro::Task<> toggleActive(ProviderContainer& container, QString contactId)
{
    std::shared_ptr<ContactRepository> contacts = container.read(contactRepositoryProvider);
    co_await contacts->toggleActive(contactId);
}

QCoro::Task<> remove(ProviderContainer& container, QString contactId)
{
    std::shared_ptr<ContactRepository> contacts = container.read(contactRepositoryProvider);
    co_await contacts->deleteContact(contactId);
}

} // namespace ledrovo::ContactWrites
