#pragma once

// The sync state screens show. Until the sync service runs in this build, the status is idle and offline, and
// its counts are those of the local queue: the changes waiting to be sent and the unresolved conflicts.
// Screens refresh it after they write.
//
//     container.listen(syncStatusProvider, this, [this](const AsyncValue<SyncStatus>& status) { show(status); }, true);

#include "data/sync/SyncStatus.h"
#include "platform/state/Providers.h"

namespace ledrovo
{

QCoro::Task<SyncStatus> buildSyncStatus(Ref& ref);
inline const FutureProvider<SyncStatus> syncStatusProvider(&buildSyncStatus);

QCoro::Task<qint64> buildPendingSyncCount(Ref& ref);
inline const FutureProvider<qint64> pendingSyncCountProvider(&buildPendingSyncCount);

} // namespace ledrovo
