// What a sync run leaves of an invoice that was posted and paid here before the server saw it.

#include "SyncInstallation.h"
#include "data/repositories/InvoiceLineInput.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

TEST(InvoiceSyncTest, aServerCopyWithoutTheLinksKeepsTheLocalEntryAndDebt)
{
    CloudServerProcess server;
    const QString email = QStringLiteral("owner@example.com");
    server.registerAccount(email);
    SyncInstallation book {server.baseUrl()};
    book.logIn(email);

    const Invoice invoice = waitForTask(book.invoices().createInvoice(NewInvoice {
        .tenantId = book.tenantId(),
        .invoiceType = QStringLiteral("sales"),
        .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
        .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100}}}));
    // The posting service links the entry and the debt it wrote; neither travels to the server.
    waitForTask(book.invoices().linkTransaction(invoice.id, QStringLiteral("entry-of-the-invoice")));
    waitForTask(book.invoices().linkDebt(invoice.id, QStringLiteral("debt-of-the-invoice")));
    // The status change reaches the server as an update, so its copy comes back with a higher version.
    waitForTask(book.invoices().updateStatus(invoice.id, QStringLiteral("paid")));

    for (int round = 0; round < 2; ++round) {
        const SyncResult result = book.sync();
        ASSERT_TRUE(result.success) << result.message.toStdString();
    }

    const std::optional<InvoiceWithLines> stored = waitForTask(book.invoices().getInvoiceWithLines(invoice.id));
    ASSERT_TRUE(stored.has_value());
    EXPECT_GT(stored->invoice.version, 1);
    EXPECT_EQ(stored->invoice.status, QStringLiteral("paid"));
    EXPECT_EQ(stored->invoice.transactionId, std::optional<QString>(QStringLiteral("entry-of-the-invoice")));
    EXPECT_EQ(stored->invoice.debtId, std::optional<QString>(QStringLiteral("debt-of-the-invoice")));
}

// A payment recorded here changes only the local row and sends nothing; whatever the server
// answers for the invoice afterwards must not take it back.
struct RecordedPaymentCase
{
    const char* name;
    bool syncBeforePayment;
    // Marking the invoice paid afterwards sends its status, so the server's copy comes back newer.
    bool markPaidAfterPayment;
    const char* expectedStatus;
};

class RecordedPaymentSyncTest : public ::testing::TestWithParam<RecordedPaymentCase>
{
};

TEST_P(RecordedPaymentSyncTest, thePaidAmountSurvivesEverySyncRun)
{
    const RecordedPaymentCase& param = GetParam();
    CloudServerProcess server;
    const QString email = QStringLiteral("owner@example.com");
    server.registerAccount(email);
    SyncInstallation book {server.baseUrl()};
    book.logIn(email);

    const Invoice invoice = waitForTask(book.invoices().createInvoice(NewInvoice {
        .tenantId = book.tenantId(),
        .invoiceType = QStringLiteral("sales"),
        .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
        .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100}}}));
    if (param.syncBeforePayment) {
        const SyncResult first = book.sync();
        ASSERT_TRUE(first.success) << first.message.toStdString();
    }
    waitForTask(book.invoices().recordPayment(invoice.id, 50.0));
    if (param.markPaidAfterPayment)
        waitForTask(book.invoices().updateStatus(invoice.id, InvoiceRepository::paidStatus));

    for (int round = 1; round <= 3; ++round) {
        const SyncResult result = book.sync();
        ASSERT_TRUE(result.success) << result.message.toStdString();
        const std::optional<InvoiceWithLines> stored = waitForTask(book.invoices().getInvoiceWithLines(invoice.id));
        ASSERT_TRUE(stored.has_value());
        EXPECT_DOUBLE_EQ(stored->invoice.paidAmount, 50.0) << "after run " << round;
        EXPECT_EQ(stored->invoice.status, QString::fromLatin1(param.expectedStatus)) << "after run " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RecordedPaymentSyncTest,
    ::testing::Values(RecordedPaymentCase {"paidBeforeTheFirstSync", false, false, "partial"},
                      RecordedPaymentCase {"paidAfterTheFirstSync", true, false, "partial"},
                      RecordedPaymentCase {"paidThenMarkedPaidBeforeTheFirstSync", false, true, "paid"},
                      RecordedPaymentCase {"paidThenMarkedPaidAfterTheFirstSync", true, true, "paid"}),
    [](const ::testing::TestParamInfo<RecordedPaymentCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
