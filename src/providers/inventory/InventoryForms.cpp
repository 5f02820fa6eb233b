/*
 * Turns the texts typed in the stock dialogs first into refusals and then into the records to
 * write, keeping no state between the two. The checks read numbers through InputLimits, which
 * names the reason for a refusal, while the builders read them through Formatters, which gives a
 * value or none. The builders refuse nothing, so a draft has to pass its checks first: numberOr
 * would turn "abc" into its fallback.
 */
#include "providers/inventory/InventoryForms.h"

#include "data/database/tables/InventoryCategories.h"
#include "data/database/tables/InventoryMovements.h"
#include "data/database/tables/TextLimits.h"
#include "data/database/tables/Warehouses.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString translated(const char* text)
{
    // Lookups go by this context string, so the translations must be stored under the same one; a
    // text without an entry is shown as it stands in the source.
    return QCoreApplication::translate("ledrovo::InventoryForms", text);
}

// An optional number field: empty passes; otherwise a number that is not negative.
std::optional<QString> numberError(const QString& text)
{
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(text);
    switch (reading.problem) {
    case InputLimits::AmountProblem::Empty:
        return std::nullopt;
    case InputLimits::AmountProblem::TooLarge:
        return InputLimits::tooLargeAmountMessage();
    case InputLimits::AmountProblem::NotANumber:
        return translated("الرجاء إدخال رقم صحيح");
    case InputLimits::AmountProblem::None:
        break;
    }
    // The amount is dereferenced only here, after the switch has returned for every other problem:
    // "-5" is refused, "0" and "12.5" pass.
    return *reading.amount < 0 ? std::optional<QString>(translated("لا يمكن أن تكون القيمة سالبة")) : std::nullopt;
}

std::optional<QString> requiredError(const QString& text)
{
    return text.isEmpty() ? std::optional<QString>(translated("مطلوب")) : std::nullopt;
}

double numberOr(const QString& text, double fallback)
{
    return Formatters::parseTypedAmount(text).value_or(fallback);
}

} // namespace

namespace AddItemForm
{

AddItemErrors errors(const AddItemDraft& draft, bool hasWarehouses)
{
    AddItemErrors found;
    // A tenant that has no warehouse yet could never add an item if the choice were demanded of it
    // too.
    if (hasWarehouses && !draft.warehouseId)
        found.warehouse = translated("اختر المستودع");
    found.sku = requiredError(draft.sku);
    // The length is checked only when the required check passed, since assigning its result over a
    // found message would wipe "مطلوب" for an empty SKU.
    if (!found.sku)
        found.sku = InputLimits::textLengthError(draft.sku, textLimit<InventoryItem>("sku"));
    found.name = InputLimits::textLengthError(draft.name, textLimit<InventoryItem>("name"));
    found.nameAr = requiredError(draft.nameAr);
    if (!found.nameAr)
        found.nameAr = InputLimits::textLengthError(draft.nameAr, textLimit<InventoryItem>("nameAr"));
    found.costPrice = numberError(draft.costPrice);
    // numberError lets an empty field pass, so an empty price is caught beforehand; the other
    // three number fields may stay empty and go straight to it.
    found.sellingPrice
        = draft.sellingPrice.isEmpty() ? requiredError(draft.sellingPrice) : numberError(draft.sellingPrice);
    found.quantity = numberError(draft.quantity);
    found.reorderLevel = numberError(draft.reorderLevel);
    return found;
}

NewInventoryItem newItem(const AddItemDraft& draft, const QString& tenantId)
{
    // Among the numbers only the reorder level stays optional, because none and 0 differ in
    // InventoryList::isLowStock: an item at quantity 0 is low with level 0 but not without a
    // level.
    return {.tenantId = tenantId,
            .sku = draft.sku,
            .name = draft.name.isEmpty() ? draft.nameAr : draft.name,
            .nameAr = draft.nameAr,
            .categoryId = draft.categoryId,
            .warehouseId = draft.warehouseId,
            .quantity = numberOr(draft.quantity, 0.0),
            .unitCost = numberOr(draft.costPrice, 0.0),
            .sellingPrice = numberOr(draft.sellingPrice, 0.0),
            .reorderLevel = Formatters::parseTypedAmount(draft.reorderLevel)};
}

} // namespace AddItemForm

namespace StockMovementForm
{

std::optional<double> quantityOf(const QString& text)
{
    const std::optional<double> value = Formatters::parseTypedAmount(text);
    // "3" gives 3, while "0", "-2" and "abc" all give none, so one test of the result covers every
    // refusal.
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

std::optional<QString> quantityError(const QString& text)
{
    // Asked first because quantityOf cannot tell why a text failed; the message about the bound
    // would otherwise never be shown.
    if (InputLimits::readTypedAmount(text).problem == InputLimits::AmountProblem::TooLarge)
        return InputLimits::tooLargeAmountMessage();
    return quantityOf(text) ? std::nullopt : std::optional<QString>(translated("الرجاء إدخال كمية صحيحة"));
}

std::optional<QString> notesError(const QString& notes)
{
    return InputLimits::textLengthError(notes, textLimit<InventoryMovement>("notes"));
}

NewStockMovement movement(
    const InventoryItem& item, const QString& movementType, double quantity, const QString& notes, const QDateTime& now)
{
    return {.itemId = item.id,
            .movementType = movementType,
            .quantity = quantity,
            .unitCost = item.unitCost,
            .notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes),
            .movementDate = now};
}

} // namespace StockMovementForm

namespace QuickStockForms
{

NewInventoryCategory newCategory(const QString& nameAr, const QString& tenantId)
{
    return {.tenantId = tenantId, .name = nameAr, .nameAr = nameAr};
}

bool canAddWarehouse(const WarehouseFields& fields)
{
    return !fields.code.isEmpty() && !fields.nameAr.isEmpty();
}

std::optional<QString> warehouseLengthError(const WarehouseFields& fields)
{
    // The pairs point at the caller's fields, so no text is copied, and their order decides which
    // message wins: with both code and address too long, the code's is shown.
    for (const auto& [text, column] : {std::pair {&fields.code, "code"},
                                       std::pair {&fields.name, "name"},
                                       std::pair {&fields.nameAr, "nameAr"},
                                       std::pair {&fields.address, "address"}}) {
        if (std::optional<QString> error = InputLimits::textLengthError(*text, textLimit<Warehouse>(column)))
            return error;
    }
    return std::nullopt;
}

std::optional<QString> categoryLengthError(const QString& nameAr)
{
    return InputLimits::textLengthError(nameAr, textLimit<InventoryCategory>("nameAr"));
}

NewWarehouse newWarehouse(const WarehouseFields& fields, const QString& tenantId)
{
    return {.tenantId = tenantId,
            .code = fields.code,
            .name = fields.name.isEmpty() ? fields.nameAr : fields.name,
            .nameAr = fields.nameAr,
            .address = fields.address.isEmpty() ? std::nullopt : std::optional<QString>(fields.address),
            .isDefault = fields.isDefault};
}

} // namespace QuickStockForms

} // namespace ledrovo
