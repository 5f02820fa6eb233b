/*
 * Creates, edits and reads accounts, and settles the case where the server already keeps an
 * account under the same code. Each write stores the row and queues its sync record in one
 * database transaction, so neither exists without the other. When the server refuses a queued
 * create, giveWayToServerAccount checks the answer against the local row and leaves the exchange
 * to AccountAdoption. Reads go through the DAO, and a lookup by id can be held to a tenant.
 */
#include "data/repositories/AccountRepository.h"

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
#include "platform/text/IdentifyingText.h"

#include <QUuid>

#include <stdexcept>

namespace ledrovo
{

namespace
{

const char* const accountNotFoundMessage = "Account not found or does not belong to tenant";

// Without a tenant id the check passes. Another tenant's account is refused with the same words
// updateAccount uses for an unknown id, so the message does not reveal that the id exists.
void checkTenant(const Account& account, const std::optional<QString>& tenantId)
{
    if (tenantId && account.tenantId != *tenantId)
        throw DataRefusal(DataErrorKind::AccountNotFound, accountNotFoundMessage);
}

} // namespace

AccountRepository::AccountRepository(AppDatabase& database, HttpClient* http)
    : _database(database)
    , _http(http)
    , _accountDao(database)
    , _syncDao(database)
{
}

sql::Subscription* AccountRepository::watchAccounts(const QString& tenantId,
                                                    QObject* context,
                                                    std::function<void(const QList<Account>&)> onData,
                                                    std::function<void(const QString&)> onError) const
{
    return _accountDao.watchAccountsByTenant(tenantId, context, std::move(onData), std::move(onError));
}

QCoro::Task<QList<Account>> AccountRepository::searchAccounts(QString tenantId, QString query)
{
    return _accountDao.searchAccounts(tenantId, query);
}

QCoro::Task<QList<AccountType>> AccountRepository::getAccountTypes()
{
    return _accountDao.getAllAccountTypes();
}

QCoro::Task<std::optional<Account>> AccountRepository::getAccountById(QString accountId,
                                                                      std::optional<QString> tenantId)
{
    std::optional<Account> account = co_await _accountDao.getAccountById(accountId);
    // An unknown id comes back empty without an exception; only a row that exists can fail the
    // tenant check.
    if (account)
        checkTenant(*account, tenantId);
    co_return account;
}

QCoro::Task<Account> AccountRepository::createAccount(NewAccount account)
{
    // The work runs later on the database worker, so it takes a copy of the repository and not the
    // this pointer. The copy still refers to the same AppDatabase, which has to outlive the work.
    // The time is read here, when the call is made.
    return _database.transaction(
        [repository = *this, account = std::move(account), now = Clock::now()](sql::Executor& executor) {
            return repository.createAccount(executor, account, now);
        });
}

Account AccountRepository::createAccount(sql::Executor& executor, const NewAccount& account, const QDateTime& now) const
{
    // The id is made on this installation, so other rows can name the account before the server
    // has seen it.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // An empty parent makes it a top-level account. Server version 0 is what
    // AccountAdoption::canGiveWay looks for later, so a new account must not start with another
    // value.
    const AccountsCompanion row {
        .id = id,
        .tenantId = account.tenantId,
        .accountTypeId = account.accountTypeId,
        .parentId = std::optional<QString>(),
        .code = account.code,
        .nameEn = account.nameEn,
        .nameAr = account.nameAr,
        .description = account.description,
        .isActive = true,
        .createdAt = now,
        .updatedAt = now,
        .serverVersion = qint64(0),
        .isSynced = false,
    };
    // Inside a caller's transaction this is a savepoint: if queueing throws, the inserted row is
    // undone with it.
    return executor.transaction([&](sql::Executor& inner) {
        _accountDao.insertAccount(inner, row);
        queueRow(inner, _syncDao, syncedtables::accounts(), QStringLiteral("create"), id, row, now);
        // The account is read back so that the caller gets what the database holds, not the values
        // handed in.
        return inner.getSingle(sql::select(_database.accounts()).where(QStringLiteral("id = ?"), id));
    });
}

QCoro::Task<Account> AccountRepository::updateAccount(AccountUpdate update)
{
    const QDateTime now = Clock::now();
    // Read, check, write and queue in one database transaction, so the row written is the row
    // that was checked.
    return _database.transaction([dao = _accountDao, sync = _syncDao, accounts = _database.accounts(), update, now](
                                     sql::Executor& executor) {
        const std::optional<Account> stored
            = executor.getSingleOrNull(sql::select(accounts).where(QStringLiteral("id = ?"), update.accountId));
        if (!stored)
            throw DataRefusal(DataErrorKind::AccountNotFound, accountNotFoundMessage);
        checkTenant(*stored, update.tenantId);

        // The edit works on a copy, so fields the update does not name keep their stored values
        // and the stored row stays available as the state before the edit.
        Account changed = *stored;
        changed.code = update.code;
        changed.nameEn = update.nameEn;
        changed.nameAr = update.nameAr;
        if (update.description)
            changed.description = update.description;
        changed.updatedAt = now;
        dao.updateAccount(executor, changed);
        // Only what the user changed goes out, under the id: an edit on another installation of another field
        // stands.
        const AccountsCompanion edited {.id = changed.id,
                                        .code = changed.code,
                                        .nameEn = changed.nameEn,
                                        .nameAr = changed.nameAr,
                                        .description = changed.description,
                                        .isActive = changed.isActive};
        // The stored row goes along so that the edited fields can be told from the others. If only
        // the code went from 1000 to 1010, the record names the id and the code. The active flag
        // is copied from the stored row, so it does not differ here.
        queueRow(
            executor, sync, syncedtables::accounts(), edited, EditOf<Account> {*stored, {QStringLiteral("id")}}, now);
        return executor.getSingle(sql::select(accounts).where(QStringLiteral("id = ?"), changed.id));
    });
}

// A create the server refused because another installation's account with the same code reached it first:
// the answer names that account, and the local one gives way to it, so the entries queued after this one go
// out naming the account the server has.
QCoro::Task<bool> AccountRepository::giveWayToServerAccount(PendingSync record, Json answer, QString tenantId)
{
    // Only a refused create can be settled this way. A false result tells the caller that nothing
    // was changed here; the object test comes before the lookup of the key.
    if (record.operation != QLatin1String("create") || !answer.is_object() || !answer.contains("existing"))
        co_return false;
    std::optional<ServerRow<Account>> server;
    // The answer comes from outside, and reading it can throw. That is logged and counts as not
    // adopted, so one unreadable row does not end the caller's run with an exception.
    try {
        server = wire::readServerRow(syncedtables::accounts(), answer["existing"]);
    } catch (const std::exception& error) {
        AppLogger::w(QStringLiteral("Sync: the account the server keeps for a code could not be read"), error);
        co_return false;
    }
    if (server->tenantId != tenantId)
        co_return false;
    // The checks run in the same transaction as the exchange, so the rows cannot change between
    // the two. The server row and the local id are copied in, as the work runs on the worker.
    auto write = [&database = _database, server = *server, localId = record.entityId](sql::Executor& executor) {
        const std::optional<Account> local
            = executor.getSingleOrNull(sql::select(database.accounts()).where(QStringLiteral("id = ?"), localId));
        const bool isKnown
            = executor.getSingleOrNull(sql::select(database.accounts()).where(QStringLiteral("id = ?"), server.id))
                  .has_value();
        // The exchange is refused when the local account is gone, when the server's id is already
        // stored here and the insert would clash, when tenants or codes differ, when the server
        // has confirmed the local account, or when the row does not fit the table. Codes are
        // compared in normal form, so one typed in other digits still matches.
        if (!local || isKnown || local->tenantId != server.tenantId
            || IdentifyingText::normalForm(local->code) != IdentifyingText::normalForm(server.row.code.value())
            || !AccountAdoption::canGiveWay(*local) || misfitOf(database.accounts(), server.row, true))
            return false;
        AccountAdoption::replaceLocalAccount(executor, localId, server.overwrite);
        return true;
    };
    const bool adopted = co_await _database.transaction(std::move(write));
    // Logged once the transaction has returned, so an exchange that was rolled back leaves no such
    // line.
    if (adopted)
        AppLogger::i(QStringLiteral("Sync: a local account gave way to the server's account with the same code"));
    co_return adopted;
}

} // namespace ledrovo
