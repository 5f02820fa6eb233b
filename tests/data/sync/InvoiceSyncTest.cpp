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

} // namespace
} // namespace ledrovo
