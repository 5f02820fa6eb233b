#pragma once

// What the stock dialogs hold, their checks, and the write arguments built from them: the add-item form,
// the stock movement form, and the quick category and warehouse forms. The dialogs lay them out; tests drive
// them without widgets.
//
//     const AddItemDraft draft {.sku = u"OIL-1"_s, .nameAr = u"زيت"_s, .sellingPrice = u"12.5"_s};
//     if (AddItemForm::errors(draft, hasWarehouses).isEmpty())
//         co_await StockWrites::createItem(container, AddItemForm::newItem(draft, tenantId));

#include "data/database/tables/InventoryItems.h"
#include "data/repositories/InventoryRecords.h"

#include <QString>

#include <optional>

namespace ledrovo
{

// The add-item form as typed.
struct AddItemDraft
{
    QString sku {};
    QString name {};
    QString nameAr {};
    QString costPrice {};
    QString sellingPrice {};
    QString quantity = QStringLiteral("0");
    QString reorderLevel {};
    std::optional<QString> categoryId {};
    std::optional<QString> warehouseId {};
};

struct AddItemErrors
{
    std::optional<QString> warehouse {};
    std::optional<QString> sku {};
    std::optional<QString> name {};
    std::optional<QString> nameAr {};
    std::optional<QString> costPrice {};
    std::optional<QString> sellingPrice {};
    std::optional<QString> quantity {};
    std::optional<QString> reorderLevel {};

    bool isEmpty() const
    {
        return !warehouse && !sku && !name && !nameAr && !costPrice && !sellingPrice && !quantity && !reorderLevel;
    }
};

namespace AddItemForm
{

// The SKU, the Arabic name and the selling price must not be empty (blanks pass); a warehouse must be chosen
// while the tenant has one. Every number field that holds text must hold a number that is not negative: a
// price typed as "abc" would otherwise be stored as 0. No number may pass the amount bound and no text may be longer
// than its column.
AddItemErrors errors(const AddItemDraft& draft, bool hasWarehouses);
// The texts as typed; the name falls back to the Arabic name; empty number fields give 0 (the reorder level:
// none).
NewInventoryItem newItem(const AddItemDraft& draft, const QString& tenantId);

} // namespace AddItemForm

namespace StockMovementForm
{

// The moved quantity: a number greater than 0, else none.
std::optional<double> quantityOf(const QString& text);
// The refusal shown next to the quantity, or none when it can be recorded.
std::optional<QString> quantityError(const QString& text);
// The refusal shown next to the notes when they are longer than their column.
std::optional<QString> notesError(const QString& notes);
// A movement of the item at its own unit cost, dated now; empty notes are left out.
NewStockMovement movement(const InventoryItem& item,
                          const QString& movementType,
                          double quantity,
                          const QString& notes,
                          const QDateTime& now);

} // namespace StockMovementForm

namespace QuickStockForms
{

// The category dialog's one field, as typed, for the name and the Arabic name.
NewInventoryCategory newCategory(const QString& nameAr, const QString& tenantId);

struct WarehouseFields
{
    QString code {};
    QString name {};
    QString nameAr {};
    QString address {};
    bool isDefault = false;
};

// The code and the Arabic name must not be empty.
bool canAddWarehouse(const WarehouseFields& fields);
// The first text of the warehouse that is longer than its column, as the message to show; none when all fit.
std::optional<QString> warehouseLengthError(const WarehouseFields& fields);
// The category's name when it is longer than its column; none when it fits.
std::optional<QString> categoryLengthError(const QString& nameAr);
// The texts as typed; the name falls back to the Arabic name and an empty address is left out.
NewWarehouse newWarehouse(const WarehouseFields& fields, const QString& tenantId);

} // namespace QuickStockForms

} // namespace ledrovo
