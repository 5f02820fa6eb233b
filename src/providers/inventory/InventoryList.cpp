/*
 * Formats the stock list's texts and decides which rows it shows. A filter request enters at
 * filterOnWorker, which runs filter on a pool thread; filter in turn asks matches about each row
 * and keeps the order of the list. The functions work on their arguments alone, without shared
 * state, which is what lets the filter leave the calling thread.
 */
#include "providers/inventory/InventoryList.h"

#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/text/Formatters.h"
#include "providers/products/ProductForm.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace ledrovo
{

namespace InventoryList
{

QString itemName(const InventoryItem& item)
{
    return item.nameAr.value_or(item.name);
}

QString categoryName(const InventoryCategory& category)
{
    return category.nameAr.value_or(category.name);
}

QString warehouseName(const Warehouse& warehouse)
{
    return warehouse.nameAr.value_or(warehouse.name);
}

QString quantityText(const InventoryItem& item)
{
    return Formatters::shortest(item.quantity) + QLatin1Char(' ') + ProductForm::unitLabel(item.unit);
}

QString moneyText(double amount, const QString& currency, int decimals)
{
    return Formatters::money(amount, currency, decimals);
}

QString stockValueText(const StockListTotals& totals)
{
    const QString pounds = QString(BookCurrency::defaultCode);
    if (totals.valueByCurrency.isEmpty())
        return Formatters::money(0.0, pounds, Money::defaultDecimals);
    QStringList codes = totals.valueByCurrency.keys();
    // Moves the pound code to the front and leaves the others in the order keys() gave: A, pounds,
    // B becomes pounds, A, B.
    std::stable_partition(codes.begin(), codes.end(), [&pounds](const QString& code) { return code == pounds; });
    QStringList lines;
    for (const QString& code : std::as_const(codes))
        lines << Formatters::money(
            totals.valueByCurrency.value(code), code, totals.decimals.value(code, Money::defaultDecimals));
    return lines.join(QLatin1Char('\n'));
}

QString plainNumberText(double value)
{
    return Formatters::shortest(value);
}

bool isLowStock(const InventoryItem& item)
{
    // At level 5 a quantity of 5 is already low and 5.5 is not; without a level even 0 is not low.
    return item.reorderLevel && item.quantity <= *item.reorderLevel;
}

bool matches(const InventoryItemWithCategory& row, const InventoryFilter& filter)
{
    const InventoryItem& item = row.item;
    // Two optionals are compared, so an item with no warehouse differs from any chosen id and is
    // dropped.
    if (filter.warehouseId && item.warehouseId != filter.warehouseId)
        return false;
    if (filter.categoryId && (!row.category || row.category->id != *filter.categoryId))
        return false;
    if (filter.searchText.isEmpty())
        return true;
    // Compared without case rather than lower-casing a copy of every field: the filter runs over the whole stock
    // list at each keystroke.
    const QString needle = filter.searchText.toLower();
    return item.name.contains(needle, Qt::CaseInsensitive)
        || (item.nameAr && item.nameAr->contains(needle, Qt::CaseInsensitive))
        || item.sku.contains(needle, Qt::CaseInsensitive);
}

QList<InventoryItemWithCategory> filter(const QList<InventoryItemWithCategory>& items, const InventoryFilter& filter)
{
    // An unset filter hands the list back as a shared copy instead of walking it row by row.
    if (filter == InventoryFilter {})
        return items;
    QList<InventoryItemWithCategory> kept;
    for (const InventoryItemWithCategory& item : items)
        if (matches(item, filter))
            kept.append(item);
    return kept;
}

QCoro::Task<QList<InventoryItemWithCategory>> filterOnWorker(QList<InventoryItemWithCategory> items,
                                                             InventoryFilter filter)
{
    // The lambda owns the list and the filter, so the worker reads nothing of this coroutine while
    // it is suspended. The qualified name is needed because the filter parameter hides the
    // function.
    QFuture<QList<InventoryItemWithCategory>> running = QtConcurrent::run(
        [items = std::move(items), filter = std::move(filter)] { return InventoryList::filter(items, filter); });
    co_return co_await running;
}

} // namespace InventoryList

} // namespace ledrovo
