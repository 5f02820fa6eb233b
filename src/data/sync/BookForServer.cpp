/*
 * Requeues a business's whole book and resets its pull state in a single transaction, then
 * resolves the conflicts named in `missing`. The lambda owns copies of its arguments, because it
 * runs on the database's worker.
 */
#include "data/sync/BookForServer.h"

#include "data/database/dao/SyncDao.h"
#include "data/sync/SyncedTables.h"
#include "platform/services/Clock.h"

namespace ledrovo
{

QCoro::Task<qint64>
queueBookForServer(AppDatabase& database, QString tenantId, QString dataId, QList<QPair<QString, QString>> missing)
{
    auto queue = [sync = SyncDao(database), tenantId, dataId, missing, now = Clock::now()](sql::Executor& executor) {
        for (const PushGroup& group : syncedtables::pushOrder()) {
            for (const SyncedMember& member : group.members)
                member.requeueForServer(executor, sync, tenantId, now);
        }
        sync.setServerSyncVersion(executor, 0, tenantId);
        // An empty `dataId` means the server gave no name, and the stored one stays.
        if (!dataId.isEmpty())
            sync.setServerDataId(executor, dataId, tenantId);
        sync.clearPullProgress(executor, tenantId);
        qint64 takenBack = 0;
        for (const auto& [entityType, entityId] : missing) {
            // Only the newest open conflict of each pair is taken, so older open ones stay open.
            const QList<sql::SqlRow> newest = executor.select(
                QStringLiteral("SELECT id FROM sync_conflicts WHERE entity_type = ? AND entity_id = ? AND "
                               "is_resolved = 0 ORDER BY rowid DESC LIMIT 1"),
                {sql::toSql(entityType), sql::toSql(entityId)});
            // A pair without an open conflict isn't counted: three pairs, one of them already
            // resolved, answer 2.
            if (newest.isEmpty())
                continue;
            executor.execute(QStringLiteral("UPDATE sync_conflicts SET is_resolved = 1, resolution = 'resent', "
                                            "resolved_at = ? WHERE id = ?"),
                             {sql::toSql(now), newest.first().value(QStringLiteral("id"))});
            ++takenBack;
        }
        return takenBack;
    };
    co_return co_await database.transaction(std::move(queue));
}

} // namespace ledrovo
