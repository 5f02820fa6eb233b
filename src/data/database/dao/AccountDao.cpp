/*
 * Builds the statements on accounts and account types and hands them to AppDatabase, whose rows
 * come back through co_await or the watch callbacks. The tenant's lists leave out deleted accounts
 * by testing deleted_at, while the lookup by id does not. Inserts and updates come in two forms:
 * the coroutine awaits a statement of its own, and the form taking an Executor writes inside a job
 * the caller already runs.
 */
#include "data/database/dao/AccountDao.h"

#include "data/database/AppDatabase.h"
#include "platform/text/IdentifyingText.h"

namespace ledrovo
{

AccountDao::AccountDao(AppDatabase& database)
    : _database(database)
    , _accounts(database.accounts())
    , _accountTypes(database.accountTypes())
{
}

sql::Subscription* AccountDao::watchAccountsByTenant(const QString& tenantId,
                                                     QObject* context,
                                                     std::function<void(const QList<Account>&)> onData,
                                                     std::function<void(const QString&)> onError) const
{
    return _database.watch(sql::select(_accounts)
                               .where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId)
                               .orderBy(QStringLiteral("code ASC")),
                           context,
                           std::move(onData),
                           std::move(onError));
}

QCoro::Task<QList<Account>> AccountDao::searchAccounts(QString tenantId, QString query)
{
    // The pattern is bound as a value, so the query text can never change the statement.
    const QString pattern = QLatin1Char('%') + query.toLower() + QLatin1Char('%');
    // The parentheses hold the four OR tests together, so a match on a name or code cannot bypass
    // the tenant and deleted_at conditions. "Cash" becomes "%cash%" and finds "Petty Cash"; an
    // empty query becomes "%%", which matches any text.
    auto select
        = sql::select(_accounts)
              .where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId)
              .where(QStringLiteral("(lower(name_en) LIKE ? OR name_ar LIKE ? OR code LIKE ? OR code_form LIKE ?)"),
                     pattern,
                     pattern,
                     pattern,
                     QLatin1Char('%') + IdentifyingText::normalForm(query) + QLatin1Char('%'))
              .orderBy(QStringLiteral("code ASC"));
    co_return co_await _database.get(std::move(select));
}

QCoro::Task<std::optional<Account>> AccountDao::getAccountById(QString accountId)
{
    auto select = sql::select(_accounts).where(QStringLiteral("id = ?"), accountId);
    co_return co_await _database.getSingleOrNull(std::move(select));
}

QCoro::Task<> AccountDao::insertAccount(AccountsCompanion account)
{
    co_await _database.insert(_accounts, std::move(account));
}

void AccountDao::insertAccount(sql::Executor& executor, const AccountsCompanion& account) const
{
    executor.insert(_accounts, account);
}

QCoro::Task<> AccountDao::updateAccount(Account account)
{
    // The whole row is written, so pass an account that was read first and then changed: a field
    // left at its default overwrites the stored value.
    co_await _database.replace(_accounts, std::move(account));
}

void AccountDao::updateAccount(sql::Executor& executor, const Account& account) const
{
    executor.replace(_accounts, account);
}

QCoro::Task<> AccountDao::markAsSynced(QString accountId, qint64 serverVersion)
{
    // Only the two named fields are set, so this cannot undo an edit of another column, as a
    // replace with an older copy would.
    AccountsCompanion changes {.serverVersion = serverVersion, .isSynced = true};
    sql::Condition byId = sql::where(QStringLiteral("id = ?"), accountId);
    co_await _database.update(_accounts, std::move(changes), std::move(byId));
}

QCoro::Task<QList<AccountType>> AccountDao::getAllAccountTypes()
{
    auto select = sql::select(_accountTypes).orderBy(QStringLiteral("display_order ASC"));
    co_return co_await _database.get(std::move(select));
}

} // namespace ledrovo
