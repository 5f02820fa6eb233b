#pragma once

// One installation of the program for sync tests: its own database file, its own signed-in
// session against the stand-in server, its own shared HTTP client and sync service, and local
// repositories to make rows with.

#include "data/database/AppDatabase.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InventoryRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/ProductRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "data/services/AccountServicesSession.h"
#include "data/services/AuthService.h"
#include "data/services/DeviceService.h"
#include "data/services/InvoiceService.h"
#include "data/sync/SyncService.h"
#include "platform/services/Connectivity.h"
#include "support/TestSupport.h"

#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace ledrovo::testing
{

// The account the sync tests register on the stand-in and sign in with.
const QString accountEmail = QStringLiteral("owner@example.com");

// The time-outs of an installation's shared client.
struct ClientTimeouts
{
    std::chrono::milliseconds receive {20000};
    // When given, bounds each request as a whole.
    std::optional<std::chrono::milliseconds> total {};
};

class SyncInstallation
{
public:
    // Over a database file of its own, or over `databasePath` when one is given (a book another process used).
    explicit SyncInstallation(const QUrl& serverUrl,
                              SyncTimings timings = {},
                              const QString& databasePath = {},
                              ClientTimeouts timeouts = {});
    ~SyncInstallation();

    // Signs in; throws when the server refuses.
    void logIn(const QString& email, const QString& password = QStringLiteral("secret123"));
    QString tenantId() const;

    SyncResult sync();
    // Deletes the sync service at once, as closing the program does, whatever run it is in.
    void destroyService() { _service.reset(); }
    qint64 count(const QString& sql);
    QList<PendingSync> pending();

    AppDatabase& database() { return *_database; }
    QString databasePath() const { return _databasePath; }
    // The shared client the installation's sync service talks through.
    HttpClient& http() { return *_http; }
    AuthService& auth() { return *_auth; }
    SyncService& service() { return *_service; }
    RecordingConnectivity& connectivity() { return *_connectivity; }
    AccountRepository& accounts() { return *_accounts; }
    TransactionRepository& transactions() { return *_transactions; }
    ContactRepository& contacts() { return *_contacts; }
    ProductRepository& products() { return *_products; }
    InvoiceRepository& invoices() { return *_invoices; }
    DebtRepository& debts() { return *_debts; }
    InventoryRepository& inventory() { return *_inventory; }
    CurrencyRepository& currencies() { return *_currencies; }
    // The posting service over this installation's book.
    InvoiceService sales();
    // Takes a cash payment of `amount` against the invoice, as the invoice sheet records it.
    void payInvoice(const QString& invoiceId, double amount);

private:
    testsupport::TemporaryFolder _folder;
    QString _databasePath;
    std::unique_ptr<AppDatabase> _database;
    std::unique_ptr<AuthService> _auth;
    std::unique_ptr<DeviceService> _device;
    std::unique_ptr<AccountServicesSession> _session;
    std::unique_ptr<HttpClient> _http;
    std::unique_ptr<RecordingConnectivity> _connectivity;
    std::unique_ptr<SyncService> _service;
    std::unique_ptr<AccountRepository> _accounts;
    std::unique_ptr<TransactionRepository> _transactions;
    std::unique_ptr<ContactRepository> _contacts;
    std::unique_ptr<ProductRepository> _products;
    std::unique_ptr<InvoiceRepository> _invoices;
    std::unique_ptr<DebtRepository> _debts;
    std::unique_ptr<InventoryRepository> _inventory;
    std::unique_ptr<CurrencyRepository> _currencies;
};

} // namespace ledrovo::testing
