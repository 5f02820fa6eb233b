#pragma once

// The chart of accounts: lists, search, reads and writes of accounts, and the account types.
// Holds no state of its own; calls run on the database's worker.

#include "data/database/tables/AccountTypes.h"
#include "data/database/tables/Accounts.h"
#include "platform/sql/Database.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

class AccountDao
{
public:
    explicit AccountDao(AppDatabase& database);

    // The tenant's accounts that are not deleted, by code; delivered at once and again after
    // every write to accounts, until `context` is deleted.
    sql::Subscription* watchAccountsByTenant(const QString& tenantId,
                                             QObject* context,
                                             std::function<void(const QList<Account>&)> onData,
                                             std::function<void(const QString&)> onError = {}) const;

    // Accounts of the tenant, not deleted, whose lower-cased English name, Arabic name or code
    // is LIKE "%query%" (the query lower-cased; "%" and "_" keep their LIKE meaning), or whose code's normal form
    // holds the query's (IdentifyingText: "١٢" finds 1200), by code.
    QCoro::Task<QList<Account>> searchAccounts(QString tenantId, QString query);

    // Any tenant, deleted or not.
    QCoro::Task<std::optional<Account>> getAccountById(QString accountId);

    QCoro::Task<> insertAccount(AccountsCompanion account);
    void insertAccount(sql::Executor& executor, const AccountsCompanion& account) const;

    // Replaces every column of the stored row with the same id; an unknown id changes nothing.
    QCoro::Task<> updateAccount(Account account);
    void updateAccount(sql::Executor& executor, const Account& account) const;

    // Sets server_version and is_synced; nothing else changes.
    QCoro::Task<> markAsSynced(QString accountId, qint64 serverVersion);

    // By display_order.
    QCoro::Task<QList<AccountType>> getAllAccountTypes();

private:
    AppDatabase& _database;
    AccountsTable _accounts;
    AccountTypesTable _accountTypes;
};

} // namespace ledrovo
