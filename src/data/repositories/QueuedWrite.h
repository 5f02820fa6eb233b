#pragma once

// A local write and the pending-sync record that tells the server of it, committed together in
// one database transaction: when either fails, neither stays, so a retry never stores a row
// twice. The row is then read back inside the same transaction, as it was stored.

#include "data/database/AppDatabase.h"
#include "data/database/dao/SyncDao.h"

#include <nlohmann/json.hpp>

namespace ledrovo
{

// One queued change: which row, what happened to it, and the payload the server receives.
struct PendingChange
{
    QString entityId {};
    QString entityType {};
    QString operation {};
    nlohmann::ordered_json payload {};
    QDateTime queuedAt {};
};

// Runs `write` on the database worker, queues `change`, and returns the row of `table` whose id
// is the change's entity id. Everything captured must be a value: it runs on the worker.
template <typename Row, typename Write>
QCoro::Task<Row>
writeQueued(AppDatabase& database, const SyncDao& sync, const sql::Table<Row>& table, PendingChange change, Write write)
{
    return database.transaction(
        [sync, table, change = std::move(change), write = std::move(write)](sql::Executor& executor) {
            write(executor);
            sync.addPendingSync(
                executor, change.entityId, change.entityType, change.operation, change.payload, change.queuedAt);
            return executor.getSingle(sql::select(table).where(QStringLiteral("id = ?"), change.entityId));
        });
}

} // namespace ledrovo
