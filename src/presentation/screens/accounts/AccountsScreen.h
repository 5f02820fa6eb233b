#pragma once

// The chart of accounts: on desktop widths a toolbar with search and type filter, the type tree beside the
// accounts table and a status bar; on narrower widths the accounts grouped by type. Both lead to an account's
// page and to the new-account form, and open the account search page. Its state lives in the notifier, so a
// change of width keeps the search text and the filter.

#include "data/database/tables/AccountTypes.h"
#include "data/database/tables/Accounts.h"
#include "platform/state/AsyncValue.h"

#include <QWidget>

class ProviderContainer;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeView;
class QVBoxLayout;
class Router;

namespace ledrovo
{

class AccountSearchPage;
class ChartOfAccountsNotifier;
class DataTableView;
class PageScaffold;
template <typename T>
class RecordTableModel;
template <typename Group, typename Record>
class RecordTreeModel;

// A group of the narrow chart: an account type and how many accounts it holds.
struct AccountGroup
{
    AccountType type;
    int count = 0;

    bool operator==(const AccountGroup&) const = default;
};

// An account of the narrow chart with its balance; the same when it reads the same.
struct AccountLine
{
    Account account;
    AsyncValue<double> balance = AsyncValue<double>::loading();

    friend bool operator==(const AccountLine& first, const AccountLine& second);
};

class AccountsScreen : public QWidget
{
    Q_OBJECT

public:
    AccountsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~AccountsScreen() override;

    ChartOfAccountsNotifier& chart() const { return *_chart; }
    RecordTableModel<Account>* accountsModel() const { return _accounts; }
    // The narrow chart: the account types that hold accounts, each with its accounts.
    RecordTreeModel<AccountGroup, AccountLine>* groupsModel() const { return _groups; }
    bool isDesktopLayout() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildDesktop();
    QWidget* _buildMobile();
    QWidget* _buildTypeTree();
    void _render();
    void _renderTypeTree();
    void _renderGroups();
    void _chooseLayout();
    void _showPage(QWidget* page);
    void _openAccount(const QString& accountId);
    void _newAccount();
    void _showSearch();

    Router& _router;
    ChartOfAccountsNotifier* _chart;
    RecordTableModel<Account>* _accounts;
    RecordTreeModel<AccountGroup, AccountLine>* _groups;

    QStackedWidget* _pages;
    QWidget* _desktop;
    PageScaffold* _mobile;
    AccountSearchPage* _search;

    QLineEdit* _searchLineEdit = nullptr;
    QComboBox* _typeComboBox = nullptr;
    QVBoxLayout* _typeTreeColumn = nullptr;
    PageScaffold* _tableArea = nullptr;
    DataTableView* _table = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _filterLabel = nullptr;
    QTreeView* _groupsTree = nullptr;
    QPushButton* _tableAddButton = nullptr;
    QPushButton* _mobileAddButton = nullptr;
};

} // namespace ledrovo
