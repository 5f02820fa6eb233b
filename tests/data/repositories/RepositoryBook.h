#pragma once

// A book for one test, built through the repositories: the temporary book of the test support
// library with a fixed time zone (UTC+2, so a local midnight is not a UTC one), and helpers that
// add accounts, journals and entries.

#include "data/database/AppDatabase.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/BankTransactionRepository.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "platform/services/Clock.h"
#include "platform/services/Paths.h"
#include "support/TemporaryBook.h"
#include "support/WaitForTask.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace ledrovo::testing
{

// The two businesses the repository tests keep apart in one book.
const QString tenantA = QStringLiteral("tenant-a");
const QString tenantB = QStringLiteral("tenant-b");
// An amount no repository may store.
constexpr double infinity = std::numeric_limits<double>::infinity();

class RepositoryBook
{
public:
    // The fixed "now" of every book: 2026-03-15 10:30:00.123 local time.
    static QDateTime now();
    static QDateTime at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

    RepositoryBook();
    ~RepositoryBook();

    AppDatabase& database() { return _book.database(); }
    QString bookPath() const { return _book.bookPath(); }
    FixedClock& clock() { return _book.clock(); }
    TransactionRepository& transactions() { return *_transactions; }
    AccountRepository& accounts() { return *_accounts; }
    CurrencyRepository& currencies() { return *_currencies; }
    BankTransactionRepository& bankTransactions() { return *_bankTransactions; }

    qint64 typeId(const QString& typeCode);
    Account addAccount(const QString& tenantId,
                       const QString& code,
                       const QString& typeCode,
                       const QString& nameEn,
                       const std::optional<QString>& nameAr = std::nullopt);
    // The tenant's general journal, created on first use.
    QString journalId(const QString& tenantId);
    // A two-line entry: `amount` debited to one account and credited to the other.
    TransactionWithLines addEntry(const QString& tenantId,
                                  const QDateTime& transactionDate,
                                  const QString& debitAccountId,
                                  const QString& creditAccountId,
                                  double amount,
                                  bool post = true,
                                  const std::optional<QString>& description = std::nullopt);

    // Every queued record, oldest first.
    QList<PendingSync> pendingSyncs();
    // A payload's text as a JSON value whose keys compare in any order: the order is not what the server
    // reads.
    static nlohmann::json payloadJson(const QString& payload);
    qint64 countRows(const QString& table);
    // Makes every later insert into pending_syncs fail, as a full disk or a broken queue would.
    void breakSyncQueue();

    // Runs the task to its end and returns its result, or throws what it threw.
    template <typename T>
    static T wait(QCoro::Task<T>&& task)
    {
        return testsupport::waitForTask(std::move(task));
    }

private:
    testsupport::TemporaryBook _book;
    std::unique_ptr<TransactionRepository> _transactions;
    std::unique_ptr<AccountRepository> _accounts;
    std::unique_ptr<CurrencyRepository> _currencies;
    std::unique_ptr<BankTransactionRepository> _bankTransactions;
    QHash<QString, QString> _journalIds;
};

// The message of the exception that `action` throws, or "" when it throws none.
template <typename Action>
std::string thrownMessage(Action&& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

} // namespace ledrovo::testing
