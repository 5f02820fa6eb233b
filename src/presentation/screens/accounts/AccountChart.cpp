/*
 * Translates the chart-of-accounts state into what its views consume: table columns, flat lines, a
 * tree grouped by account type, filter entries and a text that identifies the chart's shape. Apart
 * from the columns, which keep the notifier and look types up later, the functions work on the
 * state passed in and keep nothing. The tree model gets its cell contents through groupData and
 * lineData, while table cells go through the column descriptors. Balances travel as asynchronous
 * values, so a line can exist before its amount is known.
 */
#include "presentation/screens/accounts/AccountChart.h"

#include "gui/theme/AppTheme.h"
#include "kit/AccountTypeLook.h"
#include "presentation/screens/accounts/AccountBalanceText.h"
#include "providers/accounts/AccountScreenState.h"
#include "providers/accounts/ChartOfAccountsNotifier.h"

#include <QCoreApplication>

#include <functional>

namespace ledrovo
{

namespace
{

constexpr int typeCodeRole = Qt::UserRole + 2;

// Free functions have no tr(), so the translation context is named here. Without a translation the
// source text comes back.
QString accountChartText(const char* text)
{
    return QCoreApplication::translate("ledrovo::AccountsScreen", text);
}

QVariant groupData(const AccountGroup& group, int column, int role)
{
    const AccountTypeLook look = accountTypeLook(group.type.code);
    // Answered before the column check, so that the tint covers the whole group row and not just
    // its first cell.
    if (role == Qt::BackgroundRole)
        return accountTypeTint(look.color);
    if (column != columnIndex(AccountGroupColumn::Line))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return group.type.nameAr + QLatin1Char('\n') + QString::number(group.count)
            + QCoreApplication::translate("AccountsScreen", " حساب");
    case Qt::DecorationRole:
        return Icons::icon(look.icon, IconStyle::Outlined, look.color);
    case typeCodeRole:
        return group.type.code;
    default:
        return {};
    }
}

QVariant lineData(const AccountLine& line, int column, int role)
{
    if (column == columnIndex(AccountGroupColumn::Balance))
        return AccountBalanceText::cellData(line.balance, role);
    // The account's id is available only outside the Balance column, which passes every role to
    // cellData.
    if (role == Qt::DisplayRole)
        return accountDisplayName(line.account) + QLatin1Char('\n') + line.account.code;
    return role == chartAccountIdRole ? QVariant(line.account.id) : QVariant();
}

// Condenses an asynchronous list to a short text: its loading state, its error, or its size and
// hash. value() is reached only once loading and error are ruled out.
template <typename T>
QString shapeOfValue(const AsyncValue<QList<T>>& value, const std::function<size_t(const T&)>& hashOf)
{
    if (value.isLoading())
        return QStringLiteral("loading");
    if (value.hasError())
        return QStringLiteral("error ") + value.errorText();
    size_t hash = 0;
    // Each hash seeds the next, so the order of the items counts as well as their content. An
    // empty list gives "0 0".
    for (const T& item : value.value())
        hash = qHashMulti(hash, hashOf(item));
    return QString::number(value.value().size()) + QLatin1Char(' ') + QString::number(hash);
}

} // namespace

// Compares balances as they are displayed: 10.001 and 10.004 both read "10.00" and count as equal,
// while loading and failed balances differ by their placeholders.
bool operator==(const AccountLine& first, const AccountLine& second)
{
    return first.account == second.account
        && AccountBalanceText::text(first.balance) == AccountBalanceText::text(second.balance);
}

QList<ColumnDescriptor<AccountLine>> accountColumns(ChartOfAccountsNotifier* chart)
{
    using Column = ColumnDescriptor<AccountLine>;
    // Looks the type up at each call, so types that load later appear without new columns. The
    // lambda holds the bare pointer, so the notifier must outlive the columns.
    const auto typeOf = [chart](const AccountLine& line) {
        return findAccountType(chart->state().types.valueOr({}), line.account.accountTypeId);
    };
    using enum AccountColumn;
    return columnsInOrder<AccountColumn, AccountLine>({
        {Code,
         Column::text(accountChartText("رقم الحساب"), [](const AccountLine& line) { return line.account.code; })
             .withRole([](const AccountLine&, int role) {
                 return role == Qt::FontRole ? QVariant(AccountBalanceText::monospaceFont()) : QVariant();
             })},
        {Name,
         Column::text(accountChartText("اسم الحساب"),
                      [](const AccountLine& line) { return accountDisplayName(line.account); })
             .withWidthShare(2)},
        {Type,
         Column::text(accountChartText("النوع"),
                      [typeOf](const AccountLine& line) {
                          const std::optional<AccountType> type = typeOf(line);
                          return type ? type->nameAr : QStringLiteral("-");
                      })
             .withRole([typeOf](const AccountLine& line, int role) -> QVariant {
                 const std::optional<AccountType> type = typeOf(line);
                 // While the type is unknown the cell shows "-" and keeps the view's own colours.
                 if (!type)
                     return {};
                 const QColor color = accountTypeLook(type->code).color;
                 if (role == Qt::ForegroundRole)
                     return color;
                 if (role == Qt::BackgroundRole)
                     return accountTypeTint(color);
                 return {};
             })},
        {Balance,
         AccountBalanceText::column<AccountLine>(accountChartText("الرصيد"),
                                                 [](const AccountLine& line) { return line.balance; })},
    });
}

QList<AccountLine> visibleAccountLines(const ChartOfAccountsState& state)
{
    QList<AccountLine> lines;
    for (const Account& account : state.visibleAccounts())
        lines.append({account, state.balanceOf(account.id)});
    return lines;
}

// Groups are identified by type code and lines by account id, values that stay the same when the
// branches are built again from a newer state.
AccountGroupsModel* newAccountGroupsModel(QObject* parent)
{
    return new AccountGroupsModel(
        columnIndex(AccountGroupColumn::Count),
        [](const AccountGroup& group) { return group.type.code; },
        [](const AccountLine& line) { return line.account.id; },
        &groupData,
        &lineData,
        parent);
}

// Works on the full account list, so neither the type filter nor the search narrows the tree.
// Branches follow the order of the types, and lines that of the accounts. Lists not yet available
// count as empty and give an empty tree.
QList<AccountGroupsModel::Branch> accountGroupsOf(const ChartOfAccountsState& state)
{
    const QList<Account> accounts = state.accounts.valueOr({});
    const QHash<qint64, int> counts = countAccountsByType(accounts);
    QList<AccountGroupsModel::Branch> tree;
    for (const AccountType& type : state.types.valueOr({})) {
        const int count = counts.value(type.id);
        // Types without accounts get no branch: with 3 accounts of the first type, none of the
        // second and 1 of the third, the tree has two branches, counting 3 and 1.
        if (count == 0)
            continue;
        QList<AccountLine> lines;
        for (const Account& account : accounts) {
            if (account.accountTypeId == type.id)
                lines.append({account, state.balanceOf(account.id)});
        }
        tree.append({AccountGroup {type, count}, lines});
    }
    return tree;
}

// The first entry, with an empty key, stands for all accounts. Counts come from the full list, so
// they do not change when a filter is chosen. Unlike in the tree, a type without accounts keeps
// its entry, with count 0.
QList<FilterItem> accountTypeFilters(const ChartOfAccountsState& state)
{
    const ThemeData& theme = AppTheme::current();
    const QList<Account> accounts = state.accounts.valueOr({});
    const QHash<qint64, int> counts = countAccountsByType(accounts);
    // No type filter means that all accounts are chosen, which gives the first icon the primary
    // colour.
    const bool isAllChosen = !state.typeFilter;
    QList<FilterItem> items {{.key = {},
                              .objectName = QStringLiteral("allAccountsTypeItem"),
                              .icon = Icons::icon(IconName::AccountTree,
                                                  IconStyle::Outlined,
                                                  isAllChosen ? theme.primary : theme.onSurfaceVariant),
                              .label = accountChartText("جميع الحسابات"),
                              .count = static_cast<int>(accounts.size())}};
    for (const AccountType& type : state.types.valueOr({})) {
        const AccountTypeLook look = accountTypeLook(type.code);
        items.append({.key = type.code,
                      .objectName = type.code + QStringLiteral("TypeItem"),
                      .icon = Icons::icon(look.icon, IconStyle::Outlined, look.color),
                      .label = type.nameAr,
                      .count = counts.value(type.id)});
    }
    return items;
}

// Two states with the same accounts, types, search and filter give the same text. Balances are
// left out, so an arriving amount does not change it. Only the fields hashed here count: another
// field that should alter the shape has to be added.
QString accountChartShape(const ChartOfAccountsState& state)
{
    const std::function<size_t(const Account&)> account = [](const Account& item) {
        return qHashMulti(0, item.id, item.code, item.nameEn, item.nameAr.value_or(QString()), item.accountTypeId);
    };
    const std::function<size_t(const AccountType&)> type
        = [](const AccountType& item) { return qHashMulti(0, item.id, item.code, item.nameAr); };
    // The control character used as separator keeps neighbouring fields apart; without it, "ab"
    // followed by "c" would read the same as "a" followed by "bc".
    return QStringList {shapeOfValue(state.accounts, account),
                        shapeOfValue(state.types, type),
                        state.searchText,
                        state.typeFilter.value_or(QStringLiteral("-")),
                        state.searchQuery,
                        shapeOfValue(state.searchResults, account),
                        state.searchHasNoTenant ? QStringLiteral("no tenant") : QString()}
        .join(QChar(0x1f));
}

} // namespace ledrovo
