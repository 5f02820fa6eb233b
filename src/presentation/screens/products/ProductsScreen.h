#pragma once

// The products and services list ("/products"), on the kit's list page. On a wide window: a toolbar with the
// search field and the type menu, the count chips, the type tabs, the table and a status bar; on a narrow one: the
// app bar, the search field, the tabs and a list. The type, the search text and the rows live in this object, so a
// change of width keeps them. The rows are read a page at a time on the database worker, narrowed there by the type
// and the search, and updated by id after a write; the chips and the count come from grouped reads.

#include "data/database/tables/Products.h"
#include "kit/ListScreen.h"
#include "platform/state/AsyncValue.h"
#include "providers/currencies/CurrencyUnits.h"
#include "providers/products/ProductList.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTabBar;

namespace ledrovo
{

// The columns of the list, in the table's order.
enum class ProductColumn
{
    Code,
    Name,
    Type,
    Price,
    Cost,
    Stock,
    Status,
    Count,
};

class ProductsScreen : public RecordListScreen<Product>
{
    Q_OBJECT

public:
    ProductsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    QString typeFilter() const { return _typeFilter; }
    // The products read so far of the tab that the search keeps.
    const QList<Product>& shownProducts() const;

private:
    // The columns show each price at the decimals of its currency, as `units` holds them once they are read.
    ProductsScreen(ProviderContainer& container, Router& router, std::shared_ptr<CurrencyUnits> units, QWidget* parent);

    void _buildActions();
    void _buildBands();
    void _buildList();
    void _openNew();
    void _setTypeFilter(const QString& typeFilter);
    void _showEmptyState();
    void _readShown();
    void _renderCounts(const AsyncValue<ProductList::ProductCounts>& counts);

    ProviderContainer& _container;
    Router& _router;
    std::shared_ptr<CurrencyUnits> _units;
    QString _tenantId;
    QString _typeFilter = QStringLiteral("all");

    ListFeed<Product, ProductListQuery, ProductList::ProductCounts>* _feed;
    QWidget* _chips = nullptr;
    QTabBar* _tabBar = nullptr;
    QPushButton* _emptyAddButton = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _viewLabel = nullptr;
};

} // namespace ledrovo
