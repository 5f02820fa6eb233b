#pragma once

// The record a local write queues for the server, made from the table's description (SyncedTable.h) and
// written in the caller's database transaction, so the row and the record that tells the server of it commit
// together. The entity type comes from the description, the payload from its queued forms (wire::queuedCreate,
// queuedUpdate, queuedEdit, queuedId): every writer of a table queues what the push of that table expects.
//
//     queueRow(executor, sync, syncedtables::contacts(), QStringLiteral("create"), id, row, now);
//     queueRow(executor, sync, syncedtables::products(), changes, EditOf<Product> {stored}, now);
//     queueRow(executor, sync, syncedtables::contacts(), QStringLiteral("delete"), id, {}, now);

#include "data/database/dao/SyncDao.h"
#include "data/sync/QueuedPayloads.h"

namespace ledrovo
{

// An update that sends only the columns whose value differs from the row as it stood (`before`, whose id the
// record names); `kept` names wire keys sent whatever they hold (wire::queuedEdit).
template <typename R>
struct EditOf
{
    const R& before;
    QStringList kept {};
};

// The payload a record of `operation` carries for the row `id`: a "create" the row's columns (wire::queuedCreate),
// an "update" the columns the write sets (wire::queuedUpdate); any other operation ("delete", an entry's "post")
// names only the row.
template <typename R>
Json queuedPayload(const SyncedTable<R>& table,
                   const QString& operation,
                   const QString& id,
                   const typename R::Companion& row)
{
    if (operation == QLatin1String("create"))
        return wire::queuedCreate(table, row);
    if (operation == QLatin1String("update"))
        return wire::queuedUpdate(table, row);
    return wire::queuedId(id);
}

// Queues `operation` of the row `id` under the table's entity type, in the caller's transaction, its payload made
// from `row` (queuedPayload): the columns a create or an update carries, nothing ({}) for an operation that names
// only its row ("delete", an entry's "post"). `now` dates the record. Answers the record's id.
template <typename R>
qint64 queueRow(sql::Executor& executor,
                const SyncDao& sync,
                const SyncedTable<R>& table,
                const QString& operation,
                const QString& id,
                const typename R::Companion& row,
                const QDateTime& now)
{
    return sync.addPendingSync(
        executor, id, table.entityType, operation, queuedPayload(table, operation, id, row), now);
}

// Queues a user's edit of the row as an "update" that carries only what changed (EditOf); nothing when nothing
// did.
template <typename R>
std::optional<qint64> queueRow(sql::Executor& executor,
                               const SyncDao& sync,
                               const SyncedTable<R>& table,
                               const typename R::Companion& change,
                               const EditOf<R>& edit,
                               const QDateTime& now)
{
    const Json payload = wire::queuedEdit(table, change, edit.before, edit.kept);
    if (payload.empty())
        return std::nullopt;
    return sync.addPendingSync(executor, edit.before.id, table.entityType, QStringLiteral("update"), payload, now);
}

// Queues the "create" of a row with its lines (an invoice's, an entry's), each line as its own description
// queues it.
template <typename R, typename C>
qint64 queueRow(sql::Executor& executor,
                const SyncDao& sync,
                const SyncedTable<R>& table,
                const QString& id,
                const typename R::Companion& row,
                const SyncedTable<C>& lineTable,
                const QList<typename C::Companion>& lines,
                const QDateTime& now)
{
    const Json payload = wire::queuedCreate(table, row, lineTable, lines);
    return sync.addPendingSync(executor, id, table.entityType, QStringLiteral("create"), payload, now);
}

} // namespace ledrovo
