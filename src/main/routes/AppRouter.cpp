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

using Builder = std::function<QWidget*(const RouteState&)>;

} // namespace

RouteTable routeTable(ProviderContainer& container)
{
    const auto router = [&container]() -> Router& { return *container.read(appRouterProvider); };

    const Builder invoiceForm = [&container, router](const RouteState& state) {
        return new ledrovo::InvoiceFormScreen(container, router(), RouteArguments::id(state));
    };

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
        {QStringLiteral("/"),
         QStringLiteral("dashboard"),
         [&container, router](const RouteState&) { return new ledrovo::DashboardScreen(container, router()); }},
        entityRoutes({.path = QStringLiteral("/accounts"),
                      .plural = QStringLiteral("accounts"),
                      .singular = QStringLiteral("account"),
                      .list = [&container,
                               router](const RouteState&) { return new ledrovo::AccountsScreen(container, router()); },
                      .create = [&container, router](
                                    const RouteState&) { return new ledrovo::NewAccountScreen(container, router()); },
                      .details =
                          [&container, router](const RouteState& state) {
                              return new ledrovo::AccountDetailScreen(container, router(), RouteArguments::id(state));
                          },
                      .edit =
                          [&container, router](const RouteState& state) {
                              return new ledrovo::EditAccountScreen(container, router(), RouteArguments::id(state));
                          }}),
        entityRoutes(
            {.path = QStringLiteral("/transactions"),
             .plural = QStringLiteral("transactions"),
             .singular = QStringLiteral("transaction"),
             .list
             = [&container, router](const RouteState&) { return new ledrovo::TransactionsScreen(container, router()); },
             .create = [&container,
                        router](const RouteState&) { return new ledrovo::TransactionFormScreen(container, router()); },
             .details =
                 [&container, router](const RouteState& state) {
                     return new ledrovo::TransactionDetailScreen(container, router(), RouteArguments::id(state));
                 },
             .edit =
                 [&container, router](const RouteState& state) {
                     return new ledrovo::TransactionFormScreen(container, router(), RouteArguments::id(state));
                 },
             .newName = QStringLiteral("new-transaction")}),
        {QStringLiteral("/reports"),
         QStringLiteral("reports"),
         [&container, router](const RouteState&) { return new ledrovo::ReportsScreen(container, router()); }},
        entityRoutes({.path = QStringLiteral("/contacts"),
                      .plural = QStringLiteral("contacts"),
                      .singular = QStringLiteral("contact"),
                      .list = [&container,
                               router](const RouteState&) { return new ledrovo::ContactsScreen(container, router()); },
                      .create = [&container, router](
                                    const RouteState&) { return new ledrovo::ContactFormScreen(container, router()); },
                      .details =
                          [&container, router](const RouteState& state) {
                              return new ledrovo::ContactDetailScreen(container, router(), RouteArguments::id(state));
                          },
                      .edit =
                          [&container, router](const RouteState& state) {
                              return new ledrovo::ContactFormScreen(container, router(), RouteArguments::id(state));
                          }}),
        {QStringLiteral("/debts"),
         QStringLiteral("debts"),
         [&container, router](const RouteState&) { return new ledrovo::DebtsScreen(container, router()); }},
        entityRoutes({.path = QStringLiteral("/products"),
                      .plural = QStringLiteral("products"),
                      .singular = QStringLiteral("product"),
                      .list = [&container,
                               router](const RouteState&) { return new ledrovo::ProductsScreen(container, router()); },
                      .create = [&container, router](
                                    const RouteState&) { return new ledrovo::ProductFormScreen(container, router()); },
                      .details =
                          [&container, router](const RouteState& state) {
                              return new ledrovo::ProductDetailScreen(container, router(), RouteArguments::id(state));
                          },
                      .edit =
                          [&container, router](const RouteState& state) {
                              return new ledrovo::ProductFormScreen(container, router(), RouteArguments::id(state));
                          }}),
        {QStringLiteral("/daily-summary"),
         QStringLiteral("daily-summary"),
         [&container, router](const RouteState&) { return new ledrovo::DailySummaryScreen(container, router()); }},
        {QStringLiteral("/inventory"),
         QStringLiteral("inventory"),
         [&container, router](const RouteState&) { return new ledrovo::InventoryScreen(container, router()); }},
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
                     return new ledrovo::WarehouseDetailScreen(container, router(), RouteArguments::id(state));
                 },
             .edit =
                 [&container, router](const RouteState& state) {
                     return new ledrovo::WarehouseFormScreen(container, router(), RouteArguments::id(state));
                 }}),
        // "invoice-details" and "invoice-edit" open the same form with the invoice id.
        entityRoutes({.path = QStringLiteral("/invoices"),
                      .plural = QStringLiteral("invoices"),
                      .singular = QStringLiteral("invoice"),
                      .list = [&container,
                               router](const RouteState&) { return new ledrovo::InvoicesScreen(container, router()); },
                      .create =
                          [&container, router](const RouteState& state) {
                              return new ledrovo::InvoiceFormScreen(
                                  container, router(), std::nullopt, RouteArguments::invoiceType(state));
                          },
                      .details = invoiceForm,
                      .edit = invoiceForm}),
        {QStringLiteral("/pos"),
         QStringLiteral("pos"),
         [&container, router](const RouteState&) { return new ledrovo::PosScreen(container, router()); }},
        {QStringLiteral("/exchange-rates"),
         QStringLiteral("exchange-rates"),
         [&container, router](const RouteState&) { return new ledrovo::ExchangeRatesScreen(container, router()); }},
        {QStringLiteral("/verify-transfer"),
         QStringLiteral("verify-transfer"),
         [&container, router](const RouteState& state) {
             const RouteArguments::TransferVerifier transfer = RouteArguments::transferVerifier(state);
             return new ledrovo::TransferVerifierScreen(
                 container, router(), {transfer.invoiceId, transfer.debtId, transfer.expectedAmount});
         }},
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

} // namespace ledrovo
