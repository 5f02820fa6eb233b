/*
 * Recomputes the stored remainder and status of debts, and the paid amount and status of the live
 * invoices linked to them, from the payment rows. The two public settle functions only choose
 * which debts to take; settleWhere reads, compares and writes them one by one. Each debt is worked
 * out before its invoices, because their paid amount comes from its fresh remainder. Payments must
 * already be written through the same executor when a settle function is called, or the sums miss
 * them.
 */
#include "data/repositories/PaymentSettlement.h"

#include "data/repositories/DebtRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/PageDecimals.h"
#include "platform/money/Money.h"

#include <algorithm>

namespace ledrovo
{

namespace
{

// The debts the condition keeps (an SQL text of the program's own, its values bound), with what their live
// payments add up to.
void settleWhere(sql::Executor& executor, const QString& condition, const sql::SqlValues& values, const QDateTime& now)
{
    // COALESCE turns the sum of a debt without live payments from NULL into 0, so taking back the
    // last payment restores the full original amount.
    const QString debtsSql
        = QStringLiteral("SELECT debts.id AS id, debts.original_amount AS original_amount, "
                         "debts.remaining_amount AS remaining_amount, debts.status AS status, debts.currency "
                         "AS currency, (SELECT COALESCE(SUM(debt_payments.amount), 0) FROM debt_payments "
                         "WHERE debt_payments.debt_id = debts.id AND debt_payments.deleted_at IS NULL) AS "
                         "paid FROM debts WHERE %1")
              .arg(condition);
    // A business's debts are in few currencies.
    pagedecimals::Lookup decimalsOf(executor);
    for (const sql::SqlRow& row : executor.select(debtsSql, values)) {
        const QString id = row.read<QString>(QStringLiteral("id"));
        const int decimals = decimalsOf.of(row.read<QString>(QStringLiteral("currency")));
        Debt debt;
        debt.originalAmount = row.read<double>(QStringLiteral("original_amount"));
        // The stored remainder already has earlier payments taken off, so starting from it would
        // subtract them twice. With 100 owed and payments of 30 and 20, starting from 100 leaves
        // 50; starting from the stored 50 would leave 0.
        debt.remainingAmount = debt.originalAmount;
        // The whole of what was paid, taken from the original amount as one payment.
        const DebtAfterPayment after
            = DebtRepository::afterPayment(debt, row.read<double>(QStringLiteral("paid")), decimals);
        const QString current = row.read<QString>(QStringLiteral("status"));
        // A status the server gave outside the payment's words ("cancelled") is its own.
        const bool paymentStatus = current == debtStatusText(DebtStatus::Open)
            || current == debtStatusText(DebtStatus::Partial) || current == debtStatusText(DebtStatus::Paid);
        const QString status = paymentStatus ? debtStatusText(after.status) : current;
        if (after.remainingAmount != row.read<double>(QStringLiteral("remaining_amount")) || status != current) {
            executor.execute(
                QStringLiteral("UPDATE debts SET remaining_amount = ?, status = ?, updated_at = ? WHERE id = ?"),
                sql::values(after.remainingAmount, status, now, id));
        }
        // Runs even when the debt row needed no write, since a pulled invoice may carry an older
        // paid amount than its debt implies.
        const QList<sql::SqlRow> invoices = executor.select(
            QStringLiteral("SELECT id, total_amount, paid_amount, status FROM invoices WHERE debt_id = ? AND "
                           "deleted_at IS NULL"),
            sql::values(id));
        for (const sql::SqlRow& invoice : invoices) {
            const double total = invoice.read<double>(QStringLiteral("total_amount"));
            // Derived from the remainder, not from the payments' sum: an invoice of 115 whose debt
            // was made for 100 and has 60 left counts 55 as paid.
            const double paid
                = Money::remaining(Money::held(total, decimals), Money::held(after.remainingAmount, decimals))
                      .toDouble();
            const QString was = invoice.read<QString>(QStringLiteral("status"));
            const QString invoiceStatus = invoiceStatusFor(paid, total, was, decimals);
            if (paid == invoice.read<double>(QStringLiteral("paid_amount")) && invoiceStatus == was)
                continue;
            executor.execute(
                QStringLiteral("UPDATE invoices SET paid_amount = ?, status = ?, updated_at = ? WHERE id = ?"),
                sql::values(paid, invoiceStatus, now, invoice.read<QString>(QStringLiteral("id"))));
        }
    }
}

} // namespace

QString invoiceStatusFor(double paid, double total, const QString& current, int decimals)
{
    const bool payable = current == InvoiceRepository::draftStatus || current == QLatin1String("pending")
        || current == InvoiceRepository::unpaidStatus || current == InvoiceRepository::partialStatus
        || current == InvoiceRepository::paidStatus;
    if (!payable)
        return current;
    // The test for a positive amount keeps an invoice with nothing paid, such as one with a total
    // of 0, from becoming paid.
    if (paid > 0.0 && Money::isSettled(total, paid, decimals))
        return InvoiceRepository::paidStatus;
    if (paid > 0.0)
        return InvoiceRepository::partialStatus;
    // Reached only when nothing is paid; draft, pending and unpaid fall through unchanged.
    if (current == InvoiceRepository::partialStatus || current == InvoiceRepository::paidStatus)
        return InvoiceRepository::unpaidStatus;
    return current;
}

void settlePayments(sql::Executor& executor, const QStringList& debtIds, const QDateTime& now)
{
    for (const QString& id : debtIds)
        settleWhere(executor, QStringLiteral("debts.id = ?"), sql::values(id), now);
}

void settleBusinessPayments(sql::Executor& executor, const QString& tenantId, const QDateTime& now)
{
    // Deleted debts are left out here, whereas settlePayments takes the ids it is given without
    // that condition.
    settleWhere(
        executor, QStringLiteral("debts.tenant_id = ? AND debts.deleted_at IS NULL"), sql::values(tenantId), now);
}

} // namespace ledrovo
