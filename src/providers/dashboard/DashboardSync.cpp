/*
 * Forces sync runs and ties the dashboard to their end through one flag: a write to a figure table
 * sets it, the end of a run reads it, and loadDashboard clears it as it begins.
 */
#include "providers/dashboard/DashboardSync.h"

#include "platform/services/DetachedTask.h"
#include "platform/sql/Database.h"
#include "platform/state/ProviderContainer.h"
#include "providers/BookChanges.h"
#include "providers/dashboard/DashboardNotifier.h"
#include "providers/sync/SyncProviders.h"

#include <QPointer>

namespace ledrovo::DashboardSync
{

QCoro::Task<> syncNow(ProviderContainer& container)
{
    // The coroutine holds its own share of the service, which therefore lives through the await.
    std::shared_ptr<SyncService> sync = container.read(syncServiceProvider);
    co_await sync->forceSync();
}

void reloadAfterSyncRuns(DashboardNotifier& notifier, SyncService& sync, sql::Database& database)
{
    QObject::connect(&database,
                     &sql::Database::tablesWritten,
                     &notifier,
                     [shown = QPointer<DashboardNotifier>(&notifier),
                      figures = BookChanges::figureTables()](const QSet<QString>& written) {
                         if (shown && written.intersects(figures))
                             shown->markBookMoved();
                     });
    // The flag is only read here. A write that lands during a load sets it again, so the next run
    // to finish loads once more.
    QObject::connect(&sync, &SyncService::syncFinished, &notifier, [shown = QPointer<DashboardNotifier>(&notifier)] {
        if (shown && shown->hasBookMoved())
            startDetached(shown->loadDashboard(), QStringLiteral("Loading the dashboard after a sync run"));
    });
}

} // namespace ledrovo::DashboardSync
