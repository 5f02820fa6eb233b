#pragma once

// The customers' bank transfers that the user checked by hand: records a verified transfer
// against an invoice or a debt, tells whether a transfer reference was recorded before, and
// lists the transfers still waiting for verification. These records stay local: nothing is
// queued for the server.

#include "data/database/tables/BankTransactions.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace ledrovo
{

class AppDatabase;

// The arguments of BankTransactionRepository::createTransaction.
struct NewBankTransaction
{
    QString tenantId {};
    double amount = 0.0;
    QString referenceNumber {};
    std::optional<QString> invoiceId {};
    std::optional<QString> debtId {};
    std::optional<QString> notes {};
};

class BankTransactionRepository
{
public:
    explicit BankTransactionRepository(AppDatabase& database);

    // Stores the transfer as "verified" by hand, in "SDG". A reference number the tenant already
    // has, compared in its normal form (IdentifyingText), is refused (DataErrorKind::TransferReferenceUsed) in the
    // same database transaction, and nothing is stored.
    QCoro::Task<BankTransaction> createTransaction(NewBankTransaction transfer);
    // The tenant's row whose reference has the normal form of this one (IdentifyingText: other digits, blanks,
    // invisible and direction characters and wide forms do not count; letter case does), deleted or not.
    QCoro::Task<std::optional<BankTransaction>> getByReferenceNumber(QString tenantId, QString referenceNumber);
    // Whether getByReferenceNumber finds a row.
    QCoro::Task<bool> isReferenceUsed(QString tenantId, QString referenceNumber);
    // The tenant's transfers waiting for verification, newest first.
    QCoro::Task<QList<BankTransaction>> getPendingTransactions(QString tenantId);

private:
    AppDatabase& _database;
};

} // namespace ledrovo
