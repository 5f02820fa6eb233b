/*
 * Builds one working installation around a single database and drives it synchronously for the
 * tests. The constructor wires the sign-in, HTTP client, session, sync service and repositories
 * together, and the other methods wait for each asynchronous task, so a test reads as plain steps.
 * Log in before syncing or reading the tenant id. Tearing down runs the other way: the sync
 * service goes first, then the database closes.
 */
#include "SyncInstallation.h"

#include "data/services/SharedClientAuthInterceptor.h"
#include "support/WaitForTask.h"

namespace ledrovo::testing
{

SyncInstallation::SyncInstallation(const QUrl& serverUrl,
                                   SyncTimings timings,
                                   const QString& databasePath,
                                   ClientTimeouts timeouts)
{
    const QString path = databasePath.isEmpty() ? _folder.filePath(QStringLiteral("ledrovo.db")) : databasePath;
    _databasePath = path;
    // The lambda captures its own copy of the path, so it does not depend on this object.
    _database = std::make_unique<AppDatabase>([path] { return path; });
    HttpOptions options;
    options.baseUrl = serverUrl;
    options.connectTimeout = std::chrono::milliseconds(5000);
    options.receiveTimeout = timeouts.receive;
    // Without a total, the default of HttpOptions stays in force.
    if (timeouts.total)
        options.totalTimeout = *timeouts.total;
    // One store serves both the sign-in and the device service, so they work on the same stored
    // values.
    auto store = std::make_shared<MemorySecureStore>();
    _auth = std::make_unique<AuthService>(store, options);
    _device = std::make_unique<DeviceService>(store);
    _http = createSharedHttpClient(*_auth, options);
    _connectivity = std::make_unique<RecordingConnectivity>();
    _session = std::make_unique<AccountServicesSession>(*_auth, *_device);
    _service = std::make_unique<SyncService>(*_database, *_http, *_session, *_connectivity, timings);
    _accounts = std::make_unique<AccountRepository>(*_database);
    _transactions = std::make_unique<TransactionRepository>(*_database);
    _contacts = std::make_unique<ContactRepository>(*_database);
    _products = std::make_unique<ProductRepository>(*_database);
    _invoices = std::make_unique<InvoiceRepository>(*_database);
    _debts = std::make_unique<DebtRepository>(*_database);
    _inventory = std::make_unique<InventoryRepository>(*_database);
    _currencies = std::make_unique<CurrencyRepository>(*_database);
}

SyncInstallation::~SyncInstallation()
{
    // The service is already null when the test called destroyService().
    if (_service) {
        _service->stop();
        // A run may still be using the database after stop(), so wait up to 60 seconds for it to
        // end before deleting the service and closing the book.
        testsupport::waitUntil([this] { return !_service->isSyncing(); }, 60000);
        _service.reset();
    }
    testsupport::waitForTask(_database->close());
}

void SyncInstallation::logIn(const QString& email, const QString& password)
{
    const AuthResult result = testsupport::waitForTask(_auth->login(email, password));
    if (!result.isSuccess)
        throw std::runtime_error("log-in refused");
}

QString SyncInstallation::tenantId() const
{
    return _auth->currentTenant() ? _auth->currentTenant()->id : QString();
}

InvoiceService SyncInstallation::sales()
{
    return InvoiceService(*_database, *_invoices, *_transactions, *_accounts);
}

void SyncInstallation::payInvoice(const QString& invoiceId, double amount)
{
    // The service stays in a local until the wait returns, so it outlives the task it started.
    InvoiceService service = sales();
    testsupport::waitForTask(
        service.recordPayment(InvoicePaymentRequest {.tenantId = tenantId(),
                                                     .invoiceId = invoiceId,
                                                     .amount = amount,
                                                     .paymentMethod = QStringLiteral("cash"),
                                                     .paymentDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0))}));
}

SyncResult SyncInstallation::sync()
{
    return testsupport::waitForTask(_service->sync());
}

qint64 SyncInstallation::count(const QString& sql)
{
    const QList<sql::SqlRow> rows = testsupport::waitForTask(_database->customSelect(sql));
    // Only the first column of the first row is read: a COUNT(*) over two contacts gives 2, and a
    // query without rows gives 0.
    return rows.isEmpty() ? 0 : rows.first().read<qint64>(rows.first().columnNames().first());
}

QList<PendingSync> SyncInstallation::pending()
{
    return testsupport::waitForTask(
        _database->get(sql::select(_database->pendingSyncs()).orderBy(QStringLiteral("id"))));
}

} // namespace ledrovo::testing
