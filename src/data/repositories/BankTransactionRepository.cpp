#include "data/repositories/BankTransactionRepository.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/AmountChecks.h"
#include "platform/services/Clock.h"

#include <QUuid>

namespace ledrovo
{

BankTransactionRepository::BankTransactionRepository(AppDatabase& database)
    : _database(database)
{
}

QCoro::Task<BankTransaction> BankTransactionRepository::createTransaction(NewBankTransaction transfer)
{
    amountchecks::requireFinite(transfer.amount, "Amount");
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDateTime now = Clock::now();
    const BankTransactionsCompanion row {
        .id = id,
        .tenantId = transfer.tenantId,
        .invoiceId = transfer.invoiceId,
        .debtId = transfer.debtId,
        .referenceNumber = transfer.referenceNumber,
        .amount = transfer.amount,
        .currency = QStringLiteral("SDG"),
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
    return _database.run([table = _database.bankTransactions(), row, id](sql::Executor& executor) {
        executor.insert(table, row);
        return executor.getSingle(sql::select(table).where(QStringLiteral("id = ?"), id));
    });
}

QCoro::Task<std::optional<BankTransaction>> BankTransactionRepository::getByReferenceNumber(QString tenantId,
                                                                                            QString referenceNumber)
{
    return _database.getSingleOrNull(
        sql::select(_database.bankTransactions())
            .where(QStringLiteral("tenant_id = ? AND reference_number = ?"), tenantId, referenceNumber));
}

QCoro::Task<bool> BankTransactionRepository::isReferenceUsed(QString tenantId, QString referenceNumber)
{
    co_return (co_await getByReferenceNumber(tenantId, referenceNumber)).has_value();
}

QCoro::Task<QList<BankTransaction>> BankTransactionRepository::getPendingTransactions(QString tenantId)
{
    return _database.get(sql::select(_database.bankTransactions())
                             .where(QStringLiteral("tenant_id = ? AND status = ?"), tenantId, QStringLiteral("pending"))
                             .orderBy(QStringLiteral("created_at DESC")));
}

} // namespace ledrovo
