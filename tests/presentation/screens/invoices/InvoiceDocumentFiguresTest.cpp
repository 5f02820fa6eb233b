/*
 * Checks that amounts and quantities print alike in the PDF document, the WhatsApp message and the
 * details sheet, whatever number of decimals the invoice's currency has. The parameterised test
 * sets the currency's decimals in the book, stores a two-line invoice, reads it back and looks for
 * the expected figures in the text of those outputs. The last test needs no book: it hands invoice
 * data straight to the PDF service and looks at the quantities.
 */
#include "InvoiceScreenFixture.h"
#include "data/repositories/InvoiceRepository.h"
#include "documents/DocumentReaders.h"
#include "documents/PdfService.h"
#include "documents/SharingService.h"
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"
#include "providers/invoices/InvoiceDetailsActions.h"

#include <QDir>
#include <QLabel>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// One currency setting with two prices that do not fit its decimals or whose line totals do not.
// The expected figures follow from rounding the price first, then the line, then adding: at two
// decimals 1.005 becomes 1.01, and twice that is 2.02.
struct FiguresCase
{
    const char* name;
    const char16_t* currency;
    int decimals;
    double firstPrice; // two of it
    double secondPrice; // one and a half of it
    // The first line's price and total, the second line's total and the invoice's total, as the book holds them.
    // The last is the invoice's total.
    QStringList shown;
    // What a document printing at another number of decimals would show instead.
    QStringList notShown;
};

// Joins the signed-in invoice book with the table of cases, so that each case runs against an
// invoice that was really stored.
class InvoiceDocumentFigures : public InvoiceScreenFixture, public ::testing::WithParamInterface<FiguresCase>
{
protected:
    // Takes a case and hides the fixture's function of the same name that takes an invoice id. The
    // currency's decimals are changed before the invoice is created, because amounts are rounded
    // when they are stored.
    InvoiceWithLines storedInvoice(const FiguresCase& row)
    {
        std::shared_ptr<AppDatabase> book = database();
        testsupport::waitForTask(book->run([&row](sql::Executor& executor) {
            executor.execute(u"UPDATE currencies SET decimals = ? WHERE code = ?"_s,
                             {row.decimals, QString::fromUtf16(row.currency)});
        }));
        const NewInvoice typed {
            .tenantId = tenantId(),
            .invoiceType = u"sales"_s,
            .invoiceDate = now(),
            .lines = {InvoiceLineInput {.description = u"Tea"_s, .quantity = 2, .unitPrice = row.firstPrice},
                      InvoiceLineInput {.description = u"Sugar"_s, .quantity = 1.5, .unitPrice = row.secondPrice}},
            .currency = QString::fromUtf16(row.currency),
        };
        std::shared_ptr<InvoiceRepository> invoices = container().read(invoiceRepositoryProvider);
        const Invoice stored = testsupport::waitForTask(invoices->createInvoice(typed));
        const std::optional<InvoiceWithLines> shown
            = testsupport::waitForTask(invoices->getInvoiceWithLines(stored.id));
        // A missing invoice is reported here, and an empty one is returned in place of
        // dereferencing nothing.
        EXPECT_TRUE(shown);
        return shown.value_or(InvoiceWithLines {});
    }

    // Looks for bare pieces of text, so the figures may stand anywhere in the output. On failure
    // the whole text is printed along with the figure.
    static void expectFigures(const QString& where, const QString& text, const FiguresCase& row)
    {
        for (const QString& figure : row.shown)
            EXPECT_TRUE(text.contains(figure)) << where.toStdString() << " lacks " << figure.toStdString() << "\n"
                                               << text.toStdString();
        for (const QString& figure : row.notShown)
            EXPECT_FALSE(text.contains(figure)) << where.toStdString() << " shows " << figure.toStdString() << "\n"
                                                << text.toStdString();
    }
};

// The document, the WhatsApp message and the details sheet print every amount with the decimals of the invoice's
// currency, and each quantity as it was typed.
TEST_P(InvoiceDocumentFigures, printAtTheInvoiceCurrencysDecimalsAndQuantitiesAsTyped)
{
    const FiguresCase& row = GetParam();
    const InvoiceWithLines shown = storedInvoice(row);
    // If the stored invoice did not carry the new decimals, the later checks would fail for the
    // wrong reason, so the test stops here.
    ASSERT_EQ(shown.decimals, row.decimals);

    const QByteArray bytes
        = testsupport::waitForTask(PdfService::generateInvoicePdf(InvoiceDetailsActions::pdfData(shown, std::nullopt)));
    // The file name contains the case's name, so the cases do not write over each other's
    // document.
    const QString document = documentreaders::pdfText(
        documentreaders::writtenFile(QDir::temp().filePath(u"figures-%1.pdf"_s.arg(QLatin1String(row.name))), bytes));
    expectFigures(u"the document"_s, document, row);
    EXPECT_TRUE(document.contains(u"1.5"_s)) << document.toStdString();
    // The space in "2.0 " matters: without it, the line total 2.02 of the two-decimal case would
    // match.
    EXPECT_FALSE(document.contains(u"2.0 "_s) || document.contains(u"1.50"_s)) << document.toStdString();

    const QString message = SharingService::formatInvoiceMessage(shown);
    expectFigures(u"the message"_s, message, row);
    // The leading spaces are part of the match, so a longer number that ends in 2, such as 12, is
    // not taken for the quantity.
    EXPECT_TRUE(message.contains(u"  2 × "_s) && message.contains(u"  1.5 × "_s)) << message.toStdString();

    auto* sheet = new InvoiceDetailsSheet(container(), router(), &window(), shown.invoice.id);
    show(sheet, desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sheet->shown().has_value(); }));
    const QString total = sheet->findChild<QLabel*>(u"totalLabel"_s)->text();
    // Relies on the invoice's total being the last entry of the list.
    EXPECT_TRUE(total.contains(row.shown.last())) << total.toStdString();
    for (const QString& figure : row.notShown)
        EXPECT_FALSE(total.contains(figure)) << total.toStdString();
}

// The case's name becomes the end of the test's name, so it has to be unique and made of letters
// and digits. The trailing space in "17.47 " keeps that text from matching the correct 17.472.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceDocumentFigures,
    ::testing::Values(
        // 2 × 1.235 = 2.470; 1.5 × 10.001 = 15.0015 → 15.002; 17.472 in all.
        FiguresCase {"threeDecimals",
                     u"SAR",
                     3,
                     1.2345,
                     10.001,
                     {u"1.235"_s, u"2.470"_s, u"15.002"_s, u"17.472"_s},
                     {u"17.47 "_s}},
        // 2 × 1.01 = 2.02; 1.5 × 3.33 = 4.995 → 5.00; 7.02 in all.
        FiguresCase {"twoDecimals", u"USD", 2, 1.005, 3.33, {u"1.01"_s, u"2.02"_s, u"5.00"_s, u"7.02"_s}, {u"7.020"_s}},
        // 2 × 8 = 16; 1.5 × 3 = 4.5 → 5; 21 in all.
        FiguresCase {"wholeUnits", u"SDG", 0, 7.6, 3, {u"16"_s, u"21"_s}, {u"21.00"_s, u"16.00"_s, u"7.60"_s}}),
    [](const auto& row) { return std::string(row.param.name); });

// A returned line's quantity prints with its sign and nothing after it.
TEST(InvoiceDocumentQuantities, printAsTypedWithoutATrailingZero)
{
    InvoicePdfData invoice {.invoiceNumber = u"INV-9"_s,
                            .invoiceDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                            .customerName = u"Ahmed"_s,
                            .currency = u"SDG"_s};
    // An item is a description, a quantity, a price and a total: -2 × 5 = -10, 1 × 3 = 3 and 0.25
    // × 4 = 1.
    invoice.items = {{u"Returned kettle"_s, -2, 5, -10}, {u"Cable"_s, 1, 3, 3}, {u"Rope"_s, 0.25, 4, 1}};
    const QByteArray bytes = testsupport::waitForTask(PdfService::generateInvoicePdf(invoice));
    const QString text
        = documentreaders::pdfText(documentreaders::writtenFile(QDir::temp().filePath(u"quantities.pdf"_s), bytes));
    for (const QString& quantity : {u"-2"_s, u"0.25"_s})
        EXPECT_TRUE(text.contains(quantity)) << quantity.toStdString() << "\n" << text.toStdString();
    // The wrong forms are the same quantities padded with a zero. The space after "1.0 " limits
    // the match to a number that ends there.
    for (const QString& wrong : {u"-2.0"_s, u"1.0 "_s, u"0.250"_s})
        EXPECT_FALSE(text.contains(wrong)) << wrong.toStdString() << "\n" << text.toStdString();
}

} // namespace
} // namespace ledrovo
