/*
 * Stores journal entries and journals together with the records that queue them for the server,
 * and reads entries, journals and balances back. Each of these writes has two forms: the coroutine
 * takes the time and opens a transaction, then calls the overload taking an executor, which writes
 * the rows, queues the change and reads the result back as one unit. An entry starts as a draft
 * and is posted by a separate call. giveWayToServerJournal works the other way round: it takes the
 * server's answer to a queued journal create and may put the server's journal in place of the
 * local one.
 */
#include "data/repositories/TransactionRepository.h"

#include "data/database/AppDatabase.h"
#include "data/errors/DataError.h"
#include "data/repositories/AccountAdoption.h"
#include "data/sync/PullRefusal.h"
#include "data/sync/PullRequest.h"
#include "data/sync/PushLoop.h"
#include "data/sync/QueuedRow.h"
#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTables.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"
#include "platform/services/WorkerTask.h"

#include <QUuid>

#include <stdexcept>

namespace ledrovo
{

namespace
{

QString newTransactionRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// "TXN-" and the time in milliseconds. Entries written within one millisecond (a sale and its
// payment) would share that number, so a number the tenant already has moves on to the next free
// millisecond value. Asked inside the transaction that inserts the entry, so no other write of
// this database can take the number in between.
QString freeEntryNumber(sql::Executor& executor,
                        const TransactionsTable& transactions,
                        const QString& tenantId,
                        const QDateTime& now)
{
    // If TXN-1700000000000 is taken, TXN-1700000000001 is tried next, and so on until one is free,
    // so a number can run slightly ahead of the entry's real time. Tenant and number alone are
    // compared: an entry of any status blocks its number, and two tenants may hold the same one.
    for (qint64 milliseconds = now.toMSecsSinceEpoch();; ++milliseconds) {
        const QString number = QStringLiteral("TXN-") + QString::number(milliseconds);
        const auto taken = sql::select(transactions)
                               .where(QStringLiteral("tenant_id = ? AND transaction_number = ?"), tenantId, number);
        if (executor.count(taken) == 0)
            return number;
    }
}

// Called after the inserts, in the same transaction, so the caller receives what the tables hold
// and not the values that were passed in. The lines come back in the order createTransaction
// numbered them.
TransactionWithLines readEntry(sql::Executor& executor,
                               const TransactionsTable& transactions,
                               const TransactionLinesTable& lines,
                               const QString& id)
{
    return TransactionWithLines {
        executor.getSingle(sql::select(transactions).where(QStringLiteral("id = ?"), id)),
        executor.get(sql::select(lines)
                         .where(QStringLiteral("transaction_id = ?"), id)
                         .orderBy(QStringLiteral("line_order ASC"))),
    };
}

} // namespace

TransactionRepository::TransactionRepository(AppDatabase& database, HttpClient* http)
    : _database(database)
    , _http(http)
    , _transactionDao(database)
    , _syncDao(database)
    , _engine(database)
{
}

QCoro::Task<TransactionWithLines> TransactionRepository::createTransaction(NewTransaction entry)
{
    // The time is taken when the job is made, not when it gets to run, and one value dates the
    // entry, its number and the queued record. The job holds its own copy of the repository, so it
    // does not depend on the caller's object staying alive.
    return _database.transaction(
        [repository = *this, entry = std::move(entry), now = Clock::now()](sql::Executor& executor) {
            return repository.createTransaction(executor, entry, now);
        });
}

TransactionWithLines TransactionRepository::createTransaction(sql::Executor& executor,
                                                              const NewTransaction& entry,
                                                              const QDateTime& now) const
{
    // Made before anything is stored, because each line must carry the id of its entry and the
    // queued record must name the same one.
    const QString id = newTransactionRowId();
    QList<TransactionLinesCompanion> lines;
    qint64 lineOrder = 0;
    // The order is raised before it is used, so three lines get 1, 2 and 3 in the order they were
    // given.
    for (const TransactionLineInput& line : entry.lines) {
        lines.append(TransactionLinesCompanion {
            .id = newTransactionRowId(),
            .transactionId = id,
            .accountId = line.accountId,
            .debit = line.debit,
            .credit = line.credit,
            .description = line.description,
            .lineOrder = ++lineOrder,
        });
    }
    // The transaction number is still missing here: it can be chosen only inside the transaction
    // below, where the check for a free number and the insert belong together.
    TransactionsCompanion header {
        .id = id,
        .tenantId = entry.tenantId,
        .journalId = entry.journalId,
        .reference = entry.reference,
        .transactionDate = entry.transactionDate,
        .description = entry.description,
        .status = entryStatusText(EntryStatus::Draft),
        .metadata = std::optional<QString>(),
        .createdAt = now,
        .updatedAt = now,
        .serverVersion = qint64(0),
        .isSynced = false,
    };

    // The header, its lines and the queued record form one unit, also when a caller passes its own
    // executor: an exception from any step leaves none of them behind.
    return executor.transaction([&](sql::Executor& inner) {
        header.transactionNumber
            = std::optional<QString>(freeEntryNumber(inner, _database.transactions(), entry.tenantId, now));
        // The record is queued from the lines the DAO returns, not from the list built above, so
        // it follows what was handed back as stored.
        const QList<TransactionLinesCompanion> stored = _transactionDao.createTransaction(inner, header, lines);
        queueRow(
            inner, _syncDao, syncedtables::transactions(), id, header, syncedtables::transactionLines(), stored, now);
        return readEntry(inner, _database.transactions(), _database.transactionLines(), id);
    });
}

QCoro::Task<Transaction> TransactionRepository::postTransaction(QString transactionId)
{
    return _database.transaction([repository = *this, transactionId, now = Clock::now()](sql::Executor& executor) {
        return repository.postTransaction(executor, transactionId, now);
    });
}

Transaction TransactionRepository::postTransaction(sql::Executor& executor,
                                                   const QString& transactionId,
                                                   const QDateTime& now) const
{
    // The status change comes first: if it throws, no "post" is queued. The record is given an
    // empty row, so the operation and the id say what happened. The entry is then read back as it
    // stands after posting.
    return executor.transaction([&](sql::Executor& inner) {
        _transactionDao.postTransaction(inner, transactionId, now);
        queueRow(inner, _syncDao, syncedtables::transactions(), QStringLiteral("post"), transactionId, {}, now);
        return inner.getSingle(sql::select(_database.transactions()).where(QStringLiteral("id = ?"), transactionId));
    });
}

QCoro::Task<std::optional<TransactionWithLines>>
TransactionRepository::getTransactionById(QString transactionId, std::optional<QString> tenantId)
{
    const std::optional<Transaction> entry = co_await _transactionDao.getTransactionById(transactionId);
    // An unknown id gives an empty result, whereas an entry of another tenant throws below.
    // Without a tenant id the owner is not checked at all. The check comes before the lines are
    // read, so a refused call never loads them.
    if (!entry)
        co_return std::nullopt;
    if (tenantId && entry->tenantId != *tenantId)
        throw DataRefusal(DataErrorKind::EntryNotFound, "Transaction not found or does not belong to tenant");
    QList<TransactionLine> lines = co_await _transactionDao.getTransactionLines(transactionId);
    co_return TransactionWithLines {*entry, std::move(lines)};
}

QCoro::Task<QList<TransactionWithLines>>
TransactionRepository::getTransactionsByDateRange(QString tenantId, QDateTime start, QDateTime end)
{
    const QList<Transaction> entries = co_await _transactionDao.getTransactions(tenantId, start, end);
    QList<TransactionWithLines> result;
    result.reserve(entries.size());
    // The lines are read with one query per entry, so a range with 30 entries takes 31 reads. They
    // are separate reads, not one transaction, so a write may land between them. The result keeps
    // the order in which the DAO returned the entries.
    for (const Transaction& entry : entries) {
        QList<TransactionLine> lines = co_await _transactionDao.getTransactionLines(entry.id);
        result.append(TransactionWithLines {entry, std::move(lines)});
    }
    co_return result;
}

sql::Subscription* TransactionRepository::watchTransactions(const QString& tenantId,
                                                            const std::optional<QString>& status,
                                                            QObject* context,
                                                            std::function<void(const QList<Transaction>&)> onData,
                                                            std::function<void(const QString&)> onError) const
{
    // Delivers the entries without their lines.
    return _transactionDao.watchTransactions(tenantId, status, context, std::move(onData), std::move(onError));
}

QCoro::Task<Journal> TransactionRepository::createJournal(NewJournal journal)
{
    return _database.transaction(
        [repository = *this, journal = std::move(journal), now = Clock::now()](sql::Executor& executor) {
            return repository.createJournal(executor, journal, now);
        });
}

Journal
TransactionRepository::createJournal(sql::Executor& executor, const NewJournal& journal, const QDateTime& now) const
{
    const QString id = newTransactionRowId();
    const JournalsCompanion row {
        .id = id,
        .tenantId = journal.tenantId,
        .code = journal.code,
        .nameEn = journal.nameEn,
        .nameAr = journal.nameAr,
        .description = std::optional<QString>(),
        .isActive = true,
        .isSystem = false,
        .createdAt = now,
        .updatedAt = now,
        .serverVersion = qint64(0),
        .isSynced = false,
    };
    // The journal and its queued create are stored together or not at all. The operation "create"
    // and this id are what giveWayToServerJournal later checks and looks up.
    return executor.transaction([&](sql::Executor& inner) {
        _transactionDao.insertJournal(inner, row);
        queueRow(inner, _syncDao, syncedtables::journals(), QStringLiteral("create"), id, row, now);
        return inner.getSingle(sql::select(_database.journals()).where(QStringLiteral("id = ?"), id));
    });
}

QCoro::Task<QList<Journal>> TransactionRepository::getJournals(QString tenantId)
{
    return _transactionDao.getJournalsByTenant(tenantId);
}

// This read and the balance, ledger and equation reads below add no rule of their own: the engine
// works out the figures, so a change to how they are computed belongs there.
QCoro::Task<TrialBalance> TransactionRepository::getTrialBalance(QString tenantId)
{
    return _engine.getTrialBalance(tenantId);
}

QCoro::Task<double> TransactionRepository::getAccountBalance(QString accountId)
{
    return _engine.getAccountBalance(accountId);
}

QCoro::Task<QHash<QString, double>> TransactionRepository::getAccountBalances(QString tenantId)
{
    return _engine.getAccountBalances(tenantId);
}

QCoro::Task<AccountLedger> TransactionRepository::getAccountLedger(QString accountId)
{
    return _engine.getAccountLedger(accountId);
}

QCoro::Task<AccountingEquation> TransactionRepository::verifyAccountingEquation(QString tenantId)
{
    return _engine.verifyAccountingEquation(tenantId);
}

// Returns true when the local journal was replaced by the one the server already keeps, and false
// when nothing was changed. The answer is read and checked first, without touching the database;
// the local rows are checked afterwards, inside the transaction that replaces them.
QCoro::Task<bool> TransactionRepository::giveWayToServerJournal(PendingSync record, Json answer, QString tenantId)
{
    if (record.operation != QLatin1String("create") || !answer.is_object() || !answer.contains("existing"))
        co_return false;
    // Stays empty when the server's journal belongs to another tenant, which ends in false without
    // a log entry.
    std::optional<JournalsCompanion> row;
    try {
        const ServerRow<Journal> server = wire::readServerRow(syncedtables::journals(), answer["existing"]);
        if (server.tenantId == tenantId)
            row = server.row;
    } catch (const std::exception& error) {
        // An answer that cannot be read is logged and counts as not giving way, so the exception
        // does not reach the caller.
        AppLogger::w(QStringLiteral("Sync: the journal the server keeps for a code could not be read"), error);
        co_return false;
    }
    if (!row)
        co_return false;
    // The checks share a transaction with the replacement, so the rows they looked at cannot
    // change before it. The row and the local id are captured by value because the job runs on the
    // database worker.
    auto write = [&database = _database, row = *row, localId = record.entityId](sql::Executor& executor) {
        const std::optional<Journal> local
            = executor.getSingleOrNull(sql::select(database.journals()).where(QStringLiteral("id = ?"), localId));
        const bool isKnown
            = executor.getSingleOrNull(sql::select(database.journals()).where(QStringLiteral("id = ?"), row.id.value()))
                  .has_value();
        // The replacement needs a local journal that still exists, has the same tenant and exactly
        // the same code, and is allowed to give way, and a server row that fits the table. A
        // server id already stored here also stops it, which covers an answer naming the local
        // journal's own id. For example, local "a1" and server "b7", both with code "SAL", pass
        // these id and code checks, but not once "b7" is already in the table.
        if (!local || isKnown || local->tenantId != row.tenantId.value() || local->code != row.code.value()
            || !AccountAdoption::canGiveWay(*local) || misfitOf(database.journals(), row, true))
            return false;
        AccountAdoption::replaceLocalJournal(executor, localId, row);
        return true;
    };
    co_return co_await _database.transaction(std::move(write));
}

} // namespace ledrovo
