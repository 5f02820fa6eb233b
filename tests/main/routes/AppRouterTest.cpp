/*
 * Checks how the application's router turns locations into pages, how the shell's highlighted
 * destination follows them, and what the helpers around the router return. The table tests only
 * match locations, while the navigation tests show the router in a RouterView and read the page or
 * shell that results. Those share a fixture that replaces the dashboard's data sources, keeps the
 * database in a temporary folder and waits for pending reads at the end. Overrides have to be in
 * place before the router is first read from the container.
 */
#include "main/routes/AppRouter.h"

#include "gui/router/RouterView.h"
#include "kit/AdaptiveShell.h"
#include "main/routes/AnalyticsRouteObserver.h"
#include "main/routes/MainShell.h"
#include "main/routes/RouteArguments.h"
#include "platform/services/Paths.h"
#include "presentation/screens/SplashScreen.h"
#include "presentation/screens/invoiceform/InvoiceFormScreen.h"
#include "presentation/screens/transfers/TransferVerifierScreen.h"
#include "providers/DatabaseProviders.h"
#include "providers/dashboard/DashboardProviders.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"
#include "providers/sync/SyncProviders.h"
#include "support/DatabaseIdle.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// An empty id means that the route carries none. An index of 0 stands for the dashboard and also
// for pages without a destination of their own, such as /debts.
struct RouteCase
{
    const char* name;
    const char* location;
    const char* routeName;
    const char* id;
    int selectedIndex;
};

class RouteTable : public ::testing::TestWithParam<RouteCase>
{
protected:
    ProviderContainer _container;
};

TEST_P(RouteTable, mapsTheLocationToItsNamedRouteAndDestination)
{
    const RouteCase& c = GetParam();
    // Only match() is called, so nothing navigates. It returns the chain of pages for a location,
    // and the last one is the page on top, whose name, id and path are checked.
    const QList<RouteState> pages = _container.read(appRouterProvider)->match(QString::fromUtf8(c.location));
    ASSERT_FALSE(pages.isEmpty()) << c.location;
    EXPECT_EQ(pages.last().name, QString::fromUtf8(c.routeName));
    EXPECT_EQ(RouteArguments::id(pages.last()), QString::fromUtf8(c.id));
    EXPECT_EQ(MainShell::selectedIndexFor(pages.last().path), c.selectedIndex);
}

// The literal segment must win over the id: /accounts/new is account-new with no id, while
// /accounts/a1 is account-details with id a1. Pages below a destination keep its index, so
// /products/p1/edit still gives 4. A query does not disturb the match, as /invoices/new?type=sales
// shows.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RouteTable,
    ::testing::Values(RouteCase {"splash", "/splash", "splash", "", 0},
                      RouteCase {"login", "/login", "login", "", 0},
                      RouteCase {"register", "/register", "register", "", 0},
                      RouteCase {"dashboard", "/", "dashboard", "", 0},
                      RouteCase {"accounts", "/accounts", "accounts", "", 1},
                      RouteCase {"accountNewIsNotAnId", "/accounts/new", "account-new", "", 1},
                      RouteCase {"accountDetails", "/accounts/a1", "account-details", "a1", 1},
                      RouteCase {"accountEdit", "/accounts/a1/edit", "account-edit", "a1", 1},
                      RouteCase {"transactions", "/transactions", "transactions", "", 2},
                      RouteCase {"newTransaction", "/transactions/new", "new-transaction", "", 2},
                      RouteCase {"transactionDetails", "/transactions/t1", "transaction-details", "t1", 2},
                      RouteCase {"transactionEdit", "/transactions/t1/edit", "transaction-edit", "t1", 2},
                      RouteCase {"reports", "/reports", "reports", "", 5},
                      RouteCase {"contacts", "/contacts", "contacts", "", 3},
                      RouteCase {"contactNew", "/contacts/new", "contact-new", "", 3},
                      RouteCase {"contactDetails", "/contacts/c1", "contact-details", "c1", 3},
                      RouteCase {"contactEdit", "/contacts/c1/edit", "contact-edit", "c1", 3},
                      RouteCase {"debts", "/debts", "debts", "", 0},
                      RouteCase {"products", "/products", "products", "", 4},
                      RouteCase {"productNew", "/products/new", "product-new", "", 4},
                      RouteCase {"productDetails", "/products/p1", "product-details", "p1", 4},
                      RouteCase {"productEdit", "/products/p1/edit", "product-edit", "p1", 4},
                      RouteCase {"dailySummary", "/daily-summary", "daily-summary", "", 0},
                      RouteCase {"inventory", "/inventory", "inventory", "", 0},
                      RouteCase {"warehouses", "/warehouses", "warehouses", "", 0},
                      RouteCase {"warehouseNew", "/warehouses/new", "warehouse-new", "", 0},
                      RouteCase {"warehouseDetails", "/warehouses/w1", "warehouse-details", "w1", 0},
                      RouteCase {"warehouseEdit", "/warehouses/w1/edit", "warehouse-edit", "w1", 0},
                      RouteCase {"invoices", "/invoices", "invoices", "", 0},
                      RouteCase {"invoiceNew", "/invoices/new?type=sales", "invoice-new", "", 0},
                      RouteCase {"invoiceDetails", "/invoices/i1", "invoice-details", "i1", 0},
                      RouteCase {"invoiceEdit", "/invoices/i1/edit", "invoice-edit", "i1", 0},
                      RouteCase {"pos", "/pos", "pos", "", 0},
                      RouteCase {"exchangeRates", "/exchange-rates", "exchange-rates", "", 0},
                      RouteCase {"verifyTransfer", "/verify-transfer", "verify-transfer", "", 0},
                      RouteCase {"settings", "/settings", "settings", "", 0},
                      RouteCase {"companySettings", "/settings/company", "company-settings", "", 0},
                      RouteCase {"cloudSync", "/settings/sync", "cloud-sync", "", 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The whole application's router shown in a view, as the root widget shows it.
// The home page is the dashboard, which reads the book; these tests only navigate, so its figures and the sync
// state come from no book at all.
ProviderContainer& withoutDashboardReads(ProviderContainer& container)
{
    // Empty reads and no second argument leave the notifier without a book to ask.
    container.overrideWith(ledrovo::dashboardNotifierProvider, [](Ref&) {
        return std::make_shared<ledrovo::DashboardNotifier>(ledrovo::DashboardReads {}, std::nullopt);
    });
    // A stream with a single default status, so the provider has a value without any sync service
    // behind it.
    container.overrideWith(ledrovo::syncStatusProvider,
                           [](Ref&) { return Stream<ledrovo::SyncStatus>::just(ledrovo::SyncStatus {}); });
    // Handed back so that the caller can override and read in one expression, as a constructor's
    // initialiser list needs.
    return container;
}

class AppRouterNavigation : public ::testing::Test
{
protected:
    // The initialisers depend on the order of the fields: the overrides go into _container, the
    // router is read from it, and the view then refers to that router.
    AppRouterNavigation()
        : _router(withoutDashboardReads(_container).read(appRouterProvider))
        , _view(std::make_unique<RouterView>(*_router))
    {
        _view->resize(1280, 720);
    }

    ~AppRouterNavigation() override
    {
        // Pages first, then every read they and their providers started (and any those start in turn), so none
        // is left waiting when the book closes.
        _view.reset();
        // The shared pointer keeps the database alive for the length of the wait.
        const std::shared_ptr<ledrovo::AppDatabase> book = _container.read(ledrovo::databaseProvider);
        testsupport::waitForDatabaseIdle(*book);
    }

    QWidget* currentPage() const { return _view->currentPage(); }
    // The cast is unchecked: it relies on the current location being shown inside the main shell,
    // so a test must navigate to such a page before calling this.
    AdaptiveShell* adaptiveShell() const { return static_cast<MainShell*>(_view->shell())->adaptiveShell(); }

    // Screens that read the book open it in a folder of the test's own, which outlives the container.
    testsupport::TemporaryFolder _folder;
    // Stands between the folder and the container on purpose. Paths are redirected before anything
    // can open the book, and on destruction the container goes first, then the redirection, then
    // the folder.
    ledrovo::PathsRootScope _paths {_folder.path()};
    ProviderContainer _container;
    std::shared_ptr<Router> _router;
    std::unique_ptr<RouterView> _view;
};

TEST_F(AppRouterNavigation, anUnknownLocationShowsTheNotFoundPage)
{
    _router->go(QStringLiteral("/no/such/page"));
    ASSERT_TRUE(currentPage());
    EXPECT_EQ(currentPage()->objectName(), QStringLiteral("notFoundPage"));
}

TEST_F(AppRouterNavigation, theInvoiceFormTakesTheTypeOfTheQueryAndIsASalesInvoiceWithout)
{
    // Looks the page up afresh on each call, because a navigation may replace it and leave an
    // earlier pointer dangling; a page of another type gives null.
    auto form = [this] { return qobject_cast<ledrovo::InvoiceFormScreen*>(currentPage()); };
    _router->go(QStringLiteral("/invoices/new?type=purchase"));
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->notifier()->state().invoiceType, QStringLiteral("purchase"));
    // This follows a purchase form, so it also shows that the earlier type is not carried over to
    // the new one.
    _router->go(QStringLiteral("/invoices/new"));
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->notifier()->state().invoiceType, QStringLiteral("sales"));
    _router->go(QStringLiteral("/invoices/i1/edit"));
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->notifier()->state().invoiceId, QStringLiteral("i1"));
}

TEST_F(AppRouterNavigation, theTransferVerifierReadsTheExtraMap)
{
    // A label that is not there reads as empty text, which lets the same helper serve the visit
    // without an expected amount.
    const auto shownText = [this](const char* name) {
        auto* label = currentPage()->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };
    const auto typedAmount
        = [this] { return currentPage()->findChild<QLineEdit*>(QStringLiteral("amountLineEdit"))->text(); };
    // Without an extra map there is no expected amount, and the field for typing one starts empty.
    _router->go(QStringLiteral("/verify-transfer"));
    ASSERT_TRUE(qobject_cast<ledrovo::TransferVerifierScreen*>(currentPage()));
    EXPECT_TRUE(shownText("expectedAmountLabel").isEmpty());
    EXPECT_TRUE(typedAmount().isEmpty());
    // The same location again, now with values: 1500.5 must reach both the label and the field,
    // written with two decimals as 1500.50.
    _router->go(
        QStringLiteral("/verify-transfer"),
        QVariantMap {{QStringLiteral("invoiceId"), QStringLiteral("i1")}, {QStringLiteral("expectedAmount"), 1500.5}});
    EXPECT_EQ(shownText("expectedAmountLabel"), QStringLiteral("المبلغ المتوقع: 1500.50 ج.س"));
    EXPECT_EQ(typedAmount(), QStringLiteral("1500.50"));
}

// Joins the navigation fixture with a parameter, so each location below gets a fresh router,
// container and folder.
class PushedAppPage : public AppRouterNavigation, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(PushedAppPage, hasABackButtonAndIsLeftWithEscape)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Adding the view to the layout makes window its parent, although _view still owns it. The two
    // owners are separated again at the end of the test.
    column->addWidget(_view.get());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Gives the stack a page to return to; the location pushed next lies on top of it.
    _router->go(QStringLiteral("/"));
    auto pushed = _router->push(QString::fromLatin1(GetParam()));
    auto* backButton = currentPage()->findChild<QToolButton*>(QStringLiteral("routerBackButton"));
    ASSERT_TRUE(backButton);
    EXPECT_TRUE(backButton->isVisible());

    // The key is sent to the window as a user's would be, so it has to find its way to the router
    // from wherever the focus is.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(_router->currentState().name, QStringLiteral("dashboard"));
    // Takes the view out of the window before the window is destroyed. Otherwise the window would
    // delete it as a child and _view would delete it a second time.
    _view->setParent(nullptr);
}

// The last location has no route, so the not-found page must offer the way back as well.
INSTANTIATE_TEST_SUITE_P(Locations,
                         PushedAppPage,
                         ::testing::Values("/accounts/new",
                                           "/contacts/c1",
                                           "/invoices/new?type=sales",
                                           "/settings/sync",
                                           "/verify-transfer",
                                           "/no/such/page"));

// Two ways to have no value: an extra that is not a map leaves all three fields empty, and a map
// whose amount is the text abc leaves the amount empty instead of turning it into 0.
TEST(RouteArgumentsTest, aTransferWithoutUsableValuesHasNone)
{
    RouteState state;
    state.extra = QStringLiteral("not a map");
    const RouteArguments::TransferVerifier fromText = RouteArguments::transferVerifier(state);
    EXPECT_FALSE(fromText.invoiceId || fromText.debtId || fromText.expectedAmount);
    state.extra = QVariantMap {{QStringLiteral("expectedAmount"), QStringLiteral("abc")}};
    EXPECT_FALSE(RouteArguments::transferVerifier(state).expectedAmount);
}

TEST_F(AppRouterNavigation, choosingADestinationGoesToItsListAndDropsDetailPages)
{
    _router->go(QStringLiteral("/accounts/a1/edit"));
    EXPECT_EQ(adaptiveShell()->selectedIndex(), 1);
    // This destination is already the highlighted one. Choosing it must still act, and the stack
    // shrinks to the list page alone.
    adaptiveShell()->findChild<QAbstractButton*>(QStringLiteral("sidebarDestination1"))->click();
    ASSERT_TRUE(testsupport::waitUntil([this] { return _router->stack().size() == 1; }));
    EXPECT_EQ(_router->currentState().name, QStringLiteral("accounts"));

    // Now a different destination: the route and the highlight both move to 5.
    adaptiveShell()->findChild<QAbstractButton*>(QStringLiteral("sidebarDestination5"))->click();
    ASSERT_TRUE(testsupport::waitUntil([this] { return _router->currentState().name == QStringLiteral("reports"); }));
    EXPECT_EQ(adaptiveShell()->selectedIndex(), 5);
}

// The index is taken from the page on top: 0 at home, 3 once /contacts/new is pushed over it, and
// 0 again after the pop, with no destination having been clicked.
TEST_F(AppRouterNavigation, theHighlightFollowsBackNavigation)
{
    _router->go(QStringLiteral("/daily-summary"));
    EXPECT_EQ(adaptiveShell()->selectedIndex(), 0);
    _router->go(QStringLiteral("/"));
    auto pushed = _router->push(QStringLiteral("/contacts/new"));
    EXPECT_EQ(adaptiveShell()->selectedIndex(), 3);
    _router->pop();
    EXPECT_EQ(adaptiveShell()->selectedIndex(), 0);
}

// Valid indexes run from 0 to 5; the neighbours on both sides, -1 and 6, give no path.
TEST(MainShellTest, destinationPathsCoverTheSixDestinationsOnly)
{
    EXPECT_EQ(MainShell::destinationPath(0), QStringLiteral("/"));
    EXPECT_EQ(MainShell::destinationPath(5), QStringLiteral("/reports"));
    EXPECT_EQ(MainShell::destinationPath(6), std::nullopt);
    EXPECT_EQ(MainShell::destinationPath(-1), std::nullopt);
}

// A page without a name is not reported. Hyphens stay as they are, while each slash becomes an
// underscore, so /settings/company gives _settings_company.
TEST(AnalyticsRouteObserverTest, reportsNamedPagesWithSlashesReplaced)
{
    RouteState state;
    EXPECT_EQ(AnalyticsRouteObserver::screenNameOf(state), std::nullopt);
    state.name = QStringLiteral("account-details");
    EXPECT_EQ(AnalyticsRouteObserver::screenNameOf(state), QStringLiteral("account-details"));
    state.name = QStringLiteral("/settings/company");
    EXPECT_EQ(AnalyticsRouteObserver::screenNameOf(state), QStringLiteral("_settings_company"));
}

TEST(SplashScreenTest, goesHomeAfterItsDelayUnlessLeftBefore)
{
    ProviderContainer container;
    // The overrides are applied before the router is read, because the splash screen ends on the
    // dashboard and would otherwise start its reads.
    std::shared_ptr<Router> router = withoutDashboardReads(container).read(appRouterProvider);
    RouterView view(*router);
    // Moves away from home first, so that being on the dashboard at the end proves a navigation
    // took place.
    router->go(QStringLiteral("/login"));
    // Created after the move to /login, so that navigation is not counted.
    QSignalSpy navigations(router.get(), &Router::replaced);

    // Left before its delay: it must not navigate. The second one, started later with the same delay, does;
    // had the first one's timer survived, it would have navigated first.
    delete new SplashScreen(*router, 10);
    auto* waiting = new SplashScreen(*router, 10, &view);
    ASSERT_TRUE(testsupport::waitUntil([&navigations] { return navigations.size() >= 1; }));
    // Exactly one: the deleted screen added none of its own.
    EXPECT_EQ(navigations.size(), 1);
    EXPECT_EQ(router->currentState().name, QStringLiteral("dashboard"));
    delete waiting;
}

} // namespace
