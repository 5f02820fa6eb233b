/*
 * A conflict row stands on its own: it names the entity by type and id without a declared
 * reference and keeps the payloads and local data as text. It starts unresolved with a null
 * resolved_at, and those two columns are separate, so code that settles a conflict must set both.
 * The resolution text is required and has no default, even while the conflict is still open.
 */
#pragma once

// Changes the server refused as conflicting, with the data of both sides.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_SYNC_CONFLICTS_COLUMNS(COLUMN)                                                  \
    COLUMN(QString,                  id,            "id",             maxLength(36))            \
    COLUMN(QString,                  entityType,    "entity_type",    maxLength(50))            \
    COLUMN(QString,                  entityId,      "entity_id",      maxLength(36))            \
    COLUMN(QString,                  clientPayload, "client_payload", plain())                  \
    COLUMN(QString,                  serverPayload, "server_payload", plain())                  \
    COLUMN(QString,                  localData,     "local_data",     plain())                  \
    COLUMN(QString,                  resolution,    "resolution",     maxLength(20))            \
    COLUMN(bool,                     isResolved,    "is_resolved",    withDefault(false))       \
    COLUMN(std::optional<QDateTime>, resolvedAt,    "resolved_at",    plain())                  \
    COLUMN(QDateTime,                createdAt,     "created_at",     plain())
// clang-format on

LEDROVO_SQL_TABLE(SyncConflict,
                  SyncConflictsCompanion,
                  SyncConflictsTable,
                  "sync_conflicts",
                  LEDROVO_SYNC_CONFLICTS_COLUMNS,
                  WITH_ROWID)

inline sql::TableKeys SyncConflict::keys()
{
    // Only the id is unique, so the same entity can have several conflict rows, and a lookup by
    // entity must expect more than one.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
