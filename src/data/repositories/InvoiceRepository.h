#pragma once

// The local store of sales and purchase invoices: creates an invoice with its lines, totals and
// number, records payments and status changes, links an invoice to the journal entry and the debt
// that the posting service makes for it, and reads invoices back (the watched list, one invoice
// with its lines, the tenant's totals). Posts nothing to the ledger and makes no debts.
//
// Each write and the pending-sync record it queues commit in one database transaction. The
// worker-side overloads run inside a caller's transaction, so that the posting service commits an
// invoice together with its entry and its debt.

#include "data/database/dao/SyncDao.h"
#include "data/database/tables/Contacts.h"
#include "data/database/tables/InvoiceLines.h"
#include "data/database/tables/Invoices.h"
#include "data/repositories/InvoiceLineInput.h"
#include "data/repositories/InvoiceRecords.h"
#include "data/repositories/InvoiceStats.h"
#include "data/repositories/InvoiceWithDetails.h"
#include "data/repositories/InvoiceWithLines.h"
#include "data/sync/SyncRun.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;
class HttpClient;

class InvoiceRepository
{
public:
    static inline const QString& salesType = invoicetype::sales;
    static inline const QString& purchaseType = invoicetype::purchase;
    static const QString draftStatus;
    static const QString partialStatus;
    static const QString paidStatus;
    // Shown, never stored: an invoice with its journal entry and nothing paid yet.
    static const QString unpaidStatus;

    // Without an HTTP client the repository works locally only.
    explicit InvoiceRepository(AppDatabase& database, HttpClient* http = nullptr);

    // A sales invoice is typed "sales"; older rows and the server may still say "sale".
    static bool isSalesType(const QString& invoiceType);
    // What an invoice is, for every list, sheet and document that shows it; the stored status stays as it
    // is. An invoice that has its journal entry and nothing paid is "unpaid", though stored "draft" or
    // "pending"; "draft" is left only to an invoice with no entry. Every other status shows as stored.
    static QString shownStatus(const Invoice& invoice);
    // Throws std::invalid_argument naming the first bad line (counted from 1): a quantity or unit
    // price that is negative or not a finite number, a discount outside 0..100 % or a tax rate
    // that is negative or not finite.
    static void checkLines(const QList<InvoiceLineInput>& lines);

    // Stores a "draft" invoice with its lines and totals under the next number and queues
    // ("invoice", "create"): all of it or nothing. Each line's gross, discount, tax and total, and
    // the invoice's totals, are rounded to the decimals of the invoice's currency (2 when the book
    // does not list it), so the line totals add up to the invoice's total.
    QCoro::Task<Invoice> createInvoice(NewInvoice invoice);
    // "INV" for sales, "BILL" otherwise, then the current year and a counter of at least five
    // digits: the tenant's count of invoices of that type plus one, moved on past any number the
    // tenant already has.
    QCoro::Task<QString> generateInvoiceNumber(QString tenantId, QString invoiceType);
    // Adds the amount (any finite amount; a negative one lowers the paid sum) and sets "paid" once
    // the paid sum reaches the total (less than half a cent short counts), "partial" while it is
    // above 0, and queues ("invoice", "update") with the paid amount and status, both or neither. An
    // unknown id throws the query
    // layer's missing-row error. Money received goes through InvoiceService::recordPayment, which
    // calls this with the entry and the debt.
    QCoro::Task<Invoice> recordPayment(QString invoiceId, double amount);
    // Sets any status and queues ("invoice", "update") with it, both or neither.
    QCoro::Task<Invoice> updateStatus(QString invoiceId, QString status);
    // Set the link and mark the invoice unsynced; queue nothing. An unknown id changes nothing.
    QCoro::Task<> linkTransaction(QString invoiceId, QString transactionId);
    QCoro::Task<> linkDebt(QString invoiceId, QString debtId);

    // The tenant's invoices that are not deleted, with their contacts, newest invoice date first;
    // again after every change to invoices or contacts, until `context` is deleted.
    sql::Subscription* watchInvoices(const QString& tenantId,
                                     QObject* context,
                                     std::function<void(const QList<InvoiceWithDetails>&)> onData,
                                     std::function<void(const QString&)> onError = {}) const;
    // Any tenant, deleted or not; none for an unknown id.
    QCoro::Task<std::optional<InvoiceWithLines>> getInvoiceWithLines(QString invoiceId);
    QCoro::Task<InvoiceStats> getStats(QString tenantId);

    // The same operations on the worker, inside the caller's database transaction; `now` stamps
    // the rows, picks the numbering year and dates the sync records.
    Invoice createInvoice(sql::Executor& executor, const NewInvoice& invoice, const QDateTime& now) const;
    QString generateInvoiceNumber(sql::Executor& executor,
                                  const QString& tenantId,
                                  const QString& invoiceType,
                                  const QDateTime& now) const;
    Invoice recordPayment(sql::Executor& executor, const QString& invoiceId, double amount, const QDateTime& now) const;
    Invoice
    updateStatus(sql::Executor& executor, const QString& invoiceId, const QString& status, const QDateTime& now) const;
    void linkTransaction(sql::Executor& executor,
                         const QString& invoiceId,
                         const QString& transactionId,
                         const QDateTime& now) const;
    void linkDebt(sql::Executor& executor, const QString& invoiceId, const QString& debtId, const QDateTime& now) const;
    std::optional<InvoiceWithLines> getInvoiceWithLines(sql::Executor& executor, const QString& invoiceId) const;

private:
    Invoice readInvoice(sql::Executor& executor, const QString& invoiceId) const;

    AppDatabase& _database;
    HttpClient* _http = nullptr;
    SyncDao _syncDao;
    InvoicesTable _invoices;
    InvoiceLinesTable _lines;
    ContactsTable _contacts;
};

} // namespace ledrovo
