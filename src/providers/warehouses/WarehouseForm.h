#pragma once

// What the new and edit warehouse forms hold, their checks, and the repository arguments built from them.
// The screens lay the draft out; tests drive it without widgets.
//
//     const WarehouseDraft draft {.code = u" WH1 "_s, .name = u"Main"_s};
//     if (WarehouseForm::errors(draft).isEmpty())
//         co_await WarehouseWrites::createWarehouse(container, WarehouseForm::newWarehouse(draft, tenantId));

#include "data/database/tables/Warehouses.h"
#include "data/repositories/InventoryItemWithCategory.h"
#include "data/repositories/InventoryRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

struct WarehouseDraft
{
    QString code {};
    QString name {};
    QString nameAr {};
    QString address {};
    QString phone {};
    bool isDefault = false;
    bool isActive = true;

    bool operator==(const WarehouseDraft&) const = default;
};

struct WarehouseFormErrors
{
    std::optional<QString> code {};
    std::optional<QString> name {};
    std::optional<QString> nameAr {};
    std::optional<QString> address {};
    std::optional<QString> phone {};

    bool isEmpty() const { return !code && !name && !nameAr && !address && !phone; }
};

namespace WarehouseForm
{

// The checks run on the text as typed: the code and the English name must not be empty, and no text may be longer
// than its column.
WarehouseFormErrors errors(const WarehouseDraft& draft);
// The fields filled from a stored warehouse (an absent value gives an empty field).
WarehouseDraft draftOf(const Warehouse& warehouse);
// Code and name trimmed; the Arabic name, address and phone trimmed, or none when nothing is left.
NewWarehouse newWarehouse(const WarehouseDraft& draft, const QString& tenantId);
WarehouseUpdate update(const WarehouseDraft& draft, const QString& warehouseId, const QString& tenantId);

// The Arabic name when there is one, else the English name.
QString displayName(const Warehouse& warehouse);
// The items kept in the warehouse, in the order given.
QList<InventoryItemWithCategory> itemsIn(const QList<InventoryItemWithCategory>& items, const QString& warehouseId);
// Quantity × unit cost summed over the items.
double stockValue(const QList<InventoryItemWithCategory>& items);

} // namespace WarehouseForm

} // namespace ledrovo
