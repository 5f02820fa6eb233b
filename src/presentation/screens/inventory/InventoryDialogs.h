#pragma once

// The stock screen's dialogs: add an item, list and add categories, list and add warehouses and choose the
// default, and the low-stock list. Each is window-modal over its parent, knows nothing of the screen's filters,
// reads through providers and writes through the inventory repository; its lists follow their providers, so
// what was just added shows at once. Each completes when the dialog has closed.

#include "data/repositories/InventoryItemWithCategory.h"

#include <QCoro/QCoroTask>
#include <QList>

class QWidget;

namespace ledrovo
{

class ProviderContainer;

namespace InventoryDialogs
{

QCoro::Task<> addItem(ProviderContainer& container, QWidget* parent);
QCoro::Task<> categories(ProviderContainer& container, QWidget* parent);
QCoro::Task<> warehouses(ProviderContainer& container, QWidget* parent);
// The items that run low, `count` of them, read a page at a time as the list scrolls; kept only while it is open.
QCoro::Task<> lowStock(ProviderContainer& container, qint64 count, QWidget* parent);

} // namespace InventoryDialogs

} // namespace ledrovo
