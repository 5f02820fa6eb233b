#pragma once

// What a debt still asks and what the invoice it was made for has been paid follow from the debt's payments,
// and from nothing else: the debt's remainder is its original amount less the live payments it holds, by the
// money rules (DebtRepository::afterPayment), the invoice's paid amount its total less that remainder. Every book works
// both out alike from the same payment rows, however the payments reached it (taken here, or pulled from the server
// after another installation took them), so no running total of one installation can overwrite another's payments.
//
//     settlePayments(executor, {debtId}, now);        // after a payment is written here
//     settleBusinessPayments(executor, tenantId, now); // after a pull wrote debts, payments and invoices

#include "data/database/tables/Debts.h"
#include "platform/sql/Executor.h"

#include <QDateTime>
#include <QStringList>

namespace ledrovo
{

// The status an invoice in `current` takes once `paid` of `total` is paid (in a currency of `decimals`): "paid"
// once nothing is left (Money::isSettled),
// "partial" while something was paid, otherwise "unpaid" for one that was paid before (a payment taken back),
// else as it is. A status outside the payment's ("draft" with nothing paid, "cancelled") stays as it is.
QString invoiceStatusFor(double paid, double total, const QString& current, int decimals);

// Writes each debt's remainder and status, and the paid amount and status of the invoices made for it, from
// its payments, inside the caller's transaction. Rows whose figures already agree are not written; a row
// that is written gets `now` as its update time. Neither queues anything: the payments travel themselves.
void settlePayments(sql::Executor& executor, const QStringList& debtIds, const QDateTime& now);
// The same for every debt of the business.
void settleBusinessPayments(sql::Executor& executor, const QString& tenantId, const QDateTime& now);

} // namespace ledrovo
