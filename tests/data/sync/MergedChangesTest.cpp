// Two installations that changed the same rows between syncs: each change survives on both books (a warehouse's
// fields, a stock count moved on both sides), and an invoice pulled again is compared on what defines it.

#include "BookComparison.h"
#include "TwoInstallations.h"
#include "data/database/dao/SyncDao.h"
#include "data/repositories/InventoryRecords.h"
#include "data/repositories/InvoiceLineInput.h"
#include "data/services/InvoiceService.h"
#include "support/WaitForTask.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;
using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

// A second installation joining a business whose invoices were paid after the server last heard of them: the
// server's copies keep the older paid amount (payments travel as the debt's), and a server of the protocol alone
// starts every invoice unpaid. The joining book holds the invoices as the first does, with no conflict.
struct JoinServerCase
{
    const char* name;
    QStringList serverArguments;
};

class JoiningWithPaidInvoices : public ::testing::TestWithParam<JoinServerCase>
{
protected:
    CloudServerProcess server {GetParam().serverArguments};
};

TEST_P(JoiningWithPaidInvoices, holdsTheFirstsInvoicesWithoutAConflict)
{
    server.registerAccount(accountEmail);
    SyncInstallation first {server.baseUrl()};
    first.logIn(accountEmail);
    const QString tenantId = first.tenantId();
    const Contact customer = waitForTask(first.contacts().createContact(
        NewContact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    InvoiceService sales = first.sales();
    QStringList invoiceIds;
    for (double price : {115.0, 240.0}) {
        const Invoice invoice = waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
            .tenantId = tenantId,
            .contactId = customer.id,
            .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = price / 2},
                      InvoiceLineInput {.description = QStringLiteral("Sugar"), .quantity = 1, .unitPrice = 5}}}));
        first.payInvoice(invoice.id, 15);
        invoiceIds.append(invoice.id);
    }
    ASSERT_TRUE(first.sync().success);
    for (const QString& id : invoiceIds)
        first.payInvoice(id, 40);
    ASSERT_TRUE(first.sync().success);

    SyncInstallation second {server.baseUrl()};
    second.logIn(accountEmail);
    for (int run = 0; run < 2; ++run) {
        const SyncResult result = second.sync();
        ASSERT_TRUE(result.success) << result.message.toStdString();
    }

    EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
    for (const QString& id : invoiceIds) {
        const auto held = waitForTask(second.invoices().getInvoiceWithLines(id));
        ASSERT_TRUE(held.has_value());
        EXPECT_DOUBLE_EQ(held->invoice.paidAmount, 55.0);
        EXPECT_EQ(held->lines.size(), 2);
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.summary().toStdString() << difference.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers,
                         JoiningWithPaidInvoices,
                         ::testing::Values(JoinServerCase {"standIn", {}},
                                           JoinServerCase {"protocolOnly",
                                                           {QStringLiteral("--own-defaults"),
                                                            QStringLiteral("--pull-page-rows=0")}}),
                         [](const auto& row) { return std::string(row.param.name); });

// One answer brings two copies of an invoice new to the book: the later one is compared with the copy just written.
// Another paid amount and status are the book's own to work out; another line is one conflict naming the invoice.
struct LaterCopyCase
{
    const char* name;
    std::function<void(QJsonObject& copy)> change;
    int expectedConflicts;
};

class LaterCopyInOneAnswer : public testing::TwoInstallations, public ::testing::WithParamInterface<LaterCopyCase>
{
protected:
    QJsonObject invoiceCopy() const
    {
        const QJsonArray lines {QJsonObject {{QStringLiteral("id"), QStringLiteral("line-1")},
                                             {QStringLiteral("description"), QStringLiteral("Tea")},
                                             {QStringLiteral("quantity"), 2},
                                             {QStringLiteral("unit_price"), 50},
                                             {QStringLiteral("line_total"), 100}}};
        return QJsonObject {{QStringLiteral("id"), QStringLiteral("invoice-1")},
                            {QStringLiteral("tenant_id"), tenantId},
                            {QStringLiteral("invoice_number"), QStringLiteral("INV-2026-00077")},
                            {QStringLiteral("invoice_type"), QStringLiteral("sales")},
                            {QStringLiteral("invoice_date"), QStringLiteral("2026-03-02T10:00:00.000")},
                            {QStringLiteral("currency"), QStringLiteral("SDG")},
                            {QStringLiteral("subtotal"), 100},
                            {QStringLiteral("discount_amount"), 0},
                            {QStringLiteral("tax_amount"), 0},
                            {QStringLiteral("total_amount"), 100},
                            {QStringLiteral("paid_amount"), 40},
                            {QStringLiteral("status"), QStringLiteral("partial")},
                            {QStringLiteral("version"), 1},
                            {QStringLiteral("lines"), lines}};
    }
};

TEST_P(LaterCopyInOneAnswer, isComparedWithTheCopyJustWritten)
{
    const QJsonObject earlier = invoiceCopy();
    QJsonObject later = earlier;
    later.insert(QStringLiteral("version"), 2);
    GetParam().change(later);
    QJsonArray changes;
    for (const QJsonObject& copy : {earlier, later}) {
        changes.append(QJsonObject {{QStringLiteral("entity_type"), QStringLiteral("invoice")},
                                    {QStringLiteral("operation"), QStringLiteral("update")},
                                    {QStringLiteral("payload"), copy}});
    }
    server.setFault(QStringLiteral("POST"),
                    QStringLiteral("/api/v1/sync/pull"),
                    200,
                    QJsonObject {{QStringLiteral("current_version"), 1000}, {QStringLiteral("changes"), changes}},
                    0,
                    0);
    server.setFault(QStringLiteral("GET"),
                    QStringLiteral("/api/v1/invoices"),
                    200,
                    QJsonObject {{QStringLiteral("items"), QJsonArray {}}},
                    0,
                    0);

    const SyncResult result = second.sync();

    ASSERT_TRUE(result.success) << result.message.toStdString();
    const SyncStatus status = waitForTask(second.service().getStatus());
    ASSERT_EQ(status.conflictCount, GetParam().expectedConflicts);
    for (const QString& note : status.conflictNotes)
        EXPECT_TRUE(note.contains(QStringLiteral("«INV-2026-00077»"))) << note.toStdString();
    const auto held = waitForTask(second.invoices().getInvoiceWithLines(QStringLiteral("invoice-1")));
    ASSERT_TRUE(held.has_value());
    EXPECT_DOUBLE_EQ(held->invoice.totalAmount, 100.0);
    ASSERT_EQ(held->lines.size(), 1);
    EXPECT_DOUBLE_EQ(held->lines.first().unitPrice, 50.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    LaterCopyInOneAnswer,
    ::testing::Values(LaterCopyCase {"olderPaidAmountAndStatus",
                                     [](QJsonObject& copy) {
                                         copy.insert(QStringLiteral("paid_amount"), 0);
                                         copy.insert(QStringLiteral("status"), QStringLiteral("draft"));
                                     },
                                     0},
                      LaterCopyCase {"sameFiguresWithoutTheirLines",
                                     [](QJsonObject& copy) { copy.remove(QStringLiteral("lines")); },
                                     0},
                      LaterCopyCase {"aLineRepricedWithItsFigures",
                                     [](QJsonObject& copy) {
                                         QJsonArray lines = copy.value(QStringLiteral("lines")).toArray();
                                         QJsonObject line = lines.at(0).toObject();
                                         line.insert(QStringLiteral("unit_price"), 60);
                                         line.insert(QStringLiteral("line_total"), 120);
                                         lines.replace(0, line);
                                         copy.insert(QStringLiteral("lines"), lines);
                                         copy.insert(QStringLiteral("subtotal"), 120);
                                         copy.insert(QStringLiteral("total_amount"), 120);
                                     },
                                     1}),
    [](const auto& row) { return std::string(row.param.name); });

class MergedChanges : public testing::TwoInstallations
{
};

// Each installation changes another field of one warehouse between syncs: both changes stand on both books.
TEST_F(MergedChanges, aRenameOnOneAndAPhoneOnTheOtherBothSurvive)
{
    const Warehouse made = waitForTask(first.inventory().createWarehouse(
        NewWarehouse {.tenantId = tenantId, .code = QStringLiteral("W1"), .name = QStringLiteral("Main store")}));
    ASSERT_NO_FATAL_FAILURE(syncBoth());

    waitForTask(first.inventory().updateWarehouse(
        WarehouseUpdate {.warehouseId = made.id, .tenantId = tenantId, .name = QStringLiteral("North store")}));
    waitForTask(second.inventory().updateWarehouse(WarehouseUpdate {
        .warehouseId = made.id, .tenantId = tenantId, .phone = std::optional<QString>(QStringLiteral("0912345678"))}));
    ASSERT_NO_FATAL_FAILURE(syncBoth());

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const std::optional<Warehouse> held = waitForTask(installation->inventory().getWarehouse(made.id));
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ(held->name, QStringLiteral("North store"));
        EXPECT_EQ(held->phone, std::optional<QString>(QStringLiteral("0912345678")));
        EXPECT_TRUE(installation->pending().isEmpty());
    }
}

// Both installations move one item's stock between syncs: the count on both books is the opening count with both
// moves, whichever syncs first.
struct TwoCountersCase
{
    const char* name;
    NewStockMovement onFirst;
    NewStockMovement onSecond;
    double expected;
};

class TwoCounters : public testing::TwoInstallations, public ::testing::WithParamInterface<TwoCountersCase>
{
};

TEST_P(TwoCounters, endWithBothMovesOnBothBooks)
{
    const TwoCountersCase& param = GetParam();
    const InventoryItem item = waitForTask(first.inventory().createItem(NewInventoryItem {
        .tenantId = tenantId, .sku = QStringLiteral("TEA-1"), .name = QStringLiteral("Tea"), .quantity = 10}));
    ASSERT_NO_FATAL_FAILURE(syncBoth());
    ASSERT_DOUBLE_EQ(waitForTask(second.inventory().getItem(item.id))->quantity, 10.0);

    for (auto [installation, movement] : {std::pair {&first, param.onFirst}, std::pair {&second, param.onSecond}}) {
        movement.itemId = item.id;
        movement.movementDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
        waitForTask(installation->inventory().recordMovement(movement));
    }
    ASSERT_NO_FATAL_FAILURE(syncBoth());

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const std::optional<InventoryItem> held = waitForTask(installation->inventory().getItem(item.id));
        ASSERT_TRUE(held.has_value());
        EXPECT_DOUBLE_EQ(held->quantity, param.expected);
        EXPECT_TRUE(installation->pending().isEmpty());
    }
    // Synced again, the count stays.
    ASSERT_NO_FATAL_FAILURE(syncBoth(1));
    EXPECT_DOUBLE_EQ(waitForTask(first.inventory().getItem(item.id))->quantity, param.expected);
    EXPECT_DOUBLE_EQ(waitForTask(second.inventory().getItem(item.id))->quantity, param.expected);
}

NewStockMovement move(const QString& type, double quantity)
{
    return NewStockMovement {.movementType = type, .quantity = quantity, .unitCost = 4};
}

// The second's item record fails on the server in one run: its count waits with it rather than go over the count
// the first sent (which that run's pull could not take), and the next run ends with both moves.
TEST_F(MergedChanges, aCountWaitsWhileItsItemsOwnRecordStaysQueued)
{
    const InventoryItem item = waitForTask(first.inventory().createItem(NewInventoryItem {
        .tenantId = tenantId, .sku = QStringLiteral("TEA-1"), .name = QStringLiteral("Tea"), .quantity = 10}));
    ASSERT_NO_FATAL_FAILURE(syncBoth());
    for (auto [installation, movement] :
         {std::pair {&first, move(movementtype::out, 3)}, std::pair {&second, move(movementtype::in, 5)}}) {
        movement.itemId = item.id;
        movement.movementDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
        waitForTask(installation->inventory().recordMovement(movement));
    }
    ASSERT_TRUE(first.sync().success);

    server.setFault(QStringLiteral("POST"),
                    QStringLiteral("/api/v1/inventory/items"),
                    500,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("busy")}});
    server.resetRequestLog();
    EXPECT_FALSE(second.sync().success);
    EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/v1/inventory/items/") + item.id), 0);

    ASSERT_NO_FATAL_FAILURE(syncBoth());
    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        EXPECT_DOUBLE_EQ(waitForTask(installation->inventory().getItem(item.id))->quantity, 12.0);
        EXPECT_TRUE(installation->pending().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    TwoCounters,
    ::testing::Values(
        TwoCountersCase {"soldOnOneTakenInOnTheOther", move(movementtype::out, 3), move(movementtype::in, 5), 12},
        TwoCountersCase {"soldOnBoth", move(movementtype::out, 3), move(movementtype::out, 4), 3},
        // Counted on the first (10 to 8, a change of -2) while the second sells 1.
        TwoCountersCase {
            "countedOnOneSoldOnTheOther", move(movementtype::adjustment, 8), move(movementtype::out, 1), 7}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
