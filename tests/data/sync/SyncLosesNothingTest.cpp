// Cases where a sync run used to lose a change or report success for one it did not make: a pull cut
// off, a second business on one file, a row deleted on one side and edited on the other, values the
// server leaves out or answers with its own defaults for.

#include "BookComparison.h"
#include "SyncInstallation.h"
#include "data/repositories/InvoiceLineInput.h"
#include "data/services/InvoiceService.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::FaultProxy;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;

Contact addContact(SyncInstallation& installation, const QString& name)
{
    NewContact contact {.tenantId = installation.tenantId(), .contactType = QStringLiteral("customer"), .name = name};
    return waitForTask(installation.contacts().createContact(contact));
}

std::optional<Contact> contactOn(SyncInstallation& installation, const QString& id)
{
    return waitForTask(installation.contacts().getContact(id));
}

TEST(SyncPullCutTest, aPullThatLosesItsConnectionFailsTheRunAndTheNextRunAsksFromWhereItWas)
{
    CloudServerProcess server;
    FaultProxy proxy(server.port());
    server.registerAccount(accountEmail);
    SyncInstallation maker(server.baseUrl());
    SyncInstallation reader(proxy.baseUrl());
    maker.logIn(accountEmail);
    reader.logIn(accountEmail);
    const Contact contact = addContact(maker, QStringLiteral("Amna"));
    ASSERT_TRUE(maker.sync().success);

    // Nothing is queued on the reader, so its first request is the first pull.
    proxy.cutAt(1, FaultProxy::Cut::DropRequest, true);
    const SyncResult cut = reader.sync();
    proxy.heal();

    EXPECT_FALSE(cut.success);
    EXPECT_EQ(cut.message, QStringLiteral("Connection failed - check internet"));
    SyncDao readerSync(reader.database());
    EXPECT_EQ(waitForTask(readerSync.getServerSyncVersion(reader.tenantId())), 0);
    EXPECT_FALSE(waitForTask(readerSync.getLastSyncTime(reader.tenantId())).has_value());

    const SyncResult next = reader.sync();
    EXPECT_TRUE(next.success) << next.message.toStdString();
    EXPECT_TRUE(contactOn(reader, contact.id).has_value());
    EXPECT_GT(waitForTask(readerSync.getServerSyncVersion(reader.tenantId())), 0);
}

class SyncLosesNothingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.registerAccount(accountEmail);
        first.logIn(accountEmail);
        second.logIn(accountEmail);
    }

    void syncBoth(int rounds = 2)
    {
        for (int round = 0; round < rounds; ++round) {
            for (SyncInstallation* installation : {&first, &second}) {
                const SyncResult result = installation->sync();
                ASSERT_TRUE(result.success) << result.message.toStdString();
            }
        }
    }

    CloudServerProcess server;
    SyncInstallation first {server.baseUrl()};
    SyncInstallation second {server.baseUrl()};
};

// A business signing in on a file another business synced pulls its own rows from its own start,
// whatever version the file holds from before.
TEST_F(SyncLosesNothingTest, aSecondBusinessOnTheSameFileReceivesAllItsRows)
{
    addContact(first, QStringLiteral("Of the first business"));
    ASSERT_TRUE(first.sync().success);

    const QString otherEmail = QStringLiteral("other@example.com");
    server.registerAccount(otherEmail);
    SyncInstallation other(server.baseUrl());
    other.logIn(otherEmail);
    for (int index = 0; index < 3; ++index)
        addContact(other, QStringLiteral("Of the other business %1").arg(index));
    ASSERT_TRUE(other.sync().success);
    // The one version an older program kept for the whole file.
    SyncDao firstSync(first.database());
    waitForTask(firstSync.setServerSyncVersion(1000));

    waitForTask(first.auth().logout());
    first.logIn(otherEmail);
    const SyncResult result = first.sync();

    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(first.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE tenant_id = '%1'").arg(first.tenantId())),
              3);
    EXPECT_EQ(first.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 4);
}

struct DeleteEditCase
{
    const char* name;
    // The installation that edited syncs before the one that deleted.
    bool editorSyncsFirst;
};

class DeleteMeetsEdit : public SyncLosesNothingTest, public ::testing::WithParamInterface<DeleteEditCase>
{
};

TEST_P(DeleteMeetsEdit, endsDeletedOnBothWithNothingStuck)
{
    const Contact contact = addContact(first, QStringLiteral("Amna"));
    syncBoth();
    waitForTask(first.contacts().deleteContact(contact.id));
    waitForTask(second.contacts().updateContact(ContactUpdate {.id = contact.id, .name = QStringLiteral("Amna K")}));

    SyncInstallation& editor = second;
    SyncInstallation& remover = first;
    for (int round = 0; round < 2; ++round) {
        SyncInstallation* order[]
            = {GetParam().editorSyncsFirst ? &editor : &remover, GetParam().editorSyncsFirst ? &remover : &editor};
        for (SyncInstallation* installation : order) {
            // The edit of a row deleted on the server is refused and kept aside, and the run says so.
            const SyncResult result = installation->sync();
            EXPECT_TRUE(result.success
                        || (installation == &editor && result.message.contains(QStringLiteral("refused"))))
                << result.message.toStdString();
        }
    }

    for (SyncInstallation* installation : {&first, &second}) {
        const std::optional<Contact> stored = contactOn(*installation, contact.id);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(stored->deletedAt.has_value());
        EXPECT_TRUE(installation->pending().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DeleteMeetsEdit,
                         ::testing::Values(DeleteEditCase {"editorFirst", true},
                                           DeleteEditCase {"removerFirst", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// An update of a row the server no longer has is set aside as a conflict, once: the run that refused it says
// so, and the next says no more.
TEST_F(SyncLosesNothingTest, anUpdateOfARowTheServerLacksIsSetAsideOnce)
{
    const Contact contact = addContact(first, QStringLiteral("Amna"));
    ASSERT_TRUE(first.sync().success);
    const QByteArray token = first.auth().accessToken()->toUtf8();
    ASSERT_EQ(server.call(QStringLiteral("DELETE"), QStringLiteral("/api/v1/contacts/") + contact.id, {}, token).status,
              200);
    waitForTask(first.contacts().updateContact(ContactUpdate {.id = contact.id, .name = QStringLiteral("Amna K")}));

    const SyncResult result = first.sync();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Sync incomplete - 1 change refused by the server and kept aside"));
    EXPECT_TRUE(first.pending().isEmpty());
    EXPECT_EQ(waitForTask(SyncDao(first.database()).getUnresolvedConflictCount()), 1);
    EXPECT_TRUE(first.sync().success);
}

// Stock moved on both installations after the item first synced: the movements stay where they were made and
// the item's count travels in its own records, so both end with the count that both movements give (30 - 4 + 2)
// and the cost of the last stock taken in, and nothing is sent again once it arrived.
TEST_F(SyncLosesNothingTest, stockMovedOnBothSidesAfterTheItemSyncedEndsTheSameOnBoth)
{
    const QString tenantId = first.tenantId();
    const InventoryCategory category = waitForTask(
        first.inventory().createCategory(NewInventoryCategory {.tenantId = tenantId, .name = QStringLiteral("Boxes")}));
    const InventoryItem item = waitForTask(first.inventory().createItem(NewInventoryItem {.tenantId = tenantId,
                                                                                          .sku = QStringLiteral("B-1"),
                                                                                          .name = QStringLiteral("Box"),
                                                                                          .categoryId = category.id,
                                                                                          .quantity = 30,
                                                                                          .unitCost = 4}));
    syncBoth();
    const QDateTime movedAt(QDate(2026, 3, 5), QTime(9, 0));
    waitForTask(first.inventory().recordMovement(NewStockMovement {
        .itemId = item.id, .movementType = movementtype::out, .quantity = 4, .unitCost = 4, .movementDate = movedAt}));
    waitForTask(second.inventory().recordMovement(NewStockMovement {
        .itemId = item.id, .movementType = movementtype::in, .quantity = 2, .unitCost = 5, .movementDate = movedAt}));
    server.resetRequestLog();

    syncBoth();

    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/inventory/movements")), 0);
    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const std::optional<InventoryItem> stored = waitForTask(installation->inventory().getItem(item.id));
        ASSERT_TRUE(stored.has_value());
        EXPECT_DOUBLE_EQ(stored->quantity, 28.0);
        EXPECT_DOUBLE_EQ(stored->unitCost, 5.0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM inventory_movements")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM inventory_categories")), 1);
        EXPECT_TRUE(installation->pending().isEmpty());
        EXPECT_EQ(waitForTask(SyncDao(installation->database()).getUnresolvedConflictCount()), 0);
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();

    // Nothing is sent again by later runs.
    server.resetRequestLog();
    syncBoth();
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/inventory/movements")), 0);
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/inventory/items")), 0);
}

// A sale on credit to a contact quick-created from the debts screen, then a payment of the invoice: the
// contact, the invoice's debt, the payment on the debt, the entries and the invoice's paid amount all
// reach the other installation.
TEST_F(SyncLosesNothingTest, aCreditSaleAndItsPaymentReachTheOtherInstallation)
{
    const QString tenantId = first.tenantId();
    InvoiceService sales(first.database(), first.invoices(), first.transactions(), first.accounts());
    const Contact customer = waitForTask(first.contacts().createContact(
        NewContact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    const Invoice invoice = waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
        .tenantId = tenantId,
        .contactId = customer.id,
        .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
        .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100}}}));
    ASSERT_TRUE(invoice.debtId.has_value());
    syncBoth();
    ASSERT_TRUE(waitForTask(second.debts().getDebt(*invoice.debtId)).has_value()) << "the invoice's debt";
    waitForTask(sales.recordPayment(InvoicePaymentRequest {.tenantId = tenantId,
                                                           .invoiceId = invoice.id,
                                                           .amount = 80,
                                                           .paymentMethod = QStringLiteral("cash"),
                                                           .paymentDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0))}));

    syncBoth();

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        EXPECT_TRUE(contactOn(*installation, customer.id).has_value());
        const auto stored = waitForTask(installation->invoices().getInvoiceWithLines(invoice.id));
        ASSERT_TRUE(stored.has_value());
        EXPECT_DOUBLE_EQ(stored->invoice.paidAmount, 80.0);
        EXPECT_EQ(stored->invoice.status, QStringLiteral("partial"));
        const std::optional<Debt> debt = waitForTask(installation->debts().getDebt(*invoice.debtId));
        ASSERT_TRUE(debt.has_value());
        EXPECT_DOUBLE_EQ(debt->remainingAmount, 120.0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE status = 'posted'")), 2);
        EXPECT_TRUE(installation->pending().isEmpty());
        EXPECT_EQ(waitForTask(SyncDao(installation->database()).getUnresolvedConflictCount()), 0);
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

// The item's new count whose answer was lost after the server stored it arrives once when it goes again.
TEST(SyncStockMovementCutTest, aMovementSentAgainAfterItsAnswerWasLostCountsOnce)
{
    CloudServerProcess server;
    FaultProxy proxy(server.port());
    server.registerAccount(accountEmail);
    SyncInstallation mover(proxy.baseUrl());
    SyncInstallation reader(server.baseUrl());
    mover.logIn(accountEmail);
    reader.logIn(accountEmail);
    const InventoryItem item = waitForTask(mover.inventory().createItem(NewInventoryItem {
        .tenantId = mover.tenantId(), .sku = QStringLiteral("B-1"), .name = QStringLiteral("Box"), .quantity = 30}));
    ASSERT_TRUE(mover.sync().success);
    waitForTask(mover.inventory().recordMovement(NewStockMovement {.itemId = item.id,
                                                                   .movementType = movementtype::out,
                                                                   .quantity = 4,
                                                                   .movementDate = QDateTime(QDate(2026, 3, 5), {})}));

    // The item is the only record queued, so the run's first request sends it; the server dies right after
    // storing it.
    proxy.cutAt(1, FaultProxy::Cut::DropAnswer, true);
    EXPECT_FALSE(mover.sync().success);
    proxy.heal();
    ASSERT_TRUE(mover.sync().success);
    ASSERT_TRUE(reader.sync().success);

    for (SyncInstallation* installation : {&mover, &reader}) {
        SCOPED_TRACE(installation == &mover ? "mover" : "reader");
        EXPECT_DOUBLE_EQ(waitForTask(installation->inventory().getItem(item.id))->quantity, 26.0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM inventory_movements")),
                  installation == &mover ? 1 : 0);
        EXPECT_TRUE(installation->pending().isEmpty());
    }
}

struct ServerKindCase
{
    const char* name;
    // The server answers new invoices and products with its own paid amount, status and stock.
    bool ownDefaults;
};

class RecordedFigures : public ::testing::TestWithParam<ServerKindCase>
{
protected:
    void SetUp() override
    {
        server.registerAccount(accountEmail);
        first.logIn(accountEmail);
        second.logIn(accountEmail);
    }

    static QStringList serverArguments()
    {
        return GetParam().ownDefaults ? QStringList {QStringLiteral("--own-defaults")} : QStringList {};
    }

    CloudServerProcess server {serverArguments()};
    SyncInstallation first {server.baseUrl()};
    SyncInstallation second {server.baseUrl()};
};

// The stock of a product, and an invoice paid before it was sent, reach the other installation and
// stay on both through later edits, also against a server that fills in its own defaults.
TEST_P(RecordedFigures, reachTheOtherInstallationAndSurviveLaterEdits)
{
    const QString tenantId = first.tenantId();
    const Product product = waitForTask(first.products().createProduct(NewProduct {.tenantId = tenantId,
                                                                                   .productType = producttype::goods,
                                                                                   .name = QStringLiteral("Tea"),
                                                                                   .unitPrice = 12.5,
                                                                                   .stockQuantity = 7}));
    const Invoice invoice = waitForTask(first.invoices().createInvoice(NewInvoice {
        .tenantId = tenantId,
        .invoiceType = QStringLiteral("sales"),
        .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
        .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100}}}));
    waitForTask(first.invoices().recordPayment(invoice.id, 150));
    const Invoice paid = waitForTask(first.invoices().getInvoiceWithLines(invoice.id))->invoice;

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(first.sync().success);
        ASSERT_TRUE(second.sync().success);
    }
    waitForTask(first.products().updateProduct(ProductUpdate {.productId = product.id, .unitPrice = 13.0}));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(first.sync().success);
        ASSERT_TRUE(second.sync().success);
    }

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const std::optional<Product> stored = waitForTask(installation->products().getProduct(product.id));
        ASSERT_TRUE(stored.has_value());
        EXPECT_DOUBLE_EQ(stored->stockQuantity, 7.0);
        EXPECT_DOUBLE_EQ(stored->unitPrice, 13.0);
        const auto storedInvoice = waitForTask(installation->invoices().getInvoiceWithLines(invoice.id));
        ASSERT_TRUE(storedInvoice.has_value());
        EXPECT_DOUBLE_EQ(storedInvoice->invoice.paidAmount, 150.0);
        EXPECT_EQ(storedInvoice->invoice.status, paid.status);
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         RecordedFigures,
                         ::testing::Values(ServerKindCase {"standIn", false}, ServerKindCase {"ownDefaults", true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
