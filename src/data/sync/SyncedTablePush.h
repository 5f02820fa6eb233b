#pragma once

// A synced table's member of the push loop (PushLoop.h), made from its description: the tenant of a queued
// record's row, the requests, the rows read for a create, a sent row marked synced.

#include "data/database/AppDatabase.h"
#include "data/sync/PushLoop.h"
#include "data/sync/QueuedPayloads.h"
#include "data/sync/RowReaders.h"
#include "data/sync/SyncedTable.h"
#include "platform/services/Clock.h"

#include <optional>

namespace ledrovo
{

// Selects the tenant_id of the table's row whose id is `idExpression`: the row's own, or its parent's. Fixed
// text of the program's own, never built from data.
template <typename R>
QString tenantSqlOf(const SyncedTable<R>& table, const QString& idExpression)
{
    const QString name = sql::Table<R>().tableName();
    if (!table.parent)
        return QStringLiteral("SELECT tenant_id FROM %1 WHERE id = %2").arg(name, idExpression);
    return QStringLiteral("SELECT %1.tenant_id FROM %2 JOIN %1 ON %1.id = %2.%3 WHERE %2.id = %4")
        .arg(table.parent->table, name, table.parent->column, idExpression);
}

// Notes in the caller's transaction that the server took a row sent as `sentRow` (the row as read before its
// request; none when none was read). The rows that keep the server's version note when it took them, whatever
// changed here since. The row is marked synced only while it is still what was sent and no change of it waits in
// the queue: a change made while its request was on its way (a stock movement, an edit) goes in a later run.
template <typename R>
void markSent(sql::Executor& executor,
              const sql::Table<R>& rows,
              const QString& entityType,
              const QString& id,
              const std::optional<Json>& sentRow)
{
    const sql::Condition byId = sql::where(QStringLiteral("id = ?"), id);
    typename R::Companion taken;
    if constexpr (requires { taken.serverVersion; }) {
        taken.serverVersion = Clock::nowMSecsSinceEpoch();
        executor.update(rows, taken, byId);
    }
    const bool changeWaits
        = !executor
               .select(QStringLiteral(
                           "SELECT 1 AS waiting FROM pending_syncs WHERE entity_type = ? AND entity_id = ? LIMIT 1"),
                       {sql::toSql(entityType), sql::toSql(id)})
               .isEmpty();
    if (changeWaits)
        return;
    if (sentRow) {
        const std::optional<Json> stored = wire::readStoredRow(executor, sql::select(rows).where(byId));
        if (!stored || *stored != *sentRow)
            return;
    }
    typename R::Companion synced;
    synced.isSynced = true;
    executor.update(rows, synced, byId);
}

// The push loop's member for the table: its path, conflict set and stop kinds, the body made as the
// description says, a create completed with the row, a sent row marked synced.
template <typename R>
PushMember pushMemberOf(AppDatabase& database, const SyncedTable<R>& table)
{
    const sql::Table<R> rows;
    PushMember member = standardMember(
        table.entityType, table.basePath, tenantSqlOf(table, QStringLiteral("pending_syncs.entity_id")));
    if (table.request) {
        member.requestFor
            = [request = table.request, basePath = table.basePath](const PendingSync& record, const Json& payload) {
                  return request(basePath, record, payload);
              };
    }
    // A child whose parent stayed queued in this run would find no parent on the server.
    if (table.parent) {
        member.dependsOn
            = [column = toUtf8(table.parent->column)](const Json& payload) { return wire::namedId(payload, column); };
    }
    member.dropsRecord = statusesDrop(table.conflictStatuses);
    member.stopKinds = table.stopKinds;
    member.readRow = rowReader(database, rows);
    member.readRows = rowsReader(database, rows);
    if (table.sentRows) {
        member.readRow = [&database, rows, rewrite = table.sentRows](QString id) {
            return readRewrittenRow(database, rows, std::move(id), rewrite);
        };
        member.readRows = [&database, rows, rewrite = table.sentRows](QStringList ids) {
            return readRewrittenRows(database, rows, std::move(ids), rewrite);
        };
    }
    member.reassertedColumns = table.reasserted;
    member.notCompleted = table.notCompleted;
    if (table.children) {
        member.readChildren = table.children->reader(database);
        member.childrenKey = table.children->key;
    }
    if (!table.wireNames.isEmpty() || !table.notSent.isEmpty() || table.encode)
        member.changePayload = [table](Json& payload) { wire::toWire(table, payload); };
    member.sendsRowAsItStands = table.requeued;
    member.updatesWhenCreateRefused = table.requeued;
    member.markSynced = [rows, entityType = table.entityType](
                            sql::Executor& executor, const QString& id, const std::optional<Json>& sentRow) {
        markSent(executor, rows, entityType, id, sentRow);
    };
    return member;
}

} // namespace ledrovo
