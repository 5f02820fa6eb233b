#pragma once

// The products and services list ("/products"), on the kit's list page. On a wide window: a toolbar with the
// search field and the type menu, the count chips, the type tabs, the table and a status bar; on a narrow one: the
// app bar, the search field, the tabs and a list. The type, the search text and the rows live in this object, so a
// change of width keeps them. The rows are read a page at a time on the database worker, narrowed there by the type
// and the search, and updated by id after a write; the chips and the count come from grouped reads.

#include "data/database/tables/Products.h"
#include "kit/ListScreenParts.h"
#include "platform/state/AsyncValue.h"
#include "providers/products/ProductList.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabBar;

namespace ledrovo
{

class ProductsScreen : public QWidget
{
    Q_OBJECT

public:
    ProductsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    QString typeFilter() const { return _typeFilter; }
    QString searchText() const;
    // The products read so far of the tab that the search keeps.
    const QList<Product>& shownProducts() const;
    ListPage* page() const { return _page; }

private:
    void _openNew();
    void _setTypeFilter(const QString& typeFilter);
    void _showEmptyState();
    void _readShown();
    void _renderCounts(const AsyncValue<ProductList::ProductCounts>& counts);

    ProviderContainer& _container;
    Router& _router;
    QString _tenantId;
    QString _typeFilter = QStringLiteral("all");

    RecordTableModel<Product>* _model;
    RecordFilterProxyModel* _rows;
    ListFeed<Product, ProductListQuery, ProductList::ProductCounts>* _feed;
    ListPage* _page;
    QWidget* _chips = nullptr;
    QTabBar* _tabBar = nullptr;
    QPushButton* _emptyAddButton = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _viewLabel = nullptr;
};

} // namespace ledrovo
