#include "data/repositories/AccountRepository.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/SyncPayload.h"
#include "platform/services/Clock.h"

#include <QUuid>

#include <stdexcept>

namespace ledrovo
{

namespace
{

const QString accountEntity = QStringLiteral("account");
const char* const notFoundMessage = "Account not found or does not belong to tenant";

void checkTenant(const Account& account, const std::optional<QString>& tenantId)
{
    if (tenantId && account.tenantId != *tenantId)
        throw std::runtime_error(notFoundMessage);
}

nlohmann::ordered_json updatePayload(const Account& account)
{
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["id"] = syncpayload::text(account.id);
    payload["code"] = syncpayload::text(account.code);
    payload["name"] = syncpayload::text(account.nameEn);
    payload["name_ar"] = syncpayload::text(account.nameAr);
    payload["description"] = syncpayload::text(account.description);
    payload["is_active"] = account.isActive;
    return payload;
}

} // namespace

AccountRepository::AccountRepository(AppDatabase& database)
    : _database(database)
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
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["id"] = syncpayload::text(id);
    payload["tenant_id"] = syncpayload::text(account.tenantId);
    payload["account_type_id"] = account.accountTypeId;
    payload["code"] = syncpayload::text(account.code);
    payload["name"] = syncpayload::text(account.nameEn);
    payload["name_ar"] = syncpayload::text(account.nameAr);
    payload["description"] = syncpayload::text(account.description);
    payload["parent_id"] = nullptr;

    return executor.transaction([&](sql::Executor& inner) {
        _accountDao.insertAccount(inner, row);
        _syncDao.addPendingSync(inner, id, accountEntity, QStringLiteral("create"), payload, now);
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
            throw std::runtime_error(notFoundMessage);
        checkTenant(*stored, update.tenantId);

        Account changed = *stored;
        changed.code = update.code;
        changed.nameEn = update.nameEn;
        changed.nameAr = update.nameAr;
        if (update.description)
            changed.description = update.description;
        changed.updatedAt = now;
        dao.updateAccount(executor, changed);
        sync.addPendingSync(executor, changed.id, accountEntity, QStringLiteral("update"), updatePayload(changed), now);
        return executor.getSingle(sql::select(accounts).where(QStringLiteral("id = ?"), changed.id));
    });
}

} // namespace ledrovo
