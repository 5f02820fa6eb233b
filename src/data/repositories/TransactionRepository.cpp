#include "data/repositories/TransactionRepository.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/SyncPayload.h"
#include "platform/services/Clock.h"

#include <QUuid>

#include <stdexcept>

namespace ledrovo
{

namespace
{

const QString transactionEntity = QStringLiteral("transaction");
const QString journalEntity = QStringLiteral("journal");
const QString createOperation = QStringLiteral("create");
const QString postOperation = QStringLiteral("post");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Two entries created in the same millisecond share a number; nothing relies on uniqueness.
QString entryNumber(const QDateTime& now)
{
    return QStringLiteral("TXN-") + QString::number(now.toMSecsSinceEpoch());
}

nlohmann::ordered_json createPayload(const QString& id, const NewTransaction& entry)
{
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const TransactionLineInput& line : entry.lines) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["account_id"] = syncpayload::text(line.accountId);
        item["debit"] = line.debit;
        item["credit"] = line.credit;
        item["description"] = syncpayload::text(line.description);
        lines.push_back(std::move(item));
    }
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["id"] = syncpayload::text(id);
    payload["tenant_id"] = syncpayload::text(entry.tenantId);
    payload["journal_id"] = syncpayload::text(entry.journalId);
    payload["transaction_date"] = syncpayload::dateTime(entry.transactionDate);
    payload["description"] = syncpayload::text(entry.description);
    payload["reference"] = syncpayload::text(entry.reference);
    payload["metadata"] = nullptr;
    payload["lines"] = std::move(lines);
    return payload;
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

} // namespace

TransactionRepository::TransactionRepository(AppDatabase& database)
    : _database(database)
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
    const QString id = newId();
    QList<TransactionLinesCompanion> lines;
    qint64 lineOrder = 0;
    for (const TransactionLineInput& line : entry.lines) {
        lines.append(TransactionLinesCompanion {
            .id = newId(),
            .transactionId = id,
            .accountId = line.accountId,
            .debit = line.debit,
            .credit = line.credit,
            .description = line.description,
            .lineOrder = ++lineOrder,
        });
    }
    const TransactionsCompanion header {
        .id = id,
        .tenantId = entry.tenantId,
        .journalId = entry.journalId,
        .transactionNumber = std::optional<QString>(entryNumber(now)),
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
        _transactionDao.createTransaction(inner, header, lines);
        _syncDao.addPendingSync(inner, id, transactionEntity, createOperation, createPayload(id, entry), now);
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
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["id"] = syncpayload::text(transactionId);
    return executor.transaction([&](sql::Executor& inner) {
        _transactionDao.postTransaction(inner, transactionId, now);
        _syncDao.addPendingSync(inner, transactionId, transactionEntity, postOperation, payload, now);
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
        throw std::runtime_error("Transaction not found or does not belong to tenant");
    // Awaited into a named value: GCC 12 miscompiles a co_await inside a braced initializer.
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
    const QString id = newId();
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
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["id"] = syncpayload::text(id);
    payload["tenant_id"] = syncpayload::text(journal.tenantId);
    payload["code"] = syncpayload::text(journal.code);
    payload["name"] = syncpayload::text(journal.nameEn);
    payload["name_ar"] = syncpayload::text(journal.nameAr);
    payload["description"] = nullptr;

    return executor.transaction([&](sql::Executor& inner) {
        _transactionDao.insertJournal(inner, row);
        _syncDao.addPendingSync(inner, id, journalEntity, createOperation, payload, now);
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

QCoro::Task<AccountLedger> TransactionRepository::getAccountLedger(QString accountId)
{
    return _engine.getAccountLedger(accountId);
}

QCoro::Task<AccountingEquation> TransactionRepository::verifyAccountingEquation(QString tenantId)
{
    return _engine.verifyAccountingEquation(tenantId);
}

} // namespace ledrovo
