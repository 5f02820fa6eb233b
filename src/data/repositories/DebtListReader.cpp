/*
 * Builds the debts list and its figures from one shared set of conditions, so that a page and its
 * totals speak of the same debts. The page query narrows those conditions by type and status; the
 * totals query leaves both out and returns one row per type, status and currency, from which the
 * DebtListTotals methods pick in memory. The calls that return a task, and the watch, hand a copy
 * of the reader and of the query to a database job, which ends in the const overloads taking an
 * executor.
 */
#include "data/repositories/DebtListReader.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/ListSearch.h"
#include "data/repositories/PageDecimals.h"
#include "platform/sql/ResultCursor.h"

namespace ledrovo
{

namespace
{

// What a query keeps, its type and status aside: those narrow the page only.
QList<sql::Condition> keptDebts(const DebtListQuery& query)
{
    // Columns carry their table's name because the page query joins contacts, which has columns of
    // the same name, such as id and tenant_id.
    QList<sql::Condition> conditions {
        sql::where(QStringLiteral("debts.tenant_id = ? AND debts.deleted_at IS NULL"), query.tenantId)};
    if (query.contactId)
        conditions << sql::where(QStringLiteral("debts.contact_id = ?"), *query.contactId);
    // totalsStatement leaves the contacts join out when the search is empty, so an empty search
    // must yield a condition that does not name contacts.name.
    conditions << listsearch::anyColumnContains({QStringLiteral("contacts.name"), QStringLiteral("debts.description")},
                                                query.search);
    return conditions;
}

// Fixed texts only; the rowid last makes the order total.
QString orderingOf(const DebtListQuery& query)
{
    QStringList terms;
    switch (query.sortKey) {
    case DebtSortKey::Date:
        terms << QStringLiteral("debts.debt_date");
        break;
    case DebtSortKey::DueDate:
        terms << QStringLiteral("debts.due_date") << QStringLiteral("debts.debt_date");
        break;
    case DebtSortKey::Contact:
        terms << QStringLiteral("contacts.name") << QStringLiteral("debts.debt_date");
        break;
    case DebtSortKey::Amount:
        terms << QStringLiteral("debts.original_amount");
        break;
    case DebtSortKey::Remaining:
        terms << QStringLiteral("debts.remaining_amount");
        break;
    }
    // Pages are cut by offset. Without a last term that differs for every debt, two debts of the
    // same date could swap places between reads, and one would show on two pages while the other
    // showed on none.
    terms << QStringLiteral("debts.rowid");
    // The direction goes on every term, so the tie-breakers turn round with the main key: by due
    // date, descending, the text is "debts.due_date DESC, debts.debt_date DESC, debts.rowid DESC".
    const QString direction = query.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    for (QString& term : terms)
        term += direction;
    return terms.join(QStringLiteral(", "));
}

// No type matches every group. A given type is compared by its stored text, since the groups keep
// the column as it was read.
bool isOfType(const DebtTotalsGroup& group, const std::optional<DebtType>& type)
{
    return !type || group.debtType == debtTypeText(*type);
}

} // namespace

// A filter left out matches everything. With groups of 3 open receivables, 2 paid receivables and
// 4 open payables, count() is 9, count(Receivable) is 5 and count(nullopt, "open") is 7.
qint64 DebtListTotals::count(const std::optional<DebtType>& type, const std::optional<QString>& status) const
{
    qint64 sum = 0;
    for (const DebtTotalsGroup& group : groups) {
        if (isOfType(group, type) && (!status || group.status == *status))
            sum += group.count;
    }
    return sum;
}

// A currency with nothing still owed is absent from the map rather than present with 0, so callers
// must allow for a missing key and for an empty map.
QMap<QString, double> DebtListTotals::openByCurrency(DebtType type) const
{
    QMap<QString, double> sums;
    for (const DebtTotalsGroup& group : groups) {
        if (group.isStillOwed && isOfType(group, type))
            sums[group.currency] += group.remaining;
    }
    return sums;
}

// Unlike openByCurrency, this does not look at isStillOwed: without a status, the amounts of
// settled debts are in the sums too.
QMap<QString, double> DebtListTotals::originalByCurrency(DebtType type, const std::optional<QString>& status) const
{
    QMap<QString, double> sums;
    for (const DebtTotalsGroup& group : groups) {
        if (isOfType(group, type) && (!status || group.status == *status))
            sums[group.currency] += group.original;
    }
    return sums;
}

const QSet<QString>& DebtListReader::tables()
{
    static const QSet<QString> read {QStringLiteral("debts"), QStringLiteral("contacts")};
    return read;
}

DebtListReader::DebtListReader(AppDatabase& database)
    : _database(database)
    , _debts(database.debts())
    , _contacts(database.contacts())
{
}

// The job runs later on the database worker, so it captures copies and depends on neither this
// reader nor the caller's arguments staying alive.
QCoro::Task<QList<DebtWithContact>> DebtListReader::page(DebtListQuery query, qint64 offset, int count)
{
    return _database.run([reader = *this, query, offset, count](sql::Executor& executor) {
        return reader.page(executor, query, offset, count);
    });
}

QCoro::Task<DebtListTotals> DebtListReader::totals(DebtListQuery query)
{
    return _database.run([reader = *this, query](sql::Executor& executor) { return reader.totals(executor, query); });
}

sql::Subscription* DebtListReader::watchTotals(const DebtListQuery& query,
                                               QObject* context,
                                               std::function<void(const DebtListTotals&)> onData,
                                               std::function<void(const QString&)> onError) const
{
    // The query is fixed when the watch starts; another contact or search text needs a new watch.
    std::function<DebtListTotals(sql::Executor&)> read
        = [reader = *this, query](sql::Executor& executor) { return reader.totals(executor, query); };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

sql::Select<Debt> DebtListReader::_pageSelect(const DebtListQuery& query, qint64 offset, int count) const
{
    sql::Select<Debt> select = sql::select(_debts);
    // An outer join, so a debt whose contact row is missing stays in the list and the page agrees
    // with the totals, which count it as well.
    select.leftOuterJoin(_contacts, QStringLiteral("contacts.id = debts.contact_id"));
    for (const sql::Condition& condition : keptDebts(query))
        select.where(condition);
    // Type and status are added here and not in keptDebts; there they would also narrow the
    // totals, and the figures of the other tab and chips would drop out.
    if (query.debtType)
        select.where(QStringLiteral("debts.debt_type = ?"), debtTypeText(*query.debtType));
    if (query.status)
        select.where(QStringLiteral("debts.status = ?"), *query.status);
    select.orderBy(orderingOf(query)).limit(count, offset);
    return select;
}

QList<DebtWithContact>
DebtListReader::page(sql::Executor& executor, const DebtListQuery& query, qint64 offset, int count) const
{
    QList<DebtWithContact> rows = sql::readJoinedRecords<DebtWithContact>(
        executor, _pageSelect(query, offset, count), _contacts, listsearch::pageRoom(count));
    // Each debt is shown at the decimals of its currency.
    pagedecimals::fill(executor, rows, [](const DebtWithContact& row) { return row.debt.currency; });
    return rows;
}

// Comes from the same _pageSelect as the page itself, so the statement seen here is the one the
// list runs.
sql::Statement DebtListReader::pageStatement(const DebtListQuery& query, qint64 offset, int count) const
{
    return _pageSelect(query, offset, count).statement();
}

sql::Statement DebtListReader::totalsStatement(const DebtListQuery& query) const
{
    // The arguments must stay in the order of the placeholders in the text. All three pieces go in
    // through one arg() call, which does not search the inserted text for markers again.
    const sql::Condition kept = listsearch::allOf(keptDebts(query));
    // Only the search condition names contacts, so without a search the join would add work and
    // change no figure.
    const QString contacts
        = query.search.isEmpty() ? QString() : QStringLiteral("LEFT JOIN contacts ON contacts.id = debts.contact_id ");
    // Grouped by the stored columns in the order of debts_tenant_totals, so the groups come off the index
    // without a sort. Only live debts are read, so whether a group is still owed follows from its status.
    return {QStringLiteral("SELECT debts.debt_type AS debt_type, debts.status AS status, debts.currency AS currency, "
                           "MAX(CASE WHEN %1 THEN 1 ELSE 0 END) AS still_owed, COUNT(*) AS debt_count, "
                           "SUM(debts.original_amount) AS original, SUM(debts.remaining_amount) AS remaining "
                           "FROM debts %2WHERE %3 "
                           "GROUP BY debts.debt_type, debts.status, debts.currency")
                .arg(stillOwedDebtCondition(), contacts, kept.text),
            kept.arguments};
}

DebtListTotals DebtListReader::totals(sql::Executor& executor, const DebtListQuery& query) const
{
    const sql::Statement statement = totalsStatement(query);
    DebtListTotals totals;
    // The same currency turns up in several groups, one for each type and status; inserting its
    // decimals again just replaces the entry with the same key.
    pagedecimals::Lookup decimals(executor);
    // With no debts kept, GROUP BY yields no row at all, so the totals stay empty and no null sum
    // is read.
    for (const sql::SqlRow& row : executor.select(statement.text, statement.arguments)) {
        const QString currency = row.read<QString>(QStringLiteral("currency"));
        totals.decimals.insert(currency, decimals.of(currency));
        totals.groups.append(DebtTotalsGroup {
            .debtType = row.read<QString>(QStringLiteral("debt_type")),
            .status = row.read<QString>(QStringLiteral("status")),
            .currency = currency,
            .isStillOwed = row.read<qint64>(QStringLiteral("still_owed")) != 0,
            .count = row.read<qint64>(QStringLiteral("debt_count")),
            .original = row.read<double>(QStringLiteral("original")),
            .remaining = row.read<double>(QStringLiteral("remaining")),
        });
    }
    return totals;
}

} // namespace ledrovo
