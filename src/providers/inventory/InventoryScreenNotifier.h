#pragma once

// The state of the stock screen: its filters (never stored; a new screen starts with none), and the query of the
// stock list they make. The rows themselves are read a page at a time by the screen's list. UI thread.
//
//     auto* notifier = new InventoryScreenNotifier(container, screen);
//     notifier->selectWarehouse(warehouseId);   // stateChanged: the filter, then the screen reads its rows

#include "data/repositories/StockListReader.h"
#include "platform/state/StateNotifier.h"
#include "providers/inventory/InventoryList.h"

namespace ledrovo
{

class ProviderContainer;

struct InventoryScreenState
{
    InventoryFilter filter {};

    bool operator==(const InventoryScreenState&) const = default;
};

class InventoryScreenNotifier : public StateNotifier<InventoryScreenState>
{
public:
    InventoryScreenNotifier(ProviderContainer& container, QObject* parent);

    void setSearchText(const QString& text);
    void selectCategory(const std::optional<QString>& categoryId);
    void selectWarehouse(const std::optional<QString>& warehouseId);

    // The stock list the filter keeps, by name.
    StockListQuery query() const;
    // The whole stock, whatever the filter.
    StockListQuery wholeStock() const;

private:
    void _setFilter(InventoryFilter filter);

    QString _tenantId;
};

} // namespace ledrovo
