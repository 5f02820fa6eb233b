/*
 * Builds the data that the database tests work on. One temporary book supplies the database, three
 * data access objects share it, and the add helpers create rows through those objects, blocking in
 * wait until each write is done. Ids are made here and returned, so a test can refer to a row
 * without reading it back. Timestamps come from one fixed moment, which keeps expected rows
 * predictable.
 */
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

// No time zone is given, so Qt takes the result as local time.
QDateTime LedgerBook::date(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The book is built first because the access objects are constructed on its database. Members are
// destroyed in reverse order, so they also go before it.
LedgerBook::LedgerBook()
    : _book(now())
{
    _transactionDao = std::make_unique<TransactionDao>(_book.database());
    _accountDao = std::make_unique<AccountDao>(_book.database());
    _syncDao = std::make_unique<SyncDao>(_book.database());
}

LedgerBook::~LedgerBook() = default;

QString LedgerBook::addAccount(const QString& tenantId,
                               const QString& code,
                               AccountKind kind,
                               const QString& nameEn,
                               const std::optional<QString>& nameAr)
{
    const QString id = newId();
    // An empty English name falls back to one made from the code: "1110" gives "Account 1110".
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

// Takes the type id as a plain number, so a caller can pass one that AccountKind lacks. A scoped
// enum does not convert to an integer, so calls with a kind never land here.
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
    // Numbering starts at 1 and follows the list, so three lines get 1, 2 and 3.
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
    // The draft must exist before it can be posted. If creating it throws, wait passes the
    // exception on and posting is not tried.
    wait(_transactionDao->createTransaction(entry, lineCompanions(id, lines)));
    if (post)
        wait(_transactionDao->postTransaction(id));
    return id;
}

void LedgerBook::addEntries(const QString& tenantId, const QList<EntrySpec>& entries)
{
    const TransactionDao& dao = *_transactionDao;
    // The lambda captures by reference, which holds because wait finishes the task before this
    // function returns. Passing the executor on keeps every entry inside this one transaction.
    wait(_book.database().transaction([&dao, &tenantId, &entries](sql::Executor& executor) {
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
    return _book.countRows(table);
}

} // namespace ledrovo::testing
