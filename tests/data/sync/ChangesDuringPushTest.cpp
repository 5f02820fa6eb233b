// The user keeps working while a run sends the queue, and the computer's clock may be set back between two
// changes: whatever was changed, and whenever, reaches the other installation, and nothing is set aside.

#include "BookComparison.h"
#include "SampleBook.h"
#include "SyncInstallation.h"
#include "TwoInstallations.h"
#include "data/repositories/InvoiceLineInput.h"
#include "platform/services/Clock.h"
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

enum class Change
{
    // A stock movement: the item's new count travels in the item's own record, queued by no one.
    StockMovement,
    // An edit of a contact: an update queued behind the contact's create.
    Edit,
    // A sale on credit to a contact: an invoice, its entry and its debt, queued while the contacts go.
    Sale,
};

enum class Moment
{
    BeforeTheRun,
    // The row's create was read ahead while the one before it is on its way.
    WhileTheRowBeforeIsSent,
    // Its own create is on its way.
    WhileItIsSent,
    // Its answer came; the one after it is on its way, its bookkeeping not written yet or being written.
    WhileTheRowAfterIsSent,
};

struct DuringPushCase
{
    const char* name;
    Change change;
    Moment moment;
};

// The first installation talks to the server through the proxy, the second directly. The first makes three rows
// of a kind (A, B, C, queued in that order) and changes B at a moment of the run that sends them.
class ChangesDuringPush : public testing::ProxiedInstallations<::testing::TestWithParam<DuringPushCase>>
{
protected:
    bool movesStock() const { return GetParam().change == Change::StockMovement; }
    QString route() const
    {
        return movesStock() ? QStringLiteral("POST /api/v1/inventory/items") : QStringLiteral("POST /api/v1/contacts");
    }
    QString table() const { return movesStock() ? QStringLiteral("inventory_items") : QStringLiteral("contacts"); }

    QString makeRow(const QString& name)
    {
        if (movesStock()) {
            return waitForTask(first.inventory().createItem(NewInventoryItem {
                                   .tenantId = tenantId, .sku = name, .name = name, .quantity = 30, .unitCost = 4}))
                .id;
        }
        return waitForTask(first.contacts().createContact(NewContact {
                               .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = name}))
            .id;
    }

    void changeRow(const QString& id)
    {
        switch (GetParam().change) {
        case Change::StockMovement:
            waitForTask(
                first.inventory().recordMovement(NewStockMovement {.itemId = id,
                                                                   .movementType = movementtype::out,
                                                                   .quantity = 4,
                                                                   .unitCost = 4,
                                                                   .movementDate = QDateTime::currentDateTime()}));
            break;
        case Change::Edit:
            waitForTask(first.contacts().updateContact(ContactUpdate {.id = id, .phone = QStringLiteral("0999")}));
            break;
        case Change::Sale: {
            InvoiceService sales = first.sales();
            saleId = waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
                                     .tenantId = tenantId,
                                     .contactId = id,
                                     .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                                     .lines = {InvoiceLineInput {
                                         .description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100}}}))
                         .id;
            break;
        }
        }
    }

    // The run with B changed at the case's moment; answers the run's result.
    SyncResult runChangingRow(const QString& id)
    {
        const Moment moment = GetParam().moment;
        if (moment == Moment::BeforeTheRun) {
            changeRow(id);
            return first.sync();
        }
        const int held = moment == Moment::WhileTheRowBeforeIsSent ? 1 : moment == Moment::WhileItIsSent ? 2 : 3;
        proxy.cutAtRoute(route(), held, FaultProxy::Cut::HoldAnswer);
        QCoro::Task<SyncResult> running = first.service().sync();
        std::optional<SyncResult> result;
        auto finish = [&]() -> QCoro::Task<> { result = co_await std::move(running); };
        QCoro::Task<> waiting = finish();
        EXPECT_TRUE(testsupport::eventually([&] { return proxy.hasCut(); })) << "the run never sent that request";
        changeRow(id);
        proxy.release();
        EXPECT_TRUE(testsupport::eventually([&] { return result.has_value(); }));
        proxy.heal();
        return result.value_or(SyncResult {});
    }

    QString saleId;
};

TEST_P(ChangesDuringPush, reachTheOtherInstallation)
{
    const QString rowA = makeRow(QStringLiteral("A"));
    const QString rowB = makeRow(QStringLiteral("B"));
    const QString rowC = makeRow(QStringLiteral("C"));

    const SyncResult changed = runChangingRow(rowB);

    ASSERT_TRUE(changed.success) << changed.message.toStdString();
    // A row changed after it was read for its request is not marked synced: its change goes in the next run.
    if (GetParam().moment != Moment::BeforeTheRun && GetParam().change != Change::Sale) {
        EXPECT_EQ(first.count(QStringLiteral("SELECT is_synced FROM %1 WHERE id = '%2'").arg(table(), rowB)), 0);
    }
    for (int round = 0; round < 2; ++round) {
        for (SyncInstallation* installation : {&first, &second}) {
            const SyncResult result = installation->sync();
            ASSERT_TRUE(result.success) << result.message.toStdString();
        }
    }

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        EXPECT_TRUE(installation->pending().isEmpty());
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id IN ('%2', '%3', '%4')")
                                          .arg(table(), rowA, rowB, rowC)),
                  3);
        switch (GetParam().change) {
        case Change::StockMovement:
            EXPECT_DOUBLE_EQ(waitForTask(installation->inventory().getItem(rowB))->quantity, 26.0);
            break;
        case Change::Edit:
            EXPECT_EQ(waitForTask(installation->contacts().getContact(rowB))->phone, QStringLiteral("0999"));
            break;
        case Change::Sale:
            EXPECT_TRUE(waitForTask(installation->invoices().getInvoiceWithLines(saleId)).has_value());
            break;
        }
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ChangesDuringPush,
    ::testing::Values(
        DuringPushCase {"movementBeforeTheRun", Change::StockMovement, Moment::BeforeTheRun},
        DuringPushCase {"movementAfterTheReadAhead", Change::StockMovement, Moment::WhileTheRowBeforeIsSent},
        DuringPushCase {"movementWhileItIsSent", Change::StockMovement, Moment::WhileItIsSent},
        DuringPushCase {"movementBeforeTheBookkeeping", Change::StockMovement, Moment::WhileTheRowAfterIsSent},
        DuringPushCase {"editBeforeTheRun", Change::Edit, Moment::BeforeTheRun},
        DuringPushCase {"editAfterTheReadAhead", Change::Edit, Moment::WhileTheRowBeforeIsSent},
        DuringPushCase {"editWhileItIsSent", Change::Edit, Moment::WhileItIsSent},
        DuringPushCase {"editBeforeTheBookkeeping", Change::Edit, Moment::WhileTheRowAfterIsSent},
        DuringPushCase {"saleBeforeTheRun", Change::Sale, Moment::BeforeTheRun},
        DuringPushCase {"saleAfterTheReadAhead", Change::Sale, Moment::WhileTheRowBeforeIsSent},
        DuringPushCase {"saleWhileItIsSent", Change::Sale, Moment::WhileItIsSent},
        DuringPushCase {"saleBeforeTheBookkeeping", Change::Sale, Moment::WhileTheRowAfterIsSent}),
    [](const auto& row) { return std::string(row.param.name); });

class ClockSetBack : public testing::TwoInstallations
{
};

// The clock goes back an hour in the middle of the day: what is changed after that is still sent after what was
// made before it (an update after its create, an entry's posting after the entry), so nothing is refused or set
// aside.
TEST_F(ClockSetBack, anHourMidDayLosesNothing)
{
    FixedClockScope clock(QDateTime::currentDateTime());
    const Contact contact = waitForTask(first.contacts().createContact(
        NewContact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    const Account cash = waitForTask(first.accounts().createAccount(
        NewAccount {.tenantId = tenantId,
                    .accountTypeId = testing::accountTypeId(first, QStringLiteral("asset")),
                    .code = QStringLiteral("1101"),
                    .nameEn = QStringLiteral("Cash")}));
    const Account sales = waitForTask(first.accounts().createAccount(
        NewAccount {.tenantId = tenantId,
                    .accountTypeId = testing::accountTypeId(first, QStringLiteral("revenue")),
                    .code = QStringLiteral("4001"),
                    .nameEn = QStringLiteral("Sales")}));
    const Journal journal = waitForTask(first.transactions().createJournal(
        NewJournal {.tenantId = tenantId, .code = QStringLiteral("J1"), .nameEn = QStringLiteral("Journal")}));
    const TransactionWithLines entry = waitForTask(first.transactions().createTransaction(
        NewTransaction {.tenantId = tenantId,
                        .journalId = journal.id,
                        .transactionDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                        .description = QStringLiteral("Sale"),
                        .lines = {TransactionLineInput {cash.id, 250.0, 0.0, std::nullopt},
                                  TransactionLineInput {sales.id, 0.0, 250.0, std::nullopt}}}));
    const Product product = waitForTask(first.products().createProduct(NewProduct {
        .tenantId = tenantId, .productType = producttype::goods, .name = QStringLiteral("Tea"), .unitPrice = 12.5}));

    clock.clock().advanceMs(-3600 * 1000);
    waitForTask(first.contacts().updateContact(ContactUpdate {.id = contact.id, .phone = QStringLiteral("0912")}));
    waitForTask(first.transactions().postTransaction(entry.transaction.id));
    waitForTask(first.products().updateProduct(ProductUpdate {.productId = product.id, .unitPrice = 13.0}));

    syncBoth();

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        EXPECT_TRUE(installation->pending().isEmpty());
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
        EXPECT_EQ(waitForTask(installation->contacts().getContact(contact.id))->phone, QStringLiteral("0912"));
        EXPECT_DOUBLE_EQ(waitForTask(installation->products().getProduct(product.id))->unitPrice, 13.0);
        EXPECT_EQ(installation->count(
                      QStringLiteral("SELECT COUNT(*) FROM transactions WHERE id = '%1' AND status = 'posted'")
                          .arg(entry.transaction.id)),
                  1);
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

} // namespace
} // namespace ledrovo
