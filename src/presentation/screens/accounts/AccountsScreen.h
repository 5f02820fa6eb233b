#pragma once

// The chart of accounts: on desktop widths a toolbar with search and type filter, the type tree beside the
// accounts table and a status bar; on narrower widths the accounts grouped by type. Both lead to an account's
// page and to the new-account form, and open the account search page. Its state lives in the notifier, so a
// change of width keeps the search text and the filter.

#include "core/widgets/ListScreenParts.h"
#include "presentation/screens/accounts/AccountChart.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledrovo
{

class AccountSearchPage;
class ChartOfAccountsNotifier;
class DataTableView;
class FilterList;
class PageScaffold;
class WidthPages;

class AccountsScreen : public QWidget
{
    Q_OBJECT

public:
    AccountsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~AccountsScreen() override;

    ChartOfAccountsNotifier& chart() const { return *_chart; }
    RecordTableModel<Account>* accountsModel() const { return _accounts; }
    // The narrow chart: the account types that hold accounts, each with its accounts.
    AccountGroupsModel* groupsModel() const { return _groups; }
    bool isDesktopLayout() const;

private:
    QWidget* _buildDesktop();
    QWidget* _buildMobile();
    void _render();
    void _renderTypeTree();
    void _renderGroups();
    void _openAccount(const QString& accountId);
    void _newAccount();
    void _showSearch();

    Router& _router;
    ChartOfAccountsNotifier* _chart;
    RecordTableModel<Account>* _accounts;
    AccountGroupsModel* _groups;

    WidthPages* _pages;
    PageScaffold* _mobile;
    AccountSearchPage* _search;

    QLineEdit* _searchLineEdit = nullptr;
    QComboBox* _typeComboBox = nullptr;
    FilterList* _typeList = nullptr;
    PageScaffold* _tableArea = nullptr;
    DataTableView* _table = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _filterLabel = nullptr;
    QPushButton* _tableAddButton = nullptr;
    QPushButton* _mobileAddButton = nullptr;
};

} // namespace ledrovo
