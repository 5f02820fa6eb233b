#pragma once

// Journal entries, their lines and journals, and the double-entry rules that every entry passes
// before it is stored or posted. Holds no state of its own; calls run on the database's worker.

#include "data/database/tables/Journals.h"
#include "data/database/tables/TransactionLines.h"
#include "data/database/tables/Transactions.h"
#include "platform/sql/Database.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

class TransactionDao
{
public:
    explicit TransactionDao(AppDatabase& database);

    // Each line is held at the ledger's unit (100.004 is stored 100.00, 0.001 is no amount), and an entry balances
    // when its debits and credits are then the same whole number of units (10.0005 against 10 does, 10.01 does not).
    // Checks the lines, then stores the header and the lines in one database transaction: all of
    // it or none. Refusals are TransactionValidationException or UnbalancedTransactionException.
    QCoro::Task<> createTransaction(TransactionsCompanion header, QList<TransactionLinesCompanion> lines);
    // The same on the worker, inside the caller's database transaction, so that a caller can
    // commit the entry together with other writes (its sync record). Returns the lines as stored.
    QList<TransactionLinesCompanion> createTransaction(sql::Executor& executor,
                                                       const TransactionsCompanion& header,
                                                       const QList<TransactionLinesCompanion>& lines) const;

    // Moves a draft whose lines balance to "posted" (posted_at now, not synced). The update only
    // applies while the row is still a draft, so of two posts of one entry only one succeeds.
    QCoro::Task<> postTransaction(QString transactionId);
    void postTransaction(sql::Executor& executor, const QString& transactionId, const QDateTime& postedAt) const;

    // Any tenant, any status, deleted or not.
    QCoro::Task<std::optional<Transaction>> getTransactionById(QString transactionId);
    // By line_order ascending.
    QCoro::Task<QList<TransactionLine>> getTransactionLines(QString transactionId);
    // Sets server_version and is_synced; nothing else changes.
    QCoro::Task<> markAsSynced(QString transactionId, qint64 serverVersion);

    QCoro::Task<std::optional<Journal>> getJournalById(QString journalId);
    QCoro::Task<> insertJournal(JournalsCompanion journal);
    void insertJournal(sql::Executor& executor, const JournalsCompanion& journal) const;
    // The tenant's journals that are not deleted, by code.
    QCoro::Task<QList<Journal>> getJournalsByTenant(QString tenantId);

    // The tenant's 50 newest entries (of one status when given), newest transaction date first;
    // delivered at once and again after every write to transactions, until `context` is deleted.
    sql::Subscription* watchTransactions(const QString& tenantId,
                                         const std::optional<QString>& status,
                                         QObject* context,
                                         std::function<void(const QList<Transaction>&)> onData,
                                         std::function<void(const QString&)> onError = {}) const;

    // The tenant's entries with start ≤ transaction_date ≤ end, any status, deleted or not,
    // newest first, at most 100.
    QCoro::Task<QList<Transaction>> getTransactions(QString tenantId, QDateTime start, QDateTime end);

private:
    AppDatabase& _database;
    TransactionsTable _transactions;
    TransactionLinesTable _lines;
    JournalsTable _journals;
};

} // namespace ledrovo
