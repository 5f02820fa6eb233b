/*
 * Answers the two sync providers from the local database through a SyncDao. Each builder watches
 * the database before its first co_await, while its Ref is still valid.
 */
#include "providers/SyncProviders.h"

#include "data/database/AppDatabase.h"
#include "data/database/dao/SyncDao.h"
#include "providers/DatabaseProviders.h"

namespace ledrovo
{

QCoro::Task<SyncStatus> buildSyncStatus(Ref& ref)
{
    // The shared pointer stays in the coroutine's frame, so the database outlives the awaited
    // queries below.
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    SyncDao sync(*database);
    SyncStatus status;
    status.pendingCount = co_await sync.getPendingSyncCount();
    status.conflictCount = co_await sync.getUnresolvedConflictCount();
    status.lastSyncTime = co_await sync.getLastSyncTime();
    co_return status;
}

QCoro::Task<qint64> buildPendingSyncCount(Ref& ref)
{
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    SyncDao sync(*database);
    const qint64 count = co_await sync.getPendingSyncCount();
    co_return count;
}

} // namespace ledrovo
