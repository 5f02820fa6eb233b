#include "providers/dashboard/DashboardSync.h"

#include "platform/state/ProviderContainer.h"
#include "providers/sync/SyncProviders.h"

namespace ledrovo::DashboardSync
{

QCoro::Task<> syncNow(ProviderContainer& container)
{
    std::shared_ptr<SyncService> sync = container.read(syncServiceProvider);
    co_await sync->forceSync();
}

} // namespace ledrovo::DashboardSync
