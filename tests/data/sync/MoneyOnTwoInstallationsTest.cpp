// Two installations of one business taking money on both sides: what each book holds of an invoice, a debt and
// their payments once both have synced.

#include "BookComparison.h"
#include "TwoInstallations.h"
#include "data/repositories/InvoiceLineInput.h"
#include "data/services/DashboardService.h"
#include "data/services/InvoiceService.h"
#include "documents/DocumentReaders.h"
#include "documents/PdfService.h"
#include "platform/money/Money.h"
#include "providers/dashboard/DashboardNotifier.h"
#include "providers/dashboard/DashboardSync.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"
#include "providers/invoices/InvoiceDetailsActions.h"
#include "providers/pos/PosCart.h"
#include "support/WaitForTask.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;

// Common ground for the suites below: a test makes records on the first book, syncs so that the
// second holds them, changes one or both sides, syncs again and compares. The server's faults are
// set from here when a run has to meet a particular answer.
class MoneyOnTwoInstallations : public testing::TwoInstallations
{
protected:
    Contact addCustomer()
    {
        // The customer is made in the first book, so the second knows it only after a sync has
        // carried it over.
        return waitForTask(first.contacts().createContact(NewContact {
            .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    }

    void payDebt(SyncInstallation& installation, const QString& debtId, double amount)
    {
        // This pays a debt directly, with no invoice named. Cases that start from an invoice use
        // payInvoice instead, because they also check the paid amount on the invoice.
        waitForTask(
            installation.debts().recordPayment(NewDebtPayment {.debtId = debtId,
                                                               .amount = amount,
                                                               .paymentMethod = QStringLiteral("cash"),
                                                               .paymentDate = QDateTime(QDate(2026, 3, 3), {})}));
    }

    // Every pull and list of invoices from now on is answered with the server's copy of an invoice, as the one
    // change and the one invoice.
    void answerEveryPullWith(const QJsonObject& invoice)
    {
        const QJsonObject change {{QStringLiteral("entity_type"), QStringLiteral("invoice")},
                                  {QStringLiteral("operation"), QStringLiteral("update")},
                                  {QStringLiteral("payload"), invoice}};
        // The version is fixed at 1000, so a later run is given the same change again under the
        // same number.
        const QJsonObject answer {{QStringLiteral("current_version"), 1000},
                                  {QStringLiteral("changes"), QJsonArray {change}}};
        // The fault stays in place after the first request. TamperedInvoices relies on that when
        // it syncs twice and expects the same copy to be seen again.
        server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), 200, answer, 0, 0);
        // The list route gives the same copy as the pull, so a run that reads invoices by either
        // way meets the same figures.
        const QJsonObject list {{QStringLiteral("items"), QJsonArray {invoice}}};
        server.setFault(QStringLiteral("GET"), QStringLiteral("/api/v1/invoices"), 200, list, 0, 0);
    }
};

// What the invoice is, per book: its paid amount and status, its debt's remainder and status, and its
// payments.
struct TwoSidedPaymentCase
{
    // Becomes the end of the GoogleTest test name, so it must be unique in the list and hold
    // letters and digits without blanks.
    const char* name;
    // A credit invoice of 115 (15 paid on the first before the books met); else a hand-made debt of 300.
    bool onInvoice;
    // Both payments are taken after the first sync, while the books are apart. The 15 paid earlier
    // on an invoice is not part of them.
    double paidOnFirst;
    double paidOnSecond;
    // Compared in the invoice case, as is expectedStatus; a debt made by hand has no invoice to
    // read them from.
    double expectedPaid;
    // What the debt has left after both sides' payments: 115 − 15 − 40 − 30 = 30 for the invoice,
    // 300 − 40 − 30 = 230 for the debt made by hand.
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
    // There are two ways to a debt. Posting a credit invoice creates one and names it in debtId,
    // while the other branch writes the debt with no invoice behind it. From here on both cases
    // are followed through debtId.
    if (param.onInvoice) {
        InvoiceService sales = first.sales();
        const Invoice invoice = waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
            .tenantId = tenantId,
            .contactId = customer.id,
            .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = 115}}}));
        // The id is dereferenced below, so the test has to stop here if the posting linked no
        // debt.
        ASSERT_TRUE(invoice.debtId.has_value());
        // Paid before the books meet, so both start the time apart with 100 left on the invoice
        // rather than 115.
        first.payInvoice(invoice.id, 15);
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
    // The second book has to hold the invoice or the debt before it can take money on it.
    syncBoth();

    // Both sides take money while apart.
    if (invoiceId) {
        // Neither book knows of the other's payment here. On its own the first would say 100 − 40
        // = 60 left and the second 100 − 30 = 70, so the expected 30 cannot come from taking over
        // either side's figure.
        first.payInvoice(*invoiceId, param.paidOnFirst);
        second.payInvoice(*invoiceId, param.paidOnSecond);
    } else {
        payDebt(first, debtId, param.paidOnFirst);
        payDebt(second, debtId, param.paidOnSecond);
    }
    syncBoth();

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const std::optional<Debt> debt = waitForTask(installation->debts().getDebt(debtId));
        ASSERT_TRUE(debt.has_value());
        // The number of payments in the message tells a payment that never arrived from one that
        // arrived but was not counted in the remainder.
        EXPECT_DOUBLE_EQ(debt->remainingAmount, param.expectedRemaining)
            << installation->count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")) << " payments";
        // This is the debt's own status. It is partial in both cases, since 30 and 230 are still
        // owed.
        EXPECT_EQ(debt->status, QStringLiteral("partial"));
        if (invoiceId) {
            const auto stored = waitForTask(installation->invoices().getInvoiceWithLines(*invoiceId));
            ASSERT_TRUE(stored.has_value());
            EXPECT_DOUBLE_EQ(stored->invoice.paidAmount, param.expectedPaid);
            EXPECT_EQ(stored->invoice.status, QString::fromLatin1(param.expectedStatus));
            // Ties the invoice to its debt instead of to the expected numbers: 115 − 85 must be
            // the 30 the debt has left.
            EXPECT_DOUBLE_EQ(stored->invoice.totalAmount - stored->invoice.paidAmount, debt->remainingAmount);
        }
        EXPECT_TRUE(installation->pending().isEmpty());
        // Payments taken on both sides are to be added together, so none of them may end up as a
        // conflict for the user to settle.
        EXPECT_EQ(waitForTask(SyncDao(installation->database()).getUnresolvedConflictCount()), 0);
    }
    // The checks above name a few figures; comparing the whole books also finds differences in
    // rows they do not read, and the text says which.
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

// Each installation's dashboard as its screen holds it: loaded when made, and again once after every sync run that
// wrote to its book, however many rows the run wrote.
class CountedDashboard
{
public:
    // The counting reader has to be in place before the notifier is made, or the first load would
    // go uncounted. The reload after sync runs is hooked up next, and the constructor returns once
    // the first load is over, so a count taken afterwards starts from a settled board.
    CountedDashboard(SyncInstallation& installation, const QString& tenantId)
        : _service(std::make_shared<DashboardService>(installation.database()))
    {
        DashboardReads reads = DashboardReads::of(_service);
        // Just the stats reader is replaced. It counts the call and then passes it on to the real
        // service. It holds its own shares of the service and the counter, so it stays valid for
        // as long as the notifier keeps it.
        reads.stats = [service = _service, loads = _loads](QString tenant) {
            ++*loads;
            return service->getDashboardStats(std::move(tenant));
        };
        _notifier = std::make_unique<DashboardNotifier>(reads, tenantId);
        DashboardSync::reloadAfterSyncRuns(*_notifier, installation.service(), installation.database());
        settled();
    }

    // The figures once no load is running.
    DashboardStats settled()
    {
        // The wait ends as soon as no load is running, which is also true before a reload has
        // begun. A caller that expects a reload must first wait for loads() to rise. Figures that
        // never loaded come back as a default DashboardStats.
        EXPECT_TRUE(testsupport::waitUntil([this] { return !_notifier->state().isLoading; }));
        return _notifier->state().stats.value_or(DashboardStats {});
    }
    int loads() const { return *_loads; }

private:
    std::shared_ptr<DashboardService> _service;
    // Shared rather than a plain number, because the reader is copied along with the reads and
    // every copy has to count into the same place.
    std::shared_ptr<int> _loads = std::make_shared<int>(0);
    std::unique_ptr<DashboardNotifier> _notifier;
};

TEST_F(MoneyOnTwoInstallations, theSecondInstallationsDashboardAfterASyncIsTheFirsts)
{
    // Both boards are made while the books hold no sales, so the figures checked at the end can
    // come only from later reloads.
    CountedDashboard firstBoard(first, tenantId);
    CountedDashboard secondBoard(second, tenantId);
    const Contact customer = addCustomer();
    InvoiceService sales = first.sales();
    // The expected figures follow from these prices: 115 + 240 + 60 = 415 of revenue, and a fifth
    // of each paid, 23 + 48 + 12 = 83, in cash.
    for (double price : {115.0, 240.0, 60.0}) {
        // Dated a minute back, so the invoice does not lie ahead of the clock when the figures are
        // read.
        const Invoice invoice = waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
            .tenantId = tenantId,
            .contactId = customer.id,
            .invoiceDate = QDateTime::currentDateTime().addSecs(-60),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = price}}}));
        first.payInvoice(invoice.id, price / 5);
    }
    // The first goes before the second, as the second can pull only what has already been pushed.
    ASSERT_TRUE(first.sync().success);
    // Noted before the run, so the reload that the run causes is the difference.
    const int loadsBefore = secondBoard.loads();
    ASSERT_TRUE(second.sync().success);

    const DashboardStats shownFirst = firstBoard.settled();
    // settled() alone is not enough here: right after the run the reload may not have started, and
    // the board would be taken as settled with its old figures. Waiting for the count to rise
    // first closes that gap.
    ASSERT_TRUE(testsupport::waitUntil([&] { return secondBoard.loads() > loadsBefore; }))
        << "the second dashboard was not read again after the run that wrote to its book";
    const DashboardStats shownSecond = secondBoard.settled();
    EXPECT_DOUBLE_EQ(shownFirst.totalRevenue, 415);
    EXPECT_DOUBLE_EQ(shownFirst.cashBalance, 83);
    EXPECT_EQ(shownSecond, shownFirst);
    // The run brings three invoices with their debts and payments, and still the figures may be
    // read just once.
    EXPECT_EQ(secondBoard.loads(), loadsBefore + 1) << "one load for the run, not one per row it wrote";

    // A later run reads the figures once at most, and they stay the book's.
    const int loadsAfter = secondBoard.loads();
    ASSERT_TRUE(second.sync().success);
    EXPECT_EQ(secondBoard.settled(), shownFirst);
    // An upper bound instead of an exact count, as a run with nothing new to write may leave the
    // board alone.
    EXPECT_LE(secondBoard.loads(), loadsAfter + 1);
}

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
    // The second must hold the debt before it can take a payment on it.
    syncBoth(1);
    payDebt(second, debt.id, 40);
    // The second's payment reaches the server first, so the server's copy of the debt becomes
    // newer than the first's and knows of the 40 alone.
    ASSERT_TRUE(second.sync().success);

    payDebt(first, debt.id, 30);
    // The path names this one debt's payments, so the fault meets the payment while the run's
    // other requests are answered as usual.
    const QString paymentsPath = QStringLiteral("/api/v1/debts/%1/payments").arg(debt.id);
    server.setFault(
        QStringLiteral("POST"), paymentsPath, 500, QJsonObject {{QStringLiteral("detail"), QStringLiteral("busy")}});
    // The run reports a failure because of the payment, yet it still pulls: the two payments
    // counted below include the one made on the second.
    EXPECT_FALSE(first.sync().success);

    ASSERT_EQ(first.pending().size(), 1) << "the payment waits for the next run";
    const std::optional<Debt> held = waitForTask(first.debts().getDebt(debt.id));
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(first.count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")), 2);
    // The server's copy, knowing one payment, stands at 300 − 40 = 260. Taking it over would lose
    // the 30 that is still queued here.
    EXPECT_DOUBLE_EQ(held->remainingAmount, 230.0) << "300 less the 30 and 40 the book holds";

    // These rounds have to get the waiting payment through, after which the second book also comes
    // down from 260 to 230.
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
    // Decides which record the test makes and which route refuses it, and is also the entity type
    // the stored conflict must carry.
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
    // A payment needs its debt on the server. The debt is therefore synced before the fault is
    // set, which leaves the payment as the single change in the queue.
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
        // The contact itself is the record to be refused, so it is made and left waiting with no
        // sync before the fault.
        addCustomer();
        path = QStringLiteral("/api/v1/contacts");
    } else {
        // Reached by any entity type other than the two above; in the list below that is
        // exchange_rate.
        waitForTask(first.currencies().recordRate(NewExchangeRate {.tenantId = tenantId,
                                                                   .fromCurrency = QStringLiteral("USD"),
                                                                   .toCurrency = QStringLiteral("SDG"),
                                                                   .rate = 600,
                                                                   .effectiveDate = QDateTime(QDate(2026, 3, 2), {})}));
        path = QStringLiteral("/api/v1/exchange-rates");
    }
    // Set after the preparing sync, so that the refusal meets the record under test and nothing
    // that was needed to set it up.
    server.setFault(QStringLiteral("POST"),
                    path,
                    param.status,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("refused")}},
                    0,
                    0);
    // From here the log holds just the requests of the two runs below, so their count can be read
    // directly.
    server.resetRequestLog();

    first.sync();
    SyncDao sync(first.database());
    // The refused record must have left the queue after one run. What is left of it is the
    // conflict read next.
    EXPECT_TRUE(first.pending().isEmpty());
    const QList<SyncConflict> conflicts = waitForTask(sync.getUnresolvedConflicts(tenantId, 10));
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts.first().entityType, type);

    first.sync();
    // The count covers both runs: one request means the first run sent the record and the second
    // did not send it again.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), path), 1);
    // The second run must not add another conflict for the same record either.
    EXPECT_EQ(waitForTask(sync.getUnresolvedConflictCount(tenantId)), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         RefusedRecords,
                         ::testing::Values(RefusedRecordCase {"paymentUnprocessable", "debt_payment", 422},
                                           RefusedRecordCase {"paymentBadRequest", "debt_payment", 400},
                                           RefusedRecordCase {"contactUnprocessable", "contact", 422},
                                           RefusedRecordCase {"rateUnprocessable", "exchange_rate", 422}),
                         [](const ::testing::TestParamInfo<RefusedRecordCase>& row) {
                             return std::string(row.param.name);
                         });

// Signed out, the changes of the business last signed in still wait in the book, and the sync screen counts them.
TEST_F(MoneyOnTwoInstallations, theWaitingCountSignedOutIsTheLastSignedInBusinesssQueue)
{
    // One contact that is never synced, so exactly one change waits in the queue.
    addCustomer();
    waitForTask(first.database().setSetting(tenantId));
    EXPECT_EQ(waitForTask(first.service().getStatus()).pendingCount, 1);

    // With the session ended, the business can no longer be taken from the sign-in, but the queued
    // contact must be counted all the same.
    waitForTask(first.auth().logout());
    EXPECT_EQ(waitForTask(first.service().getStatus()).pendingCount, 1);
}

// Invoices whose lines round, posted on the first book: both books hold the figures the book that made them worked
// out, lines and totals, post the same entry and print the same figures.
struct RoundedInvoiceCase
{
    const char* name;
    QList<InvoiceLineInput> lines;
    // In the invoice's own currency. The amount in the book's currency is worked out in the test
    // from this and the rate.
    double expectedTotal;
    const char* currency = "SDG";
    // What one unit of the invoice's currency is worth in the book's, recorded for the invoice's day.
    double rate = 1.0;
};

class RoundedInvoices : public MoneyOnTwoInstallations, public ::testing::WithParamInterface<RoundedInvoiceCase>
{
protected:
    // The entry's lines as "account code: debit / credit", in their order.
    static QStringList entryLines(SyncInstallation& installation, const QString& entryId)
    {
        // Account codes are read instead of ids, which keeps a failure readable, and the fixed
        // order and six decimals let two books' entries be compared as plain lists of text.
        const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(
            QStringLiteral("SELECT accounts.code AS code, debit, credit FROM transaction_lines JOIN accounts ON "
                           "accounts.id = transaction_lines.account_id WHERE transaction_id = ? ORDER BY line_order"),
            {sql::toSql(entryId)}));
        QStringList lines;
        for (const sql::SqlRow& row : rows)
            lines << QStringLiteral("%1: %2 / %3")
                         .arg(row.read<QString>(QStringLiteral("code")),
                              QString::number(row.read<double>(QStringLiteral("debit")), 'f', 6),
                              QString::number(row.read<double>(QStringLiteral("credit")), 'f', 6));
        return lines;
    }

    // The figures the book's document of the invoice prints, in their order.
    static QStringList printedFigures(const InvoiceWithLines& invoice, const QString& name)
    {
        // The document is really produced and its text read back, so the comparison covers what a
        // reader of the PDF sees and not just the data handed to it. The two calls pass different
        // file names, so neither overwrites the other.
        const QByteArray bytes
            = waitForTask(PdfService::generateInvoicePdf(InvoiceDetailsActions::pdfData(invoice, std::nullopt)));
        const QString text = documentreaders::pdfText(documentreaders::writtenFile(QDir::temp().filePath(name), bytes));
        // A figure needs a decimal part, so whole numbers such as the year in an invoice number
        // are passed over. Commas between digits are accepted, so 1,234.50 would be caught as one
        // figure.
        static const QRegularExpression figure(QStringLiteral("\\d[\\d,]*\\.\\d+"));
        QStringList figures;
        for (QRegularExpressionMatchIterator found = figure.globalMatch(text); found.hasNext();)
            figures << found.next().captured();
        return figures;
    }
};

TEST_P(RoundedInvoices, haveTheSameLinesTotalsEntryAndDocumentOnBothBooks)
{
    const RoundedInvoiceCase& param = GetParam();
    const QString currency = QString::fromLatin1(param.currency);
    const QDateTime day(QDate(2026, 3, 2), QTime(10, 0));
    // A rate of 1 means the invoice is in the book's own currency and needs none. Otherwise the
    // rate is recorded for the invoice's day before the posting, which has to convert with it, and
    // on the first book alone.
    if (param.rate != 1.0) {
        waitForTask(first.currencies().recordRate(NewExchangeRate {.tenantId = tenantId,
                                                                   .fromCurrency = currency,
                                                                   .toCurrency = QStringLiteral("SDG"),
                                                                   .rate = param.rate,
                                                                   .effectiveDate = day}));
    }
    // The invoice form and the point of sale show the total the book stores, before anything is saved.
    InvoiceFormState form;
    PosCartState cart;
    for (const InvoiceLineInput& line : param.lines) {
        // The form gets the same raw inputs as the stored invoice, so its total tests the form's
        // own rounding and not figures already rounded elsewhere.
        form.lines.append(InvoiceFormLine {.description = line.description,
                                           .quantity = line.quantity,
                                           .unitPrice = line.unitPrice,
                                           .discountPercent = line.discountPercent,
                                           .taxPercent = line.taxPercent});
        // A cart line takes its tax from the product, so a product that carries nothing but the
        // rate is enough here.
        Product taxed;
        taxed.taxRate = line.taxPercent;
        // The cart's discount is a percentage as well, so discountPercent goes in unchanged.
        cart.items.append(PosCartItem {.product = taxed,
                                       .quantity = line.quantity,
                                       .unitPrice = line.unitPrice,
                                       .discount = line.discountPercent});
    }
    // Form, cart and stored invoice are held to one expected total. A change to the rounding in
    // one of them alone makes this test fail.
    EXPECT_DOUBLE_EQ(form.totals().total, param.expectedTotal);
    EXPECT_DOUBLE_EQ(cart.grandTotal(), param.expectedTotal);

    InvoiceService sales = first.sales();
    const Invoice made = waitForTask(sales.createSalesInvoice(InvoicePostingRequest {.tenantId = tenantId,
                                                                                     .contactId = addCustomer().id,
                                                                                     .invoiceDate = day,
                                                                                     .lines = param.lines,
                                                                                     .currency = currency}));
    // The entry's id is dereferenced below, and without a posted entry there would be nothing to
    // compare between the books.
    ASSERT_TRUE(made.transactionId.has_value());
    syncBoth();

    // Read again after the sync rather than taken from the posting's result, so a sync that
    // altered the maker's own figures would show.
    const auto madeHere = waitForTask(first.invoices().getInvoiceWithLines(made.id));
    ASSERT_TRUE(madeHere.has_value());
    EXPECT_DOUBLE_EQ(madeHere->invoice.totalAmount, param.expectedTotal);
    const auto pulled = waitForTask(second.invoices().getInvoiceWithLines(made.id));
    ASSERT_TRUE(pulled.has_value());
    EXPECT_DOUBLE_EQ(pulled->invoice.totalAmount, param.expectedTotal);
    EXPECT_DOUBLE_EQ(pulled->invoice.subtotal, madeHere->invoice.subtotal);
    EXPECT_DOUBLE_EQ(pulled->invoice.discountAmount, madeHere->invoice.discountAmount);
    EXPECT_DOUBLE_EQ(pulled->invoice.taxAmount, madeHere->invoice.taxAmount);
    EXPECT_EQ(pulled->invoice.currency, currency);
    // The loop below reads both lists by the same index, so their lengths have to match first.
    ASSERT_EQ(pulled->lines.size(), madeHere->lines.size());
    double linesTotal = 0.0;
    for (qsizetype i = 0; i < pulled->lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(pulled->lines.at(i).lineTotal, madeHere->lines.at(i).lineTotal) << "line " << i;
        linesTotal += pulled->lines.at(i).lineTotal;
    }
    // A small tolerance is allowed because adding doubles one by one can end a last bit away from
    // the stored total.
    EXPECT_NEAR(linesTotal, pulled->invoice.totalAmount, 1e-9) << "the printed lines add up to the printed total";
    // The stand-in holds the same figures as both books.
    const QByteArray token = server
                                 .call(QStringLiteral("POST"),
                                       QStringLiteral("/api/v1/auth/login"),
                                       QJsonObject {{QStringLiteral("email"), accountEmail},
                                                    {QStringLiteral("password"), QStringLiteral("secret123")}})
                                 .body.toObject()
                                 .value(QStringLiteral("access_token"))
                                 .toString()
                                 .toUtf8();
    // Stays empty if the server does not list the invoice. Its total then reads as 0 and the
    // comparison below fails, so a missing invoice cannot pass unnoticed.
    QJsonObject heldByTheServer;
    for (const QJsonValue& item : server.call(QStringLiteral("GET"), QStringLiteral("/api/v1/invoices"), {}, token)
                                      .body.toObject()
                                      .value(QStringLiteral("items"))
                                      .toArray()) {
        if (item.toObject().value(QStringLiteral("id")).toString() == made.id)
            heldByTheServer = item.toObject();
    }
    // Compared exactly, with no tolerance: the amount must come through the JSON and the server as
    // the same double.
    EXPECT_EQ(heldByTheServer.value(QStringLiteral("total_amount")).toDouble(), madeHere->invoice.totalAmount);
    const QJsonArray serverLines = heldByTheServer.value(QStringLiteral("lines")).toArray();
    ASSERT_EQ(serverLines.size(), madeHere->lines.size());
    for (qsizetype i = 0; i < serverLines.size(); ++i)
        EXPECT_EQ(serverLines.at(i).toObject().value(QStringLiteral("line_total")).toDouble(),
                  madeHere->lines.at(i).lineTotal)
            << "line " << i;

    // Its debt, on both books, is the total.
    ASSERT_TRUE(made.debtId.has_value());
    // Nothing has been paid, so the original amount on one book and the remainder on the other are
    // both the invoice's total.
    EXPECT_DOUBLE_EQ(waitForTask(first.debts().getDebt(*made.debtId))->originalAmount, param.expectedTotal);
    EXPECT_DOUBLE_EQ(waitForTask(second.debts().getDebt(*made.debtId))->remainingAmount, param.expectedTotal);

    // The same posted entry: the receivable holds the total in the book's currency.
    ASSERT_EQ(pulled->invoice.transactionId, made.transactionId);
    const QStringList entryHere = entryLines(first, *made.transactionId);
    // Two empty lists would be equal, so an entry without lines has to be ruled out before the
    // books are compared.
    ASSERT_FALSE(entryHere.isEmpty());
    EXPECT_EQ(entryLines(second, *made.transactionId), entryHere);
    // The first line of the entry must debit the converted total and credit nothing. For 65.52
    // dollars at 600 that is 39312.000000 / 0.000000. The conversion is rounded to two decimals:
    // 123,456.78 × 0.000385 = 47.5308…, which posts as 47.53.
    EXPECT_TRUE(entryHere.first().endsWith(
        QStringLiteral(": %1 / %2")
            .arg(QString::number(Money::converted(param.expectedTotal, param.rate, 2).toDouble(), 'f', 6),
                 QString::number(0.0, 'f', 6))))
        << entryHere.join(QLatin1Char('\n')).toStdString();

    // The same figures in both documents, the total among them.
    const QStringList printedHere = printedFigures(*madeHere, QStringLiteral("made-here.pdf"));
    // Looks for the total with two decimals, so that the equality below cannot pass on two
    // documents that agree but leave the total out.
    EXPECT_TRUE(printedHere.contains(QString::number(param.expectedTotal, 'f', 2)))
        << printedHere.join(u' ').toStdString();
    EXPECT_EQ(printedFigures(*pulled, QStringLiteral("pulled.pdf")), printedHere);

    EXPECT_EQ(waitForTask(SyncDao(second.database()).getUnresolvedConflictCount()), 0);
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

InvoiceLineInput
roundedInvoiceLine(double quantity, double unitPrice, double discountPercent = 0, double taxPercent = 0)
{
    // Discount and tax default to 0, so a row states them only where they matter to its rounding.
    return InvoiceLineInput {.description = QStringLiteral("Tea"),
                             .quantity = quantity,
                             .unitPrice = unitPrice,
                             .discountPercent = discountPercent,
                             .taxPercent = taxPercent};
}

// Each row fixes one step of the rounding. Three lines at 0.005 are each held at 0.01 and give
// 0.03, where rounding their sum of 0.015 would give 0.02. Ten percent off 123.45 is 12.345, held
// at 12.35, which leaves 111.10. One and a half times 11372954.35 is 17059431.525, which goes up
// to 17059431.53.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RoundedInvoices,
    ::testing::Values(
        RoundedInvoiceCase {"threeHalfCentLines",
                            {roundedInvoiceLine(1, 0.005), roundedInvoiceLine(1, 0.005), roundedInvoiceLine(1, 0.005)},
                            0.03},
        RoundedInvoiceCase {"tenPercentOff", {roundedInvoiceLine(1, 123.45, 10)}, 111.10},
        // 3 × 19.99 = 59.97, 5 % off 2.9985 → 3.00, 15 % tax on 56.97 → 8.5455 → 8.55; at 600 the book's 39 312.
        RoundedInvoiceCase {"dollarsWithTax", {roundedInvoiceLine(3, 19.99, 5, 15)}, 65.52, "USD", 600},
        // A price is held at the unit before it is multiplied: 1.005 is 1.01, 2.675 is 2.68.
        RoundedInvoiceCase {
            "halfHeldBelowInADouble", {roundedInvoiceLine(1, 1.005), roundedInvoiceLine(1, 2.675)}, 3.69},
        // Past 2^24 a double's spacing is more than the 1e-7 that once nudged halves up.
        RoundedInvoiceCase {"halfPastADoublesCentSpacing", {roundedInvoiceLine(1, 16777216.025)}, 16777216.03},
        RoundedInvoiceCase {"quantityTimesALargePrice", {roundedInvoiceLine(1.5, 11372954.35)}, 17059431.53},
        // A converted price of 3.333 dollars is 3.33 a unit, three of them 9.99.
        RoundedInvoiceCase {"convertedPriceTimesThree", {roundedInvoiceLine(3, 3.333)}, 9.99, "USD", 2600},
        // A currency worth 0.000385 pounds: 123,456.78 of it post 47.53.
        RoundedInvoiceCase {"smallRate", {roundedInvoiceLine(1, 123456.78)}, 123456.78, "EGP", 0.000385}),
    [](const ::testing::TestParamInfo<RoundedInvoiceCase>& row) { return std::string(row.param.name); });

// A server (another one, a broken or a hostile one) hands the second book a copy of an invoice whose figures
// disagree with its lines or with what the book holds: the book's amounts stay as they are, nothing of the copy is
// written, and the sync screen names the invoice.
struct TamperedInvoiceCase
{
    // Begins with "held" where the copy keeps the id of the invoice both books hold, and with
    // "new" where it comes as another invoice.
    const char* name;
    // The server's copy of the invoice the first book made and both hold, changed.
    std::function<void(QJsonObject& copy)> tamper;
};

// Each case starts from an agreeing copy of a stored invoice, changes it through tamper and serves
// it to the second book's pulls. Comparing the amounts as text before and after shows whether
// anything of the copy was written.
class TamperedInvoices : public MoneyOnTwoInstallations, public ::testing::WithParamInterface<TamperedInvoiceCase>
{
protected:
    // The invoice as the server's copy gives it, from the book that made it.
    static QJsonObject serverCopy(const InvoiceWithLines& held, qint64 version)
    {
        // The lines keep their ids, so the copy speaks of the very rows the book holds and a
        // changed price would land on them if it were accepted.
        QJsonArray lines;
        for (const InvoiceLine& line : held.lines) {
            lines.append(QJsonObject {{QStringLiteral("id"), line.id},
                                      {QStringLiteral("description"), line.description},
                                      {QStringLiteral("quantity"), line.quantity},
                                      {QStringLiteral("unit_price"), line.unitPrice},
                                      {QStringLiteral("discount_percent"), line.discountPercent},
                                      {QStringLiteral("tax_percent"), line.taxPercent},
                                      {QStringLiteral("line_total"), line.lineTotal},
                                      {QStringLiteral("line_order"), line.lineOrder}});
        }
        const Invoice& invoice = held.invoice;
        // The caller chooses the version, which decides whether the copy looks newer than the
        // book's own. The other fields repeat what the book holds, so that what a case changes is
        // the one disagreement.
        QJsonObject copy {{QStringLiteral("id"), invoice.id},
                          {QStringLiteral("tenant_id"), invoice.tenantId},
                          {QStringLiteral("invoice_number"), invoice.invoiceNumber},
                          {QStringLiteral("invoice_type"), invoice.invoiceType},
                          {QStringLiteral("invoice_date"), invoice.invoiceDate.toString(Qt::ISODateWithMs)},
                          {QStringLiteral("contact_id"), invoice.contactId.value_or(QString())},
                          {QStringLiteral("currency"), invoice.currency},
                          {QStringLiteral("subtotal"), invoice.subtotal},
                          {QStringLiteral("discount_amount"), invoice.discountAmount},
                          {QStringLiteral("tax_amount"), invoice.taxAmount},
                          {QStringLiteral("total_amount"), invoice.totalAmount},
                          {QStringLiteral("status"), invoice.status},
                          {QStringLiteral("version"), version},
                          {QStringLiteral("lines"), lines}};
        // Present only when the invoice was posted. It lets a copy under a new id still name an
        // entry that the book already holds.
        if (invoice.transactionId)
            copy.insert(QStringLiteral("transaction_id"), *invoice.transactionId);
        return copy;
    }

    // Every amount of the invoice and its lines the book holds, one line each.
    static QString heldAmounts(SyncInstallation& installation, const QString& invoiceId)
    {
        const auto held = waitForTask(installation.invoices().getInvoiceWithLines(invoiceId));
        // A fixed word for an invoice the book does not hold. The test expects it for copies that
        // came under a new id.
        if (!held)
            return QStringLiteral("none");
        // Currency and number of lines stand beside the amounts, so a swapped currency or an added
        // line changes the text even when the sums do not.
        QStringList amounts {QStringLiteral("%1 %2 %3 %4 %5 %6")
                                 .arg(held->invoice.currency)
                                 .arg(held->invoice.subtotal, 0, 'f', 6)
                                 .arg(held->invoice.discountAmount, 0, 'f', 6)
                                 .arg(held->invoice.taxAmount, 0, 'f', 6)
                                 .arg(held->invoice.totalAmount, 0, 'f', 6)
                                 .arg(held->lines.size())};
        // The inputs are listed as well as the line total, so a line repriced under an unchanged
        // invoice total is still noticed.
        for (const InvoiceLine& line : held->lines)
            amounts << QStringLiteral("%1 × %2 − %3 % + %4 % = %5")
                           .arg(line.quantity, 0, 'f', 6)
                           .arg(line.unitPrice, 0, 'f', 6)
                           .arg(line.discountPercent, 0, 'f', 6)
                           .arg(line.taxPercent, 0, 'f', 6)
                           .arg(line.lineTotal, 0, 'f', 6);
        return amounts.join(QLatin1Char('\n'));
    }
};

TEST_P(TamperedInvoices, leaveTheBooksAmountsAsTheyAreAndAreNamedOnTheSyncScreen)
{
    InvoiceService sales = first.sales();
    // The first line is 123.45 less 12.35, so 111.10. The second is two units held at 0.01 each,
    // so 0.02. Together they make the 111.12 checked after the sync.
    const Invoice made = waitForTask(sales.createSalesInvoice(
        InvoicePostingRequest {.tenantId = tenantId,
                               .contactId = addCustomer().id,
                               .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                               .lines = {roundedInvoiceLine(1, 123.45, 10), roundedInvoiceLine(2, 0.005)}}));
    syncBoth();
    const auto held = waitForTask(second.invoices().getInvoiceWithLines(made.id));
    ASSERT_TRUE(held.has_value());
    // 111.10 and two at 0.005 held at 0.01.
    ASSERT_DOUBLE_EQ(held->invoice.totalAmount, 111.12);
    // Taken once both books agree and before any altered copy is served, as the state that must
    // survive both runs below.
    const QString before = heldAmounts(second, made.id);

    // Version 50 makes the copy look newer than the book's, so it cannot be passed over merely for
    // its age. The case about an older version sets its own.
    QJsonObject copy = serverCopy(*held, 50);
    GetParam().tamper(copy);
    // Id and number are read after the change, because the cases with a new invoice replace both,
    // and the conflict must name the number the server sent.
    const QString copyId = copy.value(QStringLiteral("id")).toString();
    const QString copyNumber = copy.value(QStringLiteral("invoice_number")).toString();
    answerEveryPullWith(copy);
    const SyncResult result = second.sync();
    // A copy that is turned away does not fail the run; it is reported through the conflict
    // instead.
    EXPECT_TRUE(result.success) << result.message.toStdString();

    EXPECT_EQ(heldAmounts(second, made.id).toStdString(), before.toStdString());
    // For a new invoice it is not enough that the held one is untouched: no part of the copy may
    // have been stored under its own id.
    if (copyId != made.id) {
        EXPECT_EQ(heldAmounts(second, copyId), QStringLiteral("none"));
    }
    const SyncStatus status = waitForTask(second.service().getStatus());
    ASSERT_EQ(status.conflictCount, 1);
    // Guards the read of the first note below, and shows that one copy gives one note, not one for
    // each figure that disagrees.
    ASSERT_EQ(status.conflictNotes.size(), 1);
    EXPECT_TRUE(status.conflictNotes.first().contains(copyNumber)) << status.conflictNotes.first().toStdString();

    // Seen again on the next run, it is still one conflict.
    EXPECT_TRUE(second.sync().success);
    // The same answer is served on every pull, so without a check for an open conflict the count
    // would grow with each run.
    EXPECT_EQ(waitForTask(second.service().getStatus()).conflictCount, 1);
    EXPECT_EQ(heldAmounts(second, made.id).toStdString(), before.toStdString());
}

void setNumber(QJsonObject& object, const char* key, double value)
{
    // Inserting under a key that exists replaces its value, so this changes a figure in place and
    // leaves the rest of the object alone.
    object.insert(QString::fromLatin1(key), value);
}

// The copy's first line, changed.
void changeFirstLine(QJsonObject& copy, const std::function<void(QJsonObject& line)>& change)
{
    // Qt's JSON values are copies: changing the line or the array does not reach the invoice. Both
    // are therefore written back, the line into the array and the array into the copy. The copy
    // must have at least one line.
    QJsonArray lines = copy.value(QStringLiteral("lines")).toArray();
    QJsonObject line = lines.at(0).toObject();
    change(line);
    lines.replace(0, line);
    copy.insert(QStringLiteral("lines"), lines);
}

// The copy's first line at 223.45 rather than 123.45, and its figures with it: lines and figures agree.
void repriceTogether(QJsonObject& copy)
{
    changeFirstLine(copy, [](QJsonObject& line) {
        setNumber(line, "unit_price", 223.45);
        setNumber(line, "line_total", 201.10);
    });
    setNumber(copy, "subtotal", 223.46);
    setNumber(copy, "discount_amount", 22.35);
    setNumber(copy, "total_amount", 201.11);
}

// The copy as a new invoice of the business: its own id, number and line ids.
void asNewInvoice(QJsonObject& copy)
{
    // The transaction_id, where there is one, is left in place, so the new invoice still names the
    // entry posted for the original. The last case of the list depends on that.
    copy.insert(QStringLiteral("id"), QStringLiteral("a-new-invoice"));
    copy.insert(QStringLiteral("invoice_number"), QStringLiteral("INV-2026-09999"));
    copy.remove(QStringLiteral("status"));
    QJsonArray lines = copy.value(QStringLiteral("lines")).toArray();
    // With their old ids the lines would be the ones already stored under the original invoice,
    // and the case would no longer be about a new one.
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QJsonObject line = lines.at(index).toObject();
        line.insert(QStringLiteral("id"), QStringLiteral("a-new-line-%1").arg(index));
        lines.replace(index, line);
    }
    copy.insert(QStringLiteral("lines"), lines);
}

// The held cases keep the invoice's id and would overwrite stored amounts if accepted; the new
// cases call asNewInvoice first and would add an invoice. The test checks for both outcomes.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TamperedInvoices,
    ::testing::Values(
        TamperedInvoiceCase {"heldTotalAboveItsLines",
                             [](QJsonObject& copy) { setNumber(copy, "total_amount", 211.11); }},
        // Lines and figures that agree with each other, but are not the amounts the book holds and posted.
        TamperedInvoiceCase {"heldLinesAndTotalsRepricedTogether", repriceTogether},
        // A copy no newer than the book's: its header is not taken, its lines must not be either.
        TamperedInvoiceCase {"heldLineRepricedAtAnOlderVersion",
                             [](QJsonObject& copy) {
                                 // Replaces the 50 the test gave the copy, so that it is no newer
                                 // than what the book holds.
                                 copy.insert(QStringLiteral("version"), 1);
                                 // The line agrees with itself, since 1.00 less 10 % is 0.90, and
                                 // the header is left as it was. Only a check on the lines can
                                 // turn this copy away.
                                 changeFirstLine(copy, [](QJsonObject& line) {
                                     setNumber(line, "unit_price", 1.0);
                                     setNumber(line, "line_total", 0.9);
                                 });
                             }},
        TamperedInvoiceCase {"heldInAnotherCurrency",
                             [](QJsonObject& copy) { copy.insert(QStringLiteral("currency"), QStringLiteral("USD")); }},
        TamperedInvoiceCase {"newTotalAboveItsLines",
                             [](QJsonObject& copy) {
                                 asNewInvoice(copy);
                                 // Far above the 111.12 that the copy's lines add up to, while the
                                 // lines themselves stay as they were.
                                 setNumber(copy, "total_amount", 1111.11);
                             }},
        TamperedInvoiceCase {"newLineTotalAboveItsAmounts",
                             [](QJsonObject& copy) {
                                 asNewInvoice(copy);
                                 // Here the line is wrong in itself: its quantity, price and
                                 // discount give 111.10, not 1000.
                                 changeFirstLine(copy, [](QJsonObject& line) { setNumber(line, "line_total", 1000); });
                             }},
        // Figures that agree with its lines, but not with the posted entry the book holds under the id it names.
        TamperedInvoiceCase {"newAgainstThePostedEntryItNames",
                             [](QJsonObject& copy) {
                                 asNewInvoice(copy);
                                 repriceTogether(copy);
                             }}),
    [](const ::testing::TestParamInfo<TamperedInvoiceCase>& row) { return std::string(row.param.name); });

// Copies that agree with their lines go in, whatever order their parts come in: a new invoice whose copy names no
// figures takes those of its lines, and one that came without its lines takes them when they come.
TEST_F(MoneyOnTwoInstallations, aPulledInvoiceThatAgreesWithItsLinesGoesInWhicheverPartsComeFirst)
{
    // One line that agrees with itself: 10 % of 123.45 is 12.345, held at 12.35, which leaves
    // 111.10. The same numbers are expected in both halves of the test.
    const QJsonArray lines {QJsonObject {{QStringLiteral("id"), QStringLiteral("line-1")},
                                         {QStringLiteral("description"), QStringLiteral("Tea")},
                                         {QStringLiteral("quantity"), 1},
                                         {QStringLiteral("unit_price"), 123.45},
                                         {QStringLiteral("discount_percent"), 10},
                                         {QStringLiteral("line_total"), 111.10}}};
    // The parts both invoices share. No figures are named here, so each half adds what it needs to
    // its own copy, and header itself stays unchanged.
    const QJsonObject header {{QStringLiteral("tenant_id"), tenantId},
                              {QStringLiteral("invoice_type"), QStringLiteral("sales")},
                              {QStringLiteral("invoice_date"), QStringLiteral("2026-03-02T10:00:00.000")},
                              {QStringLiteral("version"), 2}};

    QJsonObject withoutFigures = header;
    withoutFigures.insert(QStringLiteral("id"), QStringLiteral("without-figures"));
    withoutFigures.insert(QStringLiteral("invoice_number"), QStringLiteral("INV-A"));
    withoutFigures.insert(QStringLiteral("lines"), lines);
    answerEveryPullWith(withoutFigures);
    ASSERT_TRUE(second.sync().success);
    const auto completed = waitForTask(second.invoices().getInvoiceWithLines(QStringLiteral("without-figures")));
    ASSERT_TRUE(completed.has_value());
    // The copy named none of these figures, so they can only have been worked out from its line.
    EXPECT_DOUBLE_EQ(completed->invoice.subtotal, 123.45);
    EXPECT_DOUBLE_EQ(completed->invoice.discountAmount, 12.35);
    EXPECT_DOUBLE_EQ(completed->invoice.totalAmount, 111.10);

    QJsonObject linesLater = header;
    linesLater.insert(QStringLiteral("id"), QStringLiteral("lines-later"));
    linesLater.insert(QStringLiteral("invoice_number"), QStringLiteral("INV-B"));
    // The reverse of the first half: the figures come without any lines to check them against, and
    // the header must still be taken.
    linesLater.insert(QStringLiteral("subtotal"), 123.45);
    linesLater.insert(QStringLiteral("discount_amount"), 12.35);
    linesLater.insert(QStringLiteral("total_amount"), 111.10);
    answerEveryPullWith(linesLater);
    ASSERT_TRUE(second.sync().success);
    QJsonArray laterLines = lines;
    QJsonObject laterLine = laterLines.at(0).toObject();
    // line-1 already belongs to the first invoice in this book, so the late line needs an id of
    // its own.
    laterLine.insert(QStringLiteral("id"), QStringLiteral("line-2"));
    laterLines.replace(0, laterLine);
    linesLater.insert(QStringLiteral("lines"), laterLines);
    // Raised above the 2 of the first copy, so the one that brings the lines counts as newer than
    // the stored header.
    linesLater.insert(QStringLiteral("version"), 3);
    answerEveryPullWith(linesLater);
    ASSERT_TRUE(second.sync().success);
    const auto joined = waitForTask(second.invoices().getInvoiceWithLines(QStringLiteral("lines-later")));
    ASSERT_TRUE(joined.has_value());
    // Exactly one line shows that the late line joined the stored invoice; the check also guards
    // the read of the first line below.
    ASSERT_EQ(joined->lines.size(), 1);
    EXPECT_DOUBLE_EQ(joined->lines.first().lineTotal, 111.10);
    EXPECT_DOUBLE_EQ(joined->invoice.totalAmount, 111.10);
    // Covers all three runs: neither the missing figures nor the missing lines may have been noted
    // as a disagreement.
    EXPECT_EQ(waitForTask(SyncDao(second.database()).getUnresolvedConflictCount()), 0);
}

} // namespace
} // namespace ledrovo
