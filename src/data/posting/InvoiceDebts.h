#pragma once

// The receivable or payable debt an invoice leaves while something is unpaid, and the payment rows that lower it.
// Both are written inside the caller's transaction with the record that queues them for the server, so that a
// write and its queue record commit together or not at all.

#include "data/database/dao/SyncDao.h"
#include "data/database/tables/Invoices.h"
#include "data/posting/PostingRequests.h"
#include "platform/sql/Executor.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

class AppDatabase;

class InvoiceDebts
{
public:
    explicit InvoiceDebts(AppDatabase& database);

    // An "open" receivable (a sale) or payable (a purchase) debt for what the invoice still asks, in the
    // invoice's currency; queued for the server with the invoice, like a debt made on the debts screen.
    // Returns its id.
    QString createDebt(sql::Executor& executor,
                       const QString& contactId,
                       const Invoice& invoice,
                       bool sales,
                       const QDateTime& now) const;
    // Lowers the invoice's debt, never below 0, and keeps the payment on it, linked to its entry,
    // so the debt's history, the contact's statement and the day's collections see it. The payment
    // is queued for the server, which lowers its copy of the debt from it. A missing debt is left
    // alone; returns the id of the payment row when there was a debt.
    std::optional<QString> payDebt(sql::Executor& executor,
                                   const QString& debtId,
                                   const InvoicePaymentRequest& payment,
                                   const QDateTime& paidAt,
                                   const QString& entryId,
                                   const QDateTime& now) const;

private:
    AppDatabase& _database;
    SyncDao _syncDao;
};

} // namespace ledrovo
