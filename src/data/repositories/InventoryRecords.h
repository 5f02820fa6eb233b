#pragma once

// What the stock screens hand the inventory repository: a new item, category or warehouse, a change to a
// warehouse, and a stock movement with its stored types.

#include "data/repositories/FieldEdit.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// The stored movement types: what each does to the item's quantity is told at recordMovement.
namespace movementtype
{
inline const QString in = QStringLiteral("in");
inline const QString out = QStringLiteral("out");
inline const QString adjustment = QStringLiteral("adjustment");
} // namespace movementtype

// The arguments of InventoryRepository::recordMovement.
struct NewStockMovement
{
    QString itemId {};
    QString movementType {}; // movementtype::in, out or adjustment; anything else is refused
    // The amount moved; for an adjustment, the new stock level. Callers pass more than zero.
    double quantity = 0.0;
    double unitCost = 0.0;
    std::optional<QString> notes {};
    QDateTime movementDate {};
};

// The arguments of InventoryRepository::createItem.
struct NewInventoryItem
{
    QString tenantId {};
    QString sku {};
    QString name {};
    std::optional<QString> nameAr {};
    std::optional<QString> categoryId {};
    std::optional<QString> warehouseId {};
    double quantity = 0.0; // the opening stock, stored without a movement
    double unitCost = 0.0;
    double sellingPrice = 0.0;
    std::optional<double> reorderLevel {};
};

// The arguments of InventoryRepository::createCategory.
struct NewInventoryCategory
{
    QString tenantId {};
    QString name {};
    std::optional<QString> nameAr {};
};

// The arguments of InventoryRepository::createWarehouse.
struct NewWarehouse
{
    QString tenantId {};
    QString code {};
    QString name {};
    std::optional<QString> nameAr {};
    std::optional<QString> address {};
    bool isDefault = false;
    std::optional<QString> phone {};
    bool isActive = true;
};

// The arguments of InventoryRepository::updateWarehouse: a field left as none keeps its stored
// value, but an optional one (OptionalEdit) given as none is cleared and sent to the server as null;
// the default flag is always written.
struct WarehouseUpdate
{
    QString warehouseId {};
    bool isDefault = false;
    std::optional<QString> tenantId {}; // when given, another tenant's warehouse is refused
    std::optional<QString> code {};
    std::optional<QString> name {};
    OptionalEdit<QString> nameAr {};
    OptionalEdit<QString> address {};
    OptionalEdit<QString> phone {};
    std::optional<bool> isActive {};
};

} // namespace ledrovo
