#pragma once

// A book for one test: the temporary book of the test support library, the data access objects
// over it, and helpers that add accounts and entries through them.

#include "data/database/AppDatabase.h"
#include "data/database/dao/AccountDao.h"
#include "data/database/dao/SyncDao.h"
#include "data/database/dao/TransactionDao.h"
#include "platform/services/Clock.h"
#include "support/TemporaryBook.h"
#include "support/WaitForTask.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace ledrovo::testing
{

// The seed account types of a new database, by id.
enum class AccountKind : qint64
{
    Asset = 1,
    Liability = 2,
    Equity = 3,
    Revenue = 4,
    Expense = 5,
};

struct LineSpec
{
    QString accountId;
    double debit = 0.0;
    double credit = 0.0;
};

struct EntrySpec
{
    QDateTime transactionDate;
    QList<LineSpec> lines;
    bool post = true;
};

class LedgerBook
{
public:
    // The fixed "now" of every book.
    static QDateTime now();
    static QDateTime date(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

    LedgerBook();
    ~LedgerBook();

    AppDatabase& database() { return _book.database(); }
    TransactionDao& transactionDao() { return *_transactionDao; }
    AccountDao& accountDao() { return *_accountDao; }
    SyncDao& syncDao() { return *_syncDao; }
    FixedClock& clock() { return _book.clock(); }

    // Inserts an account with the given code and returns its id.
    QString addAccount(const QString& tenantId,
                       const QString& code,
                       AccountKind kind,
                       const QString& nameEn = QString(),
                       const std::optional<QString>& nameAr = std::nullopt);
    QString addAccount(const QString& tenantId, const QString& code, qint64 accountTypeId);

    // Creates a draft entry through the transaction rules and, unless told otherwise, posts it.
    // Returns its id.
    QString addEntry(const QString& tenantId,
                     const QDateTime& transactionDate,
                     const QList<LineSpec>& lines,
                     bool post = true,
                     const std::optional<QString>& description = std::nullopt);

    // Many entries through the same rules, in one database transaction (a book of hundreds of
    // entries in a moment).
    void addEntries(const QString& tenantId, const QList<EntrySpec>& entries);

    // The header and line companions that addEntry hands to the rules.
    static TransactionsCompanion header(const QString& id, const QString& tenantId, const QDateTime& transactionDate);
    static QList<TransactionLinesCompanion> lineCompanions(const QString& transactionId, const QList<LineSpec>& lines);

    qint64 countRows(const QString& table);

    // Runs the task to its end and returns its result, or throws what it threw.
    template <typename T>
    static T wait(QCoro::Task<T>&& task)
    {
        return testsupport::waitForTask(std::move(task));
    }

private:
    testsupport::TemporaryBook _book;
    std::unique_ptr<TransactionDao> _transactionDao;
    std::unique_ptr<AccountDao> _accountDao;
    std::unique_ptr<SyncDao> _syncDao;
};

QString newId();

} // namespace ledrovo::testing
