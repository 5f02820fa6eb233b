// A gateway in front of the server that refuses for a while (access withdrawn, a size limit, a wrong address):
// nothing queued is set aside for it, the sync screen says what waits and why, and once the server takes the
// requests again every change reaches both books.

#include "BookComparison.h"
#include "SampleBook.h"
#include "SyncInstallation.h"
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

// The first installation talks to the server through the proxy, the second directly.
class ServerRefusalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.registerAccount(accountEmail);
        first.logIn(accountEmail);
        second.logIn(accountEmail);
        tenantId = first.tenantId();
    }

    qint64 conflictsOf(SyncInstallation& installation)
    {
        return installation.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts"));
    }

    // Clean runs on both sides; both must end with nothing waiting, nothing set aside and equal books.
    void expectBothBooksWhole()
    {
        for (int round = 0; round < 2; ++round) {
            for (SyncInstallation* installation : {&first, &second}) {
                const SyncResult result = installation->sync();
                ASSERT_TRUE(result.success) << result.message.toStdString();
            }
        }
        for (SyncInstallation* installation : {&first, &second}) {
            EXPECT_TRUE(installation->pending().isEmpty());
            EXPECT_EQ(conflictsOf(*installation), 0);
        }
        const testing::BookDifference difference = testing::compareBooks(first, second);
        EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
    }

    CloudServerProcess server;
    FaultProxy proxy {server.port()};
    SyncInstallation first {proxy.baseUrl()};
    SyncInstallation second {server.baseUrl()};
    QString tenantId;
};

struct AccessCase
{
    const char* name;
    // The requests refused with 403: every one, or those of one route.
    const char* route;
};

class AccessWithdrawn : public ServerRefusalTest, public ::testing::WithParamInterface<AccessCase>
{
};

// A 403 ends the run with the access sentence and sends nothing more; what was queued stays queued, nothing is
// set aside, and the next run once access is back sends it all.
TEST_P(AccessWithdrawn, endsTheRunAndKeepsEveryChangeQueued)
{
    testing::makeSampleBook(second, tenantId, QStringLiteral("02"));
    ASSERT_TRUE(second.sync().success);
    testing::makeSampleBook(first, tenantId, QStringLiteral("01"));
    const qsizetype queued = first.pending().size();
    proxy.answerWith(403, QString::fromLatin1(GetParam().route));

    const SyncResult refused = first.sync();

    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.failure, SyncFailure::AccessDenied);
    EXPECT_EQ(refused.failureDetail, QStringLiteral("ليس لديك صلاحية لهذا الإجراء."));
    EXPECT_EQ(conflictsOf(first), 0);
    EXPECT_GT(refused.waitingCount, 0);
    EXPECT_EQ(refused.waitingCount, first.pending().size());
    EXPECT_LE(first.pending().size(), queued);
    // Nothing after the refused request was sent: no pull either.
    EXPECT_FALSE(proxy.requests().contains(QStringLiteral("POST /api/v1/sync/pull")))
        << proxy.requests().join(QLatin1Char('\n')).toStdString();
    // A second run while access is still withdrawn sets nothing aside either.
    EXPECT_EQ(first.sync().failure, SyncFailure::AccessDenied);
    EXPECT_EQ(conflictsOf(first), 0);

    proxy.heal();
    expectBothBooksWhole();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         AccessWithdrawn,
                         ::testing::Values(AccessCase {"everyRequest", ""},
                                           AccessCase {"theInvoicesOnly", "POST /api/v1/invoices"},
                                           AccessCase {"thePaymentsOnly", "POST /api/v1/debts/"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct WaitingCase
{
    const char* name;
    const char* route;
    // The records the answer keeps queued, with the later records of their rows.
    const char* entityType;
    int status;
    // What the sync screen names.
    const char* named;
};

class KeptWaiting : public ServerRefusalTest, public ::testing::WithParamInterface<WaitingCase>
{
};

// A create the gateway answers about its address (404) or its size (413) stays queued with what follows it, is
// named on the sync screen's status with why it waits, and goes once the server takes it.
TEST_P(KeptWaiting, staysQueuedAndIsNamedOnTheStatus)
{
    const WaitingCase& waiting = GetParam();
    const Contact contact = waitForTask(first.contacts().createContact(
        NewContact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    waitForTask(first.contacts().updateContact(ContactUpdate {.id = contact.id, .phone = QStringLiteral("0912")}));
    const Invoice invoice = waitForTask(first.invoices().createInvoice(
        NewInvoice {.tenantId = tenantId,
                    .invoiceType = QStringLiteral("sales"),
                    .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                    .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100}},
                    .contactId = contact.id}));
    const QString ofType = QStringLiteral("SELECT COUNT(*) FROM pending_syncs WHERE entity_type = '%1'")
                               .arg(QString::fromLatin1(waiting.entityType));
    const qint64 queued = first.count(ofType);
    proxy.answerWith(waiting.status, QString::fromLatin1(waiting.route));

    const SyncResult result = first.sync();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.failure, SyncFailure::Incomplete) << result.message.toStdString();
    EXPECT_EQ(first.count(ofType), queued);
    EXPECT_EQ(conflictsOf(first), 0);
    const SyncStatus status = waitForTask(first.service().getStatus());
    EXPECT_EQ(status.pendingCount, first.pending().size());
    EXPECT_EQ(status.conflictCount, 0);
    ASSERT_TRUE(status.lastResult.has_value());
    QString named = QString::fromUtf8(waiting.named);
    named.replace(QStringLiteral("%1"), invoice.invoiceNumber);
    const QString notes = status.lastResult->waitingNotes.join(QLatin1Char('\n'));
    EXPECT_TRUE(notes.contains(named)) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("(%1)").arg(waiting.status))) << notes.toStdString();

    proxy.heal();
    expectBothBooksWhole();
    const std::optional<Contact> received = waitForTask(second.contacts().getContact(contact.id));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->phone, QStringLiteral("0912"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    KeptWaiting,
    ::testing::Values(
        WaitingCase {"createSentToAWrongAddress", "POST /api/v1/contacts", "contact", 404, "جهة اتصال «Amna»"},
        WaitingCase {"invoiceTooLarge", "POST /api/v1/invoices", "invoice", 413, "فاتورة «%1»"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
