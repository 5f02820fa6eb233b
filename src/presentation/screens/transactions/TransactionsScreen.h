#pragma once

// The list of the business's journal entries, on the kit's list page: a toolbar with search and filter, the tabs
// (all, drafts, posted), a table and a status bar on desktop; the search field, the tabs, tiles and a button for
// a new entry on narrower windows. Each tab's rows come from its watched query, updated by id, so a saved or
// posted entry moves between the tabs at once. The tab and the search text live in the screen, not in either
// layout, so a resize keeps them.

#include "data/database/tables/Transactions.h"
#include "kit/ListScreenParts.h"
#include "kit/RecordTableModel.h"
#include "platform/state/AsyncValue.h"
#include "presentation/screens/transactions/TransactionPresentation.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabBar;

namespace ledrovo
{

class TransactionsScreen : public QWidget
{
    Q_OBJECT

public:
    TransactionsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    TransactionsTab tab() const { return _tab; }
    // The rows shown at either width: the tab's newest entries that match the search.
    RecordTableModel<Transaction>* tableModel() const { return _tableModel; }
    ListPage* page() const { return _page; }

private:
    static constexpr int tabCount = static_cast<int>(TransactionsTab::Count);
    static qsizetype index(TransactionsTab tab) { return static_cast<qsizetype>(tab); }

    void _selectTab(TransactionsTab tab);
    void _watchTab();
    void _showEmptyState();
    void _showRows();
    void _open(const QString& entryId);
    void _openNew();

    ProviderContainer& _container;
    Router& _router;
    TransactionsTab _tab = TransactionsTab::All;
    AsyncValue<QList<Transaction>> _entries = AsyncValue<QList<Transaction>>::loading();
    QMetaObject::Connection _entriesWatch;
    RecordTableModel<Transaction>* _tableModel;
    RecordFilterProxyModel* _tableRows;
    ListPage* _page;
    QTabBar* _tabBar;
    QPushButton* _emptyAddButton;
    QLabel* _countLabel;
};

} // namespace ledrovo
