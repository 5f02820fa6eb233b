// Two installations of one business against the stand-in behind a proxy that cuts one request of a
// sync run, at every position of the run. After the cut, clean runs must leave both books equal in
// every business column, ids included, with nothing lost, doubled or set aside.

#include "BookComparison.h"
#include "SyncInstallation.h"
#include "data/repositories/InvoiceLineInput.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::FaultProxy;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

struct FaultCase
{
    const char* name;
    FaultProxy::Cut cut;
    bool serverDies;
};

// Every position of a run is cut in a test of its own: a run of the book below makes fewer requests than
// this, which the first position's test checks.
constexpr int positionsCovered = 40;

class SyncFault : public ::testing::TestWithParam<std::tuple<FaultCase, int>>
{
protected:
    // A business of its own on the shared server, with two signed-in installations behind the proxy.
    struct Business
    {
        QString tenantId;
        std::unique_ptr<SyncInstallation> first;
        std::unique_ptr<SyncInstallation> second;
    };

    Business openBusiness(int number)
    {
        const QString email = QStringLiteral("owner%1@example.com").arg(number);
        server.registerAccount(email);
        Business business;
        business.first = std::make_unique<SyncInstallation>(proxy.baseUrl());
        business.second = std::make_unique<SyncInstallation>(proxy.baseUrl());
        business.first->logIn(email);
        business.second->logIn(email);
        business.tenantId = business.first->tenantId();
        return business;
    }

    static qint64 typeId(SyncInstallation& installation, const QString& code)
    {
        for (const AccountType& type : waitForTask(installation.accounts().getAccountTypes())) {
            if (type.code == code)
                return type.id;
        }
        throw std::runtime_error("no account type");
    }

    // A little of every kind the books hold, made on one installation.
    static void makeBook(SyncInstallation& installation, const QString& tenantId, const QString& mark)
    {
        const Account cash = waitForTask(installation.accounts().createAccount(
            NewAccount {.tenantId = tenantId,
                        .accountTypeId = typeId(installation, QStringLiteral("asset")),
                        .code = QStringLiteral("11") + mark,
                        .nameEn = QStringLiteral("Cash ") + mark}));
        const Account sales = waitForTask(installation.accounts().createAccount(
            NewAccount {.tenantId = tenantId,
                        .accountTypeId = typeId(installation, QStringLiteral("revenue")),
                        .code = QStringLiteral("40") + mark,
                        .nameEn = QStringLiteral("Sales ") + mark}));
        const Journal journal = waitForTask(installation.transactions().createJournal(NewJournal {
            .tenantId = tenantId, .code = QStringLiteral("J") + mark, .nameEn = QStringLiteral("Journal ") + mark}));
        const TransactionWithLines entry = waitForTask(installation.transactions().createTransaction(
            NewTransaction {.tenantId = tenantId,
                            .journalId = journal.id,
                            .transactionDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                            .description = QStringLiteral("Sale ") + mark,
                            .lines = {TransactionLineInput {cash.id, 250.0, 0.0, std::nullopt},
                                      TransactionLineInput {sales.id, 0.0, 250.0, std::nullopt}}}));
        waitForTask(installation.transactions().postTransaction(entry.transaction.id));
        const Contact contact = waitForTask(installation.contacts().createContact(NewContact {
            .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna ") + mark}));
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
        const Debt debt = waitForTask(
            installation.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                     .contactId = contact.id,
                                                     .debtType = QStringLiteral("receivable"),
                                                     .amount = 300,
                                                     .debtDate = QDateTime(QDate(2026, 3, 3), QTime(8, 0))}));
        waitForTask(installation.debts().recordPayment(
            NewDebtPayment {.debtId = debt.id,
                            .amount = 120,
                            .paymentMethod = QStringLiteral("cash"),
                            .paymentDate = QDateTime(QDate(2026, 3, 4), QTime(8, 0))}));
        const Warehouse warehouse = waitForTask(installation.inventory().createWarehouse(
            NewWarehouse {.tenantId = tenantId, .code = QStringLiteral("W") + mark, .name = QStringLiteral("Main")}));
        const InventoryCategory category = waitForTask(installation.inventory().createCategory(
            NewInventoryCategory {.tenantId = tenantId, .name = QStringLiteral("Boxes ") + mark}));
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

    // Clean runs on both sides until both finish with nothing left; false when four rounds do not get there.
    static bool settle(Business& business, std::string& trace)
    {
        for (int round = 0; round < 4; ++round) {
            const SyncResult first = business.first->sync();
            const SyncResult second = business.second->sync();
            trace += "round " + std::to_string(round) + ": " + first.message.toStdString() + " / "
                + second.message.toStdString() + "\n";
            if (first.success && second.success) {
                const SyncResult again = business.first->sync();
                return again.success;
            }
        }
        return false;
    }

    CloudServerProcess server;
    FaultProxy proxy {server.port()};
};

TEST_P(SyncFault, theNextCleanRunsLeaveBothBooksEqual)
{
    const auto& [fault, position] = GetParam();
    Business business = openBusiness(position);
    makeBook(*business.second, business.tenantId, QStringLiteral("02"));
    ASSERT_TRUE(business.second->sync().success);
    makeBook(*business.first, business.tenantId, QStringLiteral("01"));

    proxy.cutAt(position, fault.cut, fault.serverDies);
    const SyncResult cutRun = business.first->sync();
    const QStringList requests = proxy.requests();
    if (position == 1) {
        EXPECT_LT(requests.size(), positionsCovered) << requests.join(QLatin1Char('\n')).toStdString();
    }
    if (!proxy.hasCut())
        GTEST_SKIP() << "the run made " << requests.size() << " requests";
    SCOPED_TRACE("cut " + requests.value(position - 1).toStdString() + ", the run said "
                 + cutRun.message.toStdString());
    if (fault.serverDies) {
        EXPECT_FALSE(cutRun.success);
    }
    proxy.heal();

    std::string trace;
    ASSERT_TRUE(settle(business, trace)) << trace;
    const testing::BookDifference difference = testing::compareBooks(*business.first, *business.second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
    if (position == 1)
        std::cout << difference.summary().toStdString() << std::endl;
    for (SyncInstallation* installation : {business.first.get(), business.second.get()}) {
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")), 0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 2);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM transaction_lines")), 4);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")), 2);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM invoice_lines")), 2);
        // Each side's movement stays in its own book; the counts travel with the items.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM inventory_movements")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM inventory_items WHERE quantity = 26")), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SyncFault,
    ::testing::Combine(::testing::Values(FaultCase {"serverKilledBeforeHandling", FaultProxy::Cut::DropRequest, true},
                                         FaultCase {"serverKilledAfterHandling", FaultProxy::Cut::DropAnswer, true},
                                         FaultCase {
                                             "connectionDroppedAfterHandling", FaultProxy::Cut::DropAnswer, false}),
                       ::testing::Range(1, positionsCovered)),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) + "_atRequest" + std::to_string(std::get<1>(row.param));
    });

} // namespace
} // namespace ledrovo
