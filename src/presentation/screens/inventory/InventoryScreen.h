#pragma once

// The stock screen ("/inventory"): a search field, the category chips, the stock value card and the stock
// items as cards, with the warehouse menu, the low-stock button and the categories button in the app bar. One
// layout at every width. The filters live in its notifier, so nothing here decides which items show; the rows are
// read a page at a time on the database worker as the list scrolls and updated in place after a write. Every write
// happens in the dialogs and the item sheet it opens.

#include "data/database/tables/Warehouses.h"
#include "data/repositories/InventoryItemWithCategory.h"
#include "data/repositories/StockListReader.h"
#include "platform/state/AsyncValue.h"
#include "providers/inventory/InventoryList.h"

#include <QList>
#include <QWidget>

class ChoiceChips;
class CircularProgressIndicator;
class ProviderContainer;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class Router;

namespace ledrovo
{

class AsyncStateView;
class InventoryScreenNotifier;
template <typename T, typename Query, typename Figures>
class ListFeed;
class PageScaffold;
template <typename T>
class RecordTableModel;

class InventoryScreen : public QWidget
{
    Q_OBJECT

public:
    InventoryScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    InventoryScreenNotifier& notifier() const { return *_notifier; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildStockCard();
    QWidget* _buildList();
    void _renderState();
    void _renderRows();
    void _renderWarehouses(const AsyncValue<QList<Warehouse>>& warehouses);
    void _renderWarehouseMenu();
    void _renderLowStock(const AsyncValue<QList<InventoryItemWithCategory>>& items);
    void _renderCategories(const AsyncValue<QList<InventoryCategory>>& categories);
    void _renderValue(const AsyncValue<double>& value);
    void _openItem(int row);

    ProviderContainer& _container;
    Router& _router;
    InventoryScreenNotifier* _notifier;
    RecordTableModel<InventoryItemWithCategory>* _model;
    ListFeed<InventoryItemWithCategory, StockListQuery, StockListTotals>* _feed;
    QList<Warehouse> _warehouses;
    bool _hasWarehouses = false;
    QList<InventoryItemWithCategory> _lowStock;
    QList<QString> _categoryIds;

    PageScaffold* _page = nullptr;
    QToolButton* _warehouseButton = nullptr;
    QMenu* _warehouseMenu = nullptr;
    QToolButton* _addWarehouseButton = nullptr;
    QToolButton* _lowStockButton = nullptr;
    QLabel* _lowStockBadge = nullptr;
    QWidget* _lowStockControl = nullptr;
    QLineEdit* _searchEdit = nullptr;
    QScrollArea* _chipsArea = nullptr;
    ChoiceChips* _chips = nullptr;
    QLabel* _warehouseLabel = nullptr;
    QLabel* _valueLabel = nullptr;
    CircularProgressIndicator* _valueSpinner = nullptr;
    AsyncStateView* _listState = nullptr;
    QListView* _listView = nullptr;
    QLabel* _emptyTextLabel = nullptr;
    QPushButton* _newItemButton = nullptr;
};

} // namespace ledrovo
