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

#include <QUuid>

#include <stdexcept>

namespace ledrovo
{

namespace
{

const QString accountEntity = QStringLiteral("account");
const char* const accountNotFoundMessage = "Account not found or does not belong to tenant";

void checkTenant(const Account& account, const std::optional<QString>& tenantId)
{
    if (tenantId && account.tenantId != *tenantId)
        throw DataRefusal(DataErrorKind::AccountNotFound, accountNotFoundMessage);
}

// A server account as the columns of a new row and as the columns that overwrite a stored one.
struct ServerAccountRows
{
    AccountsCompanion row;
    AccountsCompanion overwrite;
};

ServerAccountRows serverAccountRows(const Json& account)
{
    using namespace serverjson;
    requireObject(account, "A server account");
    if (!account.contains("account_type_id") || !account["account_type_id"].is_number_integer())
        throw ServerDataError("Server field \"account_type_id\" must be a whole number");
    const qint64 version = versionOf(account);
    AccountsCompanion row {
        .id = requiredText(account, "id"),
        .tenantId = requiredText(account, "tenant_id"),
        .accountTypeId = account["account_type_id"].get<qint64>(),
        .parentId = optionalText(account, "parent_id"),
        .code = requiredText(account, "code"),
        .nameEn = requiredText(account, "name_en"),
        .nameAr = optionalText(account, "name_ar"),
        .description = optionalText(account, "description"),
        .isActive = booleanOr(account, "is_active", true),
        .createdAt = requiredTime(account, "created_at"),
        .updatedAt = requiredTime(account, "updated_at"),
        .serverVersion = version,
        .isSynced = true,
    };
    AccountsCompanion overwrite = row;
    overwrite.level = integerOr(account, "level", 0);
    overwrite.isSystem = booleanOr(account, "is_system", false);
    overwrite.isHeader = booleanOr(account, "is_header", false);
    overwrite.version = version;
    overwrite.deletedAt = optionalTime(account, "deleted_at");
    return {row, overwrite};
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
    if (account)
        checkTenant(*account, tenantId);
    co_return account;
}

QCoro::Task<Account> AccountRepository::createAccount(NewAccount account)
{
    return _database.transaction(
        [repository = *this, account = std::move(account), now = Clock::now()](sql::Executor& executor) {
            return repository.createAccount(executor, account, now);
        });
}

Account AccountRepository::createAccount(sql::Executor& executor, const NewAccount& account, const QDateTime& now) const
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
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
    return executor.transaction([&](sql::Executor& inner) {
        _accountDao.insertAccount(inner, row);
        queueRow(inner, _syncDao, syncedtables::accounts(), QStringLiteral("create"), id, row, now);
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
        queueRow(
            executor, sync, syncedtables::accounts(), edited, EditOf<Account> {*stored, {QStringLiteral("id")}}, now);
        return executor.getSingle(sql::select(accounts).where(QStringLiteral("id = ?"), changed.id));
    });
}

// A create the server refused because another installation's account with the same code reached it first:
// the answer names that account, and the local one gives way to it, so the entries queued after this one go
// out naming the account the server has.
QCoro::Task<> AccountRepository::applyServerSnapshot(Json answer, QString tenantId)
{
    const Json& accounts = serverjson::listOf(answer, "accounts");
    for (const Json& account : accounts)
        co_await _upsertFromServer(account, tenantId);
}

QCoro::Task<bool> AccountRepository::giveWayToServerAccount(PendingSync record, Json answer, QString tenantId)
{
    if (record.operation != QLatin1String("create") || !answer.is_object() || !answer.contains("existing"))
        co_return false;
    std::optional<ServerAccountRows> rows;
    try {
        rows = serverAccountRows(answer["existing"]);
    } catch (const std::exception& error) {
        AppLogger::w(QStringLiteral("Sync: the account the server keeps for a code could not be read"), error);
        co_return false;
    }
    if (rows->overwrite.tenantId.value() != tenantId)
        co_return false;
    auto write = [&database = _database, rows = *rows, localId = record.entityId](sql::Executor& executor) {
        const std::optional<Account> local
            = executor.getSingleOrNull(sql::select(database.accounts()).where(QStringLiteral("id = ?"), localId));
        const QString serverId = rows.overwrite.id.value();
        const bool isKnown
            = executor.getSingleOrNull(sql::select(database.accounts()).where(QStringLiteral("id = ?"), serverId))
                  .has_value();
        if (!local || isKnown || local->tenantId != rows.overwrite.tenantId.value()
            || local->code != rows.overwrite.code.value() || !AccountAdoption::canGiveWay(*local)
            || misfitOf(database.accounts(), rows.row, true))
            return false;
        AccountAdoption::replaceLocalAccount(executor, database, localId, rows.overwrite);
        return true;
    };
    const bool adopted = co_await _database.transaction(std::move(write));
    if (adopted)
        AppLogger::i(QStringLiteral("Sync: a local account gave way to the server's account with the same code"));
    co_return adopted;
}

// The server's account always wins over the local one: accounts carry no version test.
QCoro::Task<> AccountRepository::_upsertFromServer(Json account, QString tenantId)
{
    const ServerAccountRows rows = serverAccountRows(account);
    const QString id = rows.row.id.value();
    const QString code = rows.row.code.value();
    if (rows.row.tenantId.value() != tenantId)
        co_return;

    auto write = [&database = _database, rows, id, code, tenantId, account](sql::Executor& executor) {
        const AccountsTable& accounts = database.accounts();
        // A value that does not fit its column is kept as a conflict with a short reason of its own.
        if (const std::optional<QString> misfit = misfitOf(accounts, rows.row, true)) {
            recordPullRefusal(executor, PullRefusal {accountEntity, id, *misfit}, account);
            return true;
        }
        const std::optional<Account> local
            = executor.getSingleOrNull(sql::select(accounts).where(QStringLiteral("id = ?"), id));
        if (local && local->tenantId != tenantId)
            return false;
        // A change made here that the server has not taken yet stays, and goes out with the next push.
        if (local && hasLocalChange(executor, accountEntity, id))
            return true;
        const QList<TenantReference> references {
            {QStringLiteral("accounts"), rows.row.parentId.value(), QStringLiteral("account's parent")}};
        if (const std::optional<QString> foreign = foreignReference(executor, references, tenantId)) {
            recordPullRefusal(executor, PullRefusal {accountEntity, id, *foreign}, account);
            return true;
        }
        // The same code made on two installations under two ids: the rows cannot both stand. One made here that
        // the server never took gives way to the server's; otherwise the server's is set aside.
        const std::optional<Account> sameCode = executor.getSingleOrNull(
            sql::select(accounts).where(QStringLiteral("tenant_id = ? AND code = ? AND id <> ?"), tenantId, code, id));
        if (sameCode) {
            if (local || !AccountAdoption::canGiveWay(*sameCode))
                return false;
            AccountAdoption::replaceLocalAccount(executor, database, sameCode->id, rows.overwrite);
            return true;
        }
        if (local)
            executor.update(accounts, rows.overwrite, sql::where(QStringLiteral("id = ?"), id));
        else
            executor.insert(accounts, rows.row);
        return true;
    };
    const bool written = co_await _database.transaction(std::move(write));
    if (!written) {
        AppLogger::w(QStringLiteral("Sync: a server account clashes with a local one and was set aside"));
        Json localData = Json::object();
        localData["id"] = toUtf8(id);
        Json serverData = boundedJson(account);
        co_await _syncDao.addSyncConflict(id, accountEntity, std::move(localData), std::move(serverData));
    }
}

} // namespace ledrovo
