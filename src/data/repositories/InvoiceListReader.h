#pragma once

// The invoices list read a page at a time: the invoices a kind, a status and a search text keep, in
// the order the list asks for, with their contacts, and the counts and totals of the same invoices
// from one grouped query (never added up from loaded rows): over the sums the book keeps of its invoices
// (InvoiceSums) without a search, over the invoices found with one. Every read runs on the database worker;
// nothing is kept between calls.
//
//     InvoiceListQuery query {.tenantId = tenantId, .kind = InvoiceKindFilter::Sales, .search = text};
//     QList<InvoiceWithDetails> rows = co_await reader.page(query, 0, 200);
//     InvoiceListTotals totals = co_await reader.totals(query);
//     totals.count(u"paid"_s);                                  // the "paid" chip
//     totals.totalByCurrency(InvoiceKindFilter::Sales);         // {"SDG": 1200.0, "USD": 40.0}

#include "data/database/tables/Contacts.h"
#include "data/database/tables/Invoices.h"
#include "data/repositories/InvoiceWithDetails.h"
#include "platform/sql/Database.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

// "sales" keeps the types "sales" and the older "sale"; "purchases" keeps "purchase" only.
enum class InvoiceKindFilter
{
    All,
    Sales,
    Purchases,
};

enum class InvoiceSortKey
{
    Date, // invoice date, then number
    Number,
    Contact, // the contact's name, then the date
    Total,
    Status, // the shown status (InvoiceRepository::shownStatus) in the order of the status filters, then the date
};

struct InvoiceListQuery
{
    QString tenantId {};
    InvoiceKindFilter kind = InvoiceKindFilter::All;
    // A status as the list shows it (InvoiceRepository::shownStatus: "unpaid" keeps the posted drafts with nothing
    // paid, "draft" leaves them out); none keeps every status. The totals group by the stored status.
    std::optional<QString> status {};
    // A piece of the invoice number or of the contact's name, ASCII letters in any case; empty keeps all.
    QString search {};
    InvoiceSortKey sortKey = InvoiceSortKey::Date;
    bool descending = true;

    bool operator==(const InvoiceListQuery&) const = default;
};

// The invoices of one kind, status and currency among those a query keeps.
struct InvoiceTotalsGroup
{
    QString kind {}; // "sales" (for "sale" too) or the stored type
    QString status {};
    QString currency {};
    qint64 count = 0;
    double total = 0.0;
    double paid = 0.0;

    bool operator==(const InvoiceTotalsGroup&) const = default;
};

// The counts and totals of the invoices a query keeps, its status left out, so that every status chip
// has its count; pass the status to a member to read the figures of the shown rows only. Amounts are
// never added across currencies.
struct InvoiceListTotals
{
    QList<InvoiceTotalsGroup> groups {}; // by kind, status, currency
    // The decimals of each currency of the groups (its smallest unit), which their amounts are shown with.
    QMap<QString, int> decimals {};

    qint64 count(const std::optional<QString>& status = std::nullopt) const;
    QMap<QString, double> totalByCurrency(InvoiceKindFilter kind,
                                          const std::optional<QString>& status = std::nullopt) const;
    // Total less paid.
    QMap<QString, double> outstandingByCurrency(InvoiceKindFilter kind,
                                                const std::optional<QString>& status = std::nullopt) const;

    bool operator==(const InvoiceListTotals&) const = default;
};

class InvoiceListReader
{
public:
    explicit InvoiceListReader(AppDatabase& database);

    // The tables its reads depend on: a write to one of them (sql::Database::tablesWritten) calls for a
    // reload of the pages and totals.
    static const QSet<QString>& tables();

    // Rows offset..offset+count-1 of the list; fewer (or none) past its end.
    QCoro::Task<QList<InvoiceWithDetails>> page(InvoiceListQuery query, qint64 offset, int count);
    QCoro::Task<InvoiceListTotals> totals(InvoiceListQuery query);
    // The totals again after every change to the invoices or the contacts, until `context` is deleted.
    sql::Subscription* watchTotals(const InvoiceListQuery& query,
                                   QObject* context,
                                   std::function<void(const InvoiceListTotals&)> onData,
                                   std::function<void(const QString&)> onError = {}) const;

    // A search lists the contacts whose name holds its text when they are at most this many, and matches the
    // name of each invoice's contact on the page's walk when there are more (see contactsFound).
    static constexpr int listedContactsLimit = 500;

    // The same reads on the worker, and the statements they run (for the query plans).
    QList<InvoiceWithDetails>
    page(sql::Executor& executor, const InvoiceListQuery& query, qint64 offset, int count) const;
    InvoiceListTotals totals(sql::Executor& executor, const InvoiceListQuery& query) const;
    // The ids of the tenant's contacts whose name holds the search text, read before a page of a search: none
    // without a search text, or when the text finds more than listedContactsLimit contacts.
    std::optional<QStringList> contactsFound(sql::Executor& executor, const InvoiceListQuery& query) const;
    static sql::Statement contactsFoundStatement(const InvoiceListQuery& query);
    // The page of a search with the contacts it found, as page() reads it.
    sql::Statement pageStatement(const InvoiceListQuery& query,
                                 qint64 offset,
                                 int count,
                                 const std::optional<QStringList>& contactsFound = std::nullopt) const;
    // The totals read over every invoice a query keeps; without a search they are read from the invoices' sums
    // (InvoiceSums) instead, by the second statement.
    sql::Statement totalsStatement(const InvoiceListQuery& query) const;
    static sql::Statement sumsStatement(const InvoiceListQuery& query);

private:
    sql::Select<Invoice> _pageSelect(const InvoiceListQuery& query,
                                     qint64 offset,
                                     int count,
                                     const std::optional<QStringList>& contactsFound) const;

    AppDatabase& _database;
    InvoicesTable _invoices;
    ContactsTable _contacts;
};

} // namespace ledrovo
