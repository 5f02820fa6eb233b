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
#include "data/database/tables/InvoiceLines.h"
#include "data/database/tables/Invoices.h"
#include "data/database/tables/Journals.h"
#include "data/database/tables/Products.h"
#include "data/database/tables/TransactionLines.h"
#include "data/database/tables/Transactions.h"
#include "data/database/tables/Warehouses.h"
#include "data/sync/SyncedTable.h"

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

// The id a payload names under `key` (a payment's debt), none when it names none.
std::optional<QString> namedId(const Json& payload, const char* key);

} // namespace ledrovo::syncedtables
