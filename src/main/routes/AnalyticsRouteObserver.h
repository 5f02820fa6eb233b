#pragma once

#include <QObject>

#include <optional>

namespace ledrovo
{

class Router;
struct RouteState;

// Reports every page that becomes visible to analytics: the pushed page, the page that replaced the top, or
// the page a pop uncovered. Pages without a name are not reported.
class AnalyticsRouteObserver : public QObject
{
    Q_OBJECT

public:
    explicit AnalyticsRouteObserver(Router& router);

    // The screen name reported for a page: its route name with every "/" turned into "_"; none without a name.
    static std::optional<QString> screenNameOf(const RouteState& state);

private:
    static void report(const RouteState& state);
};

} // namespace ledrovo
