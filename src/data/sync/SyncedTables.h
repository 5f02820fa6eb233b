#pragma once

// The description of every synced table (SyncedTable.h), next to each other. A table whose names and
// values follow the convention needs only its path and conflict set; what differs on the wire is written
// here, beside the table it belongs to.

#include "data/database/tables/Accounts.h"
#include "data/database/tables/Contacts.h"
#include "data/database/tables/DebtPayments.h"
#include "data/database/tables/Debts.h"
#include "data/database/tables/ExchangeRates.h"
#include "data/database/tables/InventoryCategories.h"
#include "data/database/tables/InventoryItems.h"
#include "data/database/tables/InventoryMovements.h"
#include "data/database/tables/InvoiceLines.h"
#include "data/database/tables/Invoices.h"
#include "data/database/tables/Journals.h"
#include "data/database/tables/Products.h"
#include "data/database/tables/TransactionLines.h"
#include "data/database/tables/Transactions.h"
#include "data/database/tables/Warehouses.h"
#include "data/sync/SyncedMembers.h"

namespace ledrovo::syncedtables
{

const SyncedTable<Account>& accounts();
const SyncedTable<Journal>& journals();
const SyncedTable<Transaction>& transactions();
const SyncedTable<TransactionLine>& transactionLines();
const SyncedTable<Contact>& contacts();
const SyncedTable<Product>& products();
const SyncedTable<Invoice>& invoices();
const SyncedTable<InvoiceLine>& invoiceLines();
const SyncedTable<Debt>& debts();
const SyncedTable<DebtPayment>& debtPayments();
const SyncedTable<ExchangeRate>& exchangeRates();
const SyncedTable<Warehouse>& warehouses();
const SyncedTable<InventoryCategory>& inventoryCategories();
const SyncedTable<InventoryItem>& inventoryItems();

const SyncedTable<InventoryMovement>& inventoryMovements();

// The pushes of a run, in order: accounts, contacts, products, inventory (warehouses, categories, items),
// invoices, debts (debts, then payments), exchange rates, journals and entries.
QList<PushGroup> pushOrder();
// The change-feed pulls of a run, in order, between the snapshot pulls of the accounts (first) and of the
// journals and entries (last): contacts, products, invoices, debts, inventory, exchange rates.
QList<PullGroup> feedPulls();
// The snapshot pull of the accounts, and of the journals and entries (journals first).
PullGroup accountSnapshot();
PullGroup entrySnapshot();
// The tenant of the row a queued record or a conflict names by its `type` and `id` expressions, for every kind
// of record the queue may hold; NULL for a row the book does not hold. Fixed text of the program's own.
QString tenantOfRecordSql(const QString& type, const QString& id);

} // namespace ledrovo::syncedtables
