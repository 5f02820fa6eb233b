/*
 * Declares the category table, with a name required and the Arabic name, parent and description
 * optional. A category without a parent_id stands on its own. The row has updated_at, version and
 * is_synced but no deletion time, so a query here cannot filter on deleted_at as it can for debts.
 */
#pragma once

// The tenant's stock categories.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_INVENTORY_CATEGORIES_COLUMNS(COLUMN)                                            \
    COLUMN(QString,                id,          "id",          maxLength(36))                   \
    COLUMN(QString,                tenantId,    "tenant_id",   maxLength(36))                   \
    COLUMN(QString,                name,        "name",        maxLength(100))                  \
    COLUMN(std::optional<QString>, nameAr,      "name_ar",     maxLength(100))                  \
    COLUMN(std::optional<QString>, parentId,    "parent_id",   maxLength(36))                   \
    COLUMN(std::optional<QString>, description, "description", plain())                         \
    COLUMN(QDateTime,              createdAt,   "created_at",  plain())                         \
    COLUMN(QDateTime,              updatedAt,   "updated_at",  plain())                         \
    COLUMN(qint64,                 version,     "version",     withDefault(1))                  \
    COLUMN(bool,                   isSynced,    "is_synced",   withDefault(false))
// clang-format on

LEDROVO_SQL_TABLE(InventoryCategory,
                  InventoryCategoriesCompanion,
                  InventoryCategoriesTable,
                  "inventory_categories",
                  LEDROVO_INVENTORY_CATEGORIES_COLUMNS,
                  WITH_ROWID)

inline sql::TableKeys InventoryCategory::keys()
{
    // Names are not part of a unique set, so one tenant may hold two categories called "Tools";
    // refer to a category by id, not by name.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
