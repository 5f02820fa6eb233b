#pragma once

// The state of the stock screen: its filters (never stored; a new screen starts with none) and the items they
// keep, taken from the watched item list and filtered on a worker thread. UI thread.
//
//     auto* notifier = new InventoryScreenNotifier(container, screen);
//     notifier->selectWarehouse(warehouseId);   // stateChanged: the filter at once, the rows when filtered

#include "platform/state/StateNotifier.h"
#include "providers/inventory/InventoryList.h"

#include <QCoro/QCoroTask>

class ProviderContainer;

namespace ledrovo
{

struct InventoryScreenState
{
    InventoryFilter filter {};
    bool isLoaded = false;
    // Set when the item list failed; the rows are then empty.
    QString errorText {};
    // The delivered items that the filter keeps, in the list's order.
    QList<InventoryItemWithCategory> shown {};
};

class InventoryScreenNotifier : public StateNotifier<InventoryScreenState>
{
public:
    InventoryScreenNotifier(ProviderContainer& container, QObject* parent);

    void setSearchText(const QString& text);
    void selectCategory(const std::optional<QString>& categoryId);
    void selectWarehouse(const std::optional<QString>& warehouseId);

    // How many filter runs have shown their rows; tests wait on it.
    int filtersShown() const { return _filtersShown; }

private:
    void _setFilter(InventoryFilter filter);
    QCoro::Task<> _refilter();

    QList<InventoryItemWithCategory> _delivered;
    int _filterRun = 0;
    int _filtersShown = 0;
};

} // namespace ledrovo
