/*
 * Builds the streams behind the contact and debt providers. Each builder gets its repository from
 * the Ref and hands watchedStream() a lambda that starts the matching watch call, passing along
 * the context and the two callbacks. Builders for a whole tenant also watch the current tenant id
 * and answer a single default value when there is none. The two keyed by a contact id do not look
 * at the tenant. No builder keeps state between calls; what a lambda needs later is captured in
 * it.
 */
#include "providers/contacts/ContactProviders.h"

#include "providers/WatchedStream.h"

namespace ledrovo::ContactProviders
{

// Every builder watches what it needs before it returns: the Ref is only valid while it runs.

Stream<QList<Contact>> allContacts(Ref& ref)
{
    // Both watches come before the tenant test, so the builder watches the same providers whether
    // or not a tenant is present.
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<ContactRepository> repository = ref.watch(contactRepositoryProvider);
    // Has to come before the lambda below, whose capture dereferences the optional.
    if (!tenantId)
        return Stream<QList<Contact>>::just({});
    return watchedStream<QList<Contact>>(
        repository,
        [tenantId = *tenantId](const ContactRepository& source, QObject* context, auto onData, auto onError) {
            // The missing second argument leaves the contact type open.
            source.watchContacts(tenantId, std::nullopt, context, onData, onError);
        });
}

// Gives the same element type as allContacts() but asks the debt repository, whose watch call
// takes no contact type. The two lists follow different rules and cannot stand in for each other.
Stream<QList<Contact>> debtContacts(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<DebtRepository> repository = ref.watch(debtRepositoryProvider);
    if (!tenantId)
        return Stream<QList<Contact>>::just({});
    return watchedStream<QList<Contact>>(
        repository, [tenantId = *tenantId](const DebtRepository& source, QObject* context, auto onData, auto onError) {
            source.watchContacts(tenantId, context, onData, onError);
        });
}

// The family key reaches the repository unchanged, none included; no type is checked or translated
// here.
Stream<QList<ContactWithBalance>> contactsWithBalance(Ref& ref, std::optional<QString> contactType)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<ContactRepository> repository = ref.watch(contactRepositoryProvider);
    if (!tenantId)
        return Stream<QList<ContactWithBalance>>::just({});
    return watchedStream<QList<ContactWithBalance>>(
        repository,
        [tenantId = *tenantId,
         contactType](const ContactRepository& source, QObject* context, auto onData, auto onError) {
            source.watchContactsWithBalance(tenantId, contactType, context, onData, onError);
        });
}

// The contact id alone selects the row, so there is no early answer for a missing tenant. The
// outer optional in the stream's value is what lets an unknown id come through as data and not as
// an error.
Stream<std::optional<ContactWithBalance>> contactWithBalance(Ref& ref, QString contactId)
{
    std::shared_ptr<ContactRepository> repository = ref.watch(contactRepositoryProvider);
    return watchedStream<std::optional<ContactWithBalance>>(
        repository, [contactId](const ContactRepository& source, QObject* context, auto onData, auto onError) {
            source.watchContactWithBalance(contactId, context, onData, onError);
        });
}

// Without a tenant the stream holds a default-built ContactStats, so a listener receives a value
// and does not wait for one.
Stream<ContactStats> contactStats(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<ContactRepository> repository = ref.watch(contactRepositoryProvider);
    if (!tenantId)
        return Stream<ContactStats>::just({});
    return watchedStream<ContactStats>(
        repository,
        [tenantId = *tenantId](const ContactRepository& source, QObject* context, auto onData, auto onError) {
            source.watchContactStats(tenantId, context, onData, onError);
        });
}

// Keyed like contactWithBalance(): the id is copied into the lambda and no tenant is consulted.
Stream<QList<ContactStatementEntry>> contactStatement(Ref& ref, QString contactId)
{
    std::shared_ptr<ContactRepository> repository = ref.watch(contactRepositoryProvider);
    return watchedStream<QList<ContactStatementEntry>>(
        repository, [contactId](const ContactRepository& source, QObject* context, auto onData, auto onError) {
            source.watchContactStatement(contactId, context, onData, onError);
        });
}

// The tenant and the debt type are both copied into the lambda, so each key of the family watches
// its own query. The type is passed on as given, without a check.
Stream<QList<DebtWithContact>> debts(Ref& ref, QString debtType)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<DebtRepository> repository = ref.watch(debtRepositoryProvider);
    if (!tenantId)
        return Stream<QList<DebtWithContact>>::just({});
    return watchedStream<QList<DebtWithContact>>(
        repository,
        [tenantId = *tenantId, debtType](const DebtRepository& source, QObject* context, auto onData, auto onError) {
            source.watchDebts(tenantId, debtType, context, onData, onError);
        });
}

// Takes no debt type: one DebtTotals value serves the whole tenant, and a default-built one stands
// in when there is no tenant.
Stream<DebtTotals> debtTotals(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<DebtRepository> repository = ref.watch(debtRepositoryProvider);
    if (!tenantId)
        return Stream<DebtTotals>::just({});
    return watchedStream<DebtTotals>(
        repository, [tenantId = *tenantId](const DebtRepository& source, QObject* context, auto onData, auto onError) {
            source.watchDebtTotals(tenantId, context, onData, onError);
        });
}

} // namespace ledrovo::ContactProviders
