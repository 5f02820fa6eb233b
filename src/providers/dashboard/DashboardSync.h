#pragma once

// The sync the dashboard starts (its refresh, the pull-to-refresh and the sync sheet's button): a forced run of the
// program's one sync service. Its outcome is not told here: it shows in the next sync status. And the figures
// read again once after every run that wrote to the book, whoever started it.
//
//     startDetached(DashboardSync::syncNow(container), u"Syncing from the dashboard"_s);
//     DashboardSync::reloadAfterSyncRuns(*notifier, *sync, *database);

#include <QCoro/QCoroTask>

namespace ledrovo
{

class DashboardNotifier;
class ProviderContainer;
class SyncService;

namespace sql
{
class Database;
}

namespace DashboardSync
{

// The service is taken from the container at once; the run may outlive the screen that started it.
QCoro::Task<> syncNow(ProviderContainer& container);

// Once a run of the sync ends, the notifier loads the figures again if the book's figure tables were written
// since its last load began (by the run's pull, or by anything else meanwhile): one load per run, however many
// rows the run wrote, and none for a run that changed nothing. For as long as the notifier lives.
void reloadAfterSyncRuns(DashboardNotifier& notifier, SyncService& sync, sql::Database& database);

} // namespace DashboardSync

} // namespace ledrovo
