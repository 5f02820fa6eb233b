/*
 * Builds a temporary book with a fixed clock and fills it through the repositories instead of with
 * raw rows. The constructor opens the book and hands its one database to four repositories, and
 * the helpers run their tasks to the end with wait(), so callers get plain values or exceptions.
 * addEntry() gets its journal from journalId(), which keeps one journal per tenant. The remaining
 * helpers read the sync queue back or make it fail.
 */
#include "RepositoryBook.h"

namespace ledrovo::testing
{

// The 123 milliseconds matter: transaction numbers are built from this instant in epoch
// milliseconds.
QDateTime RepositoryBook::now()
{
    return QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0, 123));
}

QDateTime RepositoryBook::at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

RepositoryBook::RepositoryBook()
    : _book(now(), "CAT-2")
{
    // Each repository works on the database of _book. _book is declared before them, so it is
    // built first and destroyed last.
    _transactions = std::make_unique<TransactionRepository>(_book.database());
    _accounts = std::make_unique<AccountRepository>(_book.database());
    _currencies = std::make_unique<CurrencyRepository>(_book.database());
    _bankTransactions = std::make_unique<BankTransactionRepository>(_book.database());
}

RepositoryBook::~RepositoryBook() = default;

// Scans the stored types for the code and throws on an unknown one, so a mistyped code stops the
// test here.
qint64 RepositoryBook::typeId(const QString& typeCode)
{
    for (const AccountType& type : wait(_accounts->getAccountTypes())) {
        if (type.code == typeCode)
            return type.id;
    }
    throw std::runtime_error("no account type " + typeCode.toStdString());
}

Account RepositoryBook::addAccount(const QString& tenantId,
                                   const QString& code,
                                   const QString& typeCode,
                                   const QString& nameEn,
                                   const std::optional<QString>& nameAr)
{
    return wait(_accounts->createAccount(NewAccount {
        .tenantId = tenantId,
        .accountTypeId = typeId(typeCode),
        .code = code,
        .nameEn = nameEn,
        .nameAr = nameAr,
        .description = std::nullopt,
    }));
}

// The id is remembered per tenant, so a second call creates no second GJ journal and queues
// nothing more.
QString RepositoryBook::journalId(const QString& tenantId)
{
    if (!_journalIds.contains(tenantId)) {
        const Journal journal = wait(_transactions->createJournal(NewJournal {
            .tenantId = tenantId,
            .code = QStringLiteral("GJ"),
            .nameEn = QStringLiteral("General Journal"),
            .nameAr = QStringLiteral("اليومية العامة"),
        }));
        _journalIds.insert(tenantId, journal.id);
    }
    return _journalIds.value(tenantId);
}

TransactionWithLines RepositoryBook::addEntry(const QString& tenantId,
                                              const QDateTime& transactionDate,
                                              const QString& debitAccountId,
                                              const QString& creditAccountId,
                                              double amount,
                                              bool post,
                                              const std::optional<QString>& description)
{
    TransactionWithLines entry = wait(_transactions->createTransaction(NewTransaction {
        .tenantId = tenantId,
        .journalId = journalId(tenantId),
        .transactionDate = transactionDate,
        .description = description,
        .reference = std::nullopt,
        .lines = {TransactionLineInput {debitAccountId, amount, 0.0, std::nullopt},
                  TransactionLineInput {creditAccountId, 0.0, amount, std::nullopt}},
    }));
    // Posting returns the changed row, which replaces the draft; without this the result would
    // still read as a draft. The lines stay as they were created, debit first.
    if (post)
        entry.transaction = wait(_transactions->postTransaction(entry.transaction.id));
    return entry;
}

nlohmann::json RepositoryBook::payloadJson(const QString& payload)
{
    return nlohmann::json::parse(payload.toStdString());
}

QList<PendingSync> RepositoryBook::pendingSyncs()
{
    return wait(_book.database().get(sql::select(_book.database().pendingSyncs()).orderBy(QStringLiteral("id ASC"))));
}

qint64 RepositoryBook::countRows(const QString& table)
{
    return _book.countRows(table);
}

// The trigger aborts the insert statement itself, so records already queued stay and can still be
// read. Call it once per book: a second CREATE TRIGGER with the same name fails.
void RepositoryBook::breakSyncQueue()
{
    wait(_book.database().customStatement(
        QStringLiteral("CREATE TRIGGER refuse_pending_syncs BEFORE INSERT ON pending_syncs "
                       "BEGIN SELECT RAISE(ABORT, 'sync queue unavailable'); END;")));
}

} // namespace ledrovo::testing
