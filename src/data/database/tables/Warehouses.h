/*
 * The column list produces the row, companion and table types, and it spells out its own version
 * and is_synced columns instead of using the shared sync list. It has no deleted_at, so a query
 * that filters on that column cannot be reused here. A new warehouse is active and not the default
 * one.
 */
#pragma once

// The tenant's warehouses (stock locations); a code is unique within its tenant.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_WAREHOUSES_COLUMNS(COLUMN)                                                      \
    COLUMN(QString,                id,        "id",         maxLength(36))                      \
    COLUMN(QString,                tenantId,  "tenant_id",  maxLength(36))                      \
    COLUMN(QString,                code,      "code",       maxLength(20).identifying())        \
    COLUMN(QString,                name,      "name",       maxLength(100))                     \
    COLUMN(std::optional<QString>, nameAr,    "name_ar",    maxLength(100))                     \
    COLUMN(std::optional<QString>, address,   "address",    plain())                            \
    COLUMN(std::optional<QString>, phone,     "phone",      maxLength(20))                      \
    COLUMN(bool,                   isDefault, "is_default", withDefault(false))                 \
    COLUMN(bool,                   isActive,  "is_active",  withDefault(true))                  \
    COLUMN(QDateTime,              createdAt, "created_at", plain())                            \
    COLUMN(QDateTime,              updatedAt, "updated_at", plain())                            \
    COLUMN(qint64,                 version,   "version",    withDefault(1))                     \
    COLUMN(bool,                   isSynced,  "is_synced",  withDefault(false))
// clang-format on

LEDROVO_SQL_TABLE(Warehouse, WarehousesCompanion, WarehousesTable, "warehouses", LEDROVO_WAREHOUSES_COLUMNS, WITH_ROWID)

inline sql::TableKeys Warehouse::keys()
{
    // The pair lets two tenants both use the code "MAIN" but refuses it twice within one tenant,
    // inactive warehouses included. is_default is in no key, so the table accepts more than one
    // default warehouse for a tenant.
    return {{QStringLiteral("id")}, {{QStringLiteral("tenant_id"), QStringLiteral("code")}}};
}

} // namespace ledrovo
