#pragma once

// The tenant's sales and purchase invoices ("/invoices"). On a wide window: a toolbar with the search field and
// the status choice, the totals with the kind chips, the table and a status bar; on a narrow one: the app bar
// with the status menu, the kind tabs, the totals card and a list of cards. The kind, the status and the search
// text live in this object, so a change of width keeps them. The rows follow the watched invoices; the
// filtering of a large book runs on a worker thread. A row opens the invoice's details; the empty table offers
// the quick-create dialog.

#include "data/repositories/InvoiceStats.h"
#include "data/repositories/InvoiceWithDetails.h"
#include "platform/state/AsyncValue.h"
#include "providers/invoices/InvoiceList.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class AppBar;
class ProviderContainer;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class Router;

namespace ledrovo
{

class DataTableView;
class InvoiceStatsCard;
class InvoiceStatsStrip;
class MobileListView;
class RecordFilterProxyModel;
template <typename T>
class RecordTableModel;

class InvoicesScreen : public QWidget
{
    Q_OBJECT

public:
    InvoicesScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    const InvoiceList::Filter& filter() const { return _filter; }
    void setKind(InvoiceList::Kind kind);
    void setStatusFilter(const QString& status);
    // The invoices on show after the kind, status and (on desktop) search filters.
    const QList<InvoiceWithDetails>& shownInvoices() const { return _shown; }
    void openInvoice(const QString& invoiceId);
    QCoro::Task<> openQuickCreate();

signals:
    // The shown rows were replaced.
    void rowsShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildToolbar();
    void _renderInvoices(const AsyncValue<QList<InvoiceWithDetails>>& invoices);
    void _renderStats(const AsyncValue<InvoiceStats>& stats);
    QCoro::Task<> _runFilter();
    void _showRows();
    void _applyLayout();
    bool _isDesktop() const;

    ProviderContainer& _container;
    Router& _router;
    InvoiceList::Filter _filter;
    QList<InvoiceWithDetails> _delivered;
    QList<InvoiceWithDetails> _shown;
    bool _isLoaded = false;
    QString _errorText;
    int _filterRun = 0;
    bool _wasDesktop = true;

    RecordTableModel<InvoiceWithDetails>* _model = nullptr;
    RecordFilterProxyModel* _rows = nullptr;
    AppBar* _appBar = nullptr;
    QToolButton* _statusMenuButton = nullptr;
    QTabBar* _tabBar = nullptr;
    QWidget* _toolbar = nullptr;
    QLineEdit* _searchEdit = nullptr;
    QComboBox* _statusBox = nullptr;
    InvoiceStatsStrip* _desktopStats = nullptr;
    InvoiceStatsCard* _mobileStats = nullptr;
    QStackedWidget* _content = nullptr;
    DataTableView* _table = nullptr;
    MobileListView* _list = nullptr;
    QLabel* _stateIconLabel = nullptr;
    QLabel* _stateTextLabel = nullptr;
    QPushButton* _quickCreateButton = nullptr;
    QWidget* _statusBar = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _filterLabel = nullptr;
    QPushButton* _mobileAddButton = nullptr;
};

} // namespace ledrovo
