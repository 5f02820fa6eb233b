#pragma once

// The contacts list read a page at a time: the contacts a type, an active flag and a search text keep,
// in the order the list asks for, each with what is still open between it and the business (read for
// the page's contacts only), and the counts of the same contacts from one grouped query. Reads run on
// the database worker; nothing is kept between calls.
//
//     ContactListQuery query {.tenantId = tenantId, .contactType = ContactType::Customer, .search = text};
//     QList<ContactWithBalance> rows = co_await reader.page(query, 0, 200);
//     ContactStats counts = co_await reader.counts(query);   // every tab's count, for the same search

#include "data/database/tables/Contacts.h"
#include "data/repositories/ContactStats.h"
#include "data/repositories/ContactWithBalance.h"
#include "platform/sql/Database.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

enum class ContactSortKey
{
    Name,
    Code,
    CreatedAt,
};

struct ContactListQuery
{
    QString tenantId {};
    // Customers or vendors; a contact of type "both" is in either. None (or Both) keeps every type.
    std::optional<ContactType> contactType {};
    // Active or inactive contacts only; none keeps both.
    std::optional<bool> isActive {};
    // A piece of the name, Arabic name, code, e-mail, phone or mobile, ASCII letters in any case.
    QString search {};
    ContactSortKey sortKey = ContactSortKey::Name;
    bool descending = false;

    bool operator==(const ContactListQuery&) const = default;
};

class ContactListReader
{
public:
    explicit ContactListReader(AppDatabase& database);

    // The tables its reads depend on: a write to one of them (sql::Database::tablesWritten) calls for a
    // reload of the pages and totals.
    static const QSet<QString>& tables();

    QCoro::Task<QList<ContactWithBalance>> page(ContactListQuery query, qint64 offset, int count);
    // The same page without the balances: what a choice of a contact shows.
    QCoro::Task<QList<Contact>> contacts(ContactListQuery query, qint64 offset, int count);
    // Over the contacts the query keeps, its type left out (so every tab has its count).
    QCoro::Task<ContactStats> counts(ContactListQuery query);
    // The counts again after every change to the contacts, until `context` is deleted.
    sql::Subscription* watchCounts(const ContactListQuery& query,
                                   QObject* context,
                                   std::function<void(const ContactStats&)> onData,
                                   std::function<void(const QString&)> onError = {}) const;

    QList<ContactWithBalance>
    page(sql::Executor& executor, const ContactListQuery& query, qint64 offset, int count) const;
    ContactStats counts(sql::Executor& executor, const ContactListQuery& query) const;
    sql::Statement pageStatement(const ContactListQuery& query, qint64 offset, int count) const;
    sql::Statement countsStatement(const ContactListQuery& query) const;
    // The open balances of the listed contacts, one grouped read over the debts.
    static sql::Statement balancesStatement(const QStringList& contactIds);

private:
    sql::Select<Contact> _pageSelect(const ContactListQuery& query, qint64 offset, int count) const;

    AppDatabase& _database;
    ContactsTable _contacts;
};

} // namespace ledrovo
