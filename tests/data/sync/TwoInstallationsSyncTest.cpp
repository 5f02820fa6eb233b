// Two installations (two database files) signed in to one account on the stand-in server.

#include "TwoInstallations.h"
#include "data/repositories/InvoiceLineInput.h"
#include "data/sync/SyncedTables.h"
#include "support/WaitForTask.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;

// Runs real sync passes between two installations and compares what each database holds
// afterwards. A test writes records through the repositories of one or both sides, or straight to
// the server, runs the syncs, then checks row counts, single records and the queue of unsent
// changes. The helpers build the records that several tests share and block until each task is
// done, so the statements run in the order written. Order carries meaning throughout: whichever
// installation syncs first is the one whose version or id the server meets first. Faults set on
// the server cover refused and interrupted sends.
class TwoInstallationsSyncTest : public testing::TwoInstallations
{
protected:
    qint64 typeId(SyncInstallation& installation, const QString& code)
    {
        // Type ids are looked up by code in the database of the installation that will use them,
        // so no test has to hard-code a numeric id.
        for (const AccountType& type : waitForTask(installation.accounts().getAccountTypes())) {
            if (type.code == code)
                return type.id;
        }
        // Throws because an ASSERT macro needs a function that returns void; an invented id would
        // only surface later as a confusing failure in account creation.
        throw std::runtime_error("no account type");
    }

    // Works on the first installation only, for the type lookup as well as the insert, so the
    // second can get the account through sync alone.
    Account addAccount(const QString& code, const QString& typeCode, const QString& name)
    {
        NewAccount account {
            .tenantId = tenantId, .accountTypeId = typeId(first, typeCode), .code = code, .nameEn = name};
        return waitForTask(first.accounts().createAccount(account));
    }

    // Takes the installation as an argument, unlike the account and debt helpers. The id of the
    // returned contact is what later lookups on the other side use.
    Contact addContact(SyncInstallation& installation, const QString& name)
    {
        NewContact contact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = name};
        return waitForTask(installation.contacts().createContact(contact));
    }

    // A receivable of 300 on the first installation.
    Debt addDebt(const Contact& contact)
    {
        // The amount is the base for later sums: a payment of 120 against it leaves 180.
        return waitForTask(first.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                             .contactId = contact.id,
                                                             .debtType = QStringLiteral("receivable"),
                                                             .amount = 300,
                                                             .debtDate = QDateTime(QDate(2026, 3, 3), QTime(8, 0))}));
    }
};

// Builds one record after another on the first installation, each after those whose ids it needs:
// accounts and journal before the entry, contact before invoice and debt, debt before payment,
// warehouse before item.
TEST_F(TwoInstallationsSyncTest, everyKindMadeOnOneAppearsOnTheOtherOnce)
{
    const Account cash = addAccount(QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash"));
    const Account sales = addAccount(QStringLiteral("4000"), QStringLiteral("revenue"), QStringLiteral("Sales"));
    const Journal journal = waitForTask(first.transactions().createJournal(
        NewJournal {.tenantId = tenantId, .code = QStringLiteral("GJ"), .nameEn = QStringLiteral("General Journal")}));
    // The entry balances, 250 debited to cash and 250 credited to sales, and that 250 is the trial
    // balance total expected on the second side.
    const NewTransaction entry {.tenantId = tenantId,
                                .journalId = journal.id,
                                .transactionDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                                .description = QStringLiteral("Cash sale"),
                                .lines = {TransactionLineInput {cash.id, 250.0, 0.0, std::nullopt},
                                          TransactionLineInput {sales.id, 0.0, 250.0, std::nullopt}}};
    const TransactionWithLines stored = waitForTask(first.transactions().createTransaction(entry));
    // Posting is a separate step after creation, and the check below counts only rows whose status
    // is 'posted', so the status has to travel too.
    waitForTask(first.transactions().postTransaction(stored.transaction.id));

    const Contact contact = addContact(first, QStringLiteral("Amna"));
    const Product product = waitForTask(first.products().createProduct(NewProduct {
        .tenantId = tenantId, .productType = producttype::goods, .name = QStringLiteral("Tea"), .unitPrice = 12.5}));
    // The lines come to 2 × 100 + 1 × 40 = 240 before tax, and only the first carries a tax rate.
    // The total is later compared with the one stored here, not with a figure worked out in the
    // test.
    const Invoice invoice = waitForTask(first.invoices().createInvoice(NewInvoice {
        .tenantId = tenantId,
        .invoiceType = QStringLiteral("sales"),
        .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
        .lines
        = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100, .taxPercent = 15},
           InvoiceLineInput {.description = QStringLiteral("Sugar"), .quantity = 1, .unitPrice = 40}},
        .contactId = contact.id}));
    const Debt debt = addDebt(contact);
    // Paying 120 of the 300 makes the debt's remaining amount differ from its original one, so the
    // check on the second side can tell the two apart.
    waitForTask(first.debts().recordPayment(NewDebtPayment {.debtId = debt.id,
                                                            .amount = 120,
                                                            .paymentMethod = QStringLiteral("cash"),
                                                            .paymentDate = QDateTime(QDate(2026, 3, 4), QTime(8, 0))}));
    waitForTask(
        first.currencies().recordRate(NewExchangeRate {.tenantId = tenantId,
                                                       .fromCurrency = QStringLiteral("USD"),
                                                       .toCurrency = QStringLiteral("SDG"),
                                                       .rate = 600.5,
                                                       .effectiveDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0))}));
    const Warehouse warehouse = waitForTask(first.inventory().createWarehouse(NewWarehouse {
        .tenantId = tenantId, .code = QStringLiteral("MAIN"), .name = QStringLiteral("Main"), .isDefault = true}));
    const InventoryItem item
        = waitForTask(first.inventory().createItem(NewInventoryItem {.tenantId = tenantId,
                                                                     .sku = QStringLiteral("TEA-1"),
                                                                     .name = QStringLiteral("Tea box"),
                                                                     .warehouseId = warehouse.id,
                                                                     .quantity = 30,
                                                                     .unitCost = 4,
                                                                     .reorderLevel = 5}));

    // The first round carries the records across. The second gives both sides another turn, in
    // which a record sent back to its maker or applied twice would show up as an extra row.
    syncBoth();

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        // The counts have no filter on business and run on the sender too, so a duplicate on
        // either side fails. Two accounts in total also means that the invoice, debt and item
        // added none of their own.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM accounts")), 2);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE status = 'posted'")), 1);
        // Counts lines of entries in any status, so 2 also rules out an extra entry with lines
        // that the 'posted' filter above would hide.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM transaction_lines")), 2);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM products")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM invoices")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM invoice_lines")), 2);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM debts")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM exchange_rates")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM inventory_items")), 1);
        // An empty queue on the second side shows that records written by a pull are not queued
        // there to be sent back.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")), 0);
    }
    const TrialBalance firstBalance = waitForTask(first.transactions().getTrialBalance(tenantId));
    const TrialBalance secondBalance = waitForTask(second.transactions().getTrialBalance(tenantId));
    EXPECT_EQ(secondBalance.entries, firstBalance.entries);
    // Fixes the figure as well as the equality, since two empty balances would also be equal.
    EXPECT_DOUBLE_EQ(secondBalance.totalDebit, 250.0);

    const auto secondInvoice = waitForTask(second.invoices().getInvoiceWithLines(invoice.id));
    // Stops the test here if the invoice is missing, because the next lines dereference the
    // optional.
    ASSERT_TRUE(secondInvoice.has_value());
    EXPECT_DOUBLE_EQ(secondInvoice->invoice.totalAmount, invoice.totalAmount);
    EXPECT_EQ(secondInvoice->invoice.contactId, std::optional<QString>(contact.id));
    const auto secondDebt = waitForTask(second.database().getSingleOrNull(
        sql::select(second.database().debts()).where(QStringLiteral("id = ?"), debt.id)));
    ASSERT_TRUE(secondDebt.has_value());
    // 300 − 120 = 180. If the arriving payment were taken off a debt whose remaining amount was
    // already reduced, this would be 60.
    EXPECT_DOUBLE_EQ(secondDebt->remainingAmount, 180.0);
    const auto secondItem = waitForTask(second.database().getSingleOrNull(
        sql::select(second.database().inventoryItems()).where(QStringLiteral("id = ?"), item.id)));
    ASSERT_TRUE(secondItem.has_value());
    EXPECT_EQ(secondItem->reorderLevel, std::optional<double>(5.0));
    // Reads the sender's own row as well: a later pull that wrote the item back without its
    // reorder level would lose the value on the installation that set it.
    const auto firstItem = waitForTask(first.database().getSingleOrNull(
        sql::select(first.database().inventoryItems()).where(QStringLiteral("id = ?"), item.id)));
    EXPECT_EQ(firstItem->reorderLevel, std::optional<double>(5.0));
    EXPECT_EQ(waitForTask(second.products().getProduct(product.id))->productType, producttype::goods);
}

// Both edits start from the same synced contact, and the one that reaches the server second is
// expected to win on both sides.
TEST_F(TwoInstallationsSyncTest, anEditOnBothSidesEndsWithTheHigherVersionOnBoth)
{
    const Contact contact = addContact(first, QStringLiteral("Amna"));
    // Gives both installations the same contact at the same version; without it the second would
    // have nothing to update.
    syncBoth();

    // No sync runs between the two updates, so neither side knows of the other's edit when it
    // makes its own.
    waitForTask(
        first.contacts().updateContact(ContactUpdate {.id = contact.id, .name = QStringLiteral("Amna (first)")}));
    waitForTask(
        second.contacts().updateContact(ContactUpdate {.id = contact.id, .name = QStringLiteral("Amna (second)")}));
    // Two rounds are needed: the first installation syncs before the second has sent its edit, so
    // it can receive that edit only in round two.
    syncBoth();

    const auto onFirst = waitForTask(first.contacts().getContact(contact.id));
    const auto onSecond = waitForTask(second.contacts().getContact(contact.id));
    ASSERT_TRUE(onFirst && onSecond);
    EXPECT_EQ(onFirst->name, QStringLiteral("Amna (second)"));
    EXPECT_EQ(onSecond->name, QStringLiteral("Amna (second)"));
    // One create and two edits make three versions. A 2 here would mean that both edits had been
    // given the same number and one was not counted.
    EXPECT_EQ(onFirst->version, 3);
    EXPECT_EQ(onSecond->version, 3);
}

TEST_F(TwoInstallationsSyncTest, aChangeMadeOnTheServerBetweenTwoPullsReachesTheOtherInstallation)
{
    // This run gives the second installation an earlier pull to continue from, so the records made
    // below fall between two pulls and not into its first one.
    ASSERT_TRUE(second.sync().success);
    // The token belongs to the signed-in account, so the records posted with it land in the
    // business that the second installation pulls.
    const QByteArray token = second.auth().accessToken()->toUtf8();
    // An entry, then an account: the account pull runs first and sees the later version; the entry
    // pull at the end of the same run (entries have no list of their own to catch up from) must
    // still ask from where the run started.
    const auto call = [&](const QString& path, const QJsonObject& body) {
        const auto answer = server.call(QStringLiteral("POST"), path, body, token);
        // The lambda returns nothing because ASSERT needs a void function. A failure leaves the
        // lambda only, and the path in the message says which call it was.
        ASSERT_EQ(answer.status, 201) << path.toStdString();
    };
    // The journal comes first because the entry that follows names it by id.
    call(QStringLiteral("/api/v1/accounts/journals/"),
         QJsonObject {{QStringLiteral("id"), QStringLiteral("server-journal")},
                      {QStringLiteral("code"), QStringLiteral("GJ")},
                      {QStringLiteral("name"), QStringLiteral("General Journal")}});
    // The lines balance at 10 each. Their account ids are not created in this test, which checks
    // only that the entry itself arrives.
    call(QStringLiteral("/api/v1/transactions/"),
         QJsonObject {{QStringLiteral("id"), QStringLiteral("server-entry")},
                      {QStringLiteral("journal_id"), QStringLiteral("server-journal")},
                      {QStringLiteral("transaction_date"), QStringLiteral("2026-03-01T09:00:00.000")},
                      {QStringLiteral("lines"),
                       QJsonArray {QJsonObject {{QStringLiteral("account_id"), QStringLiteral("a-1")},
                                                {QStringLiteral("debit"), 10}},
                                   QJsonObject {{QStringLiteral("account_id"), QStringLiteral("a-2")},
                                                {QStringLiteral("credit"), 10}}}}});
    call(QStringLiteral("/api/v1/contacts"),
         QJsonObject {{QStringLiteral("id"), QStringLiteral("server-contact")},
                      {QStringLiteral("contact_type"), QStringLiteral("vendor")},
                      {QStringLiteral("name"), QStringLiteral("Made on the server")}});
    // Posted last on purpose, so that its version is later than the entry's; posted before the
    // entry, it would not exercise the case described above.
    call(QStringLiteral("/api/v1/accounts/"),
         QJsonObject {{QStringLiteral("id"), QStringLiteral("server-account")},
                      {QStringLiteral("account_type_id"), typeId(second, QStringLiteral("asset"))},
                      {QStringLiteral("code"), QStringLiteral("1500")},
                      {QStringLiteral("name"), QStringLiteral("Equipment")}});

    // A single run has to bring in everything; repeating it would hide a record that the first
    // pull had skipped.
    ASSERT_TRUE(second.sync().success);

    EXPECT_TRUE(waitForTask(second.contacts().getContact(QStringLiteral("server-contact"))).has_value());
    EXPECT_TRUE(waitForTask(second.accounts().getAccountById(QStringLiteral("server-account"))).has_value());
    EXPECT_TRUE(waitForTask(second.transactions().getTransactionById(QStringLiteral("server-entry"))).has_value());
}

// One database file can hold several businesses, while a sync sends only the records of the one
// signed in.
TEST_F(TwoInstallationsSyncTest, anotherTenantsRecordsInTheSameFileStayQueuedAndUnsent)
{
    NewContact foreign {.tenantId = QStringLiteral("another-business"),
                        .contactType = QStringLiteral("customer"),
                        .name = QStringLiteral("Theirs")};
    // Queued ahead of the account's own contact, so the test also shows that a record which may
    // not be sent does not block those behind it.
    waitForTask(first.contacts().createContact(foreign));
    addContact(first, QStringLiteral("Ours"));

    const SyncResult result = first.sync();

    // A record left waiting for another business does not make the run a failure.
    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts")), 1);
    const QList<PendingSync> waiting = first.pending();
    ASSERT_EQ(waiting.size(), 1);
    // The name in the payload tells which of the two contacts stayed; the size alone would also
    // fit if the wrong one had been sent.
    EXPECT_TRUE(waiting.first().payload.contains(QStringLiteral("Theirs")));
    ASSERT_TRUE(second.sync().success);
    EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 1);
}

// Three creates are queued and one is answered with an error, so the run has to go on past a
// failed record and retry only that one later.
TEST_F(TwoInstallationsSyncTest, aServerErrorOnOneCreateLeavesItQueuedWhileTheLaterOnesGo)
{
    addContact(first, QStringLiteral("One"));
    addContact(first, QStringLiteral("Two"));
    addContact(first, QStringLiteral("Three"));
    // With no further arguments the fault meets one request: the first run sends three creates and
    // ends with one still waiting.
    server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), 500);

    const SyncResult partly = first.sync();
    // Read between the two runs because the server's count keeps growing over both.
    const qint64 sentFirst = server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"));
    const SyncResult completed = first.sync();

    EXPECT_FALSE(partly.success);
    EXPECT_EQ(partly.waitingCount, 1);
    EXPECT_EQ(sentFirst, 3);
    EXPECT_TRUE(completed.success) << completed.message.toStdString();
    // Three sends in the first run plus one retry make 4. A higher count would mean that creates
    // already accepted were sent again.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts")), 4);
    ASSERT_TRUE(second.sync().success);
    EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 3);
}

TEST_F(TwoInstallationsSyncTest, aServerStoppedDuringThePushLeavesTheRestQueuedForTheNextRun)
{
    addContact(first, QStringLiteral("One"));
    addContact(first, QStringLiteral("Two"));
    addContact(first, QStringLiteral("Three"));
    // The first create is stored but its answer held back; the server stops while the program waits.
    server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), std::nullopt, {}, 30000);
    // Starts the sync as a task and does not wait for it, because the test has to stop the server
    // while the run is in progress.
    QCoro::Task<SyncResult> running = first.service().sync();
    std::optional<SyncResult> result;
    // The captures live in the lambda object, not in the coroutine it starts, so the lambda must
    // outlive the task. Keeping it in a named variable does that; calling a temporary lambda would
    // leave the coroutine with dangling references.
    auto finish = [&]() -> QCoro::Task<> { result = co_await std::move(running); };
    QCoro::Task<> waiting = finish();
    ASSERT_TRUE(testsupport::eventually([&] { return first.service().isSyncing(); }));
    // A running sync may not have sent anything yet, so this waits until the create has reached
    // the server. Stopping earlier would test a server that was never reached.
    ASSERT_TRUE(testsupport::eventually(
        [&] { return server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts")) >= 1; }));
    server.stop();
    ASSERT_TRUE(testsupport::eventually([&] { return result.has_value(); }));

    EXPECT_FALSE(result->success);
    // All three remain, including the one the server stored: without an answer the installation
    // cannot know that it arrived.
    EXPECT_EQ(first.pending().size(), 3);
    server.restart();
    // Clears the requests of the interrupted run, so the count below covers the next run alone.
    server.resetRequestLog();
    const SyncResult next = first.sync();
    EXPECT_TRUE(next.success) << next.message.toStdString();
    EXPECT_EQ(first.pending().size(), 0);
    // Each sent once more; the one the server had already stored counts as sent.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts")), 3);
    // Sending a create the server already holds must not be recorded as a conflict.
    EXPECT_EQ(first.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
    ASSERT_TRUE(second.sync().success);
    // Three and not four: the contact sent in both runs is stored once.
    EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 3);
}

// A payment that reaches an installation before its debt (a server may list the payment first, or the debt only
// later) waits in that installation's book, named on the sync screen, and is written once the debt arrives; one
// pulled for another business of the same file stays waiting.
TEST_F(TwoInstallationsSyncTest, aPaymentPulledBeforeItsDebtIsInTheBookOnceTheDebtComes)
{
    const Contact contact = addContact(first, QStringLiteral("Amna"));
    const Debt debt = addDebt(contact);
    // Only the first installation syncs, so the debt is on the server but still unknown to the
    // second when the payments arrive.
    ASSERT_TRUE(first.sync().success);
    struct Case
    {
        QString paymentId;
        QString business;
        // Whether the payment is expected in the second installation's book after its sync.
        bool written;
    };
    // Both payments name the same debt and differ in id and business, so the business alone
    // decides which one may be written.
    const QList<Case> cases {{QStringLiteral("payment-of-ours"), tenantId, true},
                             {QStringLiteral("payment-of-theirs"), QStringLiteral("another-business"), false}};
    for (const Case& pulled : cases) {
        Json payment = Json::object();
        payment["id"] = toUtf8(pulled.paymentId);
        payment["debt_id"] = toUtf8(debt.id);
        payment["amount"] = 120.0;
        payment["payment_method"] = "cash";
        payment["notes"] = "first of two";
        payment["payment_date"] = "2026-03-04T08:00:00";
        Json change = Json::object();
        change["entity_type"] = "debt_payment";
        change["operation"] = "create";
        change["payload"] = payment;
        // Applies the change to the second database directly, as if it had been pulled, without
        // going through the server. The server never holds these payments, so the later sync can
        // only write one from what was kept waiting.
        waitForTask(
            pullChangesOf(second.database(), syncedtables::debtPayments(), pulled.business, QList<Json> {change}));
    }
    EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")), 0);
    const SyncStatus waiting = waitForTask(second.service().getStatus());
    // Two payments are waiting, yet the status counts 1, because it reports only those of the
    // signed-in business.
    EXPECT_EQ(waiting.conflictCount, 1);
    ASSERT_EQ(waiting.conflictNotes.size(), 1);
    EXPECT_TRUE(waiting.conflictNotes.first().contains(QStringLiteral("دفعة دين")))
        << waiting.conflictNotes.first().toStdString();

    // This one run both pulls the debt and writes the payment that waited for it; no second run is
    // needed.
    const SyncResult result = second.sync();

    ASSERT_TRUE(result.success) << result.message.toStdString();
    for (const Case& pulled : cases) {
        SCOPED_TRACE(pulled.paymentId.toStdString());
        const auto written = waitForTask(second.database().getSingleOrNull(
            sql::select(second.database().debtPayments()).where(QStringLiteral("id = ?"), pulled.paymentId)));
        // Compares presence with the expected flag, so the foreign payment must be absent even
        // though its debt has now arrived. The fields are read only where a row exists.
        ASSERT_EQ(written.has_value(), pulled.written);
        if (written) {
            EXPECT_EQ(written->debtId, debt.id);
            EXPECT_DOUBLE_EQ(written->amount, 120.0);
            // An optional field is checked as well, to show that the payment was kept whole while
            // it waited and not just by its ids and amount.
            EXPECT_EQ(written->notes, std::optional<QString>(QStringLiteral("first of two")));
        }
    }
    EXPECT_EQ(waitForTask(second.service().getStatus()).conflictCount, 0);
    // The status now shows nothing waiting, but the table still holds one row: the other
    // business's payment, which the status leaves out.
    EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 1);
}

// The accounts every book makes under fixed codes for its invoices, made on both installations before either
// synced: each side ends with one account per code, under the id of the one that reached the server first, and
// the entries of both name it.
struct FixedAccountsCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    // The second installation's first run cannot send its accounts and entries (500): its pull matches them.
    bool secondCannotSendAtFirst;
};

// Adds only the parameter interface, because the base class is already a test fixture; deriving
// from TestWithParam too would bring in a second Test base.
class FixedAccountsOnTwoInstallations : public TwoInstallationsSyncTest,
                                        public ::testing::WithParamInterface<FixedAccountsCase>
{
protected:
    // Keeps the accounts as they were created, so a test can later ask whether those very ids
    // survived the sync.
    struct Book
    {
        Account cash;
        Account sales;
    };

    // What posting a cash sale makes in a new book: the cash and sales accounts, the sales journal, the entry.
    Book postCashSale(SyncInstallation& installation, double amount)
    {
        // The type id is looked up in the same installation that gets the account, so each book is
        // built from its own data alone.
        const auto make = [&](const QString& code, const QString& typeCode, const QString& name) {
            NewAccount account {
                .tenantId = tenantId, .accountTypeId = typeId(installation, typeCode), .code = code, .nameEn = name};
            return waitForTask(installation.accounts().createAccount(account));
        };
        // Values in a braced list are evaluated from left to right, so cash is created, and
        // queued, before sales.
        const Book book {make(QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash")),
                         make(QStringLiteral("4000"), QStringLiteral("revenue"), QStringLiteral("Sales Revenue"))};
        const Journal journal = waitForTask(installation.transactions().createJournal(NewJournal {
            .tenantId = tenantId, .code = QStringLiteral("SJ"), .nameEn = QStringLiteral("Sales Journal")}));
        // Debits cash and credits sales by the same amount, so the entry balances for whatever
        // amount the caller passes.
        const NewTransaction entry {.tenantId = tenantId,
                                    .journalId = journal.id,
                                    .transactionDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                                    .description = QStringLiteral("Cash sale"),
                                    .lines = {TransactionLineInput {book.cash.id, amount, 0.0, std::nullopt},
                                              TransactionLineInput {book.sales.id, 0.0, amount, std::nullopt}}};
        const TransactionWithLines stored = waitForTask(installation.transactions().createTransaction(entry));
        waitForTask(installation.transactions().postTransaction(stored.transaction.id));
        return book;
    }
};

TEST_P(FixedAccountsOnTwoInstallations, becomeOneAccountAndOneJournalThatTheEntriesOfBothName)
{
    // Neither side has synced yet, so the two books hold the same codes under ids of their own.
    // Only the first book is kept, as its ids are the ones expected to remain.
    const Book firstBook = postCashSale(first, 250.0);
    postCashSale(second, 100.0);

    // The first installation reaches the server first, which is what makes its ids the ones both
    // sides end with. Swapping the order would turn the id check below around.
    ASSERT_TRUE(first.sync().success);
    if (GetParam().secondCannotSendAtFirst) {
        // The last argument makes the fault meet two requests, one for each of the second's two
        // accounts. The entry's fault needs no count, since only one entry is sent.
        server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/"), 500, {}, 0, 2);
        server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/transactions/"), 500);
        // The run fails because of the refused sends, yet its pull still takes place, and that is
        // where the matching happens.
        EXPECT_FALSE(second.sync().success);
        // The pull matched the accounts: the entry still waiting now names the first installation's accounts.
        const QList<PendingSync> waiting = second.pending();
        // Without this check the loop below would pass on an empty queue and prove nothing.
        ASSERT_FALSE(waiting.isEmpty());
        for (const PendingSync& record : waiting)
            EXPECT_FALSE(record.entityType == QLatin1String("account")) << record.operation.toStdString();
        // Removes any fault left over, so the runs below, which must succeed, are not refused.
        server.clearFaults();
    }
    // The second goes first to send its entry, the first then pulls it, and the second runs once
    // more so that the checks see a state which another pass has not upset.
    for (SyncInstallation* installation : {&second, &first, &second}) {
        const SyncResult result = installation->sync();
        ASSERT_TRUE(result.success) << result.message.toStdString();
    }

    for (SyncInstallation* installation : {&first, &second}) {
        // Four accounts were created, two on each side, and two remain. The next query checks that
        // these are the first installation's.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM accounts")), 2);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE id IN ('%1', '%2')")
                                          .arg(firstBook.cash.id, firstBook.sales.id)),
                  2);
        // Two entries of two lines each. Both sales must survive the merging of their accounts.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM transaction_lines")), 4);
        // Finds lines still naming an account id that the matching replaced; the row count alone
        // would not reveal them.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM transaction_lines WHERE account_id "
                                                     "NOT IN (SELECT id FROM accounts)")),
                  0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM journals")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE journal_id "
                                                     "NOT IN (SELECT id FROM journals)")),
                  0);
        // Two accounts with the same code are merged, not reported as a conflict for the user.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")), 0);
    }
    const TrialBalance firstBalance = waitForTask(first.transactions().getTrialBalance(tenantId));
    const TrialBalance secondBalance = waitForTask(second.transactions().getTrialBalance(tenantId));
    EXPECT_EQ(secondBalance.entries, firstBalance.entries);
    // 250 from the first installation plus 100 from the second. Equal balances alone would not
    // show that one of the sales was missing on both sides.
    EXPECT_DOUBLE_EQ(firstBalance.totalDebit, 350.0);
    EXPECT_DOUBLE_EQ(secondBalance.totalDebit, 350.0);
}

// Runs the same test for both ways the accounts can meet: when the second sends its own, and when
// it pulls the first's while its own are still queued. The lambda names each run after its case
// instead of by index.
INSTANTIATE_TEST_SUITE_P(Cases,
                         FixedAccountsOnTwoInstallations,
                         ::testing::Values(FixedAccountsCase {"theSecondsCreateIsRefused", false},
                                           FixedAccountsCase {"theSecondsPullMatchesThem", true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
