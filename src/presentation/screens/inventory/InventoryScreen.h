#pragma once

// The stock screen ("/inventory"), on the kit's list page. On a wide window: a toolbar with the new item, the
// search field and the warehouse, low-stock and categories buttons, the category chips, the stock value, the items'
// table and a status bar; on a narrow one: the app bar with the same buttons, the search field, the chips, the
// value and a list of tiles. The filters live in its notifier, so a change of width keeps them and nothing here
// decides which items show; the rows are read a page at a time on the database worker, in the order of the column
// the user sorts by, and updated by id after a write. Every write happens in the dialogs and the sheet it opens.

#include "data/database/tables/Warehouses.h"
#include "data/repositories/InventoryItemWithCategory.h"
#include "data/repositories/StockListReader.h"
#include "kit/ListScreen.h"
#include "platform/state/AsyncValue.h"
#include "providers/inventory/InventoryList.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace ledrovo
{

class ChipsBand;
class InventoryScreenNotifier;
class WarehouseMenu;

class InventoryScreen : public RecordListScreen<InventoryItemWithCategory>
{
    Q_OBJECT

public:
    InventoryScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    InventoryScreenNotifier& notifier() const { return *_notifier; }

private:
    void _buildActions();
    QWidget* _buildLowStockAction();
    void _buildList();
    void _watchOnceRowsDrawn();
    void _watchAfterFirstRows();
    QWidget* _buildStockCard();
    void _addItem();
    void _renderState();
    void _renderWarehouses(const AsyncValue<QList<Warehouse>>& warehouses);
    void _renderWarehouseMenu();
    void _renderLowStock(qint64 count);
    void _renderCategories(const AsyncValue<QList<InventoryCategory>>& categories);
    void _renderCount(const AsyncValue<StockListTotals>& totals);
    void _openItem(int row);

    ProviderContainer& _container;
    Router& _router;
    InventoryScreenNotifier* _notifier;
    ListFeed<InventoryItemWithCategory, StockListQuery, StockListTotals>* _feed;
    QList<Warehouse> _warehouses;
    qint64 _lowStockCount = 0;

    QToolButton* _warehouseButton = nullptr;
    WarehouseMenu* _warehouseMenu = nullptr;
    QToolButton* _addWarehouseButton = nullptr;
    QLabel* _lowStockBadge = nullptr;
    QWidget* _lowStockControl = nullptr;
    ChipsBand* _chipsBand = nullptr;
    QLabel* _warehouseLabel = nullptr;
    QLabel* _valueLabel = nullptr;
    QLabel* _countLabel = nullptr;
    QPushButton* _addFirstButton = nullptr;
};

} // namespace ledrovo
