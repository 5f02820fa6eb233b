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

class AppBar;
class ProviderContainer;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QTabBar;
class Router;

namespace ledrovo
{

class DataTableView;
class MobileListView;
class RecordFilterProxyModel;

class ContactsScreen : public QWidget
{
    Q_OBJECT

public:
    ContactsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    int tabIndex() const { return _tabIndex; }
    const QString& searchText() const { return _search; }
    void setSearchText(const QString& text);
    // The rows shown: the tab's contacts that match the search.
    RecordTableModel<ContactWithBalance>* contacts() const { return _contacts; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _setTab(int index);
    void _listen();
    void _show();
    void _showStats(const AsyncValue<ContactStats>& stats);
    void _refresh();
    void _applyLayout();
    void _open(const QString& location);
    QCoro::Task<> _askSearch();

    ProviderContainer& _container;
    Router& _router;
    int _tabIndex = 0;
    QString _search;
    AsyncValue<QList<ContactWithBalance>> _rows = AsyncValue<QList<ContactWithBalance>>::loading();
    QMetaObject::Connection _rowsConnection;
    RecordTableModel<ContactWithBalance>* _contacts;
    RecordFilterProxyModel* _shown;

    QWidget* _desktopBar;
    AppBar* _mobileBar;
    QLineEdit* _searchEdit;
    QWidget* _statsRow;
    QProgressBar* _statsProgress;
    QList<QLabel*> _statValues;
    QTabBar* _tabBar;
    QStackedWidget* _views;
    DataTableView* _table;
    MobileListView* _list;
    QWidget* _empty;
    QLabel* _errorLabel;
    QWidget* _statusBar;
    QLabel* _countLabel;
    QLabel* _filterLabel;
    QWidget* _mobileAdd;
    bool _isDesktop = true;
};

} // namespace ledrovo
