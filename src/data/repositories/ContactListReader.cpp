/*
 * Builds the statements for a page of contacts, for the open balances of that page and for the
 * counts, and runs them on an executor. The coroutine methods copy the reader and the query into a
 * database job, which then calls the const overloads or reads the page select directly. Page and
 * counts share keptContacts, so they agree on tenant, active flag and search text. A page with
 * balances takes two reads, contacts first and then the debts of their ids, joined in memory in
 * page order.
 */
#include "data/repositories/ContactListReader.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/ListSearch.h"
#include "data/repositories/PageDecimals.h"
#include "platform/sql/ResultCursor.h"

#include <array>

namespace ledrovo
{

namespace
{

// What a query keeps, its type aside: the type narrows the page only.
QList<sql::Condition> keptContacts(const ContactListQuery& query)
{
    QList<sql::Condition> conditions {
        sql::where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), query.tenantId)};
    // The test is whether a flag was given, not its value: a given false keeps the inactive
    // contacts.
    if (query.isActive)
        conditions << sql::where(QStringLiteral("is_active = ?"), *query.isActive);
    conditions << listsearch::anyColumnContains({QStringLiteral("name"),
                                                 QStringLiteral("name_ar"),
                                                 QStringLiteral("code"),
                                                 QStringLiteral("email"),
                                                 QStringLiteral("phone"),
                                                 QStringLiteral("mobile")},
                                                query.search);
    return conditions;
}

// Fixed texts only; the rowid last makes the order total.
QString orderingOf(const ContactListQuery& query)
{
    QStringList terms;
    switch (query.sortKey) {
    case ContactSortKey::Name:
        terms << QStringLiteral("name");
        break;
    case ContactSortKey::Code:
        terms << QStringLiteral("code") << QStringLiteral("name");
        break;
    case ContactSortKey::CreatedAt:
        terms << QStringLiteral("created_at");
        break;
    }
    // Contacts with equal sort keys would otherwise have no fixed order between two reads, and
    // paging by offset could repeat one or skip it.
    terms << QStringLiteral("rowid");
    const QString direction = query.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // The direction belongs to a single term in SQL, so it goes behind each: Code descending gives
    // "code DESC, name DESC, rowid DESC", the exact reverse of ascending.
    for (QString& term : terms)
        term += direction;
    return terms.join(QStringLiteral(", "));
}

} // namespace

const QSet<QString>& ContactListReader::tables()
{
    // The debts are listed because a page's balances are summed from them: a new debt changes a
    // page without touching a contact.
    static const QSet<QString> read {QStringLiteral("contacts"), QStringLiteral("debts")};
    return read;
}

ContactListReader::ContactListReader(AppDatabase& database)
    : _database(database)
    , _contacts(database.contacts())
{
}

QCoro::Task<QList<ContactWithBalance>> ContactListReader::page(ContactListQuery query, qint64 offset, int count)
{
    // The job works on its own copies of the reader and the query, so neither has to outlive the
    // call. The copied reader still refers to the same AppDatabase, which does.
    return _database.run([reader = *this, query, offset, count](sql::Executor& executor) {
        return reader.page(executor, query, offset, count);
    });
}

QCoro::Task<QList<Contact>> ContactListReader::contacts(ContactListQuery query, qint64 offset, int count)
{
    return _database.run([reader = *this, query, offset, count](sql::Executor& executor) {
        return sql::readRecords(executor, reader._pageSelect(query, offset, count), listsearch::pageRoom(count));
    });
}

QCoro::Task<ContactStats> ContactListReader::counts(ContactListQuery query)
{
    return _database.run([reader = *this, query](sql::Executor& executor) { return reader.counts(executor, query); });
}

sql::Subscription* ContactListReader::watchCounts(const ContactListQuery& query,
                                                  QObject* context,
                                                  std::function<void(const ContactStats&)> onData,
                                                  std::function<void(const QString&)> onError) const
{
    std::function<ContactStats(sql::Executor&)> read
        = [reader = *this, query](sql::Executor& executor) { return reader.counts(executor, query); };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

sql::Select<Contact> ContactListReader::_pageSelect(const ContactListQuery& query, qint64 offset, int count) const
{
    sql::Select<Contact> select = sql::select(_contacts);
    for (const sql::Condition& condition : keptContacts(query))
        select.where(condition);
    // Asking for customers also keeps contacts of type both; asking for Both adds no condition,
    // the same as giving no type.
    if (query.contactType && *query.contactType != ContactType::Both)
        select.where(QStringLiteral("contact_type IN (?, ?)"),
                     contactTypeText(*query.contactType),
                     contactTypeText(ContactType::Both));
    select.orderBy(orderingOf(query)).limit(count, offset);
    return select;
}

QList<ContactWithBalance>
ContactListReader::page(sql::Executor& executor, const ContactListQuery& query, qint64 offset, int count) const
{
    QList<Contact> contacts
        = sql::readRecords(executor, _pageSelect(query, offset, count), listsearch::pageRoom(count));
    QStringList ids;
    ids.reserve(contacts.size());
    for (const Contact& contact : contacts)
        ids << contact.id;
    QHash<QString, ContactWithBalance> balances;
    // An empty page needs no read of the debts.
    if (!ids.isEmpty()) {
        const sql::Statement statement = balancesStatement(ids);
        // Column positions are looked up on the first row and reused, since they are the same for
        // all rows of one result.
        std::optional<std::array<int, 4>> at; // contact id, debt type, currency, total
        const std::function<void(const sql::ResultCursor&)> add = [&balances, &at](const sql::ResultCursor& row) {
            if (!at)
                at = {row.indexOf(QStringLiteral("contact_id")),
                      row.indexOf(QStringLiteral("debt_type")),
                      row.indexOf(QStringLiteral("currency")),
                      row.indexOf(QStringLiteral("total"))};
            const std::optional<DebtType> type = debtTypeFromText(row.read<QString>((*at)[1]));
            // A debt type that is neither of the two, or a text that names no type, counts on
            // neither side.
            if (type != DebtType::Receivable && type != DebtType::Payable)
                return;
            // One contact can fill several rows: receivable and payable debts in two currencies
            // give four, all added to the one entry created by the first.
            balances[row.read<QString>((*at)[0])].add(
                row.read<QString>((*at)[2]), type == DebtType::Receivable, row.read<double>((*at)[3]));
        };
        executor.selectEach(statement.text, statement.arguments, add);
        pagedecimals::fillBalances(executor, balances);
    }
    QList<ContactWithBalance> rows;
    rows.reserve(contacts.size());
    for (Contact& contact : contacts) {
        // A contact without open debts has no entry and gets a default balance. The id must be
        // read before the next line moves the contact away.
        ContactWithBalance row = balances.value(contact.id);
        row.contact = std::move(contact);
        rows.append(std::move(row));
    }
    return rows;
}

sql::Statement ContactListReader::balancesStatement(const QStringList& contactIds)
{
    // The ids travel as one JSON argument that json_each turns back into rows, so the text and its
    // single placeholder stay the same for 1 id or 200.
    return {QStringLiteral("SELECT contact_id, debt_type, currency, SUM(remaining_amount) AS total FROM debts "
                           "WHERE contact_id IN (SELECT value FROM json_each(?)) AND %1 "
                           "GROUP BY contact_id, debt_type, currency")
                .arg(stillOwedDebtCondition()),
            sql::values(listsearch::jsonList(contactIds))};
}

sql::Statement ContactListReader::pageStatement(const ContactListQuery& query, qint64 offset, int count) const
{
    return _pageSelect(query, offset, count).statement();
}

sql::Statement ContactListReader::countsStatement(const ContactListQuery& query) const
{
    const sql::Condition kept = listsearch::allOf(keptContacts(query));
    // A comparison is 1 or 0 in SQLite, so SUM counts the matches; over no rows it is NULL, which
    // COALESCE turns into 0. A contact of type both counts on each side: 3 customers, 2 vendors
    // and 1 both give total 6, customers 4, vendors 3. The four type texts are bound before the
    // condition's arguments because their placeholders come first.
    return {QStringLiteral("SELECT COUNT(*) AS total, "
                           "COALESCE(SUM(contact_type IN (?, ?)), 0) AS customers, "
                           "COALESCE(SUM(contact_type IN (?, ?)), 0) AS vendors, "
                           "COALESCE(SUM(is_active), 0) AS active "
                           "FROM contacts WHERE %1")
                .arg(kept.text),
            sql::values(contactTypeText(ContactType::Customer),
                        contactTypeText(ContactType::Both),
                        contactTypeText(ContactType::Vendor),
                        contactTypeText(ContactType::Both))
                + kept.arguments};
}

ContactStats ContactListReader::counts(sql::Executor& executor, const ContactListQuery& query) const
{
    const sql::Statement statement = countsStatement(query);
    // An aggregate without GROUP BY returns one row even when no contact matches, so there is a
    // first row to take.
    const sql::SqlRow row = executor.select(statement.text, statement.arguments).constFirst();
    return ContactStats {
        .total = row.read<qint64>(QStringLiteral("total")),
        .customers = row.read<qint64>(QStringLiteral("customers")),
        .vendors = row.read<qint64>(QStringLiteral("vendors")),
        .active = row.read<qint64>(QStringLiteral("active")),
    };
}

} // namespace ledrovo
