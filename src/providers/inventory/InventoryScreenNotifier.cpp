#include "providers/inventory/InventoryScreenNotifier.h"

#include "core/utils/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/InventoryProviders.h"

#include <QPointer>

namespace ledrovo
{

InventoryScreenNotifier::InventoryScreenNotifier(ProviderContainer& container, QObject* parent)
    : StateNotifier(InventoryScreenState {})
{
    setParent(parent);
    container.listen(
        inventoryItemsProvider,
        this,
        [this](const AsyncValue<QList<InventoryItemWithCategory>>& items) {
            InventoryScreenState next = state();
            next.isLoaded = items.hasData();
            next.errorText = items.hasError() ? items.errorText() : QString();
            _delivered = next.isLoaded ? items.value() : QList<InventoryItemWithCategory>();
            if (!next.isLoaded)
                next.shown.clear();
            setState(next);
            if (next.isLoaded)
                startDetached(_refilter(), QStringLiteral("InventoryScreenNotifier::_refilter"));
        },
        true);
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

void InventoryScreenNotifier::_setFilter(InventoryFilter filter)
{
    if (filter == state().filter)
        return;
    InventoryScreenState next = state();
    next.filter = std::move(filter);
    setState(next);
    if (next.isLoaded)
        startDetached(_refilter(), QStringLiteral("InventoryScreenNotifier::_refilter"));
}

QCoro::Task<> InventoryScreenNotifier::_refilter()
{
    // Only the latest run may show its rows: one that ends after a newer one started is dropped.
    const int run = ++_filterRun;
    QList<InventoryItemWithCategory> delivered = _delivered;
    InventoryFilter filter = state().filter;
    const QPointer<InventoryScreenNotifier> self(this);
    QList<InventoryItemWithCategory> kept = co_await InventoryList::filterOnWorker(delivered, filter);
    if (!self || run != self->_filterRun || !self->state().isLoaded)
        co_return;
    InventoryScreenState next = self->state();
    next.shown = std::move(kept);
    ++self->_filtersShown;
    self->setState(next);
}

} // namespace ledrovo
