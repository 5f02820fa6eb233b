/*
 * The journal row, its companion and its table all come from one column list, which ends with the
 * sync columns that include server_version. A new journal is of type "general", active and not a
 * system journal unless the writer says otherwise. The English name is required, while the Arabic
 * name and the description may be null.
 */
#pragma once

// Each tenant's journals, the books that entries are written into.

#include "data/database/tables/SyncColumns.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_JOURNALS_COLUMNS(COLUMN)                                                        \
    COLUMN(QString,                   id,            "id",             maxLength(36))           \
    COLUMN(QString,                   tenantId,      "tenant_id",      maxLength(36))           \
    COLUMN(QString,                   journalType,   "journal_type",   maxLength(20).withDefault(QStringLiteral("general"))) \
    COLUMN(QString,                   code,          "code",           maxLength(10))           \
    COLUMN(QString,                   nameEn,        "name_en",        maxLength(100))          \
    COLUMN(std::optional<QString>,    nameAr,        "name_ar",        maxLength(100))          \
    COLUMN(std::optional<QString>,    description,   "description",    plain())                 \
    COLUMN(bool,                      isActive,      "is_active",      withDefault(true))       \
    COLUMN(bool,                      isSystem,      "is_system",      withDefault(false))      \
    LEDROVO_SYNC_COLUMNS_WITH_SERVER_VERSION(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(Journal, JournalsCompanion, JournalsTable, "journals", LEDROVO_JOURNALS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Journal::keys()
{
    // Only the id is a key. The empty second list means that the table accepts two journals of one
    // tenant with the same code, so a code alone does not identify a journal.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
