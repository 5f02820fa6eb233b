#pragma once

// The program's one database object: the 22 tables, schema version 7 with its creation and
// upgrade steps, the seed rows, the current-tenant setting, backups, delete-all and the ledger
// queries. Built once and shared by every data-access object and repository; it opens the file
// on its worker at the first statement (see sql::Database for how to run queries).

#include "data/database/connection/Connection.h"
#include "data/database/tables/AccountTypes.h"
#include "data/database/tables/Accounts.h"
#include "data/database/tables/AppSettings.h"
#include "data/database/tables/BankTransactions.h"
#include "data/database/tables/Contacts.h"
#include "data/database/tables/Currencies.h"
#include "data/database/tables/DebtPayments.h"
#include "data/database/tables/Debts.h"
#include "data/database/tables/ExchangeRates.h"
#include "data/database/tables/InventoryCategories.h"
#include "data/database/tables/InventoryItems.h"
#include "data/database/tables/InventoryMovements.h"
#include "data/database/tables/InvoiceLines.h"
#include "data/database/tables/Invoices.h"
#include "data/database/tables/Journals.h"
#include "data/database/tables/PendingSyncs.h"
#include "data/database/tables/Products.h"
#include "data/database/tables/SyncConflicts.h"
#include "data/database/tables/Tenants.h"
#include "data/database/tables/TransactionLines.h"
#include "data/database/tables/Transactions.h"
#include "data/database/tables/Warehouses.h"
#include "platform/sql/Database.h"

namespace ledrovo
{

// Optional bounds of a balance, each inclusive and independent of the others.
struct BalanceBounds
{
    std::optional<QDateTime> asOf {};
    std::optional<QDateTime> startDate {};
    std::optional<QDateTime> endDate {};
};

class AppDatabase : public sql::Database
{
    Q_OBJECT

public:
    static constexpr int currentSchemaVersion = 7;
    static const QString currentTenantSettingKey;

    // openConnection() for the program; tests hand in the path of a temporary file.
    explicit AppDatabase(PathProvider path = openConnection(), QObject* parent = nullptr);
    ~AppDatabase() override;

    const AccountTypesTable& accountTypes() const { return _accountTypes; }
    const AccountsTable& accounts() const { return _accounts; }
    const JournalsTable& journals() const { return _journals; }
    const TransactionsTable& transactions() const { return _transactions; }
    const TransactionLinesTable& transactionLines() const { return _transactionLines; }
    const PendingSyncsTable& pendingSyncs() const { return _pendingSyncs; }
    const SyncConflictsTable& syncConflicts() const { return _syncConflicts; }
    const AppSettingsTable& appSettings() const { return _appSettings; }
    const TenantsTable& tenants() const { return _tenants; }
    const ContactsTable& contacts() const { return _contacts; }
    const DebtsTable& debts() const { return _debts; }
    const DebtPaymentsTable& debtPayments() const { return _debtPayments; }
    const CurrenciesTable& currencies() const { return _currencies; }
    const ExchangeRatesTable& exchangeRates() const { return _exchangeRates; }
    const ProductsTable& products() const { return _products; }
    const WarehousesTable& warehouses() const { return _warehouses; }
    const InventoryCategoriesTable& inventoryCategories() const { return _inventoryCategories; }
    const InventoryItemsTable& inventoryItems() const { return _inventoryItems; }
    const InventoryMovementsTable& inventoryMovements() const { return _inventoryMovements; }
    const InvoicesTable& invoices() const { return _invoices; }
    const InvoiceLinesTable& invoiceLines() const { return _invoiceLines; }
    const BankTransactionsTable& bankTransactions() const { return _bankTransactions; }

    // The 22 tables in the order a new file creates them.
    QList<const sql::TableInfo*> allSchemaEntities() const;

    // The setting "current_tenant_id" (other settings belong to the sync bookkeeping).
    QCoro::Task<std::optional<QString>> getSetting();
    QCoro::Task<> setSetting(QString value);
    // The tenant that "current_tenant_id" names, or none when no such row exists; without the
    // setting, the first tenant row there is.
    QCoro::Task<std::optional<Tenant>> getCurrentTenant();

    // Writes a compacted copy of the whole file to
    // <documents>/backups/ledrovee_backup_<yyyyMMdd>_<HHmmss>[_<n>].db and returns its path. The copy is written
    // under a temporary name and renamed once whole, so a failed one leaves no file with a backup's name; a second
    // copy within the same second gets the counter 2, then 3 and so on. The folder and the copy are the user's
    // alone.
    QCoro::Task<QString> createBackup();
    static QString backupFileName(const QDateTime& localTime, int counter = 1);
    static QString backupFolder();
    static constexpr int maximumBackupsPerSecond = 1000;

    // Empties every table and inserts the seed account types (ids 1 to 5 again) and currencies,
    // as one database transaction: all of it happens, or nothing and the error is thrown.
    QCoro::Task<> deleteAllData();
    // Gives the file's free pages back to the disk (what a push took out of the queue, for one), on the
    // database's worker. A book made before its pages could be given back is rewritten once to allow it.
    QCoro::Task<> giveBackFreePages();
    // For a book open for reading only whose codes lack the normal forms its searches compare, the sentence that
    // says so (ErrorMessages::forUnpreparedCodes); none for any other book. Opens the book if it is not open.
    QCoro::Task<std::optional<QString>> readOnlyNotice();

    // The account's balance on its normal side from its posted lines; 0.0 for an unknown account.
    QCoro::Task<double> calculateAccountBalance(QString accountId, BalanceBounds bounds = {});
    // Any tenant, deleted or not.
    QCoro::Task<std::optional<Account>> getAccountById(QString accountId);
    QCoro::Task<QList<AccountType>> getAllAccountTypes();
    // The tenant's accounts that are not deleted, by code as text ("1000" before "200").
    QCoro::Task<QList<Account>> getAccountsByTenant(QString tenantId);
    // At most 100 posted entries of the tenant, newest transaction date first.
    QCoro::Task<QList<Transaction>> getTransactionsByTenant(QString tenantId);
    // At most 5 entries of the tenant of any status, newest transaction date first.
    QCoro::Task<QList<Transaction>> getRecentTransactions(QString tenantId);
    QCoro::Task<QList<TransactionLine>> getTransactionLines(QString transactionId);

protected:
    int schemaVersion() const override { return currentSchemaVersion; }
    void createSchema(sql::Executor& executor) const override;
    void upgradeSchema(sql::Executor& executor, int fromVersion) const override;
    void completeSchema(sql::Executor& executor) const override;
    // The newest copy in the backups folder, for the message about a damaged book.
    QString latestBackup() const override;

private:
    void insertSeedAccountTypes(sql::Executor& executor) const;
    void insertSeedCurrencies(sql::Executor& executor) const;

    AccountTypesTable _accountTypes;
    AccountsTable _accounts;
    JournalsTable _journals;
    TransactionsTable _transactions;
    TransactionLinesTable _transactionLines;
    PendingSyncsTable _pendingSyncs;
    SyncConflictsTable _syncConflicts;
    AppSettingsTable _appSettings;
    TenantsTable _tenants;
    ContactsTable _contacts;
    DebtsTable _debts;
    DebtPaymentsTable _debtPayments;
    CurrenciesTable _currencies;
    ExchangeRatesTable _exchangeRates;
    ProductsTable _products;
    WarehousesTable _warehouses;
    InventoryCategoriesTable _inventoryCategories;
    InventoryItemsTable _inventoryItems;
    InventoryMovementsTable _inventoryMovements;
    InvoicesTable _invoices;
    InvoiceLinesTable _invoiceLines;
    BankTransactionsTable _bankTransactions;
};

} // namespace ledrovo
