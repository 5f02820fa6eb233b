#pragma once

// The list of the business's journal entries: on desktop a toolbar with search and filter, tabs, a table and a
// status bar; on narrower windows three tabbed lists (all, drafts, posted) and a button for a new entry. The
// rows come from watched queries, so a saved or posted entry shows up in its tabs at once. The tab and the
// search text live in the screen, not in either layout, so a resize keeps them.

#include "core/widgets/RecordTableModel.h"
#include "data/database/tables/Transactions.h"
#include "platform/state/AsyncValue.h"
#include "presentation/screens/transactions/TransactionPresentation.h"

#include <QList>
#include <QWidget>

#include <array>

class ProviderContainer;
class QLabel;
class QLineEdit;
class QTabBar;
class QTabWidget;
class Router;

namespace ledrovo
{

class DataTableView;
class MobileListView;
class PageScaffold;
class RecordFilterProxyModel;

class TransactionsScreen : public QWidget
{
    Q_OBJECT

public:
    TransactionsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    TransactionsTab tab() const { return _tab; }
    // The rows of the desktop table, after search and tab.
    RecordTableModel<Transaction>* tableModel() const { return _tableModel; }
    // The rows of a mobile list; none until the window has been narrow.
    RecordTableModel<Transaction>* listModel(TransactionsTab tab) const { return _listModels[index(tab)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int tabCount = static_cast<int>(TransactionsTab::Count);
    static qsizetype index(TransactionsTab tab) { return static_cast<qsizetype>(tab); }

    QWidget* _buildDesktop();
    QWidget* _buildMobile();
    void _watchTabLists();
    void _selectTab(TransactionsTab tab);
    void _showEntries(TransactionsTab tab, const AsyncValue<QList<Transaction>>& entries);
    void _showDesktopRows();
    void _open(const QString& entryId);
    void _openNew();

    ProviderContainer& _container;
    Router& _router;
    TransactionsTab _tab = TransactionsTab::All;
    bool _isWatchingTabLists = false;
    QString _search;
    std::array<AsyncValue<QList<Transaction>>, tabCount> _entries {AsyncValue<QList<Transaction>>::loading(),
                                                                   AsyncValue<QList<Transaction>>::loading(),
                                                                   AsyncValue<QList<Transaction>>::loading()};
    RecordTableModel<Transaction>* _tableModel;
    RecordFilterProxyModel* _tableRows;
    std::array<RecordTableModel<Transaction>*, tabCount> _listModels {};
    std::array<RecordFilterProxyModel*, tabCount> _listRows {};
    std::array<PageScaffold*, tabCount> _listPages {};
    QWidget* _desktop;
    QWidget* _mobile = nullptr;
    PageScaffold* _tablePage;
    QTabBar* _desktopTabBar;
    QTabWidget* _mobileTabs = nullptr;
    QLineEdit* _searchLineEdit;
    QLabel* _countLabel;
};

} // namespace ledrovo
