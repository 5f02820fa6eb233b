#pragma once

// The one entry point for journals and journal entries: gives new entries their ids, numbers and
// line orders, stores and posts them through the double-entry rules, queues every change for the
// server in the same database transaction, and forwards the report questions to the engine.

#include "data/database/dao/SyncDao.h"
#include "data/database/dao/TransactionDao.h"
#include "data/engine/LocalAccountingEngine.h"
#include "data/repositories/TransactionLineInput.h"
#include "data/repositories/TransactionWithLines.h"
#include "data/sync/SyncRun.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;
class HttpClient;

// The arguments of TransactionRepository::createTransaction.
struct NewTransaction
{
    QString tenantId {};
    QString journalId {};
    QDateTime transactionDate {};
    std::optional<QString> description {};
    std::optional<QString> reference {};
    QList<TransactionLineInput> lines {}; // numbered 1..n in this order
};

// The arguments of TransactionRepository::createJournal.
struct NewJournal
{
    QString tenantId {};
    QString code {};
    QString nameEn {};
    std::optional<QString> nameAr {};
};

class TransactionRepository
{
public:
    // Without an HTTP client the repository works locally only.
    explicit TransactionRepository(AppDatabase& database, HttpClient* http = nullptr);

    // Stores a draft entry numbered "TXN-<milliseconds since the epoch>" (the next free value when the
    // tenant already has that number) and queues ("transaction", "create"), both or neither.
    // Refusals are the TransactionDao's exceptions.
    QCoro::Task<TransactionWithLines> createTransaction(NewTransaction entry);
    // Posts a balanced draft and queues ("transaction", "post"), both or neither.
    QCoro::Task<Transaction> postTransaction(QString transactionId);

    // None for an unknown id. With a tenant id, another tenant's entry throws
    // "Transaction not found or does not belong to tenant".
    QCoro::Task<std::optional<TransactionWithLines>> getTransactionById(QString transactionId,
                                                                        std::optional<QString> tenantId = {});
    // The tenant's entries dated start..end (both inclusive), any status, newest first, at most 100.
    QCoro::Task<QList<TransactionWithLines>>
    getTransactionsByDateRange(QString tenantId, QDateTime start, QDateTime end);
    // The tenant's 50 newest entries (of one status when given), again after every change,
    // until `context` is deleted.
    sql::Subscription* watchTransactions(const QString& tenantId,
                                         const std::optional<QString>& status,
                                         QObject* context,
                                         std::function<void(const QList<Transaction>&)> onData,
                                         std::function<void(const QString&)> onError = {}) const;

    // Stores a general journal and queues ("journal", "create"), both or neither.
    QCoro::Task<Journal> createJournal(NewJournal journal);
    // The tenant's journals that are not deleted, by code.
    QCoro::Task<QList<Journal>> getJournals(QString tenantId);

    QCoro::Task<TrialBalance> getTrialBalance(QString tenantId);
    QCoro::Task<double> getAccountBalance(QString accountId);
    QCoro::Task<QHash<QString, double>> getAccountBalances(QString tenantId);
    QCoro::Task<AccountLedger> getAccountLedger(QString accountId);
    QCoro::Task<AccountingEquation> verifyAccountingEquation(QString tenantId);

    // The three writes on the worker, inside the caller's database transaction, so that another
    // store can commit an entry together with rows of its own; `now` stamps the rows and dates
    // their sync records. Each is whole by itself (a savepoint) when the caller goes on after a
    // refusal.
    TransactionWithLines
    createTransaction(sql::Executor& executor, const NewTransaction& entry, const QDateTime& now) const;
    Transaction postTransaction(sql::Executor& executor, const QString& transactionId, const QDateTime& now) const;
    Journal createJournal(sql::Executor& executor, const NewJournal& journal, const QDateTime& now) const;

    // A journal create the server refused with the journal it already keeps under the code: the local one gives
    // way to it. True when it did.
    QCoro::Task<bool> giveWayToServerJournal(PendingSync record, Json answer, QString tenantId);

private:
    AppDatabase& _database;
    HttpClient* _http = nullptr;
    TransactionDao _transactionDao;
    SyncDao _syncDao;
    LocalAccountingEngine _engine;
};

} // namespace ledrovo
