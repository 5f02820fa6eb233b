#include "providers/sync/SyncProviders.h"

#include "core/services/AccountServicesSession.h"
#include "core/services/DeviceService.h"
#include "platform/services/AppLogger.h"
#include "providers/DatabaseProviders.h"
#include "providers/ServiceProviders.h"
#include "providers/WatchedStream.h"
#include "providers/auth/AuthProvider.h"

namespace ledrovo
{

std::shared_ptr<SyncService> buildSyncService(Ref& ref)
{
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    std::shared_ptr<HttpClient> http = ref.watch(httpClientProvider);
    std::shared_ptr<Connectivity> connectivity = ref.watch(connectivityProvider);
    std::shared_ptr<AuthService> account = ref.watch(authServiceProvider);
    std::shared_ptr<DeviceService> device = ref.watch(deviceServiceProvider);
    auto session = std::make_shared<AccountServicesSession>(*account, *device);
    // The service holds what it runs over for as long as it lives.
    std::shared_ptr<SyncService> service(
        new SyncService(*database, *http, *session, *connectivity),
        [database, http, connectivity, account, device, session](SyncService* built) { delete built; });
    service->start();
    ref.listen(authProvider, [service](const std::optional<AuthState>& previous, const AuthState& next) {
        const bool wasSignedIn = previous && previous->status == AuthStatus::Authenticated;
        if (!wasSignedIn && next.status == AuthStatus::Authenticated) {
            AppLogger::i(QStringLiteral("Sync: user signed in"));
            service->onUserLoggedIn();
        }
    });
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
    return std::make_shared<CloudSyncNotifier>(ref.watch(syncServiceProvider), ref.watch(databaseProvider));
}

} // namespace ledrovo
