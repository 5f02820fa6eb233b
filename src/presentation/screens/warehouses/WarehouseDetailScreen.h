#pragma once

// One warehouse ("/warehouses/:id"): its particulars, the number and stock value of the items kept in it, and
// those items. It writes nothing; its edit button opens the edit screen.

#include "data/database/tables/Warehouses.h"
#include "data/repositories/InventoryItemWithCategory.h"
#include "data/repositories/StockListReader.h"
#include "kit/DetailScreenParts.h"
#include "platform/state/AsyncValue.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace ledrovo
{

class WarehouseDetailScreen : public QWidget
{
    Q_OBJECT

public:
    WarehouseDetailScreen(ProviderContainer& container, Router& router, QString warehouseId, QWidget* parent = nullptr);

private:
    MobileListView* _buildItemsList();
    void _renderWarehouse(const AsyncValue<std::optional<Warehouse>>& warehouse);
    void _readItems(ProviderContainer& container);
    void _showTotals(const AsyncValue<StockListTotals>& totals);
    QWidget* _headerCardOf(const Warehouse& warehouse);

    QString _warehouseId;
    PageScaffold* _page = nullptr;
    QWidget* _headerHost = nullptr;
    QVBoxLayout* _headerLayout = nullptr;
    QLabel* _countValueLabel = nullptr;
    QLabel* _valueValueLabel = nullptr;
    QWidget* _noItemsCard = nullptr;
    MobileListView* _itemsList = nullptr;
    RecordTableModel<InventoryItemWithCategory>* _items = nullptr;
};

} // namespace ledrovo
