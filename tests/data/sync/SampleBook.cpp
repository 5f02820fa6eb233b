/*
 * Fills one installation's book with linked sample records through its repositories, and finds
 * account types by code for the accounts among them. Each create is waited for before the next
 * begins, because later records carry the ids that earlier ones returned: accounts and journal go
 * into the entry, the contact into the debt, the warehouse and category into the item. Nothing
 * here syncs, so the caller decides when the records travel. Fixed amounts and days keep the
 * content the same on every run, and the mark tells one installation's records from the other's.
 */
#include "SampleBook.h"

#include "data/repositories/InvoiceLineInput.h"
#include "support/WaitForTask.h"

#include <stdexcept>

using testsupport::waitForTask;

namespace ledrovo::testing
{

// Reads the whole list of types through the account repository and compares codes exactly, case
// included. The id is looked up on the given installation each time, so callers need not assume a
// fixed number for a type.
qint64 accountTypeId(SyncInstallation& installation, const QString& code)
{
    for (const AccountType& type : waitForTask(installation.accounts().getAccountTypes())) {
        if (type.code == code)
            return type.id;
    }
    // Throwing ends the caller at the missing type, before an account could be made with an id
    // that belongs to none.
    throw std::runtime_error("no account type");
}

// The mark is appended to fixed prefixes: "01" gives account codes 1101 and 4001, "02" gives 1102
// and 4002. Two installations filling the same tenant therefore need different marks, and a second
// call with the same mark would repeat the codes. An exception from any step leaves the records
// made before it in place.
void makeSampleBook(SyncInstallation& installation, const QString& tenantId, const QString& mark)
{
    // The type lookup is an argument of the create, so it has finished before the create starts.
    const Account cash = waitForTask(installation.accounts().createAccount(
        NewAccount {.tenantId = tenantId,
                    .accountTypeId = accountTypeId(installation, QStringLiteral("asset")),
                    .code = QStringLiteral("11") + mark,
                    .nameEn = QStringLiteral("Cash ") + mark}));
    const Account sales = waitForTask(installation.accounts().createAccount(
        NewAccount {.tenantId = tenantId,
                    .accountTypeId = accountTypeId(installation, QStringLiteral("revenue")),
                    .code = QStringLiteral("40") + mark,
                    .nameEn = QStringLiteral("Sales ") + mark}));
    const Journal journal = waitForTask(installation.transactions().createJournal(NewJournal {
        .tenantId = tenantId, .code = QStringLiteral("J") + mark, .nameEn = QStringLiteral("Journal ") + mark}));
    // The two lines carry 250 on opposite sides, cash in the first amount and sales in the second,
    // so the entry balances. Changing one amount means changing the other.
    const TransactionWithLines entry = waitForTask(installation.transactions().createTransaction(
        NewTransaction {.tenantId = tenantId,
                        .journalId = journal.id,
                        .transactionDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                        .description = QStringLiteral("Sale ") + mark,
                        .lines = {TransactionLineInput {cash.id, 250.0, 0.0, std::nullopt},
                                  TransactionLineInput {sales.id, 0.0, 250.0, std::nullopt}}}));
    // Posting is a step of its own after the create and needs the id that the create returned.
    waitForTask(installation.transactions().postTransaction(entry.transaction.id));
    const Contact contact = waitForTask(installation.contacts().createContact(NewContact {
        .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna ") + mark}));
    // The edit follows the create with no sync between them here, so the contact has both behind
    // it when the caller first syncs.
    waitForTask(installation.contacts().updateContact(
        ContactUpdate {.id = contact.id, .phone = QStringLiteral("0912") + mark}));
    waitForTask(installation.products().createProduct(NewProduct {.tenantId = tenantId,
                                                                  .productType = producttype::goods,
                                                                  .name = QStringLiteral("Tea ") + mark,
                                                                  .code = QStringLiteral("P") + mark,
                                                                  .unitPrice = 12.5,
                                                                  .stockQuantity = 9}));
    // Invoice numbers are counted on each installation: one side makes the invoice.
    if (mark == QLatin1String("01"))
        waitForTask(installation.invoices().createInvoice(NewInvoice {
            .tenantId = tenantId,
            .invoiceType = QStringLiteral("sales"),
            .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100},
                      InvoiceLineInput {.description = QStringLiteral("Sugar"), .quantity = 1, .unitPrice = 40}},
            .contactId = contact.id}));
    // Uses the contact made above, so the contact must exist first. The payment below covers 120
    // of the 300, a part payment that leaves 180 unpaid.
    const Debt debt
        = waitForTask(installation.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                               .contactId = contact.id,
                                                               .debtType = QStringLiteral("receivable"),
                                                               .amount = 300,
                                                               .debtDate = QDateTime(QDate(2026, 3, 3), QTime(8, 0))}));
    waitForTask(
        installation.debts().recordPayment(NewDebtPayment {.debtId = debt.id,
                                                           .amount = 120,
                                                           .paymentMethod = QStringLiteral("cash"),
                                                           .paymentDate = QDateTime(QDate(2026, 3, 4), QTime(8, 0))}));
    // The name is the same for every mark; only the code tells the warehouses of two installations
    // apart.
    const Warehouse warehouse = waitForTask(installation.inventory().createWarehouse(
        NewWarehouse {.tenantId = tenantId, .code = QStringLiteral("W") + mark, .name = QStringLiteral("Main")}));
    const InventoryCategory category = waitForTask(installation.inventory().createCategory(
        NewInventoryCategory {.tenantId = tenantId, .name = QStringLiteral("Boxes ") + mark}));
    // Starts at 30 pieces; the movement out below takes 4, which leaves 26 by count.
    const InventoryItem item
        = waitForTask(installation.inventory().createItem(NewInventoryItem {.tenantId = tenantId,
                                                                            .sku = QStringLiteral("SKU-") + mark,
                                                                            .name = QStringLiteral("Box ") + mark,
                                                                            .categoryId = category.id,
                                                                            .warehouseId = warehouse.id,
                                                                            .quantity = 30,
                                                                            .unitCost = 4}));
    waitForTask(installation.inventory().recordMovement(
        NewStockMovement {.itemId = item.id,
                          .movementType = movementtype::out,
                          .quantity = 4,
                          .unitCost = 4,
                          .movementDate = QDateTime(QDate(2026, 3, 5), QTime(9, 0))}));
}

} // namespace ledrovo::testing
