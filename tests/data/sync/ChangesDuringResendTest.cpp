// The user keeps working while a run sends the book again to a server that lost the business's data: a stock
// movement, an edit and a sale made then reach the other installation like any other change.

#include "BookComparison.h"
#include "SyncInstallation.h"
#include "TwoInstallations.h"
#include "data/repositories/InvoiceLineInput.h"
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

enum class ResendChange
{
    StockMovement,
    Edit,
    // A sale on credit to the customer: an invoice, its entry and its debt.
    Sale,
};

enum class ResendMoment
{
    // The changed row's own create is on its way again (the item's, or the customer's).
    WhileItsRowGoesAgain,
    // The entries go again, the last of the book: the changed row went before.
    WhileTheEntriesGoAgain,
};

struct ResendCase
{
    const char* name;
    ResendChange change;
    ResendMoment moment;
};

// The first installation talks to the server through the proxy, the second directly. Both hold a customer, an item
// and a sale to the customer, and the server then forgets the business.
class ChangesDuringResend : public testing::ProxiedInstallations<::testing::TestWithParam<ResendCase>>
{
protected:
    QString sell(double price)
    {
        InvoiceService sales = first.sales();
        return waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
                               .tenantId = tenantId,
                               .contactId = customer.id,
                               .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                               .lines = {InvoiceLineInput {
                                   .description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = price}}}))
            .id;
    }

    void syncBoth(int rounds)
    {
        for (int round = 0; round < rounds; ++round) {
            for (SyncInstallation* installation : {&first, &second}) {
                const SyncResult result = installation->sync();
                ASSERT_TRUE(result.success) << result.message.toStdString();
                secondFoundTheLoss = secondFoundTheLoss || (installation == &second && result.serverLostData);
            }
        }
    }

    void fillBooksAndLoseTheServer()
    {
        customer = waitForTask(first.contacts().createContact(NewContact {
            .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Huda")}));
        item = waitForTask(first.inventory().createItem(NewInventoryItem {.tenantId = tenantId,
                                                                          .sku = QStringLiteral("TEA-1"),
                                                                          .name = QStringLiteral("Tea"),
                                                                          .quantity = 30,
                                                                          .unitCost = 4}));
        sell(115);
        ASSERT_NO_FATAL_FAILURE(syncBoth(2));
        // A book in use is edited more often than it grows: the server's counter runs well ahead of its rows, so
        // the second, too, finds the server below the version it reached there once the first has sent its book
        // again.
        for (int edit = 0; edit < 40; ++edit) {
            waitForTask(first.contacts().updateContact(
                ContactUpdate {.id = customer.id, .name = QStringLiteral("Huda %1").arg(edit % 2)}));
        }
        ASSERT_NO_FATAL_FAILURE(syncBoth(1));
        server.emptyBusiness(tenantId);
    }

    QString heldRoute() const
    {
        if (GetParam().moment == ResendMoment::WhileTheEntriesGoAgain)
            return QStringLiteral("POST /api/v1/transactions");
        return GetParam().change == ResendChange::StockMovement ? QStringLiteral("POST /api/v1/inventory/items")
                                                                : QStringLiteral("POST /api/v1/contacts");
    }

    void change()
    {
        switch (GetParam().change) {
        case ResendChange::StockMovement:
            waitForTask(
                first.inventory().recordMovement(NewStockMovement {.itemId = item.id,
                                                                   .movementType = movementtype::out,
                                                                   .quantity = 4,
                                                                   .unitCost = 4,
                                                                   .movementDate = QDateTime::currentDateTime()}));
            break;
        case ResendChange::Edit:
            waitForTask(
                first.contacts().updateContact(ContactUpdate {.id = customer.id, .phone = QStringLiteral("0999")}));
            break;
        case ResendChange::Sale:
            saleId = sell(60);
            break;
        }
    }

    Contact customer;
    InventoryItem item;
    QString saleId;
    bool secondFoundTheLoss = false;
};

TEST_P(ChangesDuringResend, reachTheOtherInstallation)
{
    ASSERT_NO_FATAL_FAILURE(fillBooksAndLoseTheServer());

    proxy.cutAtRoute(heldRoute(), 1, FaultProxy::Cut::HoldAnswer);
    QCoro::Task<SyncResult> running = first.service().sync();
    std::optional<SyncResult> result;
    auto finish = [&]() -> QCoro::Task<> { result = co_await std::move(running); };
    QCoro::Task<> waiting = finish();
    ASSERT_TRUE(testsupport::eventually([&] { return proxy.hasCut(); })) << "the run never sent that request";
    change();
    proxy.release();
    ASSERT_TRUE(testsupport::eventually([&] { return result.has_value(); }));
    proxy.heal();
    EXPECT_TRUE(result->success) << result->message.toStdString();
    EXPECT_TRUE(result->serverLostData);

    ASSERT_NO_FATAL_FAILURE(syncBoth(2));
    EXPECT_TRUE(secondFoundTheLoss);

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        EXPECT_TRUE(installation->pending().isEmpty());
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts WHERE is_resolved = 0")), 0);
        switch (GetParam().change) {
        case ResendChange::StockMovement:
            EXPECT_DOUBLE_EQ(waitForTask(installation->inventory().getItem(item.id))->quantity, 26.0);
            break;
        case ResendChange::Edit:
            EXPECT_EQ(waitForTask(installation->contacts().getContact(customer.id))->phone, QStringLiteral("0999"));
            break;
        case ResendChange::Sale: {
            const auto sale = waitForTask(installation->invoices().getInvoiceWithLines(saleId));
            ASSERT_TRUE(sale.has_value());
            EXPECT_DOUBLE_EQ(sale->invoice.totalAmount, 60.0);
            break;
        }
        }
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ChangesDuringResend,
    ::testing::Values(
        ResendCase {"movementWhileTheItemGoesAgain", ResendChange::StockMovement, ResendMoment::WhileItsRowGoesAgain},
        ResendCase {
            "movementWhileTheEntriesGoAgain", ResendChange::StockMovement, ResendMoment::WhileTheEntriesGoAgain},
        ResendCase {"editWhileTheContactGoesAgain", ResendChange::Edit, ResendMoment::WhileItsRowGoesAgain},
        ResendCase {"editWhileTheEntriesGoAgain", ResendChange::Edit, ResendMoment::WhileTheEntriesGoAgain},
        ResendCase {"saleWhileTheContactGoesAgain", ResendChange::Sale, ResendMoment::WhileItsRowGoesAgain},
        ResendCase {"saleWhileTheEntriesGoAgain", ResendChange::Sale, ResendMoment::WhileTheEntriesGoAgain}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
