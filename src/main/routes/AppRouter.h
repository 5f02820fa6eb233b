#pragma once

#include "gui/router/Router.h"
#include "platform/state/Providers.h"

#include <memory>

namespace ledrovo
{

// The route table of the application: every location, the name it goes by and the screen it opens. Built once
// per container; the application opens at "/".
//
//     std::shared_ptr<Router> router = container.read(appRouterProvider);
//     router->go(QStringLiteral("/accounts/new"));
//     co_await router->push(QStringLiteral("/verify-transfer"), QVariantMap{{QStringLiteral("invoiceId"), id}});
namespace AppRouter
{

// The table; page builders read what they need from the container.
RouteTable routeTable(ProviderContainer& container);
std::shared_ptr<Router> build(Ref& ref);

} // namespace AppRouter

inline const Provider<std::shared_ptr<Router>> appRouterProvider(&AppRouter::build);

} // namespace ledrovo
