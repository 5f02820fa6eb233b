/*
 * Stores pulled child rows that lack their parent as unresolved records of sync_conflicts, told
 * apart from the other conflicts by the mark in their resolution column. keepWaiting writes such a
 * record, waitingRows reads the records of one business back as JSON, and releaseWaiting deletes
 * them by the record ids waitingRows handed out. They all work through the caller's executor and
 * open no transaction, so releasing a row and keeping it anew take effect together only inside one
 * transaction of the caller.
 */
#include "data/sync/WaitingRows.h"

#include "data/database/tables/SyncConflicts.h"
#include "data/sync/PullRefusal.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"

#include <QUuid>

namespace ledrovo
{

namespace
{

// The mark of a kept row among the conflicts.
const QString waitingMark = QStringLiteral("waiting_parent");

} // namespace

void keepWaiting(sql::Executor& executor,
                 const QString& entityType,
                 const QString& entityId,
                 const QString& tenantId,
                 const Json& serverRow,
                 const QString& note)
{
    // The replace handler puts a substitute character for invalid UTF-8, where the default one
    // would throw and break off the caller's pull. The limit below counts the bytes of this
    // compact text, so 65536 still waits and 65537 does not.
    const std::string text = serverRow.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (qsizetype(text.size()) > waitingRowLimit) {
        recordPullRefusal(
            executor, PullRefusal {entityType, entityId, QStringLiteral("a row too large to keep")}, serverRow);
        return;
    }
    // The record gets a new UUID each time, so the earlier one has to be found by its entity;
    // otherwise a row pulled twice would wait twice. Conflicts of the same row with another mark
    // stay.
    executor.execute(QStringLiteral("DELETE FROM sync_conflicts WHERE is_resolved = 0 AND resolution = ? AND "
                                    "entity_type = ? AND entity_id = ?"),
                     {sql::toSql(waitingMark), sql::toSql(entityType), sql::toSql(entityId)});
    // waitingRows picks the rows of a business by the tenant_id inside this object, so the key
    // must match the path in its query.
    Json local = Json::object();
    local["id"] = toUtf8(entityId);
    local["tenant_id"] = toUtf8(tenantId);
    local["reason"] = toUtf8(note);
    const QString localText = fromUtf8(local.dump());
    executor.insert(SyncConflictsTable(),
                    SyncConflictsCompanion {
                        .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                        .entityType = entityType,
                        .entityId = entityId,
                        .clientPayload = localText,
                        .serverPayload = fromUtf8(text),
                        .localData = localText,
                        .resolution = waitingMark,
                        .createdAt = Clock::now(),
                    });
    AppLogger::i(QStringLiteral("Sync: a pulled %1 waits for its parent").arg(entityType));
}

QList<WaitingRow> waitingRows(sql::Executor& executor, const QString& entityType, const QString& tenantId)
{
    // rowid settles the order of records that share a created_at.
    const QList<sql::SqlRow> rows = executor.select(
        QStringLiteral("SELECT id, server_payload FROM sync_conflicts WHERE is_resolved = 0 AND resolution = ? AND "
                       "entity_type = ? AND json_extract(local_data, '$.tenant_id') = ? ORDER BY created_at, rowid"),
        {sql::toSql(waitingMark), sql::toSql(entityType), sql::toSql(tenantId)});
    QList<WaitingRow> waiting;
    for (const sql::SqlRow& row : rows) {
        // With exceptions off, unreadable text parses to a discarded value, which is no object:
        // that record is passed over and the rest are still returned.
        Json serverRow = Json::parse(row.read<QString>(QStringLiteral("server_payload")).toStdString(), nullptr, false);
        if (serverRow.is_object())
            waiting.append(WaitingRow {row.read<QString>(QStringLiteral("id")), std::move(serverRow)});
    }
    return waiting;
}

void releaseWaiting(sql::Executor& executor, const QStringList& recordIds)
{
    for (const QString& id : recordIds)
        executor.execute(QStringLiteral("DELETE FROM sync_conflicts WHERE id = ?"), {sql::toSql(id)});
}

} // namespace ledrovo
