#pragma once

// The customers and suppliers of the business with their open balances: three tabs (all, customers, vendors),
// a search over names, codes, phones and e-mail, the counts on wide windows, and the way to a new contact and
// to each contact's page. The tab and the search live here, outside either layout, so a resize keeps them.

#include "core/widgets/RecordTableModel.h"
#include "data/repositories/ContactStats.h"
#include "data/repositories/ContactWithBalance.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class ProviderContainer;
class QLabel;
class QProgressBar;
class QTabBar;
class Router;

namespace ledrovo
{

class ListPage;
class RecordFilterProxyModel;

class ContactsScreen : public QWidget
{
    Q_OBJECT

public:
    ContactsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    int tabIndex() const { return _tabIndex; }
    QString searchText() const;
    void setSearchText(const QString& text);
    // The rows shown: the tab's contacts that match the search.
    RecordTableModel<ContactWithBalance>* contacts() const { return _contacts; }
    ListPage* page() const { return _page; }

private:
    void _setTab(int index);
    void _listen();
    void _search(const QString& text);
    QCoro::Task<> _show();
    void _showStats(const AsyncValue<ContactStats>& stats);
    void _refresh();
    void _openNew();

    ProviderContainer& _container;
    Router& _router;
    int _tabIndex = 0;
    int _searchRun = 0;
    AsyncValue<QList<ContactWithBalance>> _rows = AsyncValue<QList<ContactWithBalance>>::loading();
    QMetaObject::Connection _rowsConnection;
    RecordTableModel<ContactWithBalance>* _contacts;
    RecordFilterProxyModel* _shown;
    ListPage* _page;

    QWidget* _statsRow;
    QProgressBar* _statsProgress;
    QList<QLabel*> _statValues;
    QTabBar* _tabBar;
    QLabel* _countLabel;
    QLabel* _filterLabel;
};

} // namespace ledrovo
