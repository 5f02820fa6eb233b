#include "data/repositories/InvoiceListReader.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/ListSearch.h"

#include <map>
#include <tuple>

namespace ledrovo
{

namespace
{

// The invoices whose number or contact's name holds the text. The contacts whose name holds it are found once,
// and each invoice is checked against them by its contact id on the walk down the list's index: a rare text no
// longer joins every invoice of the book to its contact on the way to the end of the index (a common text finds
// its page early either way).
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

// What a query keeps, the status aside: the status is a condition of the page only.
QList<sql::Condition> keptInvoices(const InvoiceListQuery& query)
{
    QList<sql::Condition> conditions {
        sql::where(QStringLiteral("invoices.tenant_id = ? AND invoices.deleted_at IS NULL"), query.tenantId)};
    if (query.kind == InvoiceKindFilter::Sales)
        conditions << sql::where(
            QStringLiteral("invoices.invoice_type IN (?, ?)"), InvoiceRepository::salesType, QStringLiteral("sale"));
    else if (query.kind == InvoiceKindFilter::Purchases)
        conditions << sql::where(QStringLiteral("invoices.invoice_type = ?"), InvoiceRepository::purchaseType);
    conditions << matchesSearch(query.search);
    return conditions;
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
        terms << QStringLiteral("invoices.status") << QStringLiteral("invoices.invoice_date");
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
            sums[group.currency] += group.total;
    }
    return sums;
}

QMap<QString, double> InvoiceListTotals::outstandingByCurrency(InvoiceKindFilter kind,
                                                               const std::optional<QString>& status) const
{
    QMap<QString, double> sums;
    for (const InvoiceTotalsGroup& group : groups) {
        if (isOfKind(group, kind) && hasStatus(group, status))
            sums[group.currency] += group.total - group.paid;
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

sql::Select<Invoice> InvoiceListReader::_pageSelect(const InvoiceListQuery& query, qint64 offset, int count) const
{
    sql::Select<Invoice> select = sql::select(_invoices);
    select.leftOuterJoin(_contacts, QStringLiteral("contacts.id = invoices.contact_id"));
    for (const sql::Condition& condition : keptInvoices(query))
        select.where(condition);
    if (query.status)
        select.where(shownStatusIs(*query.status));
    select.orderBy(orderingOf(query)).limit(count, offset);
    return select;
}

QList<InvoiceWithDetails>
InvoiceListReader::page(sql::Executor& executor, const InvoiceListQuery& query, qint64 offset, int count) const
{
    QList<InvoiceWithDetails> rows;
    const QList<sql::JoinedRow> joined = executor.getJoined(_pageSelect(query, offset, count));
    const listsearch::JoinedColumns invoiceColumns(_invoices, joined);
    const listsearch::JoinedColumns contactColumns(_contacts, joined);
    rows.reserve(joined.size());
    for (const sql::JoinedRow& row : joined)
        rows.append(InvoiceWithDetails {invoiceColumns.read(row), contactColumns.readOrNull(row)});
    return rows;
}

sql::Statement InvoiceListReader::pageStatement(const InvoiceListQuery& query, qint64 offset, int count) const
{
    return _pageSelect(query, offset, count).statement();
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

InvoiceListTotals InvoiceListReader::totals(sql::Executor& executor, const InvoiceListQuery& query) const
{
    const sql::Statement statement = totalsStatement(query);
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
        group.total += row.read<double>(QStringLiteral("total"));
        group.paid += row.read<double>(QStringLiteral("paid"));
    }
    InvoiceListTotals totals;
    for (auto& [key, group] : groups)
        totals.groups.append(std::move(group));
    return totals;
}

} // namespace ledrovo
