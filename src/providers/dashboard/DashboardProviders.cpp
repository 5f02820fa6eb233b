#include "providers/dashboard/DashboardProviders.h"

#include "data/errors/ErrorMessages.h"
#include "providers/DatabaseProviders.h"
#include "providers/dashboard/DashboardSync.h"
#include "providers/sync/SyncProviders.h"

namespace ledrovo
{

std::shared_ptr<DashboardService> buildDashboardService(Ref& ref)
{
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    // The service refers to the database; the deleter keeps the database alive as long as the service.
    return std::shared_ptr<DashboardService>(new DashboardService(*database),
                                             [database](DashboardService* service) { delete service; });
}

std::shared_ptr<DashboardNotifier> buildDashboardNotifier(Ref& ref)
{
    std::shared_ptr<DashboardService> service = ref.watch(dashboardServiceProvider);
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    // No tenant because the book could not be read: the dashboard says so instead of showing no figures.
    std::optional<QString> failure;
    if (!tenantId) {
        const AsyncValue<QString> initialized = ref.watch(tenantInitializerProvider);
        if (initialized.hasError())
            failure = ErrorMessages::forUser(initialized.error());
    }
    auto notifier = std::make_shared<DashboardNotifier>(DashboardReads::of(service), tenantId, failure);
    // A run that wrote to the book (a second installation's first pull) shows on the dashboard when it ends.
    if (tenantId)
        DashboardSync::reloadAfterSyncRuns(*notifier, *ref.watch(syncServiceProvider), *ref.watch(databaseProvider));
    return notifier;
}

} // namespace ledrovo
