#pragma once

// The dashboard in the provider graph: the figures service over the shared database, and the notifier that
// holds the dashboard's state for the current tenant (a new one, loading at once, whenever the tenant changes).
//
//     container.listen(dashboardNotifierProvider, this, [this](const DashboardState& state) { render(state); }, true);
//     startDetached(container.notifier(dashboardNotifierProvider).loadDashboard(), u"Refreshing"_s);

#include "data/services/DashboardService.h"
#include "platform/state/Providers.h"
#include "providers/dashboard/DashboardNotifier.h"

#include <memory>

namespace ledrovo
{

std::shared_ptr<DashboardService> buildDashboardService(Ref& ref);
inline const Provider<std::shared_ptr<DashboardService>> dashboardServiceProvider(&buildDashboardService);

std::shared_ptr<DashboardNotifier> buildDashboardNotifier(Ref& ref);
inline const StateNotifierProvider<DashboardNotifier> dashboardNotifierProvider(&buildDashboardNotifier);

} // namespace ledrovo
