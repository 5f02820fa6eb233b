/*
 * Holds the builder functions behind the ledger's data providers, in two shapes: coroutines that
 * read once and finish, and plain functions that return a stream. Where a tenant is needed, the
 * repository is watched before the tenant check, so the same dependencies are registered with or
 * without a tenant and the builder runs again once an id arrives. In the coroutines the repository
 * pointer lives in the frame across the await, and the repository holds the database, so a rebuild
 * in between cannot destroy either under a running read.
 */
#include "providers/DataProviders.h"

#include "providers/BookChanges.h"
#include "providers/WatchedStream.h"

namespace ledrovo::DataProviders
{

// Every builder watches what it needs before its first suspension: the Ref is only valid while it runs. The
// balances, ledgers and statements watch the book's changes: a value kept for a screen that is closed now is
// read anew when it opens again, whatever wrote to the book meanwhile (a sale, a payment, a posting, the sync).

QCoro::Task<QList<AccountType>> accountTypes(Ref& ref)
{
    // No tenant id is involved, so this neither waits for a tenant nor runs again when the tenant
    // changes.
    std::shared_ptr<AccountRepository> repository = ref.watch(accountRepositoryProvider);
    co_return co_await repository->getAccountTypes();
}

Stream<QList<Account>> accounts(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<AccountRepository> repository = ref.watch(accountRepositoryProvider);
    // An id that is still being resolved looks the same as no tenant: listeners get one empty list
    // now and the real rows after the id is set and this runs again.
    if (!tenantId)
        return Stream<QList<Account>>::just({});
    // The id is captured by value because this is no coroutine: its locals are gone once the
    // stream has been returned.
    return watchedStream<QList<Account>>(
        repository,
        [tenantId = *tenantId](const AccountRepository& source, QObject* context, auto onData, auto onError) {
            source.watchAccounts(tenantId, context, onData, onError);
        });
}

QCoro::Task<std::optional<Account>> account(Ref& ref, QString accountId)
{
    // There is no early return here: the id is handed on even when it is none, and the repository
    // decides what that means.
    std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<AccountRepository> repository = ref.watch(accountRepositoryProvider);
    co_return co_await repository->getAccountById(std::move(accountId), std::move(tenantId));
}

QCoro::Task<double> accountBalance(Ref& ref, QString accountId)
{
    // Only the change of the counter matters, its value is dropped. A sale that writes an entry
    // and its lines in one burst moves it once, say from 7 to 8, so the balance is read again
    // once.
    ref.watch(bookChangesProvider);
    std::shared_ptr<TransactionRepository> repository = ref.watch(transactionRepositoryProvider);
    co_return co_await repository->getAccountBalance(std::move(accountId));
}

QCoro::Task<QHash<QString, double>> accountBalances(Ref& ref)
{
    ref.watch(bookChangesProvider);
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<TransactionRepository> repository = ref.watch(transactionRepositoryProvider);
    // An empty hash can mean that no tenant is known yet, so a missing account id is not the same
    // as a balance of 0.0.
    if (!tenantId)
        co_return QHash<QString, double> {};
    co_return co_await repository->getAccountBalances(*tenantId);
}

QCoro::Task<AccountLedger> accountLedger(Ref& ref, QString accountId)
{
    ref.watch(bookChangesProvider);
    std::shared_ptr<TransactionRepository> repository = ref.watch(transactionRepositoryProvider);
    co_return co_await repository->getAccountLedger(std::move(accountId));
}

Stream<QList<Transaction>> transactions(Ref& ref, std::optional<QString> status)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<TransactionRepository> repository = ref.watch(transactionRepositoryProvider);
    if (!tenantId)
        return Stream<QList<Transaction>>::just({});
    // A status of none is passed on as it is and stands for entries of any status; the draft and
    // posted providers pass their status text through this same function.
    return watchedStream<QList<Transaction>>(
        repository,
        [tenantId = *tenantId,
         status](const TransactionRepository& source, QObject* context, auto onData, auto onError) {
            source.watchTransactions(tenantId, status, context, onData, onError);
        });
}

QCoro::Task<std::optional<TransactionWithLines>> transaction(Ref& ref, QString transactionId)
{
    // The book's changes are not watched here, which is why DraftPosting::post invalidates this
    // entry's provider after posting.
    std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<TransactionRepository> repository = ref.watch(transactionRepositoryProvider);
    co_return co_await repository->getTransactionById(std::move(transactionId), std::move(tenantId));
}

QCoro::Task<std::optional<TrialBalance>> trialBalance(Ref& ref)
{
    ref.watch(bookChangesProvider);
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<TransactionRepository> repository = ref.watch(transactionRepositoryProvider);
    // None means that there is no tenant, which keeps it distinct from a trial balance without
    // rows.
    if (!tenantId)
        co_return std::nullopt;
    co_return co_await repository->getTrialBalance(*tenantId);
}

QCoro::Task<std::optional<AccountingEquation>> accountingEquation(Ref& ref)
{
    ref.watch(bookChangesProvider);
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<TransactionRepository> repository = ref.watch(transactionRepositoryProvider);
    if (!tenantId)
        co_return std::nullopt;
    co_return co_await repository->verifyAccountingEquation(*tenantId);
}

QCoro::Task<std::optional<double>> exchangeRate(Ref& ref, CurrencyPair pair)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<CurrencyRepository> repository = ref.watch(currencyRepositoryProvider);
    if (!tenantId)
        co_return std::nullopt;
    // The direction matters: USD to EUR and EUR to USD are different keys of the provider family,
    // each with its own value.
    co_return co_await repository->getLatestRate(*tenantId, pair.from, pair.to);
}

Stream<QList<Currency>> currencies(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<CurrencyRepository> repository = ref.watch(currencyRepositoryProvider);
    if (!tenantId)
        return Stream<QList<Currency>>::just({});
    return watchedStream<QList<Currency>>(
        repository, [](const CurrencyRepository& source, QObject* context, auto onData, auto onError) {
            // The tenant id only decides whether the list is shown; it is not part of the query.
            source.watchCurrencies(context, onData, onError);
        });
}

QCoro::Task<QList<BankTransaction>> pendingBankTransactions(Ref& ref)
{
    // A single read, not a stream: the list is read again when the tenant id or the repository
    // changes, or when the provider is invalidated.
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<BankTransactionRepository> repository = ref.watch(bankTransactionRepositoryProvider);
    if (!tenantId)
        co_return QList<BankTransaction> {};
    co_return co_await repository->getPendingTransactions(*tenantId);
}

} // namespace ledrovo::DataProviders
