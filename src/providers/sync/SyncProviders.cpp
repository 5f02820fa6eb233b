/*
 * Builds the sync service and hangs the rest on it: the status stream, the pending count and the
 * sync screen's notifier all watch that one provider. The service is started while it is being
 * built, told of each sign-in through a listener, and stopped when its provider is disposed.
 */
#include "providers/sync/SyncProviders.h"

#include "data/services/AccountServicesSession.h"
#include "data/services/DeviceService.h"
#include "platform/services/AppLogger.h"
#include "providers/DatabaseProviders.h"
#include "providers/ServiceProviders.h"
#include "providers/WatchedStream.h"
#include "providers/auth/AuthProvider.h"

#include <tuple>

namespace ledrovo
{

std::shared_ptr<SyncService> buildSyncService(Ref& ref)
{
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    std::shared_ptr<HttpClient> http = ref.watch(httpClientProvider);
    std::shared_ptr<Connectivity> connectivity = ref.watch(connectivityProvider);
    std::shared_ptr<AuthService> account = ref.watch(authServiceProvider);
    std::shared_ptr<DeviceService> device = ref.watch(deviceServiceProvider);
    // The session is made from the bare account and device objects, so both have to be held for as
    // long as it is.
    auto session = std::make_shared<AccountServicesSession>(*account, *device);
    // The service and each of its runs hold what they run over: a run may still be inside a repository when the
    // scope ends or a provider watched here changes.
    auto service = std::make_shared<SyncService>(*database, *http, *session, *connectivity);
    // The constructor above is given bare objects, not shared pointers, so this tuple carries a
    // share of each. A dependency added there has to be added here too.
    service->holdWhileRunning(std::make_shared<const std::tuple<std::shared_ptr<AppDatabase>,
                                                                std::shared_ptr<HttpClient>,
                                                                std::shared_ptr<Connectivity>,
                                                                std::shared_ptr<AuthService>,
                                                                std::shared_ptr<DeviceService>,
                                                                std::shared_ptr<AccountServicesSession>>>(
        database, http, connectivity, account, device, session));
    service->start();
    // Only the step into Authenticated counts. A change from one authenticated state to another is
    // passed over, and a missing previous state counts as signed out.
    ref.listen(authProvider, [service](const std::optional<AuthState>& previous, const AuthState& next) {
        const bool wasSignedIn = previous && previous->status == AuthStatus::Authenticated;
        if (!wasSignedIn && next.status == AuthStatus::Authenticated) {
            AppLogger::i(QStringLiteral("Sync: user signed in"));
            service->onUserLoggedIn();
        }
    });
    // The closure holds its own share, so the service still exists when stop is called.
    ref.onDispose([service] { service->stop(); });
    return service;
}

Stream<SyncStatus> buildSyncStatus(Ref& ref)
{
    std::shared_ptr<SyncService> service = ref.watch(syncServiceProvider);
    return watchedStream<SyncStatus>(service, [](SyncService& sync, QObject* context, auto onData, auto onError) {
        sync.watchStatus(context, onData, onError);
    });
}

Stream<qint64> buildPendingSyncCount(Ref& ref)
{
    std::shared_ptr<SyncService> service = ref.watch(syncServiceProvider);
    return watchedStream<qint64>(service, [](const SyncService& sync, QObject* context, auto onData, auto onError) {
        sync.watchPendingCount(context, onData, onError);
    });
}

std::shared_ptr<CloudSyncNotifier> buildCloudSync(Ref& ref)
{
    // Both are watched, so a new service or database brings a new notifier with an empty state. A
    // run still waiting in the old one finds its pointer null once that notifier is destroyed.
    return std::make_shared<CloudSyncNotifier>(ref.watch(syncServiceProvider), ref.watch(databaseProvider));
}

} // namespace ledrovo
