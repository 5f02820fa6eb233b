/*
 * Drives the invoice repository against a book database and reads the results back from the tables
 * and the sync queue. Totals, refused lines and numbering are tables of cases: a row gives an
 * input and what must come out, and a new fixture with its own InvoiceBook runs it. The later
 * tests take single invoices through creation, links, payments and reads. Invoices enter the book
 * in two ways with different effects: createInvoice goes through the repository and queues a sync
 * record, while storeInvoice writes the row as a pull would, already synced and with nothing
 * queued.
 */
#include "InvoiceBook.h"
#include "data/errors/ErrorMessages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace ledrovo::testing
{
namespace
{

const QString sales = QStringLiteral("sales");
const QString purchase = QStringLiteral("purchase");
// A NaN compares false with everything, so a check such as "below zero" lets it through; the
// refusals need cases of their own for it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The arguments run quantity, price, discount %, tax %, so line(2, 50, 10, 15) is two at 50, less
// 10 %, plus 15 %. No item is linked.
InvoiceLineInput line(double quantity, double unitPrice, double discountPercent = 0.0, double taxPercent = 0.0)
{
    return InvoiceLineInput {
        .itemId = std::nullopt,
        .description = QStringLiteral("Item"),
        .quantity = quantity,
        .unitPrice = unitPrice,
        .discountPercent = discountPercent,
        .taxPercent = taxPercent,
    };
}

// --- Totals ---------------------------------------------------------------------------------

struct TotalsCase
{
    // Becomes part of the test's name, so it must be unique in its suite and hold plain letters
    // and digits.
    const char* name;
    QList<InvoiceLineInput> lines;
    // The sum of quantity times price, before discount and tax.
    double subtotal;
    double discount;
    double tax;
    double total;
    // One entry per line in input order, each after its own discount and tax, so that they add up
    // to the total.
    QList<double> lineTotals;
};
// GoogleTest finds this by the argument's namespace and prints the case by name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const TotalsCase& c, std::ostream* out)
{
    *out << c.name;
}

class InvoiceTotals : public ::testing::TestWithParam<TotalsCase>
{
protected:
    InvoiceBook book;
};

// The amounts are compared for exact equality, not within a tolerance. A total left at
// 0.30000000000000004 therefore fails against 0.3, which is how the rounding to cents is held.
TEST_P(InvoiceTotals, areComputedLineByLineWithoutRounding)
{
    const TotalsCase& c = GetParam();
    const Invoice invoice = book.createInvoice(tenantA, sales, c.lines);

    EXPECT_EQ(invoice.subtotal, c.subtotal);
    EXPECT_EQ(invoice.discountAmount, c.discount);
    EXPECT_EQ(invoice.taxAmount, c.tax);
    EXPECT_EQ(invoice.totalAmount, c.total);
    EXPECT_EQ(invoice.paidAmount, 0.0);
    EXPECT_EQ(invoice.status, QStringLiteral("draft"));

    // Read back from the database, so the line totals checked below are the stored ones. The
    // optional may be dereferenced because the invoice was created just above.
    const InvoiceWithLines stored = *RepositoryBook::wait(book.invoices().getInvoiceWithLines(invoice.id));
    // Must stop the test on a mismatch: the loop uses the same index on both lists.
    ASSERT_EQ(stored.lines.size(), c.lineTotals.size());
    for (qsizetype i = 0; i < stored.lines.size(); ++i) {
        // The stored order counts from 0, unlike the line numbers in the messages to the user,
        // which count from 1.
        EXPECT_EQ(stored.lines.at(i).lineOrder, i);
        EXPECT_EQ(stored.lines.at(i).lineTotal, c.lineTotals.at(i)) << "line " << i;
    }
}

// In severalLinesInOrder the lines come to 200 + 10 % = 220, 4 × 25 less 50 % = 50, and 0 × 999 =
// 0. That makes a subtotal of 300, less 50, plus 20, or 270. An invoice without lines is accepted
// with all its amounts at zero, and so is a line of quantity zero.
INSTANTIATE_TEST_SUITE_P(Cases,
                         InvoiceTotals,
                         ::testing::Values(
                             // 2 × 50 = 100, less 10 % = 90, plus 15 % of 90.
                             TotalsCase {"discountThenTax", {line(2, 50, 10, 15)}, 100.0, 10.0, 13.5, 103.5, {103.5}},
                             TotalsCase {"noLines", {}, 0.0, 0.0, 0.0, 0.0, {}},
                             TotalsCase {"fullyDiscounted", {line(1, 80, 100, 15)}, 80.0, 80.0, 0.0, 0.0, {0.0}},
                             // 3 × 0.1 is 0.30000000000000004 in doubles: stored as the cents it is.
                             TotalsCase {"roundedToTheCent", {line(3, 0.1)}, 0.3, 0.0, 0.0, 0.3, {0.3}},
                             // The price 242.857 is held at 242.86: 7 × it is 1,700.02, 14 % of that 238.0028;
                             // each rounded, then added.
                             TotalsCase {"eachAmountRoundedBeforeTheTotal",
                                         {line(7, 242.857, 0, 14), line(1, 0.005)},
                                         1700.03,
                                         0.0,
                                         238.0,
                                         1938.03,
                                         {1938.02, 0.01}},
                             TotalsCase {"severalLinesInOrder",
                                         {line(1, 200, 0, 10), line(4, 25, 50, 0), line(0, 999)},
                                         300.0,
                                         50.0,
                                         20.0,
                                         270.0,
                                         {220.0, 50.0, 0.0}}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Lines refused before anything is stored --------------------------------------------------

struct RefusedLineCase
{
    const char* name;
    InvoiceLineInput line;
    const char* message;
};
void PrintTo(const RefusedLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedInvoiceLine : public ::testing::TestWithParam<RefusedLineCase>
{
protected:
    InvoiceBook book;
};

// What the user reads: the line and the field, and why.
TEST_P(RefusedInvoiceLine, namesTheLineAndTheFieldAndStoresNothing)
{
    const RefusedLineCase& c = GetParam();
    QString shown;
    try {
        book.createInvoice(tenantA, sales, {line(1, 10), c.line});
    } catch (const std::exception& error) {
        // If nothing is thrown, the text stays empty and the comparison below fails, so an
        // accepted line can't pass unnoticed.
        shown = ErrorMessages::forUser(error);
    }
    // The expected texts are Arabic in UTF-8; reading them as Latin-1, as the numbering cases do
    // with their plain ASCII, would garble them.
    EXPECT_EQ(shown, QString::fromUtf8(c.message));

    // The invoice, its lines and its sync record are counted apart, since any one of them left
    // behind would be a half-stored invoice.
    EXPECT_EQ(book.countRows(QStringLiteral("invoices")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("invoice_lines")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), 0);
}

// The amount bound is 10^12 and is checked at two levels. A price of 2e12 fails by itself, while
// 1e7 × 1e7 passes field by field and fails only as a total of 1e14. With quantity and price both
// at 1e200 the quantity is the one named. A discount must lie within 0 to 100; a tax has only its
// lower end tested here.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RefusedInvoiceLine,
    ::testing::Values(
        RefusedLineCase {"negativeQuantity", line(-1, 10), "السطر 2 من الفاتورة: الكمية لا تكون سالبة"},
        RefusedLineCase {"nanQuantity", line(nan, 10), "السطر 2 من الفاتورة: الكمية: قيمة رقمية غير صالحة"},
        RefusedLineCase {"negativePrice", line(1, -10), "السطر 2 من الفاتورة: السعر لا يكون سالباً"},
        RefusedLineCase {"infinitePrice", line(1, infinity), "السطر 2 من الفاتورة: السعر: قيمة رقمية غير صالحة"},
        RefusedLineCase {"discountAbove100", line(1, 10, 150), "السطر 2 من الفاتورة: الخصم بين 0 و 100 %"},
        RefusedLineCase {"negativeDiscount", line(1, 10, -5), "السطر 2 من الفاتورة: الخصم بين 0 و 100 %"},
        RefusedLineCase {"nanDiscount", line(1, 10, nan), "السطر 2 من الفاتورة: الخصم: قيمة رقمية غير صالحة"},
        RefusedLineCase {"negativeTax", line(1, 10, 0, -5), "السطر 2 من الفاتورة: الضريبة لا تكون سالبة"},
        RefusedLineCase {"infiniteTax", line(1, 10, 0, infinity), "السطر 2 من الفاتورة: الضريبة: قيمة رقمية غير صالحة"},
        RefusedLineCase {"quantityPastTheAmountBound",
                         line(1e200, 1e200),
                         "السطر 2 من الفاتورة: الكمية: المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"},
        RefusedLineCase {"pricePastTheAmountBound",
                         line(1, 2e12),
                         "السطر 2 من الفاتورة: السعر: المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"},
        RefusedLineCase {"totalsPastTheAmountBound", line(1e7, 1e7), "مجاميع الفاتورة أكبر من الحد المسموح به"}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Numbering --------------------------------------------------------------------------------

struct ExistingInvoice
{
    // Written out as text; the cases rely on "tenant-a" being the tenant that the test asks a
    // number for.
    const char* tenantId;
    const char* number;
    const char* type;
};

struct NumberingCase
{
    const char* name;
    // The order of the rows has no bearing on the expected number.
    QList<ExistingInvoice> existing; // stored as the server would send them
    QList<const char*> deletedNumbers; // removed again afterwards, as a pulled deletion could
    const char* type;
    const char* expected;
};
void PrintTo(const NumberingCase& c, std::ostream* out)
{
    *out << c.name;
}

class InvoiceNumbering : public ::testing::TestWithParam<NumberingCase>
{
protected:
    InvoiceBook book;
};

// The number is asked for first and the invoice created after it, and both must give the same one:
// asking does not use a number up.
TEST_P(InvoiceNumbering, neverRepeatsANumberOfTheTenant)
{
    const NumberingCase& c = GetParam();
    for (const ExistingInvoice& existing : c.existing) {
        book.storeInvoice(QString::fromLatin1(existing.tenantId),
                          QString::fromLatin1(existing.number),
                          QString::fromLatin1(existing.type));
    }
    // Runs after all the rows are stored and takes them out of the table for good, rather than
    // marking them deleted. The match is on the number alone, whatever the tenant, so a case that
    // deletes should keep its numbers distinct.
    for (const char* number : c.deletedNumbers) {
        RepositoryBook::wait(book.database().deleteWhere(
            book.database().invoices(), sql::where(QStringLiteral("invoice_number = ?"), QString::fromLatin1(number))));
    }

    const QString type = QString::fromLatin1(c.type);
    EXPECT_EQ(RepositoryBook::wait(book.invoices().generateInvoiceNumber(tenantA, type)),
              QString::fromLatin1(c.expected));
    const Invoice created = book.createInvoice(tenantA, type, {line(1, 10)});
    EXPECT_EQ(created.invoiceNumber, QString::fromLatin1(c.expected));
}

// The count of the type's invoices is not enough to number the next one. With only INV-2026-00002
// stored, one invoice exists, and the second number is taken, so the third is due. After a
// deletion two rows are left, 00002 and 00003, and the next is 00004. In the last case no purchase
// exists, yet an expense holds BILL-2026-00001.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceNumbering,
    ::testing::Values(
        NumberingCase {"firstSales", {}, {}, "sales", "INV-2026-00001"},
        NumberingCase {
            "firstPurchaseBesideSales", {{"tenant-a", "INV-2026-00001", "sales"}}, {}, "purchase", "BILL-2026-00001"},
        NumberingCase {
            "secondPurchase", {{"tenant-a", "BILL-2026-00001", "purchase"}}, {}, "purchase", "BILL-2026-00002"},
        NumberingCase {"countDoesNotRestartWithTheYear",
                       {{"tenant-a", "INV-2025-00001", "sales"}, {"tenant-a", "INV-2025-00002", "sales"}},
                       {},
                       "sales",
                       "INV-2026-00003"},
        NumberingCase {
            "oldSaleSpellingCountsAsSales", {{"tenant-a", "INV-2026-00001", "sale"}}, {}, "sales", "INV-2026-00002"},
        NumberingCase {
            "otherTenantsNumbersAreFree", {{"tenant-b", "INV-2026-00001", "sales"}}, {}, "sales", "INV-2026-00001"},
        NumberingCase {
            "pulledNumberAheadOfTheCount", {{"tenant-a", "INV-2026-00002", "sales"}}, {}, "sales", "INV-2026-00003"},
        NumberingCase {"afterADeletedRow",
                       {{"tenant-a", "INV-2026-00001", "sales"},
                        {"tenant-a", "INV-2026-00002", "sales"},
                        {"tenant-a", "INV-2026-00003", "sales"}},
                       {"INV-2026-00001"},
                       "sales",
                       "INV-2026-00004"},
        NumberingCase {"purchaseNumberTakenByAnotherType",
                       {{"tenant-a", "BILL-2026-00001", "expense"}},
                       {},
                       "purchase",
                       "BILL-2026-00002"}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Creation, status and links ---------------------------------------------------------------

class InvoiceRepositoryTest : public ::testing::Test
{
protected:
    InvoiceBook book;
};

TEST_F(InvoiceRepositoryTest, createsADraftWithItsLinesAndQueuesItsCreation)
{
    // The amounts in the payload below follow from this line: 2 × 50 = 100, less 10 % = 90, plus
    // 15 % of 90 = 13.5, together 103.5.
    const InvoiceLineInput tea {
        .itemId = QStringLiteral("p-1"),
        .description = QStringLiteral("شاي"),
        .quantity = 2,
        .unitPrice = 50,
        .discountPercent = 10,
        .taxPercent = 15,
    };
    // The type is given in its old spelling on purpose; both the returned invoice and the queued
    // payload must carry "sales".
    const Invoice invoice = RepositoryBook::wait(book.invoices().createInvoice(NewInvoice {
        .tenantId = tenantA,
        .invoiceType = QStringLiteral("sale"),
        .invoiceDate = RepositoryBook::at(2026, 3, 10),
        .lines = {tea},
        .notes = QStringLiteral("cash"),
        .contactId = QStringLiteral("c-1"),
        .currency = QStringLiteral("USD"),
        .dueDate = RepositoryBook::at(2026, 4, 10),
    }));

    EXPECT_EQ(invoice.invoiceType, sales) << "new invoices are written with the one sales spelling";
    EXPECT_EQ(invoice.invoiceNumber, QStringLiteral("INV-2026-00001"));
    EXPECT_EQ(invoice.currency, QStringLiteral("USD"));
    EXPECT_EQ(invoice.contactId, QStringLiteral("c-1"));
    // Compared in whole seconds, so a difference in the milliseconds does not fail the test.
    EXPECT_EQ(invoice.createdAt.toSecsSinceEpoch(), RepositoryBook::now().toSecsSinceEpoch());
    // A draft has no ledger entry and no debt yet; linkTransaction and linkDebt fill these two in.
    EXPECT_FALSE(invoice.transactionId.has_value());
    EXPECT_FALSE(invoice.debtId.has_value());
    EXPECT_FALSE(invoice.isSynced);

    const QList<PendingSync> queued = book.pendingSyncs();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued.first().entityId, invoice.id);
    EXPECT_EQ(queued.first().entityType, QStringLiteral("invoice"));
    EXPECT_EQ(queued.first().operation, QStringLiteral("create"));
    // Both sides go through payloadJson before they are compared. The dates are written without a
    // time zone, and the line's account is sent as an explicit null although none was given.
    EXPECT_EQ(
        RepositoryBook::payloadJson(queued.first().payload),
        RepositoryBook::payloadJson(
            QStringLiteral(
                "{\"id\":\"%1\",\"subtotal\":100.0,\"tax_amount\":13.5,\"discount_amount\":10.0,\"total_amount\":103.5,"
                "\"contact_id\":\"c-1\",\"invoice_number\":\"INV-2026-00001\",\"invoice_type\":\"sales\","
                "\"invoice_date\":\"2026-03-10T12:00:00.000\",\"due_date\":\"2026-04-10T12:00:00.000\","
                "\"currency\":\"USD\",\"notes\":\"cash\",\"lines\":[{\"item_id\":\"p-1\",\"description\":"
                "\"شاي\",\"quantity\":2.0,\"unit_price\":50.0,\"discount_percent\":10.0,"
                "\"tax_percent\":15.0,\"account_id\":null}]}")
                .arg(invoice.id)));
}

// The refusal hits the lines, one of several tables that a creation writes. The invoice and its
// sync record must go with them, which holds only if all are written in one transaction.
TEST_F(InvoiceRepositoryTest, aLineThatCannotBeStoredLeavesNoInvoice)
{
    book.refuse(QStringLiteral("invoice_lines"), QStringLiteral("INSERT"));

    EXPECT_EQ(thrownMessage([&] { book.createInvoice(tenantA, sales, {line(1, 10)}); }), "invoice_lines refused");

    EXPECT_EQ(book.countRows(QStringLiteral("invoices")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), 0);
}

// Setting the status by hand does not settle the invoice: 30 of 100 stay paid under the status
// "paid". The payload carries the status alone, so that the server's paid sum is not touched
// either.
TEST_F(InvoiceRepositoryTest, updateStatusQueuesTheNewStatusAndKeepsThePaidSum)
{
    const Invoice created = book.createInvoice(tenantA, sales, {line(1, 100)});
    RepositoryBook::wait(book.invoices().recordPayment(created.id, 30));

    const Invoice paid = RepositoryBook::wait(book.invoices().updateStatus(created.id, QStringLiteral("paid")));

    EXPECT_EQ(paid.status, QStringLiteral("paid"));
    EXPECT_EQ(paid.paidAmount, 30.0);
    const PendingSync queued = book.pendingSyncs().last();
    EXPECT_EQ(queued.entityId, created.id);
    EXPECT_EQ(queued.operation, QStringLiteral("update"));
    EXPECT_EQ(queued.payload, QStringLiteral("{\"status\":\"paid\"}"));
}

TEST_F(InvoiceRepositoryTest, updateStatusOfAMissingInvoiceFailsAndQueuesNothing)
{
    // The wording is left open; it is enough that some message comes out.
    EXPECT_NE(thrownMessage([&] {
                  RepositoryBook::wait(book.invoices().updateStatus(QStringLiteral("missing"), QStringLiteral("paid")));
              }),
              "");
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), 0);
}

TEST_F(InvoiceRepositoryTest, linksAndPaymentsMarkTheInvoiceUnsyncedAndQueueNothing)
{
    const Invoice pulled = book.storeInvoice(tenantA, QStringLiteral("INV-2026-00001"), sales, 100.0);
    // Without this the later check for an unsynced invoice would prove nothing, as the row might
    // have started that way.
    ASSERT_TRUE(pulled.isSynced);

    RepositoryBook::wait(book.invoices().linkTransaction(pulled.id, QStringLiteral("entry-1")));
    RepositoryBook::wait(book.invoices().linkDebt(pulled.id, QStringLiteral("debt-1")));
    EXPECT_FALSE(book.invoice(pulled.id).isSynced);
    // Linking a missing invoice passes quietly, unlike updateStatus and recordPayment, which fail
    // on one. The checks below also show that the link did not land on the other invoice.
    RepositoryBook::wait(book.invoices().linkTransaction(QStringLiteral("missing"), QStringLiteral("entry-2")));

    const Invoice stored = book.invoice(pulled.id);
    EXPECT_EQ(stored.transactionId, QStringLiteral("entry-1"));
    EXPECT_EQ(stored.debtId, QStringLiteral("debt-1"));
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), 0);
}

// Each payment adds to the one before it.
TEST_F(InvoiceRepositoryTest, paymentsMoveTheStatusByThePaidSum)
{
    struct Step
    {
        // What is paid in this step; a negative amount takes back part of what was paid.
        double amount;
        // The sum paid so far, after this step.
        double paid;
        const char* status;
    };
    // The total is 100. Paying nothing leaves a draft, 40 makes it partial, 60 more makes it paid
    // at exactly 100, and a further 10 is accepted as an overpayment. Taking back 50 leaves 60 and
    // a partial invoice. Taking back the rest gives 0 but stays partial: once payments have been
    // recorded, the status does not return to draft.
    const Invoice invoice = book.createInvoice(tenantA, sales, {line(1, 100)});
    for (const Step& step : {Step {0, 0, "draft"},
                             Step {40, 40, "partial"},
                             Step {60, 100, "paid"},
                             Step {10, 110, "paid"},
                             Step {-50, 60, "partial"},
                             Step {-60, 0, "partial"}}) {
        const Invoice after = RepositoryBook::wait(book.invoices().recordPayment(invoice.id, step.amount));
        EXPECT_EQ(after.paidAmount, step.paid) << "after paying " << step.amount;
        EXPECT_EQ(after.status, QString::fromLatin1(step.status)) << "after paying " << step.amount;
    }
    // The creation, then one update per payment with the paid amount and status it left.
    const QList<PendingSync> queued = book.pendingSyncs();
    // One creation and six payments; the payment of 0 queues an update as well.
    ASSERT_EQ(queued.size(), 7);
    EXPECT_EQ(queued.last().operation, QStringLiteral("update"));
    EXPECT_EQ(queued.last().payload, QStringLiteral("{\"paid_amount\":0.0,\"status\":\"partial\"}"));
}

TEST_F(InvoiceRepositoryTest, aPaymentThatIsNotAFiniteNumberIsRefused)
{
    const Invoice invoice = book.createInvoice(tenantA, sales, {line(1, 100)});

    for (double amount : {nan, infinity, -infinity}) {
        EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(book.invoices().recordPayment(invoice.id, amount)); }),
                  "The payment amount must be a finite number");
    }
    // 10^12 + 1 is just past the bound. The negative value shows that the bound applies to the
    // size of the payment in either direction.
    for (double amount : {1e12 + 1, -1e20}) {
        EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(book.invoices().recordPayment(invoice.id, amount)); }),
                  "The payment amount must be at most 10^12");
    }
    // None of the refused amounts may have been added. A single NaN would spoil the paid sum for
    // good, because adding to it gives NaN again.
    EXPECT_EQ(book.invoice(invoice.id).paidAmount, 0.0);
}

TEST_F(InvoiceRepositoryTest, aPaymentOnAMissingInvoiceFails)
{
    EXPECT_NE(thrownMessage([&] { RepositoryBook::wait(book.invoices().recordPayment(QStringLiteral("missing"), 5)); }),
              "");
}

// --- Reads ------------------------------------------------------------------------------------

TEST_F(InvoiceRepositoryTest, invoiceWithLinesHasNoContactWhenItsRowIsMissing)
{
    book.addContact(tenantA, QStringLiteral("c-1"), QStringLiteral("Amna"));
    const Invoice known = book.createInvoice(tenantA, sales, {line(1, 10), line(2, 5)}, QStringLiteral("c-1"));
    // This contact id has no row in the contacts table. The invoice keeps the id, and only the
    // joined contact is empty.
    const Invoice walkIn = book.createInvoice(tenantA, sales, {line(1, 10)}, QStringLiteral("walk-in-customer"));

    const InvoiceWithLines withContact = *RepositoryBook::wait(book.invoices().getInvoiceWithLines(known.id));
    ASSERT_TRUE(withContact.contact.has_value());
    EXPECT_EQ(withContact.contact->name, QStringLiteral("Amna"));
    EXPECT_EQ(withContact.lines.size(), 2);

    const InvoiceWithLines withoutContact = *RepositoryBook::wait(book.invoices().getInvoiceWithLines(walkIn.id));
    EXPECT_EQ(withoutContact.invoice.contactId, QStringLiteral("walk-in-customer"));
    EXPECT_FALSE(withoutContact.contact.has_value());
    EXPECT_EQ(withoutContact.lines.size(), 1);

    // A missing invoice gives an empty result instead of an error.
    EXPECT_FALSE(RepositoryBook::wait(book.invoices().getInvoiceWithLines(QStringLiteral("missing"))).has_value());
}

// Sales are 100 + 50 = 150, of which 30 is paid, so 120 is outstanding. Purchases are 80 with
// nothing paid. The deleted 1000 and the other tenant's 7 must show up in none of the four sums.
TEST_F(InvoiceRepositoryTest, statsCountTheOldSaleSpellingAsSalesAndSkipDeletedInvoices)
{
    const Invoice sold = book.createInvoice(tenantA, sales, {line(1, 100)});
    RepositoryBook::wait(book.invoices().recordPayment(sold.id, 30));
    book.storeInvoice(tenantA, QStringLiteral("INV-2026-00009"), QStringLiteral("sale"), 50.0);
    book.createInvoice(tenantA, purchase, {line(1, 80)});
    const Invoice deleted = book.storeInvoice(tenantA, QStringLiteral("BILL-2026-00009"), purchase, 1000.0);
    // Marks the row as deleted and leaves it in the table, so the query itself has to skip it.
    RepositoryBook::wait(book.database().update(book.database().invoices(),
                                                InvoicesCompanion {.deletedAt = RepositoryBook::now()},
                                                sql::where(QStringLiteral("id = ?"), deleted.id)));
    book.createInvoice(tenantB, sales, {line(1, 7)});

    const InvoiceStats stats = RepositoryBook::wait(book.invoices().getStats(tenantA));

    // The extra parentheses keep the macro from splitting the initializer at its commas.
    EXPECT_EQ(
        stats,
        (InvoiceStats {.totalSales = 150, .totalPurchases = 80, .salesOutstanding = 120, .purchasesOutstanding = 80}));
}

TEST_F(InvoiceRepositoryTest, theWatchedListJoinsContactsNewestFirstAndFollowsChanges)
{
    book.addContact(tenantA, QStringLiteral("c-1"), QStringLiteral("Amna"));
    const Invoice older
        = book.storeInvoice(tenantA, QStringLiteral("INV-2026-00001"), sales, 10.0, RepositoryBook::at(2026, 3, 1));
    RepositoryBook::wait(book.invoices().linkTransaction(older.id, QStringLiteral("entry-1")));
    const Invoice newer = book.createInvoice(tenantA, sales, {line(1, 20)}, QStringLiteral("c-1"));
    const Invoice deleted = book.storeInvoice(tenantA, QStringLiteral("INV-2026-00009"), sales);
    RepositoryBook::wait(book.database().update(book.database().invoices(),
                                                InvoicesCompanion {.deletedAt = RepositoryBook::now()},
                                                sql::where(QStringLiteral("id = ?"), deleted.id)));
    book.createInvoice(tenantB, sales, {line(1, 30)});

    QObject context;
    // Each delivery is appended, so the last entry is the list as it stands now.
    QList<QList<InvoiceWithDetails>> emitted;
    book.invoices().watchInvoices(tenantA, &context, [&](const QList<InvoiceWithDetails>& rows) { emitted << rows; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !emitted.isEmpty(); }));

    // A copy, because later deliveries append to the outer list and could move its entries.
    const QList<InvoiceWithDetails> first = emitted.last();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first.at(0).invoice.id, newer.id);
    EXPECT_EQ(first.at(0).contact->name, QStringLiteral("Amna"));
    EXPECT_EQ(first.at(1).invoice.id, older.id);
    EXPECT_FALSE(first.at(1).contact.has_value());

    // Pays the whole 20, so the watched invoice must turn up as paid without the list being asked
    // for again.
    RepositoryBook::wait(book.invoices().recordPayment(newer.id, 20));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return emitted.last().first().invoice.status == QStringLiteral("paid"); }));

    // This changes the contacts table and no invoice. The list shows contact names, so it has to
    // follow that table as well.
    RepositoryBook::wait(book.database().update(book.database().contacts(),
                                                ContactsCompanion {.name = QStringLiteral("Amna Ali")},
                                                sql::where(QStringLiteral("id = ?"), QStringLiteral("c-1"))));
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return emitted.last().first().contact->name == QStringLiteral("Amna Ali"); }));
}

} // namespace
} // namespace ledrovo::testing
