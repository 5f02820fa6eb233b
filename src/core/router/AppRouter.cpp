#include "core/router/AppRouter.h"

#include "core/router/AnalyticsRouteObserver.h"
#include "core/router/MainShell.h"
#include "core/router/RouteArguments.h"
#include "presentation/screens/PlaceholderLoginScreen.h"
#include "presentation/screens/PlaceholderRegisterScreen.h"
#include "presentation/screens/RoutePlaceholderPage.h"
#include "presentation/screens/SplashScreen.h"
#include "presentation/screens/products/ProductsScreen.h"
#include "presentation/screens/settings/CloudSyncScreen.h"
#include "presentation/screens/settings/CompanySettingsScreen.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "presentation/screens/warehouses/WarehouseDetailScreen.h"
#include "presentation/screens/warehouses/WarehouseFormScreen.h"
#include "presentation/screens/warehouses/WarehousesScreen.h"

namespace AppRouter
{

namespace
{

using Builder = std::function<QWidget*(const RouteState&)>;

// Screens of later work: a page with the route's name and the arguments the screen will take.
QWidget* placeholder(const RouteState& state, const QVariantMap& arguments = {})
{
    return new RoutePlaceholderPage(state.name, arguments);
}

QWidget* placeholderWithId(const RouteState& state)
{
    return placeholder(state, {{QStringLiteral("id"), RouteArguments::id(state)}});
}

QWidget* invoiceFormWithType(const RouteState& state)
{
    QVariantMap arguments;
    if (const std::optional<QString> type = RouteArguments::invoiceType(state))
        arguments.insert(QStringLiteral("type"), *type);
    return placeholder(state, arguments);
}

QWidget* transferVerifier(const RouteState& state)
{
    const RouteArguments::TransferVerifier transfer = RouteArguments::transferVerifier(state);
    QVariantMap arguments;
    if (transfer.invoiceId)
        arguments.insert(QStringLiteral("invoiceId"), *transfer.invoiceId);
    if (transfer.debtId)
        arguments.insert(QStringLiteral("debtId"), *transfer.debtId);
    if (transfer.expectedAmount)
        arguments.insert(QStringLiteral("expectedAmount"), *transfer.expectedAmount);
    return placeholder(state, arguments);
}

// A list route with "new" (declared first, so that it is never taken for an id), ":id" and ":id/edit".
Route listRoute(const QString& path,
                const QString& name,
                const Builder& list,
                const QString& newName,
                const Builder& create,
                const QString& detailsName,
                const Builder& details,
                const QString& editName,
                const Builder& edit)
{
    return Route {path,
                  name,
                  list,
                  {{QStringLiteral("new"), newName, create},
                   {QStringLiteral(":id"), detailsName, details, {{QStringLiteral("edit"), editName, edit}}}}};
}

} // namespace

RouteTable routeTable(ProviderContainer& container)
{
    const Builder page = [](const RouteState& state) { return placeholder(state); };
    const Builder pageWithId = placeholderWithId;
    const auto router = [&container]() -> Router& { return *container.read(appRouterProvider); };

    RouteTable table;
    table.routes = {
        {QStringLiteral("/splash"),
         QStringLiteral("splash"),
         [router](const RouteState&) { return new SplashScreen(router()); }},
        {QStringLiteral("/login"),
         QStringLiteral("login"),
         [router](const RouteState&) { return new PlaceholderLoginScreen(router()); }},
        {QStringLiteral("/register"),
         QStringLiteral("register"),
         [](const RouteState&) { return new PlaceholderRegisterScreen; }},
    };
    table.shell.builder = [router] { return new MainShell(router()); };
    table.shell.routes = {
        {QStringLiteral("/"), QStringLiteral("dashboard"), page},
        listRoute(QStringLiteral("/accounts"),
                  QStringLiteral("accounts"),
                  page,
                  QStringLiteral("account-new"),
                  page,
                  QStringLiteral("account-details"),
                  pageWithId,
                  QStringLiteral("account-edit"),
                  pageWithId),
        listRoute(QStringLiteral("/transactions"),
                  QStringLiteral("transactions"),
                  page,
                  QStringLiteral("new-transaction"),
                  page,
                  QStringLiteral("transaction-details"),
                  pageWithId,
                  QStringLiteral("transaction-edit"),
                  pageWithId),
        {QStringLiteral("/reports"), QStringLiteral("reports"), page},
        listRoute(QStringLiteral("/contacts"),
                  QStringLiteral("contacts"),
                  page,
                  QStringLiteral("contact-new"),
                  page,
                  QStringLiteral("contact-details"),
                  pageWithId,
                  QStringLiteral("contact-edit"),
                  pageWithId),
        {QStringLiteral("/debts"), QStringLiteral("debts"), page},
        listRoute(
            QStringLiteral("/products"),
            QStringLiteral("products"),
            [&container, router](const RouteState&) { return new ledrovo::ProductsScreen(container, router()); },
            QStringLiteral("product-new"),
            page,
            QStringLiteral("product-details"),
            pageWithId,
            QStringLiteral("product-edit"),
            pageWithId),
        {QStringLiteral("/daily-summary"), QStringLiteral("daily-summary"), page},
        {QStringLiteral("/inventory"), QStringLiteral("inventory"), page},
        listRoute(
            QStringLiteral("/warehouses"),
            QStringLiteral("warehouses"),
            [&container, router](const RouteState&) { return new ledrovo::WarehousesScreen(container, router()); },
            QStringLiteral("warehouse-new"),
            [&container, router](const RouteState&) { return new ledrovo::WarehouseFormScreen(container, router()); },
            QStringLiteral("warehouse-details"),
            [&container, router](const RouteState& state) {
                return new ledrovo::WarehouseDetailScreen(container, router(), RouteArguments::id(state));
            },
            QStringLiteral("warehouse-edit"),
            [&container, router](const RouteState& state) {
                return new ledrovo::WarehouseFormScreen(container, router(), RouteArguments::id(state));
            }),
        // "invoice-details" and "invoice-edit" open the same form with the invoice id.
        listRoute(QStringLiteral("/invoices"),
                  QStringLiteral("invoices"),
                  page,
                  QStringLiteral("invoice-new"),
                  invoiceFormWithType,
                  QStringLiteral("invoice-details"),
                  pageWithId,
                  QStringLiteral("invoice-edit"),
                  pageWithId),
        {QStringLiteral("/pos"), QStringLiteral("pos"), page},
        {QStringLiteral("/exchange-rates"), QStringLiteral("exchange-rates"), page},
        {QStringLiteral("/verify-transfer"), QStringLiteral("verify-transfer"), transferVerifier},
        {QStringLiteral("/settings"),
         QStringLiteral("settings"),
         [&container, router](const RouteState&) { return new ledrovo::SettingsScreen(container, router()); },
         {{QStringLiteral("company"),
           QStringLiteral("company-settings"),
           [&container, router](const RouteState&) { return new ledrovo::CompanySettingsScreen(container, router()); }},
          {QStringLiteral("sync"),
           QStringLiteral("cloud-sync"),
           [&container, router](const RouteState&) { return new ledrovo::CloudSyncScreen(container, router()); }}}},
    };
    return table;
}

std::shared_ptr<Router> build(Ref& ref)
{
    auto router = std::make_shared<Router>(routeTable(ref.container()));
    new AnalyticsRouteObserver(*router);
    return router;
}

} // namespace AppRouter
