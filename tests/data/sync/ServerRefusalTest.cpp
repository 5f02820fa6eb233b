// A gateway in front of the server that refuses for a while (access withdrawn, a size limit, a wrong address):
// nothing queued is set aside for it, the sync screen says what waits and why, and once the server takes the
// requests again every change reaches both books.

#include "BookComparison.h"
#include "SampleBook.h"
#include "SyncInstallation.h"
#include "TwoInstallations.h"
#include "data/repositories/InvoiceLineInput.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"

#include <algorithm>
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
class ServerRefusalTest : public testing::ProxiedInstallations<>
{
protected:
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
};

struct AccessCase
{
    const char* name;
    // The requests refused: every one, or those of one route.
    const char* route;
    int status;
    SyncFailure failure;
    // The run's message, and the sentence the user is shown.
    const char* message;
    const char* detail;
};

class AccessWithdrawn : public ServerRefusalTest, public ::testing::WithParamInterface<AccessCase>
{
};

// A 403, or a 401 that a renewed session gets again, ends the run with the sentence of its kind and sends nothing
// more; what was queued stays queued, nothing is set aside, and the next run once the server takes the requests
// again sends it all.
TEST_P(AccessWithdrawn, endsTheRunAndKeepsEveryChangeQueued)
{
    const AccessCase& access = GetParam();
    testing::makeSampleBook(second, tenantId, QStringLiteral("02"));
    ASSERT_TRUE(second.sync().success);
    testing::makeSampleBook(first, tenantId, QStringLiteral("01"));
    const qsizetype queued = first.pending().size();
    // The session's renewal goes through: the requests after it are refused all the same.
    const QString renewal = QStringLiteral("POST /api/v1/auth/refresh");
    proxy.heal();
    proxy.answerWith(access.status, QString::fromLatin1(access.route), renewal);

    const SyncResult refused = first.sync();

    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.failure, access.failure);
    EXPECT_EQ(refused.message, QString::fromLatin1(access.message));
    EXPECT_EQ(refused.failureDetail, QString::fromUtf8(access.detail));
    EXPECT_EQ(conflictsOf(first), 0);
    EXPECT_GT(refused.waitingCount, 0);
    EXPECT_EQ(refused.waitingCount, first.pending().size());
    EXPECT_LE(first.pending().size(), queued);
    // Nothing was sent after the first refused request but, for a refused session, one renewal and the request again.
    const QStringList requests = proxy.requests();
    const auto firstRefused = std::find_if(requests.begin(), requests.end(), [&](const QString& request) {
        return request.startsWith(QString::fromLatin1(access.route)) && request != renewal;
    });
    ASSERT_NE(firstRefused, requests.end());
    const QStringList after(firstRefused + 1, requests.end());
    const QStringList allowed = access.status == 401 ? QStringList {renewal, *firstRefused} : QStringList {};
    EXPECT_EQ(after, allowed) << requests.join(QLatin1Char('\n')).toStdString();
    // A second run while the server still refuses sets nothing aside either, and stays signed in.
    EXPECT_EQ(first.sync().failure, access.failure);
    EXPECT_EQ(conflictsOf(first), 0);
    EXPECT_TRUE(first.auth().accessToken().has_value());

    proxy.heal();
    expectBothBooksWhole();
}

const char* const accessMessage = "Access denied - this account may not sync this business";
const char* const accessSentence = "ليس لديك صلاحية لهذا الإجراء.";
const char* const sessionMessage = "Authentication failed - please login again";
const char* const sessionSentence = "انتهت صلاحية الجلسة. يرجى تسجيل الدخول مرة أخرى.";

INSTANTIATE_TEST_SUITE_P(
    Cases,
    AccessWithdrawn,
    ::testing::Values(
        AccessCase {"everyRequest", "", 403, SyncFailure::AccessDenied, accessMessage, accessSentence},
        AccessCase {
            "theInvoicesOnly", "POST /api/v1/invoices", 403, SyncFailure::AccessDenied, accessMessage, accessSentence},
        AccessCase {
            "thePaymentsOnly", "POST /api/v1/debts/", 403, SyncFailure::AccessDenied, accessMessage, accessSentence},
        AccessCase {
            "sessionRefusedEveryRequest", "", 401, SyncFailure::SessionExpired, sessionMessage, sessionSentence},
        AccessCase {"sessionRefusedTheContactsOnly",
                    "POST /api/v1/contacts",
                    401,
                    SyncFailure::SessionExpired,
                    sessionMessage,
                    sessionSentence},
        AccessCase {"sessionRefusedTheStockCountsOnly",
                    "PATCH /api/v1/inventory/items/",
                    401,
                    SyncFailure::SessionExpired,
                    sessionMessage,
                    sessionSentence}),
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
    QString namedRow = QString::fromUtf8(waiting.named);
    namedRow.replace(QStringLiteral("%1"), invoice.invoiceNumber);
    const QString notes = status.lastResult->waitingNotes.join(QLatin1Char('\n'));
    EXPECT_TRUE(notes.contains(namedRow)) << notes.toStdString();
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
