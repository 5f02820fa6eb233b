#pragma once

// A local write and the pending-sync record that tells the server of it, committed together in
// one database transaction: when either fails, neither stays, so a retry never stores a row
// twice. The row is then read back inside the same transaction, as it was stored.

#include "data/database/AppDatabase.h"
#include "data/database/dao/SyncDao.h"
#include "data/sync/QueuedRow.h"

namespace ledrovo
{

// Runs `write` on the database worker, which inserts `row`, queues the row's create as the table's
// description makes it (queueRow), and returns the row as it was stored; `now` dates the record.
// Everything captured must be a value: it runs on the worker.
template <typename Row, typename Write>
QCoro::Task<Row> writeQueuedCreate(AppDatabase& database,
                                   const SyncDao& sync,
                                   const SyncedTable<Row>& synced,
                                   typename Row::Companion row,
                                   QDateTime now,
                                   Write write)
{
    return database.transaction(
        [sync, &synced, row = std::move(row), now, write = std::move(write)](sql::Executor& executor) {
            write(executor);
            const QString id = row.id.value();
            queueRow(executor, sync, synced, QStringLiteral("create"), id, row, now);
            return executor.getSingle(sql::select(sql::Table<Row>()).where(QStringLiteral("id = ?"), id));
        });
}

} // namespace ledrovo
