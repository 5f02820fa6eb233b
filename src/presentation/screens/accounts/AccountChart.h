#pragma once

// What the chart of accounts shows, apart from its layout: the accounts table's columns, the narrow chart's groups
// (an account type and its accounts with their balances), the account-type filters with their counts and the shape
// that tells a change of balances from one a render must redraw, all read from the chart's state.

#include "data/database/tables/AccountTypes.h"
#include "data/database/tables/Accounts.h"
#include "kit/ColumnDescriptor.h"
#include "kit/FilterList.h"
#include "kit/RecordTreeModel.h"
#include "platform/state/AsyncValue.h"

#include <QList>

namespace ledrovo
{

class ChartOfAccountsNotifier;
struct ChartOfAccountsState;

// The role of a line of the narrow chart that holds its account's id.
inline constexpr int chartAccountIdRole = Qt::UserRole + 1;

// A group of the narrow chart: an account type and how many accounts it holds.
struct AccountGroup
{
    AccountType type;
    int count = 0;

    bool operator==(const AccountGroup&) const = default;
};

// An account of the chart with its balance (a row of the table, a line of the narrow chart); the same when it reads
// the same, so a balance read again changes its row in place.
struct AccountLine
{
    Account account;
    AsyncValue<double> balance = AsyncValue<double>::loading();

    friend bool operator==(const AccountLine& first, const AccountLine& second);
};

using AccountGroupsModel = RecordTreeModel<AccountGroup, AccountLine>;

// The columns of the accounts table.
enum class AccountColumn
{
    Code,
    Name,
    Type,
    Balance,
    Count,
};

// The columns of the narrow chart: a type or an account (its name over its code), and an account's balance.
enum class AccountGroupColumn
{
    Line,
    Balance,
    Count,
};

// Code, name, type (in its colour) and balance; the type is read from the chart when drawn.
QList<ColumnDescriptor<AccountLine>> accountColumns(ChartOfAccountsNotifier* chart);
// The table's rows: the accounts the search text and the type filter leave, with their balances.
QList<AccountLine> visibleAccountLines(const ChartOfAccountsState& state);
// Name and code, then the balance.
AccountGroupsModel* newAccountGroupsModel(QObject* parent);
// The account types that hold accounts, each with its accounts, in the types' order.
QList<AccountGroupsModel::Branch> accountGroupsOf(const ChartOfAccountsState& state);
// "Every account", then one filter per account type (keyed by its code), with their counts.
QList<FilterItem> accountTypeFilters(const ChartOfAccountsState& state);
// Everything of the chart's state a render shows but the balances: two states of one shape differ in balances only.
QString accountChartShape(const ChartOfAccountsState& state);

} // namespace ledrovo
