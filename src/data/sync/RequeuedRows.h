#pragma once

// The queueing of a synced table's rows again: those still unsynced, and all of them for a server that no longer
// holds them.

#include "data/database/dao/SyncDao.h"
#include "data/sync/QueuedPayloads.h"

namespace ledrovo
{

// Queues a create of each of the business's unsynced rows that has no create waiting yet, for a table whose rows
// go again while unsynced (SyncedTable::requeued), in the caller's transaction: one create is enough, it carries
// the row as it is when it is sent.
template <typename R>
void requeueUnsynced(sql::Executor& executor, const SyncedTable<R>& table, const SyncDao& sync, const QString& tenantId)
{
    if (!table.requeued)
        return;
    const QDateTime now = Clock::now();
    const QList<R> rows
        = executor.get(sql::select(sql::Table<R>()).where(QStringLiteral("tenant_id = ? AND is_synced = 0"), tenantId));
    for (const R& row : rows) {
        const bool waiting = !executor
                                  .select(QStringLiteral("SELECT 1 AS waiting FROM pending_syncs WHERE entity_type = ? "
                                                         "AND entity_id = ? AND operation = 'create' LIMIT 1"),
                                          {sql::toSql(table.entityType), sql::toSql(row.id)})
                                  .isEmpty();
        if (!waiting)
            sync.addPendingSync(executor, row.id, table.entityType, QStringLiteral("create"), wire::rowJson(row), now);
    }
}

// Queues the business's rows of the table again for a server that no longer holds them, in the caller's
// transaction: a create of each row that is not deleted and has no create waiting (with its lines, which the push
// fills in from the book, and the records that follow it, such as an entry's posting), marked unsynced. Every row
// of the business takes version 0, so whatever version the server now gives a row is newer than the copy here.
// Records already queued stay as they are.
template <typename R>
void requeueForServer(sql::Executor& executor,
                      const SyncedTable<R>& table,
                      const SyncDao& sync,
                      const QString& tenantId,
                      const QDateTime& now)
{
    const sql::Table<R> rows;
    const QString ofTenant = table.parent
        ? QStringLiteral("%1 IN (SELECT id FROM %2 WHERE tenant_id = ?)").arg(table.parent->column, table.parent->table)
        : QStringLiteral("tenant_id = ?");
    typename R::Companion reset;
    reset.version = qint64(0);
    executor.update(rows, reset, sql::Condition {ofTenant, {sql::toSql(tenantId)}});
    for (const R& row : executor.get(sql::select(rows).where(sql::Condition {ofTenant, {sql::toSql(tenantId)}}))) {
        if constexpr (requires { row.deletedAt; }) {
            if (row.deletedAt)
                continue;
        }
        const auto isQueued = [&](const QString& operation) {
            return !executor
                        .select(QStringLiteral("SELECT 1 AS waiting FROM pending_syncs WHERE entity_type = ? AND "
                                               "entity_id = ? AND operation = ? LIMIT 1"),
                                {sql::toSql(table.entityType), sql::toSql(row.id), sql::toSql(operation)})
                        .isEmpty();
        };
        const QString create = QStringLiteral("create");
        if (isQueued(create))
            continue;
        Json payload = wire::rowJson(row);
        // A child of a deleted row (a payment of a deleted debt) has nothing to go under on the server.
        if (table.parent) {
            const std::optional<QString> parentId = wire::namedId(payload, toUtf8(table.parent->column));
            if (!parentId
                || executor
                       .select(QStringLiteral("SELECT 1 AS live FROM %1 WHERE id = ? AND deleted_at IS NULL")
                                   .arg(table.parent->table),
                               {sql::toSql(*parentId)})
                       .isEmpty())
                continue;
        }
        payload.erase("tenant_id");
        for (const QString& column : table.notQueued)
            payload.erase(toUtf8(column));
        wire::toWire(table, payload, true);
        if (table.children) {
            const ChildLines& children = *table.children;
            const qint64 count = executor
                                     .select(QStringLiteral("SELECT COUNT(*) AS lines FROM %1 WHERE %2 = ?")
                                                 .arg(children.table, children.parentColumn),
                                             {sql::toSql(row.id)})
                                     .first()
                                     .template read<qint64>(QStringLiteral("lines"));
            // Each line goes as the book holds it when the row is sent (PushMember::readChildren).
            Json lines = Json::array();
            for (qint64 index = 0; index < count; ++index)
                lines.push_back(Json::object());
            payload[children.key] = std::move(lines);
        }
        sync.addPendingSync(executor, row.id, table.entityType, create, payload, now);
        if (table.resentAfterCreate) {
            for (const QString& operation : table.resentAfterCreate(row)) {
                if (!isQueued(operation))
                    sync.addPendingSync(executor, row.id, table.entityType, operation, wire::queuedId(row.id), now);
            }
        }
        typename R::Companion unsynced;
        unsynced.isSynced = false;
        executor.update(rows, unsynced, sql::where(QStringLiteral("id = ?"), row.id));
    }
}
} // namespace ledrovo
