#include "data/repositories/PaymentSettlement.h"

#include "data/repositories/InvoiceRepository.h"

#include <algorithm>

namespace ledrovo
{

namespace
{

// The debts the condition keeps (an SQL text of the program's own, its values bound), with what their live
// payments add up to.
void settleWhere(sql::Executor& executor, const QString& condition, const sql::SqlValues& values, const QDateTime& now)
{
    const QString debtsSql
        = QStringLiteral(
              "SELECT debts.id AS id, debts.original_amount AS original_amount, debts.remaining_amount AS "
              "remaining_amount, "
              "debts.status AS status, (SELECT COALESCE(SUM(debt_payments.amount), 0) FROM debt_payments WHERE "
              "debt_payments.debt_id = debts.id AND debt_payments.deleted_at IS NULL) AS paid FROM debts WHERE %1")
              .arg(condition);
    for (const sql::SqlRow& debt : executor.select(debtsSql, values)) {
        const QString id = debt.read<QString>(QStringLiteral("id"));
        const double original = debt.read<double>(QStringLiteral("original_amount"));
        const double remaining = std::max(0.0, original - debt.read<double>(QStringLiteral("paid")));
        const QString current = debt.read<QString>(QStringLiteral("status"));
        // A status the server gave outside the payment's words ("cancelled") is its own.
        const bool paymentStatus = current == debtStatusText(DebtStatus::Open)
            || current == debtStatusText(DebtStatus::Partial) || current == debtStatusText(DebtStatus::Paid);
        const QString status = paymentStatus ? debtStatusText(debtStatusFor(remaining, original)) : current;
        if (remaining != debt.read<double>(QStringLiteral("remaining_amount")) || status != current) {
            executor.execute(
                QStringLiteral("UPDATE debts SET remaining_amount = ?, status = ?, updated_at = ? WHERE id = ?"),
                sql::values(remaining, status, now, id));
        }
        const QList<sql::SqlRow> invoices = executor.select(
            QStringLiteral("SELECT id, total_amount, paid_amount, status FROM invoices WHERE debt_id = ? AND "
                           "deleted_at IS NULL"),
            sql::values(id));
        for (const sql::SqlRow& invoice : invoices) {
            const double total = invoice.read<double>(QStringLiteral("total_amount"));
            const double paid = std::max(0.0, total - remaining);
            const QString was = invoice.read<QString>(QStringLiteral("status"));
            const QString invoiceStatus = invoiceStatusFor(paid, total, was);
            if (paid == invoice.read<double>(QStringLiteral("paid_amount")) && invoiceStatus == was)
                continue;
            executor.execute(
                QStringLiteral("UPDATE invoices SET paid_amount = ?, status = ?, updated_at = ? WHERE id = ?"),
                sql::values(paid, invoiceStatus, now, invoice.read<QString>(QStringLiteral("id"))));
        }
    }
}

} // namespace

DebtStatus debtStatusFor(double remaining, double original)
{
    if (remaining <= 0.0)
        return DebtStatus::Paid;
    return remaining < original ? DebtStatus::Partial : DebtStatus::Open;
}

QString invoiceStatusFor(double paid, double total, const QString& current)
{
    const bool payable = current == InvoiceRepository::draftStatus || current == QLatin1String("pending")
        || current == InvoiceRepository::unpaidStatus || current == InvoiceRepository::partialStatus
        || current == InvoiceRepository::paidStatus;
    if (!payable)
        return current;
    if (paid > 0.0 && paid >= total)
        return InvoiceRepository::paidStatus;
    if (paid > 0.0)
        return InvoiceRepository::partialStatus;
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
    settleWhere(
        executor, QStringLiteral("debts.tenant_id = ? AND debts.deleted_at IS NULL"), sql::values(tenantId), now);
}

} // namespace ledrovo
