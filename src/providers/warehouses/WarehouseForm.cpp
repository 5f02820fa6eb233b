/*
 * Converts between a stored warehouse, the draft a form edits and the arguments the repository
 * takes, with no state of its own. An edit form starts from draftOf; errors then judges the draft,
 * and newWarehouse or update builds the write from it. The remaining functions serve display: a
 * name, a warehouse's items and their value.
 */
#include "providers/warehouses/WarehouseForm.h"

#include "data/database/tables/TextLimits.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString warehouseFormText(const char* text)
{
    return QCoreApplication::translate("WarehouseForm", text);
}

// Returns the trimmed text, not the typed one: " Main St " gives "Main St", and "  " gives none.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

namespace WarehouseForm
{

WarehouseFormErrors errors(const WarehouseDraft& draft)
{
    WarehouseFormErrors found;
    if (draft.code.isEmpty())
        found.code = warehouseFormText("أدخل رمز المستودع");
    if (draft.name.isEmpty())
        found.name = warehouseFormText("أدخل اسم المستودع بالإنجليزي");
    // Measured as stored: trimmed.
    const auto tooLong = [](std::optional<QString>& error, const QString& text, const char* column) {
        // A message already set stays, so an empty code keeps its "enter the code" text. The
        // column name selects which limit applies.
        if (!error)
            error = InputLimits::textLengthError(text.trimmed(), textLimit<Warehouse>(column));
    };
    tooLong(found.code, draft.code, "code");
    tooLong(found.name, draft.name, "name");
    tooLong(found.nameAr, draft.nameAr, "nameAr");
    tooLong(found.address, draft.address, "address");
    tooLong(found.phone, draft.phone, "phone");
    return found;
}

// Absent values become empty fields, and update turns empty fields back into none, so saving an
// untouched form does not make blank texts out of them.
WarehouseDraft draftOf(const Warehouse& warehouse)
{
    return {.code = warehouse.code,
            .name = warehouse.name,
            .nameAr = warehouse.nameAr.value_or(QString()),
            .address = warehouse.address.value_or(QString()),
            .phone = warehouse.phone.value_or(QString()),
            .isDefault = warehouse.isDefault,
            .isActive = warehouse.isActive};
}

NewWarehouse newWarehouse(const WarehouseDraft& draft, const QString& tenantId)
{
    return {.tenantId = tenantId,
            .code = draft.code.trimmed(),
            .name = draft.name.trimmed(),
            .nameAr = trimmedOrNone(draft.nameAr),
            .address = trimmedOrNone(draft.address),
            .isDefault = draft.isDefault,
            .phone = trimmedOrNone(draft.phone),
            .isActive = draft.isActive};
}

// Sends the whole draft, changed or not; an optional field the user emptied goes as none.
WarehouseUpdate update(const WarehouseDraft& draft, const QString& warehouseId, const QString& tenantId)
{
    return {.warehouseId = warehouseId,
            .isDefault = draft.isDefault,
            .tenantId = tenantId,
            .code = draft.code.trimmed(),
            .name = draft.name.trimmed(),
            .nameAr = trimmedOrNone(draft.nameAr),
            .address = trimmedOrNone(draft.address),
            .phone = trimmedOrNone(draft.phone),
            .isActive = draft.isActive};
}

QString displayName(const Warehouse& warehouse)
{
    // The fallback needs an absent Arabic name, not an empty one; newWarehouse and update ensure
    // that by passing none for blank text.
    return warehouse.nameAr.value_or(warehouse.name);
}

QList<InventoryItemWithCategory> itemsIn(const QList<InventoryItemWithCategory>& items, const QString& warehouseId)
{
    QList<InventoryItemWithCategory> kept;
    for (const InventoryItemWithCategory& entry : items)
        if (entry.item.warehouseId == warehouseId)
            kept.append(entry);
    return kept;
}

// 3 at 2.50 and 4 at 1.25 give 7.50 + 5.00 = 12.50. No items give 0, and nothing is rounded here.
double stockValue(const QList<InventoryItemWithCategory>& items)
{
    double total = 0.0;
    for (const InventoryItemWithCategory& entry : items)
        total += entry.item.quantity * entry.item.unitCost;
    return total;
}

} // namespace WarehouseForm

} // namespace ledrovo
