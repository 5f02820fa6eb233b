/*
 * Fills a book with linked records, shows the application over it through its router, and turns
 * route patterns into addresses that open those records. The constructor replaces the
 * network-facing services, then start() writes the records, keeps the ids that routes need in
 * _records, and creates the view last. locationOf() and currentPage() depend on what start()
 * leaves behind. settleScreen() drives database reads and the event loop in turn until pages catch
 * up. StrayWindows works apart from the fixture, listening to the application's events for as long
 * as it lives.
 */
#include "AppWalkFixture.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InventoryRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/ProductRepository.h"
#include "data/services/AuthService.h"
#include "data/services/DeviceService.h"
#include "main/routes/AppRouter.h"
#include "platform/services/Connectivity.h"
#include "platform/services/SecureStore.h"
#include "providers/ServiceProviders.h"
#include "providers/auth/AuthProvider.h"
#include "providers/sync/SyncProviders.h"
#include "support/DatabaseIdle.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QCoreApplication>

namespace ledrovo::testing
{

using testsupport::waitForTask;

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WalkCase; without it a failing parameter prints as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.name;
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid and test parameters can be drawn from it during static initialisation.
const std::vector<WalkCase>& everyRoute()
{
    static const std::vector<WalkCase> routes {
        WalkCase {"dashboard", "/"},
        WalkCase {"accounts", "/accounts"},
        WalkCase {"accountNew", "/accounts/new"},
        WalkCase {"accountDetails", "/accounts/:account"},
        WalkCase {"accountEdit", "/accounts/:account/edit"},
        WalkCase {"transactions", "/transactions"},
        WalkCase {"transactionNew", "/transactions/new"},
        WalkCase {"transactionDetails", "/transactions/:transaction"},
        WalkCase {"transactionEdit", "/transactions/:transaction/edit"},
        WalkCase {"reports", "/reports"},
        WalkCase {"contacts", "/contacts"},
        WalkCase {"contactNew", "/contacts/new"},
        WalkCase {"contactDetails", "/contacts/:contact"},
        WalkCase {"contactEdit", "/contacts/:contact/edit"},
        WalkCase {"debts", "/debts"},
        WalkCase {"products", "/products"},
        WalkCase {"productNew", "/products/new"},
        WalkCase {"productDetails", "/products/:product"},
        WalkCase {"productEdit", "/products/:product/edit"},
        WalkCase {"dailySummary", "/daily-summary"},
        WalkCase {"inventory", "/inventory"},
        WalkCase {"warehouses", "/warehouses"},
        WalkCase {"warehouseNew", "/warehouses/new"},
        WalkCase {"warehouseDetails", "/warehouses/:warehouse"},
        WalkCase {"warehouseEdit", "/warehouses/:warehouse/edit"},
        WalkCase {"invoices", "/invoices"},
        WalkCase {"invoiceNew", "/invoices/new?type=sales"},
        WalkCase {"invoiceDetails", "/invoices/:invoice"},
        WalkCase {"pos", "/pos"},
        WalkCase {"exchangeRates", "/exchange-rates"},
        WalkCase {"verifyTransfer", "/verify-transfer"},
        WalkCase {"settings", "/settings"},
        WalkCase {"companySettings", "/settings/company"},
        WalkCase {"cloudSync", "/settings/sync"},
    };
    return routes;
}

// The overrides go in before start() reads the router provider, so whatever the router pulls in
// from the container finds the replacements.
AppWalkFixture::AppWalkFixture()
{
    HttpOptions offline;
    offline.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
    // Both factories capture the same pointer, so the account and device services share one
    // in-memory store. The captures are by value because the factories run after this
    // constructor's locals are gone.
    auto store = std::make_shared<MemorySecureStore>();
    container().overrideWith(authServiceProvider,
                             [store, offline](Ref&) { return std::make_shared<AuthService>(store, offline); });
    container().overrideWith(deviceServiceProvider, [store](Ref&) { return std::make_shared<DeviceService>(store); });
    container().overrideWith(connectivityProvider, [](Ref&) -> std::shared_ptr<Connectivity> {
        return std::make_shared<RecordingConnectivity>(ConnectivityState::none);
    });
}

// The body runs before the members and the base class are destroyed, so the router still exists
// while the view goes. Deleting a null view is harmless when start() was never called.
AppWalkFixture::~AppWalkFixture()
{
    // The view holds the pages, which hold the container's providers: it goes before the fixture's book.
    delete _view;
    // Reads begun by the deleted pages may still be running; they finish here, before the base
    // class is torn down.
    testsupport::waitForDatabaseIdle(*database());
}

// Call it once per test: it creates a new view each time and the destructor deletes just the last.
// Each write is waited for because later records need the ids of earlier ones.
void AppWalkFixture::start(QSize size)
{
    const testsupport::SeededBook book = seed({.entries = 12, .contacts = 4, .products = 4});
    const QString tenant = tenantId();
    AppDatabase& db = *database();
    _records.accountId = book.cashAccountId;
    // There is no filter or order, so this takes whichever entry comes first. It needs a non-empty
    // result, which is why the book is seeded with entries beforehand.
    _records.transactionId = waitForTask(db.get(sql::select(db.transactions()))).first().id;

    ContactRepository contacts(db);
    const Contact customer = waitForTask(contacts.createContact({.tenantId = tenant,
                                                                 .contactType = QStringLiteral("customer"),
                                                                 .name = QStringLiteral("Amna Ali"),
                                                                 .nameAr = QStringLiteral("آمنة علي"),
                                                                 .phone = QStringLiteral("0912345678"),
                                                                 .email = QStringLiteral("amna@example.com"),
                                                                 .city = QStringLiteral("الخرطوم")}));
    _records.contactId = customer.id;

    ProductRepository products(db);
    const Product sugar = waitForTask(products.createProduct({.tenantId = tenant,
                                                              .productType = QStringLiteral("goods"),
                                                              .name = QStringLiteral("Sugar 1kg"),
                                                              .nameAr = QStringLiteral("سكر"),
                                                              .unitPrice = 1500,
                                                              .costPrice = 1200}));
    _records.productId = sugar.id;

    InventoryRepository inventory(db);
    const Warehouse store = waitForTask(inventory.createWarehouse({.tenantId = tenant,
                                                                   .code = QStringLiteral("WH-1"),
                                                                   .name = QStringLiteral("Main Store"),
                                                                   .nameAr = QStringLiteral("المخزن الرئيسي"),
                                                                   .address = QStringLiteral("السوق العربي"),
                                                                   .isDefault = true}));
    _records.warehouseId = store.id;
    const InventoryCategory food = waitForTask(inventory.createCategory(
        {.tenantId = tenant, .name = QStringLiteral("Food"), .nameAr = QStringLiteral("مواد غذائية")}));
    // The stock of 3 stands below the reorder level of 5. The item's id is not kept, since no
    // route takes one.
    waitForTask(inventory.createItem({.tenantId = tenant,
                                      .sku = QStringLiteral("SKU-100"),
                                      .name = QStringLiteral("Rice 5kg"),
                                      .nameAr = QStringLiteral("أرز"),
                                      .categoryId = food.id,
                                      .warehouseId = store.id,
                                      .quantity = 3,
                                      .unitCost = 2000,
                                      .sellingPrice = 2500,
                                      .reorderLevel = 5}));

    InvoiceRepository invoices(db);
    // The line comes to 2 x 1500 = 3000. The document test pays 1200 and expects 1800 to remain,
    // so a change to the quantity or price here must be carried over there.
    const Invoice invoice = waitForTask(invoices.createInvoice(
        {.tenantId = tenant,
         .invoiceType = QStringLiteral("sales"),
         .invoiceDate = now(),
         .lines = {InvoiceLineInput {
             .itemId = sugar.id, .description = QStringLiteral("سكر"), .quantity = 2, .unitPrice = 1500}},
         .contactId = customer.id}));
    _records.invoiceId = invoice.id;

    DebtRepository debts(db);
    // Dated from now() so that the debt is three days old whenever the test runs.
    waitForTask(debts.createDebt({.tenantId = tenant,
                                  .contactId = customer.id,
                                  .debtType = QStringLiteral("receivable"),
                                  .amount = 750,
                                  .debtDate = now().addDays(-3),
                                  .description = QStringLiteral("باقي حساب")}));

    // The shared pointer is kept as a member because the view is built on a reference to the
    // router.
    _appRouter = container().read(appRouterProvider);
    _view = new RouterView(*_appRouter);
    show(_view, size);
    _appRouter->go(QStringLiteral("/"));
    settleScreen();
}

// With a product id of "p7", "/products/:product/edit" becomes "/products/p7/edit"; the plain
// "/products" part has no colon and stays. No placeholder is the beginning of another, so the
// order of replacements is free; a longer one such as ":productGroup" would have to come before
// ":product". Before start() the ids are empty and the placeholders simply vanish.
QString AppWalkFixture::locationOf(const WalkCase& route) const
{
    QString location = QString::fromUtf8(route.location);
    location.replace(QStringLiteral(":account"), _records.accountId);
    location.replace(QStringLiteral(":transaction"), _records.transactionId);
    location.replace(QStringLiteral(":contact"), _records.contactId);
    location.replace(QStringLiteral(":product"), _records.productId);
    location.replace(QStringLiteral(":warehouse"), _records.warehouseId);
    location.replace(QStringLiteral(":invoice"), _records.invoiceId);
    return location;
}

// Null until start() has created the view.
QWidget* AppWalkFixture::currentPage() const
{
    return _view ? _view->currentPage() : nullptr;
}

void AppWalkFixture::settleScreen()
{
    // A list reads in pages and a page that lands may ask for the next: a few rounds let them all arrive.
    for (int round = 0; round < 3; ++round) {
        // The wait comes first so that finished reads have results to deliver; the events handled
        // next may start another read, which the following round waits for. Three rounds therefore
        // follow a chain three reads deep, and callers expecting a longer one need to wait on
        // their own condition.
        testsupport::waitForDatabaseIdle(*database());
        QCoreApplication::sendPostedEvents();
        // Posted events were delivered above; this also handles window system events and timers
        // already due, without waiting for later ones.
        QCoreApplication::processEvents();
    }
}

StrayWindows::StrayWindows(const QWidget& main)
    : _main(main)
{
    // A filter on the application object sees events for all objects of the main thread, so
    // windows with no link to the main one are noticed too. The application must already exist.
    qApp->installEventFilter(this);
}

StrayWindows::~StrayWindows()
{
    // Removed while _shown still exists, so no event reaches a partly destroyed filter.
    qApp->removeEventFilter(this);
}

// The result is false on every path, so watching never holds an event back from its receiver.
bool StrayWindows::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs, popups and tool tips carry the window bit within their own type values, so the test
    // is for equality, not for the bit. The class and object names are stored as text, which stays
    // readable after the widget is deleted; a window hidden and shown again is listed twice.
    if (event->type() == QEvent::Show && widget && widget != &_main && widget->windowType() == Qt::Window)
        _shown << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
    return false;
}

} // namespace ledrovo::testing
