#pragma once

// The local side of the customers and suppliers: creates contacts with their generated codes,
// edits, toggles and soft-deletes them, each change queued for the server in the same database
// transaction, and derives from their debts the open balances, the statement and the counts.
//
// Codes are a prefix and a number of at least 4 digits: "CUS" for customers, "VEN" for vendors,
// "CON" for any other type. The next number is one above the highest number behind the prefix among
// the tenant's live contacts; codes whose rest is not a number ("CUSX") do not count.

#include "data/database/dao/SyncDao.h"
#include "data/repositories/ContactRecords.h"
#include "data/repositories/ContactStatementEntry.h"
#include "data/repositories/ContactStats.h"
#include "data/repositories/ContactWithBalance.h"
#include "data/repositories/FieldEdit.h"
#include "data/sync/SyncRun.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;
class HttpClient;

// Throws std::invalid_argument unless the type is "customer", "vendor" or "both": every local writer
// stores one of these.
void checkContactType(const QString& type);

class ContactRepository
{
public:
    // Without an HTTP client the repository works locally only.
    explicit ContactRepository(AppDatabase& database, HttpClient* http = nullptr);

    // The contact of that id, deleted or inactive ones too; none when there is none.
    QCoro::Task<std::optional<Contact>> getContact(QString id);
    // The tenant's contacts that are not deleted, active or not, by name.
    QCoro::Task<QList<Contact>> getContacts(QString tenantId);

    // The tenant's active contacts that are not deleted, by name, again after every change to the
    // contacts, until `context` is deleted. A type other than none or "all" keeps the contacts of
    // that type and those of type "both".
    sql::Subscription* watchContacts(const QString& tenantId,
                                     const std::optional<QString>& type,
                                     QObject* context,
                                     std::function<void(const QList<Contact>&)> onData,
                                     std::function<void(const QString&)> onError = {}) const;
    // The same contacts with their open balances, again after every change to the contacts or the
    // debts.
    sql::Subscription* watchContactsWithBalance(const QString& tenantId,
                                                const std::optional<QString>& type,
                                                QObject* context,
                                                std::function<void(const QList<ContactWithBalance>&)> onData,
                                                std::function<void(const QString&)> onError = {}) const;

    QCoro::Task<std::optional<ContactWithBalance>> getContactWithBalance(QString id);
    sql::Subscription* watchContactWithBalance(const QString& id,
                                               QObject* context,
                                               std::function<void(const std::optional<ContactWithBalance>&)> onData,
                                               std::function<void(const QString&)> onError = {}) const;

    QCoro::Task<ContactStats> getContactStats(QString tenantId);
    sql::Subscription* watchContactStats(const QString& tenantId,
                                         QObject* context,
                                         std::function<void(const ContactStats&)> onData,
                                         std::function<void(const QString&)> onError = {}) const;

    // The contact's live debts at their original amounts and every payment against them, earliest
    // first, each with the running balance after it. A debt comes before its payments of the same
    // moment. Cancelled debts and their payments are left out, as the balances leave them out.
    QCoro::Task<QList<ContactStatementEntry>> getContactStatement(QString contactId);
    sql::Subscription* watchContactStatement(const QString& contactId,
                                             QObject* context,
                                             std::function<void(const QList<ContactStatementEntry>&)> onData,
                                             std::function<void(const QString&)> onError = {}) const;

    // Stores an active contact and queues ("contact", "create"), both or neither. An unknown type
    // is refused before anything is stored.
    QCoro::Task<Contact> createContact(NewContact contact);
    // Writes the given fields, the active flag, now as updated time and not synced, and queues
    // ("contact", "update") with the same fields; both or neither. An unknown id or type is refused.
    QCoro::Task<Contact> updateContact(ContactUpdate update);
    // Flips the active flag through updateContact; "Contact not found" for an unknown id.
    QCoro::Task<Contact> toggleActive(QString id);
    // Marks the contact deleted (its debts stay) and queues ("contact", "delete"); both or neither.
    // "Contact not found" for an unknown id.
    QCoro::Task<> deleteContact(QString id);

private:
    AppDatabase& _database;
    HttpClient* _http = nullptr;
    SyncDao _syncDao;
};

} // namespace ledrovo
