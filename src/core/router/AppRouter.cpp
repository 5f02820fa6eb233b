/*
 * Builds the application's route table and the router that runs on it. build() hands the provider
 * container to routeTable(), which pairs each path and name with a function that makes the page
 * widget; splash, login and register stand outside the shell, the other routes inside it. Builders
 * that need the router fetch it from the container when they run, because the table is finished
 * before the Router that takes it exists. Routes that have no screen of their own get a
 * placeholder page with the arguments read from the route state.
 */
#include "core/router/AppRouter.h"

#include "core/router/AnalyticsRouteObserver.h"
#include "core/router/EntityRoutes.h"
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
    // The page is returned without a parent, as the other builders here do, so whoever calls the
    // builder has to take it over.
    return new RoutePlaceholderPage(state.name, arguments);
}

// Serves the details and edit routes alike: the two pages differ only by the route name that
// placeholder() takes from the state.
QWidget* placeholderWithId(const RouteState& state)
{
    return placeholder(state, {{QStringLiteral("id"), RouteArguments::id(state)}});
}

// The "type" key is put in only when invoiceType() yields a value. Without one the map stays
// empty, so "no type given" is not confused with a type that is an empty text.
QWidget* invoiceFormWithType(const RouteState& state)
{
    QVariantMap arguments;
    if (const std::optional<QString> type = RouteArguments::invoiceType(state))
        arguments.insert(QStringLiteral("type"), *type);
    return placeholder(state, arguments);
}

// The three arguments are independent of each other, and each key appears only if its value is
// present. A route state with nothing but a debt id gives a map with the single key "debtId"; an
// expected amount of 0 would still be entered, because the test is for presence and not for the
// value.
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

} // namespace

// The builders hold the container by reference and are called long after this function has
// returned, so the container must outlive the table and any router that owns it.
RouteTable routeTable(ProviderContainer& container)
{
    // The lambda is needed because a default argument is not part of a function's type:
    // placeholder itself takes two parameters and would not fit Builder, while placeholderWithId
    // fits as it is.
    const Builder page = [](const RouteState& state) { return placeholder(state); };
    const Builder pageWithId = placeholderWithId;
    // Looks the router up at each call and not once here. While the table is being built the
    // Router does not exist yet, so a reference taken now would have nothing to refer to. Copies
    // of this lambda go into the builders, each with the same reference to the container.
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
    // Unlike the page builders this one gets no route state: the shell is the frame around the
    // pages and depends on the router alone.
    table.shell.builder = [router] { return new MainShell(router()); };
    // Each entityRoutes() call gives one entry of this list, made from a base path, the plural and
    // singular names and four builders. A placeholder gives way to a real screen by changing its
    // one builder, as the product list shows; paths and names stay the same. Only transactions set
    // newName. The settings entry nests its two pages as children, and their paths are written
    // without a leading slash.
    table.shell.routes = {
        {QStringLiteral("/"), QStringLiteral("dashboard"), page},
        entityRoutes({.path = QStringLiteral("/accounts"),
                      .plural = QStringLiteral("accounts"),
                      .singular = QStringLiteral("account"),
                      .list = page,
                      .create = page,
                      .details = pageWithId,
                      .edit = pageWithId}),
        entityRoutes({.path = QStringLiteral("/transactions"),
                      .plural = QStringLiteral("transactions"),
                      .singular = QStringLiteral("transaction"),
                      .list = page,
                      .create = page,
                      .details = pageWithId,
                      .edit = pageWithId,
                      .newName = QStringLiteral("new-transaction")}),
        {QStringLiteral("/reports"), QStringLiteral("reports"), page},
        entityRoutes({.path = QStringLiteral("/contacts"),
                      .plural = QStringLiteral("contacts"),
                      .singular = QStringLiteral("contact"),
                      .list = page,
                      .create = page,
                      .details = pageWithId,
                      .edit = pageWithId}),
        {QStringLiteral("/debts"), QStringLiteral("debts"), page},
        entityRoutes({.path = QStringLiteral("/products"),
                      .plural = QStringLiteral("products"),
                      .singular = QStringLiteral("product"),
                      .list = [&container,
                               router](const RouteState&) { return new ledrovo::ProductsScreen(container, router()); },
                      .create = page,
                      .details = pageWithId,
                      .edit = pageWithId}),
        {QStringLiteral("/daily-summary"), QStringLiteral("daily-summary"), page},
        {QStringLiteral("/inventory"), QStringLiteral("inventory"), page},
        entityRoutes(
            {.path = QStringLiteral("/warehouses"),
             .plural = QStringLiteral("warehouses"),
             .singular = QStringLiteral("warehouse"),
             .list
             = [&container, router](const RouteState&) { return new ledrovo::WarehousesScreen(container, router()); },
             .create = [&container,
                        router](const RouteState&) { return new ledrovo::WarehouseFormScreen(container, router()); },
             .details =
                 [&container, router](const RouteState& state) {
                     // The id is taken from the state while the builder runs, since the state is a
                     // parameter that belongs to this one call.
                     return new ledrovo::WarehouseDetailScreen(container, router(), RouteArguments::id(state));
                 },
             .edit =
                 [&container, router](const RouteState& state) {
                     // The same form class as for create; the added id is what tells the editing
                     // of a warehouse from a new one.
                     return new ledrovo::WarehouseFormScreen(container, router(), RouteArguments::id(state));
                 }}),
        // "invoice-details" and "invoice-edit" open the same form with the invoice id.
        entityRoutes({.path = QStringLiteral("/invoices"),
                      .plural = QStringLiteral("invoices"),
                      .singular = QStringLiteral("invoice"),
                      .list = page,
                      .create = invoiceFormWithType,
                      .details = pageWithId,
                      .edit = pageWithId}),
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

// The router comes first because the observer takes a reference to it. The container behind ref
// must live as long as the router, whose table refers to it.
std::shared_ptr<Router> build(Ref& ref)
{
    auto router = std::make_shared<Router>(routeTable(ref.container()));
    new AnalyticsRouteObserver(*router);
    return router;
}

} // namespace AppRouter
