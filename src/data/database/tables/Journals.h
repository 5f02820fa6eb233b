#pragma once

// Each tenant's journals, the books that entries are written into.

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
    COLUMN(QDateTime,                 createdAt,     "created_at",     plain())                 \
    COLUMN(QDateTime,                 updatedAt,     "updated_at",     plain())                 \
    COLUMN(std::optional<QDateTime>,  deletedAt,     "deleted_at",     plain())                 \
    COLUMN(qint64,                    version,       "version",        withDefault(1))          \
    COLUMN(qint64,                    serverVersion, "server_version", withDefault(0))          \
    COLUMN(bool,                      isSynced,      "is_synced",      withDefault(false))
// clang-format on

LEDROVO_SQL_TABLE(Journal, JournalsCompanion, JournalsTable, "journals", LEDROVO_JOURNALS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Journal::keys()
{
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
