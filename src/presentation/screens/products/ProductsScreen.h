#pragma once

// The products and services list ("/products"). On a wide window: a toolbar with the search field and the type
// menu, the count chips, the type tabs, the table and a status bar; on a narrow one: the app bar, the tabs and
// a list. The type, the search text and the rows live in this object, so a change of width keeps them. The
// rows come from the watched stream of the selected type; the search runs on a worker thread.

#include "data/database/tables/Products.h"
#include "data/repositories/ProductStats.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class AppBar;
class ProviderContainer;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class Router;

namespace ledrovo
{

class DataTableView;
class MobileListView;
class RecordFilterProxyModel;
template <typename T>
class RecordTableModel;

class ProductsScreen : public QWidget
{
    Q_OBJECT

public:
    ProductsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    QString typeFilter() const { return _typeFilter; }
    QString searchText() const { return _searchText; }
    // The products on show: the delivered ones that the search keeps.
    const QList<Product>& shownProducts() const { return _shown; }

signals:
    // The shown rows were replaced (after a delivery, a change of type or a search).
    void rowsShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildToolbar();
    QWidget* _buildChips();
    void _setTypeFilter(const QString& typeFilter);
    void _watchProducts();
    void _renderProducts(const AsyncValue<QList<Product>>& products);
    void _renderStats(const AsyncValue<ProductStats>& stats);
    QCoro::Task<> _runSearch();
    void _showRows();
    void _applyLayout();

    ProviderContainer& _container;
    Router& _router;
    QString _typeFilter = QStringLiteral("all");
    QString _searchText;
    // What the stream delivered last, and what the rows show: the shown state changes only when the search over
    // a delivery ends, so the page never pairs a new delivery's state with the previous delivery's rows.
    QList<Product> _delivered;
    bool _isDelivered = false;
    QString _deliveryError;
    QList<Product> _shown;
    bool _isLoaded = false;
    QString _errorText;
    int _searchRun = 0;
    QMetaObject::Connection _productsWatch;

    RecordTableModel<Product>* _model = nullptr;
    RecordFilterProxyModel* _rows = nullptr;
    AppBar* _appBar = nullptr;
    QWidget* _toolbar = nullptr;
    QLineEdit* _searchEdit = nullptr;
    QWidget* _chipsBand = nullptr;
    QWidget* _chips = nullptr;
    QTabBar* _tabBar = nullptr;
    QStackedWidget* _content = nullptr;
    DataTableView* _table = nullptr;
    MobileListView* _list = nullptr;
    QLabel* _stateIconLabel = nullptr;
    QLabel* _stateTextLabel = nullptr;
    QPushButton* _emptyAddButton = nullptr;
    QWidget* _statusBar = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _viewLabel = nullptr;
    QPushButton* _mobileAddButton = nullptr;
};

} // namespace ledrovo
