/*
 * Declares the accounts table as one column list, where an entry gives the C++ type, member name,
 * SQL name and constraints. LEDROVO_SQL_TABLE receives that list together with the row, companion
 * and table names, and Account::keys supplies the keys separately. A member wrapped in
 * std::optional, such as parentId, may be absent, so a top-level account needs no parent.
 */
#pragma once

// Each tenant's chart of accounts; a code is unique within its tenant.

#include "data/database/tables/SyncColumns.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_ACCOUNTS_COLUMNS(COLUMN)                                                        \
    COLUMN(QString,                   id,            "id",              maxLength(36))          \
    COLUMN(QString,                   tenantId,      "tenant_id",       maxLength(36))          \
    COLUMN(qint64,                    accountTypeId, "account_type_id", references(QStringLiteral("account_types"))) \
    COLUMN(std::optional<QString>,    parentId,      "parent_id",       maxLength(36))          \
    COLUMN(QString,                   code,          "code",            maxLength(20).identifying()) \
    COLUMN(QString,                   nameEn,        "name_en",         maxLength(255))         \
    COLUMN(std::optional<QString>,    nameAr,        "name_ar",         maxLength(255))         \
    COLUMN(std::optional<QString>,    description,   "description",     plain())                \
    COLUMN(qint64,                    level,         "level",           withDefault(0))         \
    COLUMN(bool,                      isActive,      "is_active",       withDefault(true))      \
    COLUMN(bool,                      isSystem,      "is_system",       withDefault(false))     \
    COLUMN(bool,                      isHeader,      "is_header",       withDefault(false))     \
    LEDROVO_SYNC_COLUMNS_WITH_SERVER_VERSION(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(Account, AccountsCompanion, AccountsTable, "accounts", LEDROVO_ACCOUNTS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Account::keys()
{
    // The first list is the primary key, the second holds the unique sets. Tenant and code share
    // one inner brace and so count as a pair: two tenants may both use "1000", one tenant may not
    // use it twice. An inactive account keeps its code, as is_active is not part of the pair.
    return {{QStringLiteral("id")}, {{QStringLiteral("tenant_id"), QStringLiteral("code")}}};
}

} // namespace ledrovo
