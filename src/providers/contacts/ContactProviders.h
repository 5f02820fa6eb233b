#pragma once

// The contacts and debts that the commerce screens watch, and the two repositories behind them. Every
// provider here is a watched query: a write to the contacts, the debts or the payments, from any screen
// or from the sync, re-emits each provider that reads that table, so no screen has to refresh them. An
// invalidation still subscribes again. Without a tenant, lists are one empty list and figures zero.
//
//     container.listen(debtsProvider(QStringLiteral("receivable")), this, [this](const auto& debts) { show(debts); });
//     co_await container.read(debtRepositoryProvider)->recordPayment(payment);   // the list and totals follow

#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "providers/RepositoryProviders.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ledrovo
{

inline const Provider<std::shared_ptr<ContactRepository>>
    contactRepositoryProvider(&buildRepository<ContactRepository>);
inline const Provider<std::shared_ptr<DebtRepository>> debtRepositoryProvider(&buildRepository<DebtRepository>);

namespace ContactProviders
{

Stream<QList<Contact>> allContacts(Ref& ref);
Stream<QList<Contact>> debtContacts(Ref& ref);
Stream<QList<ContactWithBalance>> contactsWithBalance(Ref& ref, std::optional<QString> contactType);
Stream<std::optional<ContactWithBalance>> contactWithBalance(Ref& ref, QString contactId);
Stream<ContactStats> contactStats(Ref& ref);
Stream<QList<ContactStatementEntry>> contactStatement(Ref& ref, QString contactId);
Stream<QList<DebtWithContact>> debts(Ref& ref, QString debtType);
Stream<DebtTotals> debtTotals(Ref& ref);

} // namespace ContactProviders

// The tenant's active contacts that are not deleted, by name (the invoice form's contact list).
inline const StreamProvider<QList<Contact>> allContactsProvider(&ContactProviders::allContacts);
// The tenant's contacts that are not deleted, active or not, by name (the debts screen's contact list).
inline const StreamProvider<QList<Contact>> contactsProvider(&ContactProviders::debtContacts);
// Keyed by contact type: none or "all" for every active contact; "customer" or "vendor" adds "both".
inline const StreamProviderFamily<QList<ContactWithBalance>, std::optional<QString>>
    contactsWithBalanceProvider(&ContactProviders::contactsWithBalance);
// Keyed by contact id, whatever its tenant; none for an unknown id.
inline const StreamProviderFamily<std::optional<ContactWithBalance>, QString>
    contactWithBalanceProvider(&ContactProviders::contactWithBalance);
inline const StreamProvider<ContactStats> contactStatsProvider(&ContactProviders::contactStats);
// Keyed by contact id.
inline const StreamProviderFamily<QList<ContactStatementEntry>, QString>
    contactStatementProvider(&ContactProviders::contactStatement);
// Keyed by debt type, "receivable" or "payable".
inline const StreamProviderFamily<QList<DebtWithContact>, QString> debtsProvider(&ContactProviders::debts);
inline const StreamProvider<DebtTotals> debtTotalsProvider(&ContactProviders::debtTotals);

} // namespace ledrovo
