/*
 * Each queued change names its target by entity type and id and carries the operation and payload
 * as text, with no declared reference to the target's table. A row starts with retry_count 0 and
 * no last_error, so a failed attempt can be recorded on the row itself. created_at has no default
 * and must be supplied.
 */
#pragma once

// The queue of local changes waiting to be sent to the server, one row per change.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_PENDING_SYNCS_COLUMNS(COLUMN)                                                   \
    COLUMN(qint64,                 id,         "id",          autoIncrement())                  \
    COLUMN(QString,                entityType, "entity_type", maxLength(50))                    \
    COLUMN(QString,                entityId,   "entity_id",   maxLength(36))                    \
    COLUMN(QString,                operation,  "operation",   maxLength(20))                    \
    COLUMN(QString,                payload,    "payload",     plain())                          \
    COLUMN(QDateTime,              createdAt,  "created_at",  plain())                          \
    COLUMN(qint64,                 retryCount, "retry_count", withDefault(0))                   \
    COLUMN(std::optional<QString>, lastError,  "last_error",  plain())
// clang-format on

LEDROVO_SQL_TABLE(
    PendingSync, PendingSyncsCompanion, PendingSyncsTable, "pending_syncs", LEDROVO_PENDING_SYNCS_COLUMNS, NO_ROWID)

inline sql::TableKeys PendingSync::keys()
{
    // No unique key covers entity_type and entity_id, so several changes to one entity can wait
    // side by side.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
