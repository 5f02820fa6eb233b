#pragma once

// The rules of the stock list: how an item, a category and a warehouse are named, how quantities and prices
// read, which items are low on stock, and which items the screen's filters keep. The filter over a large
// stock list runs on a worker thread.
//
//     const InventoryFilter filter {.searchText = u"oil"_s, .warehouseId = mainWarehouseId};
//     const QList<InventoryItemWithCategory> shown = co_await InventoryList::filterOnWorker(items, filter);

#include "data/database/tables/Warehouses.h"
#include "data/repositories/InventoryItemWithCategory.h"
#include "data/repositories/StockListReader.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

// What the stock list is narrowed to; none keeps every category or warehouse.
struct InventoryFilter
{
    QString searchText {};
    std::optional<QString> categoryId {};
    std::optional<QString> warehouseId {};

    bool operator==(const InventoryFilter&) const = default;
};

namespace InventoryList
{

// The Arabic name when there is one, else the name.
QString itemName(const InventoryItem& item);
QString categoryName(const InventoryCategory& category);
QString warehouseName(const Warehouse& warehouse);

// The stored quantity in its shortest exact text and the unit code: "12.0 piece", "2.5 kg".
QString quantityText(const InventoryItem& item);
// The currency's decimals and its label: "25.50 ج.س", "25.500 KWD".
QString moneyText(double amount, const QString& currency, int decimals);
// The value of the stock, a line for each currency the items are in, pounds first, each at its currency's decimals
// with its label ("27.50 ج.س", then "4.125 KWD"); never one sum of different currencies. "0.00 ج.س" for no stock.
QString stockValueText(const StockListTotals& totals);
// A number as the low-stock rows and the details sheet write it: 3 → "3.0".
QString plainNumberText(double value);

// The item has a reorder level and its quantity is at most that level.
bool isLowStock(const InventoryItem& item);

// A warehouse filter drops items without a warehouse and a category filter items without a category. A search
// text (lower-cased, not trimmed) must appear in the name, the Arabic name or the SKU, whatever their case.
bool matches(const InventoryItemWithCategory& item, const InventoryFilter& filter);
QList<InventoryItemWithCategory> filter(const QList<InventoryItemWithCategory>& items, const InventoryFilter& filter);
QCoro::Task<QList<InventoryItemWithCategory>> filterOnWorker(QList<InventoryItemWithCategory> items,
                                                             InventoryFilter filter);

} // namespace InventoryList

} // namespace ledrovo
