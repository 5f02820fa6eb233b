/*
 * Writes the debt an invoice leaves and the payments made against it, each as a row plus a queue
 * record for the server. Both methods make a new id, insert through the caller's executor, and
 * queue the same companion they inserted under that same id. payDebt then runs settlePayments, so
 * the debt's own figures are never changed by hand here.
 */
#include "data/posting/InvoiceDebts.h"

#include "data/database/AppDatabase.h"
#include "data/posting/InvoicePosting.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/PaymentSettlement.h"
#include "data/sync/QueuedRow.h"
#include "data/sync/SyncedTables.h"
#include "platform/money/Money.h"

#include <QUuid>

namespace ledrovo
{

InvoiceDebts::InvoiceDebts(AppDatabase& database)
    : _database(database)
    , _syncDao(database)
{
}

QString InvoiceDebts::createDebt(
    sql::Executor& executor, const QString& contactId, const Invoice& invoice, bool sales, const QDateTime& now) const
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const int decimals = CurrencyRepository::decimalsOf(executor, CurrenciesTable(), invoice.currency);
    // Both figures are brought to the invoice currency's decimals before the subtraction, so stray
    // binary fractions of the doubles don't end up in the debt. A total of 100 with 30 paid leaves
    // 70 owed.
    const double owed
        = Money::remaining(Money::held(invoice.totalAmount, decimals), Money::held(invoice.paidAmount, decimals))
              .toDouble();
    // The original amount is what was unpaid when the debt was made, not the invoice total, so
    // money paid before that never shows as a payment on the debt. It is dated as the invoice,
    // while now only stamps the row.
    const DebtsCompanion debt {
        .id = id,
        .tenantId = invoice.tenantId,
        .contactId = contactId,
        .debtType = sales ? QStringLiteral("receivable") : QStringLiteral("payable"),
        .originalAmount = owed,
        .remainingAmount = owed,
        .currency = invoice.currency,
        .description = std::optional<QString>(InvoicePosting::invoiceTitle(sales, invoice.invoiceNumber)),
        .dueDate = invoice.dueDate,
        .debtDate = invoice.invoiceDate,
        .status = QStringLiteral("open"),
        .createdAt = now,
        .updatedAt = now,
    };
    executor.insert(_database.debts(), debt);
    queueRow(executor, _syncDao, syncedtables::debts(), QStringLiteral("create"), id, debt, now);
    return id;
}

std::optional<QString> InvoiceDebts::payDebt(sql::Executor& executor,
                                             const QString& debtId,
                                             const InvoicePaymentRequest& payment,
                                             const QDateTime& paidAt,
                                             const QString& entryId,
                                             const QDateTime& now) const
{
    const std::optional<Debt> debt
        = executor.getSingleOrNull(sql::select(_database.debts()).where(QStringLiteral("id = ?"), debtId));
    if (!debt)
        return std::nullopt;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const DebtPaymentsCompanion row {
        .id = id,
        .debtId = debtId,
        .amount = payment.amount,
        .paymentMethod = payment.paymentMethod,
        .notes = payment.notes,
        .paymentDate = paidAt,
        .transactionId = std::optional<QString>(entryId),
        .createdAt = now,
    };
    executor.insert(_database.debtPayments(), row);
    // The entry it links to is not in the record: the push completes the payment from its row when it is sent.
    queueRow(executor, _syncDao, syncedtables::debtPayments(), QStringLiteral("create"), id, row, now);
    // This call gets the debt's id but not the amount, so the payment row has to be stored before
    // it for the payment to count.
    settlePayments(executor, {debtId}, now);
    return id;
}

} // namespace ledrovo
