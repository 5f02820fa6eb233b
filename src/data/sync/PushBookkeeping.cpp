/*
 * Turns handled push records into database writes, one transaction per batch: passing a batch on
 * first waits for the write before it, then starts the next and leaves it in `writing`, so batches
 * land in order.
 */
#include "data/sync/PushBookkeeping.h"

#include "data/database/dao/SyncDao.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/services/Clock.h"

namespace ledrovo::pushloop
{

QCoro::Task<> writeBookkeeping(AppDatabase& database, const PushMember& member, SyncRun& run, QList<Bookkeeping> done)
{
    if (done.isEmpty())
        co_return;
    // Counted before `done` is moved into the lambda below, which leaves nothing dependable to
    // count.
    const qint64 handled = done.size();
    auto write = [syncDao = SyncDao(database),
                  markSynced = member.markSynced,
                  entityType = member.entityType,
                  done = std::move(done),
                  now = Clock::now()](sql::Executor& executor) {
        for (const Bookkeeping& record : done) {
            // Conflict and queue removal share the transaction, so a refused record can't leave
            // the queue without its conflict being kept.
            if (record.conflict)
                syncDao.addSyncConflict(
                    executor, record.entityId, entityType, record.conflict->first, record.conflict->second, now);
            syncDao.removePendingSync(executor, record.recordId);
            if (record.marksSynced && markSynced)
                markSynced(executor, record.entityId, record.sentRow);
        }
    };
    co_await database.transaction(std::move(write));
    // Reached only after the transaction succeeds; a throw leaves the batch uncounted.
    run.noteHandled(handled);
}

QCoro::Task<> passOnBookkeeping(AppDatabase& database,
                                const PushMember& member,
                                SyncRun& run,
                                QList<Bookkeeping>& done,
                                std::optional<QCoro::Task<>>& writing)
{
    QList<Bookkeeping> batch = std::move(done);
    // A moved-from list has no guaranteed content; clearing makes it safely reusable.
    done.clear();
    co_await finishWriting(writing);
    writing.emplace(writeBookkeeping(database, member, run, std::move(batch)));
}

} // namespace ledrovo::pushloop
