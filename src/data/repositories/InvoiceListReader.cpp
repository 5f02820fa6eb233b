#include "data/repositories/InvoiceListReader.h"

#include "data/database/AppDatabase.h"
#include "data/database/CommerceIndexes.h"
#include "data/database/InvoiceSums.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/ListSearch.h"
#include "data/repositories/PageDecimals.h"
#include "platform/money/Money.h"
#include "platform/sql/ResultCursor.h"

#include <map>
#include <tuple>

namespace ledrovo
{

namespace
{

// The invoices whose number or contact's name holds the text, for the totals: the contacts whose name holds it are
// found once, and each invoice is checked against them by its contact id.
sql::Condition matchesSearch(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString pattern = listsearch::containsPattern(text);
    return sql::where(QStringLiteral("(invoices.invoice_number LIKE ? ESCAPE '\\' OR invoices.contact_id IN "
                                     "(SELECT id FROM contacts WHERE name LIKE ? ESCAPE '\\'))"),
                      pattern,
                      pattern);
}

// What a query keeps, the search and the status aside: the status is a condition of the page only. A page of the
// invoices a search found by rowid names the tenant with a unary plus, which keeps SQLite from walking an index of
// the tenant's invoices (in the list's order) instead of reading the few found rows and sorting them.
enum class TenantTerm
{
    Indexed,
    NotIndexed,
};

// The types a query's kind keeps, on `invoices.invoice_type`; none for every kind.
QList<sql::Condition> ofKind(const InvoiceListQuery& query)
{
    if (query.kind == InvoiceKindFilter::Sales)
        return {sql::where(
            QStringLiteral("invoices.invoice_type IN (?, ?)"), InvoiceRepository::salesType, QStringLiteral("sale"))};
    if (query.kind == InvoiceKindFilter::Purchases)
        return {sql::where(QStringLiteral("invoices.invoice_type = ?"), InvoiceRepository::purchaseType)};
    return {};
}

QList<sql::Condition> keptInvoicesOfKind(const InvoiceListQuery& query, TenantTerm tenant = TenantTerm::Indexed)
{
    return QList<sql::Condition> {
               sql::where(tenant == TenantTerm::Indexed
                              ? QStringLiteral("invoices.tenant_id = ? AND invoices.deleted_at IS NULL")
                              : QStringLiteral("+invoices.tenant_id = ? AND invoices.deleted_at IS NULL"),
                          query.tenantId)}
    + ofKind(query);
}

// The same for a page, in the way that suits how many contacts the text finds. When they are few enough to be
// listed, the invoices are found by their number on the index of numbers and by those contacts on the index of
// contacts, and only the rows found are read and sorted: a rare text neither joins every invoice of the book to its
// contact nor reads every invoice on the way to the end of the list's index. When the text finds more contacts (a
// common text), listing them and their invoices would cost more than the page: the page walks the list's index and
// checks the name of each invoice's joined contact, and finds its rows early on the walk.
QList<sql::Condition> pageConditions(const InvoiceListQuery& query, const std::optional<QStringList>& contactsFound)
{
    if (query.search.isEmpty())
        return keptInvoicesOfKind(query);
    const QString pattern = listsearch::containsPattern(query.search);
    if (!contactsFound)
        return keptInvoicesOfKind(query) << sql::where(
                   QStringLiteral("(invoices.invoice_number LIKE ? ESCAPE '\\' OR contacts.name LIKE ? ESCAPE '\\')"),
                   pattern,
                   pattern);
    return keptInvoicesOfKind(query, TenantTerm::NotIndexed)
        << sql::where(QStringLiteral("invoices.rowid IN (SELECT rowid FROM invoices WHERE tenant_id = ? AND "
                                     "invoice_number LIKE ? ESCAPE '\\' UNION ALL SELECT rowid FROM invoices WHERE "
                                     "contact_id IN (SELECT value FROM json_each(?)))"),
                      query.tenantId,
                      pattern,
                      listsearch::jsonList(*contactsFound));
}

QList<sql::Condition> keptInvoices(const InvoiceListQuery& query)
{
    return keptInvoicesOfKind(query) << matchesSearch(query.search);
}

// The invoices whose shown status (InvoiceRepository::shownStatus) is `status`: a draft or pending invoice with
// its journal entry and nothing paid shows as unpaid, so it is kept by "unpaid" and not by its stored status.
sql::Condition shownStatusIs(const QString& status)
{
    static const QString postedAndUnpaid
        = QStringLiteral("(invoices.transaction_id IS NOT NULL AND invoices.paid_amount <= 0)");
    if (status == InvoiceRepository::unpaidStatus)
        return sql::where(
            QStringLiteral("(invoices.status = ? OR (invoices.status IN (?, ?) AND %1))").arg(postedAndUnpaid),
            status,
            InvoiceRepository::draftStatus,
            QStringLiteral("pending"));
    if (status == InvoiceRepository::draftStatus || status == QLatin1String("pending"))
        return sql::where(QStringLiteral("(invoices.status = ? AND NOT %1)").arg(postedAndUnpaid), status);
    return sql::where(QStringLiteral("invoices.status = ?"), status);
}

// Fixed texts only: the sort never takes words from the caller. The rowid last makes the order total, so
// that pages neither repeat nor skip a row.
QString orderingOf(const InvoiceListQuery& query)
{
    QStringList terms;
    switch (query.sortKey) {
    case InvoiceSortKey::Date:
        terms << QStringLiteral("invoices.invoice_date") << QStringLiteral("invoices.invoice_number");
        break;
    case InvoiceSortKey::Number:
        terms << QStringLiteral("invoices.invoice_number");
        break;
    case InvoiceSortKey::Contact:
        terms << QStringLiteral("contacts.name") << QStringLiteral("invoices.invoice_date");
        break;
    case InvoiceSortKey::Total:
        terms << QStringLiteral("invoices.total_amount");
        break;
    case InvoiceSortKey::Status:
        // The order of statuses the list's filters show, on the index kept in that order.
        terms << CommerceIndexes::invoiceShownStatusOrder(QStringLiteral("invoices."))
              << QStringLiteral("invoices.invoice_date");
        break;
    }
    terms << QStringLiteral("invoices.rowid");
    const QString direction = query.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    for (QString& term : terms)
        term += direction;
    return terms.join(QStringLiteral(", "));
}

bool isOfKind(const InvoiceTotalsGroup& group, InvoiceKindFilter kind)
{
    switch (kind) {
    case InvoiceKindFilter::All:
        return true;
    case InvoiceKindFilter::Sales:
        return group.kind == InvoiceRepository::salesType;
    case InvoiceKindFilter::Purchases:
        return group.kind == InvoiceRepository::purchaseType;
    }
    return false;
}

bool hasStatus(const InvoiceTotalsGroup& group, const std::optional<QString>& status)
{
    return !status || group.status == *status;
}

} // namespace

qint64 InvoiceListTotals::count(const std::optional<QString>& status) const
{
    qint64 sum = 0;
    for (const InvoiceTotalsGroup& group : groups)
        sum += hasStatus(group, status) ? group.count : 0;
    return sum;
}

QMap<QString, double> InvoiceListTotals::totalByCurrency(InvoiceKindFilter kind,
                                                         const std::optional<QString>& status) const
{
    QMap<QString, double> sums;
    for (const InvoiceTotalsGroup& group : groups) {
        if (isOfKind(group, kind) && hasStatus(group, status))
            sums[group.currency] = Money::plus(sums.value(group.currency), group.total, Money::largestDecimals);
    }
    return sums;
}

QMap<QString, double> InvoiceListTotals::outstandingByCurrency(InvoiceKindFilter kind,
                                                               const std::optional<QString>& status) const
{
    QMap<QString, double> sums;
    for (const InvoiceTotalsGroup& group : groups) {
        if (isOfKind(group, kind) && hasStatus(group, status))
            sums[group.currency] = Money::plus(sums.value(group.currency),
                                               Money::remaining(group.total, group.paid, Money::largestDecimals),
                                               Money::largestDecimals);
    }
    return sums;
}

const QSet<QString>& InvoiceListReader::tables()
{
    static const QSet<QString> read {QStringLiteral("invoices"), QStringLiteral("contacts")};
    return read;
}

InvoiceListReader::InvoiceListReader(AppDatabase& database)
    : _database(database)
    , _invoices(database.invoices())
    , _contacts(database.contacts())
{
}

QCoro::Task<QList<InvoiceWithDetails>> InvoiceListReader::page(InvoiceListQuery query, qint64 offset, int count)
{
    return _database.run([reader = *this, query, offset, count](sql::Executor& executor) {
        return reader.page(executor, query, offset, count);
    });
}

QCoro::Task<InvoiceListTotals> InvoiceListReader::totals(InvoiceListQuery query)
{
    return _database.run([reader = *this, query](sql::Executor& executor) { return reader.totals(executor, query); });
}

sql::Subscription* InvoiceListReader::watchTotals(const InvoiceListQuery& query,
                                                  QObject* context,
                                                  std::function<void(const InvoiceListTotals&)> onData,
                                                  std::function<void(const QString&)> onError) const
{
    std::function<InvoiceListTotals(sql::Executor&)> read
        = [reader = *this, query](sql::Executor& executor) { return reader.totals(executor, query); };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

sql::Select<Invoice> InvoiceListReader::_pageSelect(const InvoiceListQuery& query,
                                                    qint64 offset,
                                                    int count,
                                                    const std::optional<QStringList>& contactsFound) const
{
    sql::Select<Invoice> select = sql::select(_invoices);
    select.leftOuterJoin(_contacts, QStringLiteral("contacts.id = invoices.contact_id"));
    for (const sql::Condition& condition : pageConditions(query, contactsFound))
        select.where(condition);
    if (query.status)
        select.where(shownStatusIs(*query.status));
    select.orderBy(orderingOf(query)).limit(count, offset);
    return select;
}

std::optional<QStringList> InvoiceListReader::contactsFound(sql::Executor& executor,
                                                            const InvoiceListQuery& query) const
{
    if (query.search.isEmpty())
        return std::nullopt;
    const sql::Statement statement = contactsFoundStatement(query);
    const QList<sql::SqlRow> rows = executor.select(statement.text, statement.arguments);
    if (rows.size() > listedContactsLimit)
        return std::nullopt;
    QStringList ids;
    ids.reserve(rows.size());
    for (const sql::SqlRow& row : rows)
        ids << sql::ColumnType<QString>::fromSql(row.value(0));
    return ids;
}

sql::Statement InvoiceListReader::contactsFoundStatement(const InvoiceListQuery& query)
{
    return {QStringLiteral("SELECT id FROM contacts WHERE tenant_id = ? AND name LIKE ? ESCAPE '\\' LIMIT ?"),
            sql::values(query.tenantId, listsearch::containsPattern(query.search), listedContactsLimit + 1)};
}

QList<InvoiceWithDetails>
InvoiceListReader::page(sql::Executor& executor, const InvoiceListQuery& query, qint64 offset, int count) const
{
    QList<InvoiceWithDetails> rows
        = sql::readJoinedRecords<InvoiceWithDetails>(executor,
                                                     _pageSelect(query, offset, count, contactsFound(executor, query)),
                                                     _contacts,
                                                     listsearch::pageRoom(count));
    // Each invoice is shown at the decimals of its currency.
    pagedecimals::fill(executor, rows, [](const InvoiceWithDetails& row) { return row.invoice.currency; });
    return rows;
}

sql::Statement InvoiceListReader::pageStatement(const InvoiceListQuery& query,
                                                qint64 offset,
                                                int count,
                                                const std::optional<QStringList>& contactsFound) const
{
    return _pageSelect(query, offset, count, contactsFound).statement();
}

sql::Statement InvoiceListReader::totalsStatement(const InvoiceListQuery& query) const
{
    const sql::Condition kept = listsearch::allOf(keptInvoices(query));
    // Grouped by the stored columns, in the order of invoices_tenant_totals: the groups come off the index
    // without a sort, and the older "sale" joins "sales" afterwards.
    return {QStringLiteral("SELECT invoices.invoice_type AS invoice_type, invoices.status AS status, "
                           "invoices.currency AS currency, COUNT(*) AS invoice_count, "
                           "SUM(invoices.total_amount) AS total, SUM(invoices.paid_amount) AS paid "
                           "FROM invoices WHERE %1 "
                           "GROUP BY invoices.invoice_type, invoices.status, invoices.currency")
                .arg(kept.text),
            kept.arguments};
}

sql::Statement InvoiceListReader::sumsStatement(const InvoiceListQuery& query)
{
    const sql::Condition kept = listsearch::allOf(
        QList<sql::Condition> {sql::where(QStringLiteral("invoices.tenant_id = ?"), query.tenantId)} + ofKind(query));
    return {QStringLiteral("SELECT invoices.invoice_type AS invoice_type, invoices.status AS status, "
                           "invoices.currency AS currency, SUM(invoices.invoice_count) AS invoice_count, "
                           "SUM(invoices.total) AS total, SUM(invoices.paid) AS paid "
                           "FROM invoice_sums AS invoices WHERE %1 "
                           "GROUP BY invoices.invoice_type, invoices.status, invoices.currency")
                .arg(kept.text),
            kept.arguments};
}

InvoiceListTotals InvoiceListReader::totals(sql::Executor& executor, const InvoiceListQuery& query) const
{
    // Without a search every invoice of the kind counts: its stretches' sums hold the figures.
    const sql::Statement statement = query.search.isEmpty() && InvoiceSums::bringUpToDate(executor)
        ? sumsStatement(query)
        : totalsStatement(query);
    // Kind, status, currency → its group, so that the groups come out in that order.
    std::map<std::tuple<QString, QString, QString>, InvoiceTotalsGroup> groups;
    for (const sql::SqlRow& row : executor.select(statement.text, statement.arguments)) {
        const QString type = row.read<QString>(QStringLiteral("invoice_type"));
        const QString kind = InvoiceRepository::isSalesType(type) ? InvoiceRepository::salesType : type;
        const QString status = row.read<QString>(QStringLiteral("status"));
        const QString currency = row.read<QString>(QStringLiteral("currency"));
        InvoiceTotalsGroup& group = groups[{kind, status, currency}];
        group.kind = kind;
        group.status = status;
        group.currency = currency;
        group.count += row.read<qint64>(QStringLiteral("invoice_count"));
        group.total = Money::plus(group.total, row.read<double>(QStringLiteral("total")), Money::largestDecimals);
        group.paid = Money::plus(group.paid, row.read<double>(QStringLiteral("paid")), Money::largestDecimals);
    }
    InvoiceListTotals totals;
    pagedecimals::Lookup decimals(executor);
    for (auto& [key, group] : groups) {
        totals.decimals.insert(group.currency, decimals.of(group.currency));
        totals.groups.append(std::move(group));
    }
    return totals;
}

} // namespace ledrovo
