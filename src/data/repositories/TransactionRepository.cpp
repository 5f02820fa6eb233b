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

const QString transactionEntity = QStringLiteral("transaction");
const QString journalEntity = QStringLiteral("journal");
// Journals or entries of a pull's answer written per database transaction.
constexpr std::size_t snapshotPageSize = 200;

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
    for (qint64 milliseconds = now.toMSecsSinceEpoch();; ++milliseconds) {
        const QString number = QStringLiteral("TXN-") + QString::number(milliseconds);
        const auto taken = sql::select(transactions)
                               .where(QStringLiteral("tenant_id = ? AND transaction_number = ?"), tenantId, number);
        if (executor.count(taken) == 0)
            return number;
    }
}

// A server journal as the row it writes here; none for another tenant's.
std::optional<JournalsCompanion> serverJournalRow(const Json& journal, const QString& tenantId)
{
    using namespace serverjson;
    requireObject(journal, "A server journal");
    if (requiredText(journal, "tenant_id") != tenantId)
        return std::nullopt;
    const QDateTime now = Clock::now();
    return JournalsCompanion {
        .id = requiredText(journal, "id"),
        .tenantId = tenantId,
        .code = requiredText(journal, "code"),
        .nameEn = optionalText(journal, "name_en").value_or(requiredText(journal, "name")),
        .nameAr = optionalText(journal, "name_ar"),
        .description = optionalText(journal, "description"),
        .createdAt = timeOr(journal, "created_at", now),
        .updatedAt = timeOr(journal, "updated_at", now),
        .serverVersion = versionOf(journal),
        .isSynced = true,
    };
}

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

// Why a new entry from the server cannot be written, or none: a line id held here by another entry, a
// journal or an account of another business in this book, or a value that does not fit its column.
std::optional<QString> entryRefusal(sql::Executor& executor,
                                    const AppDatabase& database,
                                    const QString& tenantId,
                                    const TransactionsCompanion& header,
                                    const QList<TransactionLinesCompanion>& lines)
{
    if (const std::optional<QString> misfit = misfitOf(database.transactions(), header, true))
        return misfit;
    const std::optional<Journal> journal = executor.getSingleOrNull(
        sql::select(database.journals()).where(QStringLiteral("id = ?"), header.journalId.value()));
    if (journal && journal->tenantId != tenantId)
        return QStringLiteral("the entry's journal belongs to another business in this book");
    for (const TransactionLinesCompanion& line : lines) {
        if (const std::optional<QString> misfit = misfitOf(database.transactionLines(), line, true))
            return misfit;
        if (executor.getSingleOrNull(
                sql::select(database.transactionLines()).where(QStringLiteral("id = ?"), line.id.value())))
            return QStringLiteral("a line's id belongs to a line of another entry in this book");
        const std::optional<Account> account = executor.getSingleOrNull(
            sql::select(database.accounts()).where(QStringLiteral("id = ?"), line.accountId.value()));
        if (account && account->tenantId != tenantId)
            return QStringLiteral("a line's account belongs to another business in this book");
    }
    return std::nullopt;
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
    return _database.transaction(
        [repository = *this, entry = std::move(entry), now = Clock::now()](sql::Executor& executor) {
            return repository.createTransaction(executor, entry, now);
        });
}

TransactionWithLines TransactionRepository::createTransaction(sql::Executor& executor,
                                                              const NewTransaction& entry,
                                                              const QDateTime& now) const
{
    const QString id = newTransactionRowId();
    QList<TransactionLinesCompanion> lines;
    qint64 lineOrder = 0;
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

    return executor.transaction([&](sql::Executor& inner) {
        header.transactionNumber
            = std::optional<QString>(freeEntryNumber(inner, _database.transactions(), entry.tenantId, now));
        _transactionDao.createTransaction(inner, header, lines);
        queueRow(
            inner, _syncDao, syncedtables::transactions(), id, header, syncedtables::transactionLines(), lines, now);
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
    return executor.transaction([&](sql::Executor& inner) {
        _transactionDao.postTransaction(inner, transactionId, now);
        queueRow(inner, _syncDao, syncedtables::transactions(), QStringLiteral("post"), transactionId, now);
        return inner.getSingle(sql::select(_database.transactions()).where(QStringLiteral("id = ?"), transactionId));
    });
}

QCoro::Task<std::optional<TransactionWithLines>>
TransactionRepository::getTransactionById(QString transactionId, std::optional<QString> tenantId)
{
    const std::optional<Transaction> entry = co_await _transactionDao.getTransactionById(transactionId);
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

QCoro::Task<> TransactionRepository::applyServerSnapshot(Json answer, QString tenantId)
{
    // Read, written and let go off the window's thread, a page of rows per database transaction: an answer of
    // thousands of entries would hold the window for frames, and other reads of the book go on between pages.
    // Journals first: the entries name them. The lists stay where they are in the answer, which this frame keeps
    // until every page is written.
    std::exception_ptr failure;
    try {
        const Json* journals = &serverjson::listOf(answer, "journals");
        const Json* entries = &serverjson::listOf(answer, "transactions");
        for (const Json* list : {journals, entries}) {
            const bool isEntries = list == entries;
            for (std::size_t from = 0; from < list->size(); from += snapshotPageSize) {
                auto page = [this, list, from, isEntries, tenantId](sql::Executor& executor) {
                    const std::size_t end = std::min(list->size(), from + snapshotPageSize);
                    for (std::size_t index = from; index < end; ++index) {
                        if (isEntries)
                            _applyTransaction(executor, (*list)[index], tenantId);
                        else
                            _applyJournal(executor, (*list)[index], tenantId);
                    }
                };
                co_await _database.transaction(std::move(page));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    auto releasing = [released = std::move(answer)]() mutable { released = Json(); };
    co_await runInWorker(std::move(releasing));
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> TransactionRepository::giveWayToServerJournal(PendingSync record, Json answer, QString tenantId)
{
    if (record.operation != QLatin1String("create") || !answer.is_object() || !answer.contains("existing"))
        co_return false;
    std::optional<JournalsCompanion> row;
    try {
        row = serverJournalRow(answer["existing"], tenantId);
    } catch (const std::exception& error) {
        AppLogger::w(QStringLiteral("Sync: the journal the server keeps for a code could not be read"), error);
        co_return false;
    }
    if (!row)
        co_return false;
    auto write = [&database = _database, row = *row, localId = record.entityId](sql::Executor& executor) {
        const std::optional<Journal> local
            = executor.getSingleOrNull(sql::select(database.journals()).where(QStringLiteral("id = ?"), localId));
        const bool isKnown
            = executor.getSingleOrNull(sql::select(database.journals()).where(QStringLiteral("id = ?"), row.id.value()))
                  .has_value();
        if (!local || isKnown || local->tenantId != row.tenantId.value() || local->code != row.code.value()
            || !AccountAdoption::canGiveWay(*local) || misfitOf(database.journals(), row, true))
            return false;
        AccountAdoption::replaceLocalJournal(executor, database, localId, row);
        return true;
    };
    co_return co_await _database.transaction(std::move(write));
}

// A journal made elsewhere is added; one known here keeps its local form (one of another business is kept as
// a conflict). A journal made here under the same code that the server never took gives way to it.
void TransactionRepository::_applyJournal(sql::Executor& inPage, const Json& journal, const QString& tenantId) const
{
    const std::optional<JournalsCompanion> row = serverJournalRow(journal, tenantId);
    if (!row)
        return;
    auto write = [&database = _database, row = *row, journal](sql::Executor& executor) {
        const JournalsTable& journals = database.journals();
        const QString id = row.id.value();
        const std::optional<Journal> local
            = executor.getSingleOrNull(sql::select(journals).where(QStringLiteral("id = ?"), id));
        if (local) {
            if (local->tenantId != row.tenantId.value()) {
                const QString reason = QStringLiteral("the id belongs to another business in this book");
                recordPullRefusal(executor, PullRefusal {journalEntity, id, reason}, journal);
            }
            return;
        }
        if (const std::optional<QString> misfit = misfitOf(journals, row, true)) {
            recordPullRefusal(executor, PullRefusal {journalEntity, id, *misfit}, journal);
            return;
        }
        const std::optional<Journal> sameCode = executor.getSingleOrNull(sql::select(journals).where(
            QStringLiteral("tenant_id = ? AND code = ? AND id <> ?"), row.tenantId.value(), row.code.value(), id));
        if (sameCode && AccountAdoption::canGiveWay(*sameCode)) {
            AccountAdoption::replaceLocalJournal(executor, database, sameCode->id, row);
            return;
        }
        executor.insert(journals, row);
    };
    write(inPage);
}

// An entry made elsewhere is added with its lines; one known here only follows its posting (status and time).
void TransactionRepository::_applyTransaction(sql::Executor& inPage, const Json& entry, const QString& tenantId) const
{
    using namespace serverjson;
    requireObject(entry, "A server entry");
    const QString id = requiredText(entry, "id");
    if (requiredText(entry, "tenant_id") != tenantId)
        return;
    const QDateTime now = Clock::now();
    const QString status = textOr(entry, "status", QStringLiteral("draft"));
    const std::optional<QDateTime> postedAt = optionalTime(entry, "posted_at");
    const TransactionsCompanion header {
        .id = id,
        .tenantId = tenantId,
        .journalId = requiredText(entry, "journal_id"),
        .transactionNumber = optionalText(entry, "transaction_number"),
        .reference = optionalText(entry, "reference"),
        .transactionDate = requiredTime(entry, "transaction_date"),
        .description = optionalText(entry, "description"),
        .status = status,
        .metadata = std::optional<QString>(),
        .postedAt = postedAt,
        .createdAt = timeOr(entry, "created_at", now),
        .updatedAt = timeOr(entry, "updated_at", now),
        .version = versionOf(entry),
        .serverVersion = versionOf(entry),
        .isSynced = true,
    };
    QList<TransactionLinesCompanion> lines;
    const Json& serverLines = listOf(entry, "lines");
    for (const Json& line : serverLines) {
        requireObject(line, "A server entry line");
        lines.append(TransactionLinesCompanion {
            .id = optionalText(line, "id").value_or(newTransactionRowId()),
            .transactionId = id,
            .accountId = requiredText(line, "account_id"),
            .debit = numberOr(line, "debit", 0.0),
            .credit = numberOr(line, "credit", 0.0),
            .description = optionalText(line, "description"),
            .lineOrder = qint64(lines.size() + 1),
        });
    }
    // The header and its lines land together. An entry is kept as a conflict, nothing of it written, when its
    // id or a line's id is held here by another business or another entry, when it names a journal or an
    // account of another business in this book, or when a value does not fit its column.
    auto write
        = [&database = _database, header, lines, id, tenantId, status, postedAt, entry](sql::Executor& executor) {
              const TransactionsTable& transactions = database.transactions();
              const TransactionLinesTable& transactionLines = database.transactionLines();
              const auto refuse = [&](const QString& reason) {
                  recordPullRefusal(executor, PullRefusal {transactionEntity, id, reason}, entry);
              };
              const std::optional<Transaction> local
                  = executor.getSingleOrNull(sql::select(transactions).where(QStringLiteral("id = ?"), id));
              if (local && local->tenantId != tenantId) {
                  refuse(QStringLiteral("the id belongs to another business in this book"));
                  return;
              }
              if (!local) {
                  const std::optional<QString> reason = entryRefusal(executor, database, tenantId, header, lines);
                  if (reason) {
                      refuse(*reason);
                      return;
                  }
                  executor.insert(transactions, header);
                  for (const TransactionLinesCompanion& line : lines)
                      executor.insert(transactionLines, line);
                  return;
              }
              // The server's posting stands, its time included, so every installation shows the same.
              const bool followsPosting = local->status == QLatin1String("draft")
                  || (local->status == QLatin1String("posted") && postedAt && local->postedAt != postedAt);
              if (status == QLatin1String("posted") && followsPosting) {
                  const TransactionsCompanion posted {.status = status, .postedAt = postedAt};
                  executor.update(transactions, posted, sql::where(QStringLiteral("id = ?"), id));
              }
          };
    write(inPage);
}

} // namespace ledrovo
