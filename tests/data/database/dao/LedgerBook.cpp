#include "LedgerBook.h"

#include <QUuid>

namespace ledrovo::testing
{

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QDateTime LedgerBook::now()
{
    return date(2025, 3, 10, 9, 30, 0);
}

QDateTime LedgerBook::date(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

LedgerBook::LedgerBook()
    : _clock(now())
{
    const QString path = _folder.filePath(QStringLiteral("ledrovo.db"));
    _database = std::make_unique<AppDatabase>([path] { return path; });
    _transactionDao = std::make_unique<TransactionDao>(*_database);
    _accountDao = std::make_unique<AccountDao>(*_database);
    _syncDao = std::make_unique<SyncDao>(*_database);
}

LedgerBook::~LedgerBook()
{
    QCoro::waitFor(_database->close());
}

void LedgerBook::wait(QCoro::Task<>&& task)
{
    // A task's result type cannot be exception_ptr itself (QCoro keeps one beside the result).
    struct Failure
    {
        std::exception_ptr error;
    };
    auto outcome = [](QCoro::Task<> awaited) -> QCoro::Task<Failure> {
        try {
            co_await awaited;
        } catch (...) {
            co_return Failure {std::current_exception()};
        }
        co_return Failure {};
    };
    if (const Failure failure = QCoro::waitFor(outcome(std::move(task))); failure.error)
        std::rethrow_exception(failure.error);
}

QString LedgerBook::addAccount(const QString& tenantId,
                               const QString& code,
                               AccountKind kind,
                               const QString& nameEn,
                               const std::optional<QString>& nameAr)
{
    const QString id = newId();
    wait(_accountDao->insertAccount(AccountsCompanion {
        .id = id,
        .tenantId = tenantId,
        .accountTypeId = static_cast<qint64>(kind),
        .code = code,
        .nameEn = nameEn.isEmpty() ? QStringLiteral("Account ") + code : nameEn,
        .nameAr = nameAr,
        .createdAt = now(),
        .updatedAt = now(),
    }));
    return id;
}

QString LedgerBook::addAccount(const QString& tenantId, const QString& code, qint64 accountTypeId)
{
    const QString id = newId();
    wait(_accountDao->insertAccount(AccountsCompanion {
        .id = id,
        .tenantId = tenantId,
        .accountTypeId = accountTypeId,
        .code = code,
        .nameEn = QStringLiteral("Account ") + code,
        .createdAt = now(),
        .updatedAt = now(),
    }));
    return id;
}

TransactionsCompanion LedgerBook::header(const QString& id, const QString& tenantId, const QDateTime& transactionDate)
{
    return TransactionsCompanion {
        .id = id,
        .tenantId = tenantId,
        .journalId = QStringLiteral("journal-1"),
        .transactionDate = transactionDate,
        .status = QStringLiteral("draft"),
        .createdAt = now(),
        .updatedAt = now(),
    };
}

QList<TransactionLinesCompanion> LedgerBook::lineCompanions(const QString& transactionId, const QList<LineSpec>& lines)
{
    QList<TransactionLinesCompanion> companions;
    qint64 order = 1;
    for (const LineSpec& line : lines) {
        companions.append(TransactionLinesCompanion {
            .id = newId(),
            .transactionId = transactionId,
            .accountId = line.accountId,
            .debit = line.debit,
            .credit = line.credit,
            .lineOrder = order++,
        });
    }
    return companions;
}

QString LedgerBook::addEntry(const QString& tenantId,
                             const QDateTime& transactionDate,
                             const QList<LineSpec>& lines,
                             bool post,
                             const std::optional<QString>& description)
{
    const QString id = newId();
    TransactionsCompanion entry = header(id, tenantId, transactionDate);
    entry.description = description;
    wait(_transactionDao->createTransaction(entry, lineCompanions(id, lines)));
    if (post)
        wait(_transactionDao->postTransaction(id));
    return id;
}

void LedgerBook::addEntries(const QString& tenantId, const QList<EntrySpec>& entries)
{
    const TransactionDao& dao = *_transactionDao;
    wait(_database->transaction([&dao, &tenantId, &entries](sql::Executor& executor) {
        for (const EntrySpec& entry : entries) {
            const QString id = newId();
            dao.createTransaction(
                executor, header(id, tenantId, entry.transactionDate), lineCompanions(id, entry.lines));
            if (entry.post)
                dao.postTransaction(executor, id, now());
        }
    }));
}

qint64 LedgerBook::countRows(const QString& table)
{
    // Table names come from the tests themselves, never from input.
    const QList<sql::SqlRow> rows
        = wait(_database->customSelect(QStringLiteral("SELECT COUNT(*) AS count FROM ") + sql::quoteName(table)));
    return rows.first().read<qint64>(QStringLiteral("count"));
}

} // namespace ledrovo::testing
