// An invoice pulled again is compared on what defines it (its lines, figures and currency), not on the paid amount
// and status its payments make here: a joining installation and a later copy within one answer.

#include "BookComparison.h"
#include "TwoInstallations.h"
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
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    QStringList serverArguments;
};

// The parameter is a command line for the server, so one test body runs unchanged against servers
// that answer differently.
class JoiningWithPaidInvoices : public ::testing::TestWithParam<JoinServerCase>
{
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be read in
    // a member's initializer. Each case gets a server process of its own and shares no rows with
    // the other.
    CloudServerProcess server {GetParam().serverArguments};
};

// The first installation syncs, takes further payments and syncs again, and only then does the
// second join. The expected 55 can therefore come only from both payments counted together, not
// from the figure on an invoice as first sent.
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
    // Two units at half the price give the price back, so with the 5 of the second line the lines
    // add up to 120 and 245. Both stay above the 55 paid in the end.
    for (double price : {115.0, 240.0}) {
        const Invoice invoice = waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
            .tenantId = tenantId,
            .contactId = customer.id,
            .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = price / 2},
                      InvoiceLineInput {.description = QStringLiteral("Sugar"), .quantity = 1, .unitPrice = 5}}}));
        // Paid before the first run, so the invoice already carries a payment of 15 when the
        // server first hears of it.
        first.payInvoice(invoice.id, 15);
        invoiceIds.append(invoice.id);
    }
    // This run has to stand between the two payments. Without it the server would first hear of
    // the invoices with all 55 paid, and no older paid amount would be left to compare.
    ASSERT_TRUE(first.sync().success);
    for (const QString& id : invoiceIds)
        first.payInvoice(id, 40);
    ASSERT_TRUE(first.sync().success);

    SyncInstallation second {server.baseUrl()};
    second.logIn(accountEmail);
    // The second run meets a book that already holds the invoices, where the first met an empty
    // one. Conflicts are counted after both, so one raised by comparing a held invoice again shows
    // as well.
    for (int run = 0; run < 2; ++run) {
        const SyncResult result = second.sync();
        ASSERT_TRUE(result.success) << result.message.toStdString();
    }

    // Counts resolved conflicts too, so one that was raised and then settled by itself would still
    // fail the test.
    EXPECT_EQ(second.count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
    for (const QString& id : invoiceIds) {
        const auto held = waitForTask(second.invoices().getInvoiceWithLines(id));
        ASSERT_TRUE(held.has_value());
        // 15 and 40 make 55. A book that took over the paid amount of an older copy would hold
        // less.
        EXPECT_DOUBLE_EQ(held->invoice.paidAmount, 55.0);
        EXPECT_EQ(held->lines.size(), 2);
    }
    // The checks above look at two fields of the invoices; this one compares the books as wholes,
    // so a difference in another row is found too.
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
    // The end of the test's name, under the same rule as in the cases above.
    const char* name;
    // Edits the later copy in place, after its version is raised. It starts as a full copy of the
    // earlier one, so a case states only what differs.
    std::function<void(QJsonObject& copy)> change;
    // Compared with the count in the sync status. At 0 there are no notes to look through, at 1
    // the single note must name the invoice.
    int expectedConflicts;
};

// TwoInstallations already brings the GoogleTest fixture, so only the parameter interface is
// added. TestWithParam would bring a second ::testing::Test base and make the class ambiguous.
class LaterCopyInOneAnswer : public testing::TwoInstallations, public ::testing::WithParamInterface<LaterCopyCase>
{
protected:
    // The copy agrees with itself: 2 at 50 is 100, which is also the subtotal and the total, and
    // 40 paid of 100 fits the status "partial". A conflict can then come only from what a case
    // changes.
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

// The server's own answers are replaced by a prepared one with both copies in it. The invoice is
// in neither book beforehand, so the later copy has only the earlier one to be compared with.
TEST_P(LaterCopyInOneAnswer, isComparedWithTheCopyJustWritten)
{
    const QJsonObject earlier = invoiceCopy();
    QJsonObject later = earlier;
    // The higher version makes this the newer copy of the same id; with equal versions it could
    // pass for a repeat.
    later.insert(QStringLiteral("version"), 2);
    GetParam().change(later);
    QJsonArray changes;
    // The order matters: the earlier copy has to be written before the later one is looked at.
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
    // The plain list of invoices answers with nothing, so the two copies in the pull are the only
    // ones this run gets from these two routes.
    server.setFault(QStringLiteral("GET"),
                    QStringLiteral("/api/v1/invoices"),
                    200,
                    QJsonObject {{QStringLiteral("items"), QJsonArray {}}},
                    0,
                    0);

    const SyncResult result = second.sync();

    ASSERT_TRUE(result.success) << result.message.toStdString();
    const SyncStatus status = waitForTask(second.service().getStatus());
    // An assertion that stops the test, because the loop over the notes would pass without
    // checking anything if a conflict were missing.
    ASSERT_EQ(status.conflictCount, GetParam().expectedConflicts);
    for (const QString& note : status.conflictNotes)
        EXPECT_TRUE(note.contains(QStringLiteral("«INV-2026-00077»"))) << note.toStdString();
    const auto held = waitForTask(second.invoices().getInvoiceWithLines(QStringLiteral("invoice-1")));
    ASSERT_TRUE(held.has_value());
    // The total is 100 in every case. In the repriced case a 120 here would mean that the
    // conflicting copy had been written over the first.
    EXPECT_DOUBLE_EQ(held->invoice.totalAmount, 100.0);
    // The copy without lines must not take away the line already held, and a later copy with lines
    // must not add a second one.
    ASSERT_EQ(held->lines.size(), 1);
    EXPECT_DOUBLE_EQ(held->lines.first().unitPrice, 50.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    LaterCopyInOneAnswer,
    ::testing::Values(LaterCopyCase {"olderPaidAmountAndStatus",
                                     [](QJsonObject& copy) {
                                         // The paid amount goes from 40 to 0 and the status from
                                         // "partial" to "draft", while the lines and the total
                                         // stay, so no conflict is expected.
                                         copy.insert(QStringLiteral("paid_amount"), 0);
                                         copy.insert(QStringLiteral("status"), QStringLiteral("draft"));
                                     },
                                     0},
                      LaterCopyCase {"sameFiguresWithoutTheirLines",
                                     [](QJsonObject& copy) { copy.remove(QStringLiteral("lines")); },
                                     0},
                      LaterCopyCase {"aLineRepricedWithItsFigures",
                                     [](QJsonObject& copy) {
                                         // Qt's JSON types are values: the array and the line
                                         // taken out here are copies, so the line has to be put
                                         // back into the array and the array into the invoice, or
                                         // the change is lost.
                                         QJsonArray lines = copy.value(QStringLiteral("lines")).toArray();
                                         QJsonObject line = lines.at(0).toObject();
                                         line.insert(QStringLiteral("unit_price"), 60);
                                         line.insert(QStringLiteral("line_total"), 120);
                                         lines.replace(0, line);
                                         copy.insert(QStringLiteral("lines"), lines);
                                         // The figures move with the line, 2 at 60 being 120, so
                                         // the later copy still adds up. The conflict comes from
                                         // its difference to the held copy and not from a wrong
                                         // sum.
                                         copy.insert(QStringLiteral("subtotal"), 120);
                                         copy.insert(QStringLiteral("total_amount"), 120);
                                     },
                                     1}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
