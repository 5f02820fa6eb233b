/*
 * Keeps one ChartOfAccountsState in step with three providers and with what the user types. Each
 * change copies the current state, replaces its own fields and publishes the copy through
 * setState, so the other fields keep their values. The desktop filter is worked out from the state
 * on demand, while the search page asks the repository asynchronously and a generation counter
 * decides which answer may be published.
 */
#include "providers/accounts/ChartOfAccountsNotifier.h"

#include "platform/services/AppLogger.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"

namespace ledrovo
{

QList<Account> ChartOfAccountsState::visibleAccounts() const
{
    const QList<Account>* rows = accounts.valueOrNull();
    if (!rows)
        return {};
    // Types without a value count as an empty list: with a type filter set no account is visible
    // until they arrive, and without one they make no difference.
    const QList<AccountType> typeRows = types.valueOr({});
    return filterAccounts(*rows, typeRows, searchText, typeFilter);
}

AsyncValue<double> ChartOfAccountsState::balanceOf(const QString& accountId) const
{
    // Tested first, because a failed read without a value would otherwise be reported as loading.
    if (balances.hasError())
        return AsyncValue<double>::error(balances.error());
    const QHash<QString, double>* all = balances.valueOrNull();
    // Once the balances are there, an account missing from them reads as 0.0 rather than as
    // loading.
    return all ? AsyncValue<double>::data(all->value(accountId, 0.0)) : AsyncValue<double>::loading();
}

ChartOfAccountsNotifier::ChartOfAccountsNotifier(ProviderContainer& container)
    : StateNotifier(ChartOfAccountsState {})
    , _container(container)
{
    _container.listen(
        accountTypesProvider,
        this,
        [this](const AsyncValue<QList<AccountType>>& types) {
            // The state is read when the callback runs, so search texts and filters set since
            // construction survive.
            ChartOfAccountsState next = state();
            next.types = types;
            setState(std::move(next));
        },
        true);
    _container.listen(
        accountsProvider,
        this,
        [this](const AsyncValue<QList<Account>>& accounts) {
            ChartOfAccountsState next = state();
            next.accounts = accounts;
            setState(std::move(next));
        },
        true);
    _container.listen(
        accountBalancesProvider,
        this,
        [this](const AsyncValue<QHash<QString, double>>& balances) {
            ChartOfAccountsState next = state();
            next.balances = balances;
            setState(std::move(next));
        },
        true);
}

void ChartOfAccountsNotifier::setSearchText(const QString& text)
{
    ChartOfAccountsState next = state();
    next.searchText = text;
    setState(std::move(next));
}

void ChartOfAccountsNotifier::setTypeFilter(const std::optional<QString>& typeCode)
{
    ChartOfAccountsState next = state();
    next.typeFilter = typeCode;
    setState(std::move(next));
}

void ChartOfAccountsNotifier::refresh()
{
    // Only the accounts are invalidated; the new rows reach the state through the constructor's
    // listener.
    _container.invalidate(accountsProvider);
}

void ChartOfAccountsNotifier::setSearchQuery(const QString& query)
{
    // Raised for an empty query too, so a running search cannot refill cleared results. If "ca"
    // takes generation 1 and "cash" generation 2, a late answer to "ca" finds 1 != 2 and is
    // dropped.
    const quint64 generation = ++_searchGeneration;
    ChartOfAccountsState next = state();
    next.searchQuery = query;
    next.searchHasNoTenant = false;
    next.searchResults = query.isEmpty() ? AsyncValue<QList<Account>>::data({}) : AsyncValue<QList<Account>>::loading();
    setState(std::move(next));
    if (!query.isEmpty())
        startDetached(_search(query, generation), QStringLiteral("ChartOfAccountsNotifier::_search"));
}

QCoro::Task<> ChartOfAccountsNotifier::_search(QString query, quint64 generation)
{
    QPointer<ChartOfAccountsNotifier> self(this);
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    // A missing tenant and a failed search both end with this empty list; searchHasNoTenant tells
    // the first apart.
    AsyncValue<QList<Account>> results = AsyncValue<QList<Account>>::data({});
    if (tenantId) {
        const std::shared_ptr<AccountRepository> repository = _container.read(accountRepositoryProvider);
        const QString tenant = *tenantId;
        try {
            QList<Account> found = co_await repository->searchAccounts(tenant, query);
            results = AsyncValue<QList<Account>>::data(std::move(found));
        } catch (const std::exception& error) {
            AppLogger::e(QStringLiteral("Account search failed"), error);
        }
    }
    // The pointer is tested before the counter, since _searchGeneration cannot be read once the
    // notifier is deleted.
    if (!self || generation != _searchGeneration)
        co_return;
    // Copied after the wait, so changes made while the search ran are kept.
    ChartOfAccountsState next = state();
    next.searchResults = std::move(results);
    next.searchHasNoTenant = !tenantId;
    setState(std::move(next));
}

} // namespace ledrovo
