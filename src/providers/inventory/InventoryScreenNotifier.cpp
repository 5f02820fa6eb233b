/*
 * Keeps the filter of the stock screen and derives its list queries from it. Each setter copies
 * the current filter, changes one field and hands the copy to _setFilter, which alone replaces the
 * state. The tenant id is read once, at construction, so a later change of tenant does not reach
 * this object.
 */
#include "providers/inventory/InventoryScreenNotifier.h"

#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"

namespace ledrovo
{

InventoryScreenNotifier::InventoryScreenNotifier(ProviderContainer& container, QObject* parent)
    : StateNotifier(InventoryScreenState {})
    , _tenantId(container.read(currentTenantIdProvider).value_or(QString()))
{
    setParent(parent);
}

void InventoryScreenNotifier::setSearchText(const QString& text)
{
    InventoryFilter next = state().filter;
    next.searchText = text;
    _setFilter(next);
}

void InventoryScreenNotifier::selectCategory(const std::optional<QString>& categoryId)
{
    InventoryFilter next = state().filter;
    next.categoryId = categoryId;
    _setFilter(next);
}

void InventoryScreenNotifier::selectWarehouse(const std::optional<QString>& warehouseId)
{
    InventoryFilter next = state().filter;
    next.warehouseId = warehouseId;
    _setFilter(next);
}

StockListQuery InventoryScreenNotifier::query() const
{
    const InventoryFilter& filter = state().filter;
    return {.tenantId = _tenantId,
            .categoryId = filter.categoryId,
            .warehouseId = filter.warehouseId,
            .search = filter.searchText};
}

StockListQuery InventoryScreenNotifier::wholeStock() const
{
    return {.tenantId = _tenantId};
}

void InventoryScreenNotifier::_setFilter(InventoryFilter filter)
{
    // Typing the same text again publishes nothing, so listeners are not told of a change that is
    // none.
    if (filter == state().filter)
        return;
    setState(InventoryScreenState {.filter = std::move(filter)});
}

} // namespace ledrovo
