/*
 * Builds the table that turns a location into a screen, and the router that runs on it. build() is
 * the function behind appRouterProvider: it gets the table from routeTable(), constructs the
 * Router from it and attaches the analytics observer. The page builders are lambdas that run
 * later; they capture the container by reference and look the router up through it at that moment,
 * because no router exists yet while the table is being filled. Values from the location reach the
 * screens through RouteArguments, and the route groups for records come from entityRoutes().
 */
#include "main/routes/AppRouter.h"

#include "main/routes/AnalyticsRouteObserver.h"
#include "main/routes/EntityRoutes.h"
#include "main/routes/MainShell.h"
#include "main/routes/RouteArguments.h"
#include "presentation/screens/PlaceholderLoginScreen.h"
#include "presentation/screens/PlaceholderRegisterScreen.h"
#include "presentation/screens/SplashScreen.h"
#include "presentation/screens/accounts/AccountDetailScreen.h"
#include "presentation/screens/accounts/AccountsScreen.h"
#include "presentation/screens/accounts/EditAccountScreen.h"
#include "presentation/screens/accounts/NewAccountScreen.h"
#include "presentation/screens/contacts/ContactDetailScreen.h"
#include "presentation/screens/contacts/ContactFormScreen.h"
#include "presentation/screens/contacts/ContactsScreen.h"
#include "presentation/screens/dailysummary/DailySummaryScreen.h"
#include "presentation/screens/dashboard/DashboardScreen.h"
#include "presentation/screens/debts/DebtsScreen.h"
#include "presentation/screens/inventory/InventoryScreen.h"
#include "presentation/screens/invoiceform/InvoiceFormScreen.h"
#include "presentation/screens/invoices/InvoicesScreen.h"
#include "presentation/screens/pos/PosScreen.h"
#include "presentation/screens/products/ProductDetailScreen.h"
#include "presentation/screens/products/ProductFormScreen.h"
#include "presentation/screens/products/ProductsScreen.h"
#include "presentation/screens/rates/ExchangeRatesScreen.h"
#include "presentation/screens/reports/ReportsScreen.h"
#include "presentation/screens/settings/CloudSyncScreen.h"
#include "presentation/screens/settings/CompanySettingsScreen.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "presentation/screens/transactions/TransactionDetailScreen.h"
#include "presentation/screens/transactions/TransactionFormScreen.h"
#include "presentation/screens/transactions/TransactionsScreen.h"
#include "presentation/screens/transfers/TransferVerifierScreen.h"
#include "presentation/screens/warehouses/WarehouseDetailScreen.h"
#include "presentation/screens/warehouses/WarehouseFormScreen.h"
#include "presentation/screens/warehouses/WarehousesScreen.h"

namespace ledrovo
{

namespace AppRouter
{

namespace
{

using Builder = Route::Builder;

} // namespace

// The returned table holds lambdas that refer to the container, so the container must outlive the
// table and any router made from it. No screen is created here; the builders are merely stored.
RouteTable routeTable(ProviderContainer& container)
{
    // Must not be called while the table is being built: it would ask the provider for the router
    // whose construction is still waiting for this very table. The reference it returns holds no
    // share in the router's ownership.
    const auto router = [&container]() -> Router& { return *container.read(appRouterProvider); };

    // The id is passed on as it stands in the location: "/invoices/7" and "/invoices/7/edit" both
    // give "7". The invoice type stays empty here, since it is the create route that reads it from
    // the query.
    const Builder invoiceForm = [&container, router](const RouteState& state, QWidget* parent) {
        return new ledrovo::InvoiceFormScreen(container, router(), RouteArguments::id(state), std::nullopt, parent);
    };

    // table.routes holds the pages that stand outside the shell and so appear without MainShell's
    // navigation; table.shell.routes holds the pages shown within it. Moving an entry from one
    // list to the other changes its frame, not its path.
    RouteTable table;
    table.routes = {
        {QStringLiteral("/splash"),
         QStringLiteral("splash"),
         [router](const RouteState&, QWidget* parent) {
             // The default delay has to be spelled out because the parent follows it in the
             // argument list.
             return new SplashScreen(router(), SplashScreen::defaultDelayMs, parent);
         }},
        {QStringLiteral("/login"),
         QStringLiteral("login"),
         [router](const RouteState&, QWidget* parent) { return new PlaceholderLoginScreen(router(), parent); }},
        {QStringLiteral("/register"),
         QStringLiteral("register"),
         [](const RouteState&, QWidget* parent) { return new PlaceholderRegisterScreen(parent); }},
    };
    // No parent is passed, so the shell starts as a widget without an owner, and whoever calls
    // this builder has to take it over.
    table.shell.builder = [router] { return new MainShell(router()); };
    table.shell.routes = {
        {QStringLiteral("/"),
         QStringLiteral("dashboard"),
         [&container, router](const RouteState&, QWidget* parent) {
             // MainShell::selectedIndexFor finds no longer prefix for "/" and falls back to the
             // first destination; the same happens for "/debts", "/pos" and other paths outside
             // its list.
             return new ledrovo::DashboardScreen(container, router(), parent);
         }},
        entityRoutes(
            {.path = QStringLiteral("/accounts"),
             .plural = QStringLiteral("accounts"),
             .singular = QStringLiteral("account"),
             .list = [&container,
                      router](const RouteState&,
                              QWidget* parent) { return new ledrovo::AccountsScreen(container, router(), parent); },
             .create = [&container,
                        router](const RouteState&,
                                QWidget* parent) { return new ledrovo::NewAccountScreen(container, router(), parent); },
             .details =
                 [&container, router](const RouteState& state, QWidget* parent) {
                     // "/accounts/42" hands "42" to the screen. The text is not checked here
                     // against the stored accounts, so an id that names none still opens the
                     // screen.
                     return new ledrovo::AccountDetailScreen(container, router(), RouteArguments::id(state), parent);
                 },
             .edit =
                 [&container, router](const RouteState& state, QWidget* parent) {
                     // Accounts have separate screens for creating and editing; the other record
                     // groups below use one form for both.
                     return new ledrovo::EditAccountScreen(container, router(), RouteArguments::id(state), parent);
                 }}),
        entityRoutes({.path = QStringLiteral("/transactions"),
                      .plural = QStringLiteral("transactions"),
                      .singular = QStringLiteral("transaction"),
                      .list =
                          [&container, router](const RouteState&, QWidget* parent) {
                              return new ledrovo::TransactionsScreen(container, router(), parent);
                          },
                      .create =
                          [&container, router](const RouteState&, QWidget* parent) {
                              // std::nullopt stands in the id's place because no record exists
                              // yet. The newName given below makes this route "new-transaction";
                              // without it entityRoutes() would name it "transaction-new", and the
                              // name is also what analytics reports.
                              return new ledrovo::TransactionFormScreen(container, router(), std::nullopt, parent);
                          },
                      .details =
                          [&container, router](const RouteState& state, QWidget* parent) {
                              return new ledrovo::TransactionDetailScreen(
                                  container, router(), RouteArguments::id(state), parent);
                          },
                      .edit =
                          [&container, router](const RouteState& state, QWidget* parent) {
                              // The same form as for creating, but with the optional id filled. It
                              // is filled even when the path parameter is an empty string, so a
                              // test for absence alone does not catch an empty id.
                              return new ledrovo::TransactionFormScreen(
                                  container, router(), RouteArguments::id(state), parent);
                          },
                      .newName = QStringLiteral("new-transaction")}),
        {QStringLiteral("/reports"),
         QStringLiteral("reports"),
         [&container, router](const RouteState&, QWidget* parent) {
             return new ledrovo::ReportsScreen(container, router(), parent);
         }},
        entityRoutes(
            {.path = QStringLiteral("/contacts"),
             .plural = QStringLiteral("contacts"),
             .singular = QStringLiteral("contact"),
             .list = [&container,
                      router](const RouteState&,
                              QWidget* parent) { return new ledrovo::ContactsScreen(container, router(), parent); },
             .create =
                 [&container, router](const RouteState&, QWidget* parent) {
                     // The route state is ignored: "/contacts/new" carries no id, and anything in
                     // its query or extra value is dropped here.
                     return new ledrovo::ContactFormScreen(container, router(), std::nullopt, parent);
                 },
             .details =
                 [&container, router](const RouteState& state, QWidget* parent) {
                     return new ledrovo::ContactDetailScreen(container, router(), RouteArguments::id(state), parent);
                 },
             .edit =
                 [&container, router](const RouteState& state, QWidget* parent) {
                     return new ledrovo::ContactFormScreen(container, router(), RouteArguments::id(state), parent);
                 }}),
        {QStringLiteral("/debts"),
         QStringLiteral("debts"),
         [&container, router](const RouteState&, QWidget* parent) {
             return new ledrovo::DebtsScreen(container, router(), parent);
         }},
        entityRoutes(
            {.path = QStringLiteral("/products"),
             .plural = QStringLiteral("products"),
             .singular = QStringLiteral("product"),
             .list = [&container,
                      router](const RouteState&,
                              QWidget* parent) { return new ledrovo::ProductsScreen(container, router(), parent); },
             .create =
                 [&container, router](const RouteState&, QWidget* parent) {
                     return new ledrovo::ProductFormScreen(container, router(), std::nullopt, parent);
                 },
             .details =
                 [&container, router](const RouteState& state, QWidget* parent) {
                     return new ledrovo::ProductDetailScreen(container, router(), RouteArguments::id(state), parent);
                 },
             .edit =
                 [&container, router](const RouteState& state, QWidget* parent) {
                     return new ledrovo::ProductFormScreen(container, router(), RouteArguments::id(state), parent);
                 }}),
        {QStringLiteral("/daily-summary"),
         QStringLiteral("daily-summary"),
         [&container, router](const RouteState&, QWidget* parent) {
             return new ledrovo::DailySummaryScreen(container, router(), parent);
         }},
        {QStringLiteral("/inventory"),
         QStringLiteral("inventory"),
         [&container, router](const RouteState&, QWidget* parent) {
             return new ledrovo::InventoryScreen(container, router(), parent);
         }},
        entityRoutes(
            {.path = QStringLiteral("/warehouses"),
             .plural = QStringLiteral("warehouses"),
             .singular = QStringLiteral("warehouse"),
             .list = [&container,
                      router](const RouteState&,
                              QWidget* parent) { return new ledrovo::WarehousesScreen(container, router(), parent); },
             .create =
                 [&container, router](const RouteState&, QWidget* parent) {
                     return new ledrovo::WarehouseFormScreen(container, router(), std::nullopt, parent);
                 },
             .details =
                 [&container, router](const RouteState& state, QWidget* parent) {
                     return new ledrovo::WarehouseDetailScreen(container, router(), RouteArguments::id(state), parent);
                 },
             .edit =
                 [&container, router](const RouteState& state, QWidget* parent) {
                     // The nested "edit" route still sees the ":id" of its parent route, so
                     // "/warehouses/5/edit" gives "5" just as "/warehouses/5" does.
                     return new ledrovo::WarehouseFormScreen(container, router(), RouteArguments::id(state), parent);
                 }}),
        // "invoice-details" and "invoice-edit" open the same form with the invoice id.
        entityRoutes({.path = QStringLiteral("/invoices"),
                      .plural = QStringLiteral("invoices"),
                      .singular = QStringLiteral("invoice"),
                      .list =
                          [&container, router](const RouteState&, QWidget* parent) {
                              return new ledrovo::InvoicesScreen(container, router(), parent);
                          },
                      .create =
                          [&container, router](const RouteState& state, QWidget* parent) {
                              // The id comes before the type in the argument list.
                              // "/invoices/new?type=x" leaves the id empty and passes "x"; a plain
                              // "/invoices/new" leaves both empty, so the form gets no type from
                              // the route.
                              return new ledrovo::InvoiceFormScreen(
                                  container, router(), std::nullopt, RouteArguments::invoiceType(state), parent);
                          },
                      .details = invoiceForm,
                      .edit = invoiceForm}),
        {QStringLiteral("/pos"),
         QStringLiteral("pos"),
         [&container, router](const RouteState&, QWidget* parent) {
             return new ledrovo::PosScreen(container, router(), parent);
         }},
        {QStringLiteral("/exchange-rates"),
         QStringLiteral("exchange-rates"),
         [&container, router](const RouteState&, QWidget* parent) {
             return new ledrovo::ExchangeRatesScreen(container, router(), parent);
         }},
        {QStringLiteral("/verify-transfer"),
         QStringLiteral("verify-transfer"),
         [&container, router](const RouteState& state, QWidget* parent) {
             // The values come from the extra map and not from the path, so a bare visit to
             // "/verify-transfer" has no invoice, debt or amount; the three fields are then empty
             // and the screen opens all the same.
             const RouteArguments::TransferVerifier transfer = RouteArguments::transferVerifier(state);
             // The braces fill the screen's argument by position. Invoice id and debt id have the
             // same type, so swapping them would still compile and hand each over as the other.
             return new ledrovo::TransferVerifierScreen(
                 container, router(), {transfer.invoiceId, transfer.debtId, transfer.expectedAmount}, parent);
         }},
        {QStringLiteral("/settings"),
         QStringLiteral("settings"),
         [&container, router](const RouteState&, QWidget* parent) {
             // The child routes after this builder have relative paths: "company" and "sync" sit
             // below "/settings" and become "/settings/company" and "/settings/sync".
             return new ledrovo::SettingsScreen(container, router(), parent);
         },
         {{QStringLiteral("company"),
           QStringLiteral("company-settings"),
           [&container, router](const RouteState&, QWidget* parent) {
               return new ledrovo::CompanySettingsScreen(container, router(), parent);
           }},
          {QStringLiteral("sync"),
           QStringLiteral("cloud-sync"),
           [&container, router](const RouteState&, QWidget* parent) {
               return new ledrovo::CloudSyncScreen(container, router(), parent);
           }}}},
    };
    return table;
}

// The observer is attached before the router is returned, so navigation by callers is observed
// from their first call on.
std::shared_ptr<Router> build(Ref& ref)
{
    auto router = std::make_shared<Router>(routeTable(ref.container()));
    // The pointer need not be kept: the observer makes the router its QObject parent, so the
    // router deletes it, and it connects itself in its constructor. It can see only signals sent
    // after this line.
    new AnalyticsRouteObserver(*router);
    return router;
}

} // namespace AppRouter

} // namespace ledrovo
