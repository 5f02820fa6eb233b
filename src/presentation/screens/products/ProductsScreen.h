#pragma once

// The products and services list ("/products"), on the kit's list page. On a wide window: a toolbar with the
// search field and the type menu, the count chips, the type tabs, the table and a status bar; on a narrow one: the
// app bar, the search field, the tabs and a list. The type, the search text and the rows live in this object, so a
// change of width keeps them. The rows come from the watched stream of the selected type; the search runs on a worker
// thread.

#include "data/database/tables/Products.h"
#include "data/repositories/ProductStats.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class ProviderContainer;
class QLabel;
class QPushButton;
class QTabBar;
class Router;

namespace ledrovo
{

class ListPage;
class RecordFilterProxyModel;
template <typename T>
class RecordTableModel;

class ProductsScreen : public QWidget
{
    Q_OBJECT

public:
    ProductsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    QString typeFilter() const { return _typeFilter; }
    QString searchText() const;
    // The products on show: the delivered ones that the search keeps.
    const QList<Product>& shownProducts() const;
    ListPage* page() const { return _page; }

private:
    void _openNew();
    void _setTypeFilter(const QString& typeFilter);
    void _showEmptyState();
    void _watchProducts();
    void _renderProducts(const AsyncValue<QList<Product>>& products);
    void _renderStats(const AsyncValue<ProductStats>& stats);
    QCoro::Task<> _runSearch();

    ProviderContainer& _container;
    Router& _router;
    QString _typeFilter = QStringLiteral("all");
    // What the stream delivered last; the rows change only when the search over a delivery ends.
    QList<Product> _delivered;
    bool _isDelivered = false;
    int _searchRun = 0;
    QMetaObject::Connection _productsWatch;

    RecordTableModel<Product>* _model;
    RecordFilterProxyModel* _rows;
    ListPage* _page;
    QWidget* _chips = nullptr;
    QTabBar* _tabBar = nullptr;
    QPushButton* _emptyAddButton = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _viewLabel = nullptr;
};

} // namespace ledrovo
