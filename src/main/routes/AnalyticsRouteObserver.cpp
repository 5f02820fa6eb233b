/*
 * Links the router to analytics: three router signals feed one static report(), which derives a
 * screen name from the route state and logs it when there is one.
 */
#include "main/routes/AnalyticsRouteObserver.h"

#include "gui/router/Router.h"
#include "main/analytics/AnalyticsService.h"

namespace ledrovo
{

AnalyticsRouteObserver::AnalyticsRouteObserver(Router& router)
    : QObject(&router)
{
    connect(&router, &Router::pushed, this, &AnalyticsRouteObserver::report);
    connect(&router, &Router::replaced, this, &AnalyticsRouteObserver::report);
    connect(&router, &Router::popped, this, &AnalyticsRouteObserver::report);
}

std::optional<QString> AnalyticsRouteObserver::screenNameOf(const RouteState& state)
{
    if (state.name.isEmpty())
        return std::nullopt;
    // QString::replace edits in place, so the name is copied out of the const state first; "a/b"
    // is reported as "a_b".
    QString name = state.name;
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

void AnalyticsRouteObserver::report(const RouteState& state)
{
    if (const std::optional<QString> name = screenNameOf(state))
        AnalyticsService::instance().logScreenView(*name);
}

} // namespace ledrovo
