#pragma once

// The sync the dashboard starts (its refresh, the pull-to-refresh and the sync sheet's button): a forced run of the
// program's one sync service. Its outcome is not told here: it shows in the next sync status.
//
//     startDetached(DashboardSync::syncNow(container), u"Syncing from the dashboard"_s);

#include <QCoro/QCoroTask>

namespace ledrovo
{

class ProviderContainer;

namespace DashboardSync
{

// The service is taken from the container at once; the run may outlive the screen that started it.
QCoro::Task<> syncNow(ProviderContainer& container);

} // namespace DashboardSync

} // namespace ledrovo
