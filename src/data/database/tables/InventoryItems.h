/*
 * Declares the stock item table, which joins an item to its optional warehouse and category and to
 * three optional account ids. Quantity, unit cost and selling price start at 0.0, and a new item
 * is active and tracks stock by default. The reorder level has no default and may be absent, which
 * keeps "no level set" distinct from a level of 0. As elsewhere in these tables, the column list
 * feeds LEDROVO_SQL_TABLE and the keys come from a separate function.
 */
#pragma once

// The tenant's stock items; a SKU is unique within its tenant.

#include "data/database/tables/SyncColumns.h"
#include "platform/money/BookCurrency.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_INVENTORY_ITEMS_COLUMNS(COLUMN)                                                 \
    COLUMN(QString,                  id,                 "id",                   maxLength(36))  \
    COLUMN(QString,                  tenantId,           "tenant_id",            maxLength(36))  \
    COLUMN(std::optional<QString>,   warehouseId,        "warehouse_id",         maxLength(36).references(QStringLiteral("warehouses"))) \
    COLUMN(std::optional<QString>,   categoryId,         "category_id",          maxLength(36).references(QStringLiteral("inventory_categories"))) \
    COLUMN(QString,                  sku,                "sku",                  maxLength(50).identifying()) \
    COLUMN(QString,                  name,               "name",                 maxLength(255)) \
    COLUMN(std::optional<QString>,   nameAr,             "name_ar",              maxLength(255)) \
    COLUMN(std::optional<QString>,   description,        "description",          plain())        \
    COLUMN(QString,                  unit,               "unit",                 maxLength(20).withDefault(QStringLiteral("piece"))) \
    COLUMN(double,                   quantity,           "quantity",             withDefault(0.0)) \
    COLUMN(double,                   unitCost,           "unit_cost",            withDefault(0.0)) \
    COLUMN(double,                   sellingPrice,       "selling_price",        withDefault(0.0)) \
    COLUMN(QString,                  currency,           "currency",             maxLength(3).withDefault(QString(BookCurrency::defaultCode))) \
    COLUMN(std::optional<double>,    reorderLevel,       "reorder_level",        plain())        \
    COLUMN(std::optional<QString>,   barcode,            "barcode",              maxLength(50).identifying()) \
    COLUMN(bool,                     isActive,           "is_active",            withDefault(true)) \
    COLUMN(bool,                     trackStock,         "track_stock",          withDefault(true)) \
    COLUMN(std::optional<QString>,   inventoryAccountId, "inventory_account_id", maxLength(36))  \
    COLUMN(std::optional<QString>,   cogsAccountId,      "cogs_account_id",      maxLength(36))  \
    COLUMN(std::optional<QString>,   salesAccountId,     "sales_account_id",     maxLength(36))  \
    LEDROVO_SYNC_COLUMNS(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(InventoryItem,
                  InventoryItemsCompanion,
                  InventoryItemsTable,
                  "inventory_items",
                  LEDROVO_INVENTORY_ITEMS_COLUMNS,
                  WITH_ROWID)

inline sql::TableKeys InventoryItem::keys()
{
    // Tenant and SKU form one unique set, and warehouse_id is not in it. A tenant therefore cannot
    // keep SKU "P1" as one row in each of two warehouses, whereas another tenant may use "P1"
    // freely. The barcode is marked as identifying like the SKU but has no unique set, so a search
    // by barcode may find more than one item.
    return {{QStringLiteral("id")}, {{QStringLiteral("tenant_id"), QStringLiteral("sku")}}};
}

} // namespace ledrovo
