/*
 * Goods and services share one table, told apart by the text in product_type, which has no
 * default. The column list feeds the row, companion and table types, and the sync columns close
 * it. Stock columns exist for services too: tracking starts off and the quantity at 0.0, while a
 * null reorder_level means that no level is set, which differs from a level of 0. The three
 * account ids declare no reference, so the table does not itself tie them to existing accounts.
 */
#pragma once

// The tenant's catalogue of goods ("product") and services ("service").

#include "data/database/tables/SyncColumns.h"
#include "platform/money/BookCurrency.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_PRODUCTS_COLUMNS(COLUMN)                                                        \
    COLUMN(QString,                  id,                 "id",                   maxLength(36))  \
    COLUMN(QString,                  tenantId,           "tenant_id",            maxLength(36))  \
    COLUMN(QString,                  productType,        "product_type",         maxLength(20))  \
    COLUMN(std::optional<QString>,   code,               "code",                 maxLength(50).identifying()) \
    COLUMN(QString,                  name,               "name",                 maxLength(255)) \
    COLUMN(std::optional<QString>,   nameAr,             "name_ar",              maxLength(255)) \
    COLUMN(std::optional<QString>,   description,        "description",          plain())        \
    COLUMN(std::optional<QString>,   category,           "category",             maxLength(100)) \
    COLUMN(double,                   unitPrice,          "unit_price",           withDefault(0.0)) \
    COLUMN(double,                   costPrice,          "cost_price",           withDefault(0.0)) \
    COLUMN(QString,                  unit,               "unit",                 maxLength(20).withDefault(QStringLiteral("piece"))) \
    COLUMN(double,                   taxRate,            "tax_rate",             withDefault(0.0)) \
    COLUMN(QString,                  currency,           "currency",             maxLength(3).withDefault(QString(BookCurrency::defaultCode))) \
    COLUMN(std::optional<QString>,   revenueAccountId,   "revenue_account_id",   maxLength(36))  \
    COLUMN(std::optional<QString>,   expenseAccountId,   "expense_account_id",   maxLength(36))  \
    COLUMN(std::optional<QString>,   inventoryAccountId, "inventory_account_id", maxLength(36))  \
    COLUMN(bool,                     trackInventory,     "track_inventory",      withDefault(false)) \
    COLUMN(double,                   stockQuantity,      "stock_quantity",       withDefault(0.0)) \
    COLUMN(std::optional<double>,    reorderLevel,       "reorder_level",        plain())        \
    COLUMN(std::optional<QString>,   barcode,            "barcode",              maxLength(50).identifying()) \
    COLUMN(std::optional<QString>,   imageUrl,           "image_url",            plain())        \
    COLUMN(std::optional<QString>,   notes,              "notes",                plain())        \
    COLUMN(bool,                     isActive,           "is_active",            withDefault(true)) \
    LEDROVO_SYNC_COLUMNS(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(Product, ProductsCompanion, ProductsTable, "products", LEDROVO_PRODUCTS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Product::keys()
{
    // A code is unique within its tenant, so two tenants may each have a product "A1". The code
    // may be null, and SQL treats nulls in a unique key as distinct, so one tenant can have many
    // products without a code. An empty string is a value, though, and a second product with code
    // "" would collide with the first. The barcode is in no key, so duplicates of it are accepted.
    return {{QStringLiteral("id")}, {{QStringLiteral("tenant_id"), QStringLiteral("code")}}};
}

} // namespace ledrovo
