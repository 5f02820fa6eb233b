#pragma once

// The entry point for the chart of accounts: creates and updates accounts, queuing each change
// for the server in the same database transaction, reads one account with a tenant check, and
// hands out the account list, the account search and the account types.

#include "data/database/dao/AccountDao.h"
#include "data/database/dao/SyncDao.h"
#include "data/sync/SyncRun.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;
class HttpClient;

// The arguments of AccountRepository::createAccount.
struct NewAccount
{
    QString tenantId {};
    qint64 accountTypeId = 0;
    QString code {};
    QString nameEn {};
    std::optional<QString> nameAr {};
    std::optional<QString> description {};
};

// The arguments of AccountRepository::updateAccount.
struct AccountUpdate
{
    QString accountId {};
    QString tenantId {};
    QString code {};
    QString nameEn {};
    std::optional<QString> nameAr {}; // none clears the Arabic name
    std::optional<QString> description {}; // none keeps the stored description
};

class AccountRepository
{
public:
    // Without an HTTP client the repository works locally only.
    explicit AccountRepository(AppDatabase& database, HttpClient* http = nullptr);

    // The tenant's accounts that are not deleted, by code, again after every change, until
    // `context` is deleted.
    sql::Subscription* watchAccounts(const QString& tenantId,
                                     QObject* context,
                                     std::function<void(const QList<Account>&)> onData,
                                     std::function<void(const QString&)> onError = {}) const;
    QCoro::Task<QList<Account>> searchAccounts(QString tenantId, QString query);
    QCoro::Task<QList<AccountType>> getAccountTypes();

    // None for an unknown id. With a tenant id, another tenant's account throws
    // "Account not found or does not belong to tenant".
    QCoro::Task<std::optional<Account>> getAccountById(QString accountId, std::optional<QString> tenantId = {});

    // Stores an active top-level account and queues ("account", "create"), both or neither. A code
    // the tenant already uses is refused by the database (SqlException).
    QCoro::Task<Account> createAccount(NewAccount account);
    // Changes code and names (and the description when one is given) and queues
    // ("account", "update"), both or neither. is_synced and version stay as they are.
    QCoro::Task<Account> updateAccount(AccountUpdate update);

    // createAccount on the worker, inside the caller's database transaction; `now` stamps the row
    // and dates its sync record.
    Account createAccount(sql::Executor& executor, const NewAccount& account, const QDateTime& now) const;

    // A create the server refused with the account it already keeps under the code: the local one gives way to
    // it. True when it did (the record then goes without a conflict).
    QCoro::Task<bool> giveWayToServerAccount(PendingSync record, Json answer, QString tenantId);

private:
    AppDatabase& _database;
    HttpClient* _http = nullptr;
    AccountDao _accountDao;
    SyncDao _syncDao;
};

} // namespace ledrovo
