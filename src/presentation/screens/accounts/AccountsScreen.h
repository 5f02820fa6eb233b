#pragma once

// The chart of accounts: on desktop widths a toolbar with search and type filter, the type tree beside the
// accounts table and a status bar; on narrower widths the accounts grouped by type. Both lead to an account's
// page and to the new-account form, and open the account search page. Its state lives in the notifier, so a
// change of width keeps the search text and the filter.

#include <QWidget>

class ProviderContainer;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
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
struct Account;

class AccountsScreen : public QWidget
{
    Q_OBJECT

public:
    AccountsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~AccountsScreen() override;

    ChartOfAccountsNotifier& chart() const { return *_chart; }
    RecordTableModel<Account>* accountsModel() const { return _accounts; }
    QStandardItemModel* groupsModel() const { return _groups; }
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
    QStandardItemModel* _groups;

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
