#pragma once

// The one sync service of the program, started when first read and stopped when its provider goes,
// and the two streams screens show: the service's status and the number of changes waiting.
//
//     std::shared_ptr<SyncService> sync = container.read(syncServiceProvider);
//     const SyncResult result = co_await sync->forceSync();

#include "data/sync/SyncService.h"
#include "platform/services/Connectivity.h"
#include "platform/state/Providers.h"
#include "providers/sync/CloudSyncNotifier.h"

#include <memory>

namespace ledrovo
{

// The platform's network state; tests override it with a recording one.
inline const Provider<std::shared_ptr<Connectivity>> connectivityProvider([](Ref&) -> std::shared_ptr<Connectivity> {
    return std::make_shared<SystemConnectivity>();
});

// Over the shared database and HTTP client; told when the user signs in.
std::shared_ptr<SyncService> buildSyncService(Ref& ref);
inline const Provider<std::shared_ptr<SyncService>> syncServiceProvider(&buildSyncService);

Stream<SyncStatus> buildSyncStatus(Ref& ref);
inline const StreamProvider<SyncStatus> syncStatusProvider(&buildSyncStatus);

Stream<qint64> buildPendingSyncCount(Ref& ref);
inline const StreamProvider<qint64> pendingSyncCountProvider(&buildPendingSyncCount);

// The state and actions of the sync and backup screen.
std::shared_ptr<CloudSyncNotifier> buildCloudSync(Ref& ref);
inline const StateNotifierProvider<CloudSyncNotifier> cloudSyncProvider(&buildCloudSync);

} // namespace ledrovo
