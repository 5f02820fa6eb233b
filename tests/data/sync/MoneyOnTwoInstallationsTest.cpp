// Two installations of one business taking money on both sides: what each book holds of an invoice, a debt and
// their payments once both have synced.

#include "BookComparison.h"
#include "SyncInstallation.h"
#include "data/repositories/InvoiceLineInput.h"
#include "data/services/InvoiceService.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;

class MoneyOnTwoInstallations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.registerAccount(accountEmail);
        first.logIn(accountEmail);
        second.logIn(accountEmail);
        tenantId = first.tenantId();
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

    static InvoiceService salesOf(SyncInstallation& installation)
    {
        return InvoiceService(
            installation.database(), installation.invoices(), installation.transactions(), installation.accounts());
    }

    Contact addCustomer()
    {
        return waitForTask(first.contacts().createContact(NewContact {
            .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    }

    void payInvoice(SyncInstallation& installation, const QString& invoiceId, double amount)
    {
        InvoiceService sales = salesOf(installation);
        waitForTask(
            sales.recordPayment(InvoicePaymentRequest {.tenantId = tenantId,
                                                       .invoiceId = invoiceId,
                                                       .amount = amount,
                                                       .paymentMethod = QStringLiteral("cash"),
                                                       .paymentDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0))}));
    }

    void payDebt(SyncInstallation& installation, const QString& debtId, double amount)
    {
        waitForTask(
            installation.debts().recordPayment(NewDebtPayment {.debtId = debtId,
                                                               .amount = amount,
                                                               .paymentMethod = QStringLiteral("cash"),
                                                               .paymentDate = QDateTime(QDate(2026, 3, 3), {})}));
    }

    CloudServerProcess server;
    SyncInstallation first {server.baseUrl()};
    SyncInstallation second {server.baseUrl()};
    QString tenantId;
};

// What the invoice is, per book: its paid amount and status, its debt's remainder and status, and its
// payments.
struct TwoSidedPaymentCase
{
    const char* name;
    // A credit invoice of 115 (15 paid on the first before the books met); else a hand-made debt of 300.
    bool onInvoice;
    double paidOnFirst;
    double paidOnSecond;
    double expectedPaid;
    double expectedRemaining;
    const char* expectedStatus;
};

class PaymentsOnBothSides : public MoneyOnTwoInstallations, public ::testing::WithParamInterface<TwoSidedPaymentCase>
{
};

TEST_P(PaymentsOnBothSides, countOnBothBooksAndTheInvoiceItsDebtAndTheLedgerAgree)
{
    const TwoSidedPaymentCase& param = GetParam();
    const Contact customer = addCustomer();
    QString debtId;
    std::optional<QString> invoiceId;
    if (param.onInvoice) {
        InvoiceService sales = salesOf(first);
        const Invoice invoice = waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
            .tenantId = tenantId,
            .contactId = customer.id,
            .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = 115}}}));
        ASSERT_TRUE(invoice.debtId.has_value());
        payInvoice(first, invoice.id, 15);
        invoiceId = invoice.id;
        debtId = *invoice.debtId;
    } else {
        debtId = waitForTask(first.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                               .contactId = customer.id,
                                                               .debtType = QStringLiteral("receivable"),
                                                               .amount = 300,
                                                               .debtDate = QDateTime(QDate(2026, 3, 2), {})}))
                     .id;
    }
    syncBoth();

    // Both sides take money while apart.
    if (invoiceId) {
        payInvoice(first, *invoiceId, param.paidOnFirst);
        payInvoice(second, *invoiceId, param.paidOnSecond);
    } else {
        payDebt(first, debtId, param.paidOnFirst);
        payDebt(second, debtId, param.paidOnSecond);
    }
    syncBoth();

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const std::optional<Debt> debt = waitForTask(installation->debts().getDebt(debtId));
        ASSERT_TRUE(debt.has_value());
        EXPECT_DOUBLE_EQ(debt->remainingAmount, param.expectedRemaining)
            << installation->count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")) << " payments";
        EXPECT_EQ(debt->status, QStringLiteral("partial"));
        if (invoiceId) {
            const auto stored = waitForTask(installation->invoices().getInvoiceWithLines(*invoiceId));
            ASSERT_TRUE(stored.has_value());
            EXPECT_DOUBLE_EQ(stored->invoice.paidAmount, param.expectedPaid);
            EXPECT_EQ(stored->invoice.status, QString::fromLatin1(param.expectedStatus));
            EXPECT_DOUBLE_EQ(stored->invoice.totalAmount - stored->invoice.paidAmount, debt->remainingAmount);
        }
        EXPECT_TRUE(installation->pending().isEmpty());
        EXPECT_EQ(waitForTask(SyncDao(installation->database()).getUnresolvedConflictCount()), 0);
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         PaymentsOnBothSides,
                         ::testing::Values(TwoSidedPaymentCase {"creditInvoice", true, 40, 30, 85, 30, "partial"},
                                           TwoSidedPaymentCase {"handMadeDebt", false, 40, 30, 70, 230, ""}),
                         [](const ::testing::TestParamInfo<TwoSidedPaymentCase>& row) {
                             return std::string(row.param.name);
                         });

// A payment that could not go yet (the server failed it) stays queued; the server's newer copy of its debt,
// which knows only the other installation's payment, must not take over the remainder the book holds.
TEST_F(MoneyOnTwoInstallations, aDebtWithAPaymentStillQueuedKeepsItsRemainderThroughAPull)
{
    const Contact customer = addCustomer();
    const Debt debt = waitForTask(first.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                                    .contactId = customer.id,
                                                                    .debtType = QStringLiteral("receivable"),
                                                                    .amount = 300,
                                                                    .debtDate = QDateTime(QDate(2026, 3, 2), {})}));
    syncBoth(1);
    payDebt(second, debt.id, 40);
    ASSERT_TRUE(second.sync().success);

    payDebt(first, debt.id, 30);
    const QString paymentsPath = QStringLiteral("/api/v1/debts/%1/payments").arg(debt.id);
    server.setFault(
        QStringLiteral("POST"), paymentsPath, 500, QJsonObject {{QStringLiteral("detail"), QStringLiteral("busy")}});
    EXPECT_FALSE(first.sync().success);

    ASSERT_EQ(first.pending().size(), 1) << "the payment waits for the next run";
    const std::optional<Debt> held = waitForTask(first.debts().getDebt(debt.id));
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(first.count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")), 2);
    EXPECT_DOUBLE_EQ(held->remainingAmount, 230.0) << "300 less the 30 and 40 the book holds";

    syncBoth();
    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        EXPECT_DOUBLE_EQ(waitForTask(installation->debts().getDebt(debt.id))->remainingAmount, 230.0);
    }
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

// A record the server refuses (a 4xx answer) is kept once as a conflict and leaves the queue, whatever its
// member: sent again it would be refused again, run after run.
struct RefusedRecordCase
{
    const char* name;
    const char* entityType;
    int status;
};

class RefusedRecords : public MoneyOnTwoInstallations, public ::testing::WithParamInterface<RefusedRecordCase>
{
};

TEST_P(RefusedRecords, areKeptAsOneNamedConflictAfterOneRunAndNeverSentAgain)
{
    const RefusedRecordCase& param = GetParam();
    const QString type = QString::fromLatin1(param.entityType);
    QString path;
    if (type == QLatin1String("debt_payment")) {
        const Debt debt = waitForTask(first.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                                        .contactId = addCustomer().id,
                                                                        .debtType = QStringLiteral("receivable"),
                                                                        .amount = 300,
                                                                        .debtDate = QDateTime(QDate(2026, 3, 2), {})}));
        ASSERT_TRUE(first.sync().success);
        payDebt(first, debt.id, 40);
        path = QStringLiteral("/api/v1/debts/%1/payments").arg(debt.id);
    } else if (type == QLatin1String("contact")) {
        addCustomer();
        path = QStringLiteral("/api/v1/contacts");
    } else {
        waitForTask(first.currencies().recordRate(NewExchangeRate {.tenantId = tenantId,
                                                                   .fromCurrency = QStringLiteral("USD"),
                                                                   .toCurrency = QStringLiteral("SDG"),
                                                                   .rate = 600,
                                                                   .effectiveDate = QDateTime(QDate(2026, 3, 2), {})}));
        path = QStringLiteral("/api/v1/exchange-rates");
    }
    server.setFault(QStringLiteral("POST"),
                    path,
                    param.status,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("refused")}},
                    0,
                    0);
    server.resetRequestLog();

    first.sync();
    SyncDao sync(first.database());
    EXPECT_TRUE(first.pending().isEmpty());
    const QList<SyncConflict> conflicts = waitForTask(sync.getUnresolvedConflicts(tenantId, 10));
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts.first().entityType, type);

    first.sync();
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), path), 1);
    EXPECT_EQ(waitForTask(sync.getUnresolvedConflictCount(tenantId)), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         RefusedRecords,
                         ::testing::Values(RefusedRecordCase {"paymentUnprocessable", "debt_payment", 422},
                                           RefusedRecordCase {"paymentForbidden", "debt_payment", 403},
                                           RefusedRecordCase {"contactUnprocessable", "contact", 422},
                                           RefusedRecordCase {"rateUnprocessable", "exchange_rate", 422}),
                         [](const ::testing::TestParamInfo<RefusedRecordCase>& row) {
                             return std::string(row.param.name);
                         });

// Signed out, the changes of the business last signed in still wait in the book, and the sync screen counts them.
TEST_F(MoneyOnTwoInstallations, theWaitingCountSignedOutIsTheLastSignedInBusinesssQueue)
{
    addCustomer();
    waitForTask(first.database().setSetting(tenantId));
    EXPECT_EQ(waitForTask(first.service().getStatus()).pendingCount, 1);

    waitForTask(first.auth().logout());
    EXPECT_EQ(waitForTask(first.service().getStatus()).pendingCount, 1);
}

// Invoices whose lines round: both books hold the figures the book that made them worked out, lines and totals.
struct RoundedInvoiceCase
{
    const char* name;
    QList<InvoiceLineInput> lines;
    double expectedTotal;
};

class RoundedInvoices : public MoneyOnTwoInstallations, public ::testing::WithParamInterface<RoundedInvoiceCase>
{
};

TEST_P(RoundedInvoices, haveTheSameLinesAndTotalsOnBothBooks)
{
    const RoundedInvoiceCase& param = GetParam();
    const Invoice made
        = waitForTask(first.invoices().createInvoice(NewInvoice {.tenantId = tenantId,
                                                                 .invoiceType = QStringLiteral("sales"),
                                                                 .invoiceDate = QDateTime(QDate(2026, 3, 2), {}),
                                                                 .lines = param.lines}));
    syncBoth();

    const auto madeHere = waitForTask(first.invoices().getInvoiceWithLines(made.id));
    ASSERT_TRUE(madeHere.has_value());
    EXPECT_DOUBLE_EQ(madeHere->invoice.totalAmount, param.expectedTotal);
    const auto pulled = waitForTask(second.invoices().getInvoiceWithLines(made.id));
    ASSERT_TRUE(pulled.has_value());
    EXPECT_DOUBLE_EQ(pulled->invoice.totalAmount, param.expectedTotal);
    EXPECT_DOUBLE_EQ(pulled->invoice.subtotal, madeHere->invoice.subtotal);
    EXPECT_DOUBLE_EQ(pulled->invoice.discountAmount, madeHere->invoice.discountAmount);
    ASSERT_EQ(pulled->lines.size(), madeHere->lines.size());
    double linesTotal = 0.0;
    for (qsizetype i = 0; i < pulled->lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(pulled->lines.at(i).lineTotal, madeHere->lines.at(i).lineTotal) << "line " << i;
        linesTotal += pulled->lines.at(i).lineTotal;
    }
    EXPECT_NEAR(linesTotal, pulled->invoice.totalAmount, 1e-9) << "the printed lines add up to the printed total";
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

InvoiceLineInput roundedInvoiceLine(double quantity, double unitPrice, double discountPercent = 0)
{
    return InvoiceLineInput {.description = QStringLiteral("Tea"),
                             .quantity = quantity,
                             .unitPrice = unitPrice,
                             .discountPercent = discountPercent};
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RoundedInvoices,
    ::testing::Values(
        RoundedInvoiceCase {"threeHalfCentLines",
                            {roundedInvoiceLine(1, 0.005), roundedInvoiceLine(1, 0.005), roundedInvoiceLine(1, 0.005)},
                            0.03},
        RoundedInvoiceCase {"tenPercentOff", {roundedInvoiceLine(1, 123.45, 10)}, 111.10}),
    [](const ::testing::TestParamInfo<RoundedInvoiceCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
