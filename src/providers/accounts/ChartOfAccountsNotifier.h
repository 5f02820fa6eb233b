#pragma once

// The state of the chart of accounts: the tenant's accounts and the account types as the providers give them,
// each account's balance, the desktop search text and type filter, and the search page's query and results.
// The screen draws this state; tests drive it without widgets. UI thread only.
//
//     ChartOfAccountsNotifier chart(container);
//     chart.setTypeFilter(QStringLiteral("expense"));
//     chart.state().visibleAccounts();

#include "platform/state/AsyncValue.h"
#include "platform/state/StateNotifier.h"
#include "providers/accounts/AccountScreenState.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

namespace ledrovo
{

class ProviderContainer;

struct ChartOfAccountsState
{
    AsyncValue<QList<Account>> accounts = AsyncValue<QList<Account>>::loading();
    AsyncValue<QList<AccountType>> types = AsyncValue<QList<AccountType>>::loading();
    // Every account's balance by account id, read together; an account missing from them has no posted line.
    AsyncValue<QHash<QString, double>> balances = AsyncValue<QHash<QString, double>>::loading();
    QString searchText;
    // The code of the chosen account type; none shows every type.
    std::optional<QString> typeFilter;

    // The search page: its query and the accounts found for it (loading while the search runs).
    QString searchQuery;
    // A failed search finds nothing; the failure goes to the log.
    AsyncValue<QList<Account>> searchResults = AsyncValue<QList<Account>>::data({});
    bool searchHasNoTenant = false;

    // The desktop table's rows: the accounts after the search text and the type filter.
    QList<Account> visibleAccounts() const;
    AsyncValue<double> balanceOf(const QString& accountId) const;
};

class ChartOfAccountsNotifier : public StateNotifier<ChartOfAccountsState>
{
public:
    explicit ChartOfAccountsNotifier(ProviderContainer& container);

    void setSearchText(const QString& text);
    void setTypeFilter(const std::optional<QString>& typeCode);
    // Reads the accounts again.
    void refresh();

    // Searches the tenant's accounts by code, Arabic name or English name (English without regard to case);
    // an answer for an older query is dropped.
    void setSearchQuery(const QString& query);

private:
    QCoro::Task<> _search(QString query, quint64 generation);

    ProviderContainer& _container;
    quint64 _searchGeneration = 0;
};

} // namespace ledrovo
