/*
 * Turns a stock row into cell texts, and the quantity of an item that runs low also into a colour
 * and a tooltip. Each descriptor is paired with its enum value, which ties it to its column.
 */
#include "presentation/screens/inventory/InventoryColumns.h"

#include "gui/theme/AppTheme.h"
#include "platform/text/BidiText.h"
#include "providers/inventory/InventoryList.h"

#include <QCoreApplication>

namespace ledrovo
{

QList<ColumnDescriptor<InventoryItemWithCategory>> inventoryColumns()
{
    using Column = ColumnDescriptor<InventoryItemWithCategory>;
    // A free function has no tr() of its own, so the context is named here; translations are found
    // only under this exact name.
    const auto tr = [](const char* text) { return QCoreApplication::translate("ledrovo::InventoryColumns", text); };
    using enum InventoryColumn;
    return columnsInOrder<InventoryColumn, InventoryItemWithCategory>({
        {Name,
         Column::text(tr("الاسم"),
                      [](const InventoryItemWithCategory& row) { return InventoryList::itemName(row.item); })
             .withWidthShare(3)},
        {Sku, Column::text(tr("الرمز"), [](const InventoryItemWithCategory& row) { return row.item.sku; })},
        {Category,
         Column::text(tr("الفئة"),
                      [](const InventoryItemWithCategory& row) {
                          // An item may have no category; its cell is then empty.
                          return row.category ? InventoryList::categoryName(*row.category) : QString();
                      })
             .withWidthShare(2)},
        {Quantity,
         Column::text(tr("الكمية"),
                      [](const InventoryItemWithCategory& row) { return InventoryList::quantityText(row.item); })
             .withRole([tr](const InventoryItemWithCategory& row, int role) -> QVariant {
                 // An empty variant leaves the role at its default, so items with enough stock
                 // keep the usual look. The colour is taken from the theme at each call, not
                 // stored when the columns are made.
                 if (!InventoryList::isLowStock(row.item))
                     return {};
                 if (role == Qt::ForegroundRole)
                     return AppTheme::current().warning.foreground;
                 return role == Qt::ToolTipRole ? QVariant(tr("مخزون منخفض")) : QVariant();
             })},
        {SellingPrice,
         Column::text(tr("سعر البيع"),
                      [](const InventoryItemWithCategory& row) {
                          return InventoryList::moneyText(row.item.sellingPrice, row.item.currency, row.decimals);
                      })},
        {SkuLine,
         Column::text(
             tr("الرمز"),
             [tr](const InventoryItemWithCategory& row) { return tr("الرمز: ") + BidiText::isolate(row.item.sku); })},
    });
}

} // namespace ledrovo
