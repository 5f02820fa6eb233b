/*
 * Records bank transfers checked by hand and looks them up by reference number. A new transfer is
 * checked, rounded and inserted in one database transaction, which refuses a reference the tenant
 * already has. References are matched in their normal form, not letter by letter as typed. The
 * queries run through AppDatabase, and no sync record is queued for what is written.
 */
#include "data/repositories/BankTransactionRepository.h"

#include "data/database/AppDatabase.h"
#include "data/database/IdentifyingForms.h"
#include "data/errors/DataError.h"
#include "data/repositories/AmountChecks.h"
#include "data/repositories/CodeChecks.h"
#include "data/repositories/CurrencyRepository.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"

#include <QUuid>

namespace ledrovo
{

namespace
{

// Shared by createTransaction and isReferenceUsed, so the answer a form gets beforehand follows
// the same rule as the refusal on saving.
bool isUsed(sql::Executor& executor, const QString& tenantId, const QString& referenceNumber)
{
    return codechecks::isTaken(
        executor, QStringLiteral("bank_transactions"), QStringLiteral("reference_number"), tenantId, referenceNumber);
}

} // namespace

BankTransactionRepository::BankTransactionRepository(AppDatabase& database)
    : _database(database)
{
}

QCoro::Task<BankTransaction> BankTransactionRepository::createTransaction(NewBankTransaction transfer)
{
    // This function is not a coroutine itself, so a bad amount throws at the call and not when the
    // task is awaited. Nothing has been sent to the database by then.
    amountchecks::requireFinite(transfer.amount, "Amount");
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDateTime now = Clock::now();
    // A transfer is recorded in the book's own currency.
    const QString currency = QString(BookCurrency::defaultCode);
    // The amount here is still the one handed in; it is replaced by the rounded one in the
    // transaction, where the currency's decimals can be read.
    const BankTransactionsCompanion row {
        .id = id,
        .tenantId = transfer.tenantId,
        .invoiceId = transfer.invoiceId,
        .debtId = transfer.debtId,
        .referenceNumber = transfer.referenceNumber,
        .amount = transfer.amount,
        .currency = currency,
        .senderName = std::optional<QString>(),
        .senderPhone = std::optional<QString>(),
        .receiverName = std::optional<QString>(),
        .receiverPhone = std::optional<QString>(),
        .transactionDate = std::optional<QDateTime>(),
        .extractedText = std::optional<QString>(),
        .imageHash = std::optional<QString>(),
        .verificationMethod = QStringLiteral("manual"),
        .status = QStringLiteral("verified"),
        .notes = transfer.notes,
        .createdAt = now,
        .updatedAt = now,
        .deletedAt = std::optional<QDateTime>(),
        .verifiedAt = std::optional<QDateTime>(),
    };
    // The work runs after this function has returned, so all it needs is copied into it and no
    // local is referred to.
    return _database.transaction([table = _database.bankTransactions(),
                                  currencies = _database.currencies(),
                                  row,
                                  amount = transfer.amount,
                                  currency,
                                  id,
                                  tenantId = transfer.tenantId,
                                  reference = transfer.referenceNumber](sql::Executor& executor) {
        // The check sits in the transaction of the insert, so two calls with one reference cannot
        // both find it free. Throwing here ends the transaction before anything is written.
        if (isUsed(executor, tenantId, reference))
            throw DataRefusal(DataErrorKind::TransferReferenceUsed, "Transfer reference already recorded");
        // Held at the unit of the transfer's currency, as the currencies table gives it: a typed 0.005 is 0.01 at
        // two decimals and 0.005 at three, never 0.0050000000000000001.
        BankTransactionsCompanion held = row;
        // The captured row is constant inside the lambda, so the rounded amount goes into a copy.
        // The decimals come from the same currency code that the row stores.
        held.amount = Money::rounded(amount, CurrencyRepository::decimalsOf(executor, currencies, currency));
        executor.insert(table, held);
        return executor.getSingle(sql::select(table).where(QStringLiteral("id = ?"), id));
    });
}

QCoro::Task<std::optional<BankTransaction>> BankTransactionRepository::getByReferenceNumber(QString tenantId,
                                                                                            QString referenceNumber)
{
    // The oldest, should a book from before references were compared this way hold one typed two ways.
    return _database.run([table = _database.bankTransactions(), tenantId, referenceNumber](sql::Executor& executor) {
        // The reference is compared by the form registered for this column, so one typed in other
        // digits finds the same transfer. Deleted rows are not filtered out. Of rows created at
        // the same moment, rowid picks the one inserted first, which keeps the answer the same
        // each time.
        const QList<BankTransaction> found
            = executor.get(sql::select(table)
                               .where(QStringLiteral("tenant_id = ?"), tenantId)
                               .where(IdentifyingForms::keyOf(table.tableName(), QStringLiteral("reference_number"))
                                          ->sameForm(referenceNumber))
                               .orderBy(QStringLiteral("created_at ASC, rowid ASC"))
                               .limit(1));
        return found.isEmpty() ? std::optional<BankTransaction>() : std::optional<BankTransaction>(found.first());
    });
}

QCoro::Task<bool> BankTransactionRepository::isReferenceUsed(QString tenantId, QString referenceNumber)
{
    // The answer can be out of date by the time a transfer is saved, which is why
    // createTransaction asks again inside its own transaction.
    return _database.run(
        [tenantId, referenceNumber](sql::Executor& executor) { return isUsed(executor, tenantId, referenceNumber); });
}

QCoro::Task<QList<BankTransaction>> BankTransactionRepository::getPendingTransactions(QString tenantId)
{
    // Transfers made by createTransaction are stored as "verified", so they do not show up in this
    // list.
    return _database.get(sql::select(_database.bankTransactions())
                             .where(QStringLiteral("tenant_id = ? AND status = ?"), tenantId, QStringLiteral("pending"))
                             .orderBy(QStringLiteral("created_at DESC")));
}

} // namespace ledrovo
