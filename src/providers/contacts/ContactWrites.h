#pragma once

// The writes of the contact screens, through the contact repository: the form's save, the detail page's switch
// on or off and its deletion, and the contact the debts screen adds on the spot. Each reads what it needs from the
// container before its first wait and throws the repository's refusals, which the screen shows after "خطأ: ".
//
//     co_await ContactWrites::save(container, contactId, form->draft());   // none: a new contact

#include "data/database/tables/Contacts.h"
#include "data/repositories/ContactRecords.h"
#include "providers/contacts/ContactDraft.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace ledrovo
{
class ProviderContainer;
} // namespace ledrovo

namespace ledrovo::ContactWrites
{

// The contact of that id, deleted or inactive ones too; none when there is none.
QCoro::Task<std::optional<Contact>> load(ProviderContainer& container, QString contactId);
// Without an id, a new contact of the current tenant (refused as NoTenant without one); with one, every field of
// the stored contact as typed.
QCoro::Task<> save(ProviderContainer& container, std::optional<QString> contactId, ContactDraft draft);
QCoro::Task<> create(ProviderContainer& container, NewContact contact);
QCoro::Task<> toggleActive(ProviderContainer& container, QString contactId);
// Marks the contact deleted; its debts stay.
QCoro::Task<> remove(ProviderContainer& container, QString contactId);

} // namespace ledrovo::ContactWrites
