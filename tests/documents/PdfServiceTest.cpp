/*
 * Renders invoices, daily summaries and debts reports with PdfService, writes them to a scratch
 * file and judges them by what pdftotext, pdfinfo, pdffonts and pdfimages read back. Text is
 * compared in two ways: words() folds letter forms and drops blanks to ask whether something is
 * printed, while plain() keeps blanks and line breaks to ask whether it is whole and in order.
 * PdfServiceTest adds the Cairo font folder to the shared fixture's folders, fixed clock and
 * recording share service, and the table-driven suites build on it. The closing tests cover
 * colours, saving, sharing, file permissions and file names.
 */
#include "documents/PdfService.h"

#include "DocumentReaders.h"
#include "DocumentServicesFixture.h"
#include "gui/pdf/PdfFonts.h"
#include "gui/pdf/PdfLayout.h"
#include "support/LogCapture.h"
#include "support/WaitForTask.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace ledrovo;
using namespace documentreaders;
using testsupport::waitForTask;

namespace
{

// The test run must set this variable. Unset, it reads as an empty string and the path becomes
// "/fonts".
QString cairoFolder()
{
    return qEnvironmentVariable("LEDROVO_TEST_ASSETS") + QStringLiteral("/fonts");
}

// The invoice of the examples: two lines, a discount, tax, a customer with a telephone and notes.
InvoicePdfData exampleInvoice()
{
    // The figures agree with one another: 2 x 1500 + 2.5 x 800 = 5000, and 5000 - 250 + 712.5 =
    // 5462.5. Many tests change one field of a copy and still look for these amounts, so a changed
    // figure here has to be followed through all of them. No paid amount is set.
    return {.companyName = QStringLiteral("Nile Trading"),
            .companyNameAr = QStringLiteral("شركة النيل للتجارة"),
            .companyPhone = QStringLiteral("0912345678"),
            .companyAddress = QStringLiteral("شارع الجمهورية, الخرطوم"),
            .taxNumber = QStringLiteral("300-1234"),
            .logoPath = std::nullopt,
            .invoiceNumber = QStringLiteral("INV-2026-0042"),
            .invoiceDate = QDateTime(QDate(2026, 12, 14), QTime(9, 15)),
            .isPaid = false,
            .customerName = QStringLiteral("أحمد علي"),
            .customerPhone = QStringLiteral("0923456789"),
            .currency = QStringLiteral("SDG"),
            .subtotal = 5000,
            .discount = 250,
            .tax = 712.5,
            .total = 5462.5,
            .notes = QStringLiteral("يسلم خلال أسبوع"),
            .items = {{QStringLiteral("سكر أبيض"), 2, 1500, 3000}, {QStringLiteral("أرز"), 2.5, 800, 2000}}};
}

// pdftotext gives the shaped glyphs' presentation forms and ligatures, wraps runs in bidi embedding marks, may
// split a word where the font's glyphs leave a gap, and orders neutral characters (":", parentheses) and vowel
// marks by its own rules. The comparable text is the logical text with the forms folded back (NFKC), without the
// marks, vowel marks, parentheses and whitespace.
QString words(const QString& text)
{
    // Compatibility normalization turns the shaped glyphs back into plain letters; the joined
    // lam-alef glyph, for one, becomes its two letters again.
    QString folded = text.normalized(QString::NormalizationForm_KC);
    // Blanks go as well, so the expected text must pass through this function too or it would
    // never match. The price is that a split word or a moved blank goes unnoticed here; plain() is
    // there for those checks.
    folded.remove(QRegularExpression(
        QStringLiteral("[\\x{064B}-\\x{0652}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}()\\s]")));
    return folded;
}

bool hasArabicIndicDigits(const QString& text)
{
    // Covers both digit sets, the Arabic-Indic one and the extended one used for Persian and Urdu.
    // Normalization leaves these digits as they are, so the check also works on text returned by
    // words().
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]")));
}

class PdfServiceTest : public DocumentServicesFixture
{
protected:
    // Every call writes the same file, so a path from an earlier call in the same test then leads
    // to the newer document.
    QString written(const QByteArray& bytes) { return writtenFile(scratchPath(QStringLiteral("document.pdf")), bytes); }

    // As a member it is set up with the fixture object, before a test body can render anything,
    // and lasts until that object is destroyed.
    pdf::PdfFontsScope fonts {{cairoFolder()}};
};

TEST_F(PdfServiceTest, invoiceReadsBackInLogicalOrderWithWesternDigitsOnOnePage)
{
    // Expected texts include labels, amounts with two decimals and the quantity 2.5, which keeps
    // its fraction without padding. The discount is given as 250 and printed with a minus sign.
    const QString path = written(waitForTask(PdfService::generateInvoicePdf(exampleInvoice())));

    EXPECT_EQ(pdfPageCount(path), 1);
    EXPECT_TRUE(pdfFonts(path).contains(QStringLiteral("Cairo")));
    const QString text = words(pdfText(path));
    for (const char* expected : {"شركة النيل للتجارة",
                                 "Nile Trading",
                                 "هاتف",
                                 "0912345678",
                                 "الرقم الضريبي",
                                 "300-1234",
                                 "فاتورة",
                                 "رقم",
                                 "INV-2026-0042",
                                 "التاريخ",
                                 "2026/12/14",
                                 "غير مدفوعة",
                                 "العميل:",
                                 "أحمد علي",
                                 "0923456789",
                                 "الصنف",
                                 "سكر أبيض",
                                 "1500.00",
                                 "3000.00",
                                 "2.5",
                                 "800.00",
                                 "المجموع الفرعي",
                                 "5000.00 ج.س",
                                 "الخصم",
                                 "-250.00 ج.س",
                                 "الضريبة",
                                 "712.50 ج.س",
                                 "الإجمالي",
                                 "5462.50 ج.س",
                                 "ملاحظات:",
                                 "يسلم خلال أسبوع",
                                 "شكراً لتعاملكم معنا",
                                 "تم إنشاء هذه الفاتورة بواسطة تطبيق ليدروفي"})
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
    // Amounts and dates must be in Western digits even though the text around them is Arabic.
    EXPECT_FALSE(hasArabicIndicDigits(text));
}

// Whatever fonts the machine has (a monospace or fallback face that carries the direction marks, say), every
// character of the page comes from the program's own faces, and a partly paid invoice still fits its page.
TEST_F(PdfServiceTest, partlyPaidInvoiceIsDrawnInTheOwnFacesOnlyOnOnePage)
{
    InvoicePdfData invoice = exampleInvoice();
    // Leaves 5462.5 - 2000 = 3462.5 to pay, the amount expected in the text below.
    invoice.paid = 2000;
    const QString path = written(waitForTask(PdfService::generateInvoicePdf(invoice)));

    EXPECT_EQ(pdfPageCount(path), 1);
    // pdffonts prints two heading lines before its table; mid(2) drops them so that each remaining
    // line is a font.
    const QStringList fontLines = pdfFonts(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    // Without this check an empty table would let the loop below pass having looked at nothing.
    EXPECT_FALSE(fontLines.isEmpty());
    for (const QString& font : fontLines)
        EXPECT_TRUE(font.startsWith(QLatin1String("Cairo"))) << font.toStdString();
    const QString text = words(pdfText(path));
    for (const char* expected : {"هاتف", "الرقم الضريبي", "التاريخ", "مدفوعة جزئياً", "المتبقي", "3462.50 ج.س"})
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
}

// One variation of the example invoice: what to change, which texts must then appear and which
// must not.
struct InvoiceCase
{
    const char* name;
    // Applied to a fresh copy of the example invoice in every run, so no case sees the changes of
    // another.
    std::function<void(InvoicePdfData&)> change;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

// PdfServiceTest is an ordinary fixture, so the parameter support has to be mixed in through
// WithParamInterface for TEST_P to work.
class InvoiceVariants : public PdfServiceTest, public ::testing::WithParamInterface<InvoiceCase>
{
};

TEST_P(InvoiceVariants, showsOnlyTheLinesItsInputsAskFor)
{
    InvoicePdfData invoice = exampleInvoice();
    GetParam().change(invoice);
    // Both lists are looked up as substrings of the folded text. "Paid" in Arabic is contained in
    // "not paid", so the paid cases also have to list the longer phrase as absent.
    const QString text = words(pdfText(written(waitForTask(PdfService::generateInvoicePdf(invoice)))));
    for (const char* expected : GetParam().present)
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
    for (const char* unexpected : GetParam().absent)
        EXPECT_FALSE(text.contains(words(QString::fromUtf8(unexpected)))) << unexpected << "\n" << text.toStdString();
}

// The cases come in opposing pairs, such as only the Arabic or only the English name, or paid with
// and without an amount. Names and notes are also tried as empty strings, which must act like a
// missing value. The last argument turns the name of a case into a test name, so names must be
// unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceVariants,
    ::testing::Values(
        InvoiceCase {"noCompany",
                     [](InvoicePdfData& invoice) {
                         // With every company field missing, the header shows the program's own
                         // name instead of staying blank.
                         invoice.companyName.reset();
                         invoice.companyNameAr.reset();
                         invoice.companyPhone.reset();
                         invoice.companyAddress.reset();
                         invoice.taxNumber.reset();
                     },
                     {"ليدروفو"},
                     {"شركة النيل", "Nile Trading", "0912345678", "الرقم الضريبي"}},
        InvoiceCase {"arabicNameOnly",
                     [](InvoicePdfData& invoice) { invoice.companyName.reset(); },
                     {"شركة النيل للتجارة"},
                     {"Nile Trading", "ليدروفو "}},
        InvoiceCase {"englishNameOnly",
                     [](InvoicePdfData& invoice) { invoice.companyNameAr = QString(); },
                     {"Nile Trading"},
                     {"شركة النيل"}},
        InvoiceCase {"walkInCustomer",
                     [](InvoicePdfData& invoice) {
                         invoice.customerName = QStringLiteral("عميل");
                         // With no telephone the "|" that divides it from the name has to go as
                         // well.
                         invoice.customerPhone.reset();
                     },
                     {"العميل: عميل"},
                     {"|", "0923456789"}},
        InvoiceCase {"noDiscountNoTax",
                     [](InvoicePdfData& invoice) {
                         // A zero discount and a zero tax lose their lines altogether; "-0.00" is
                         // listed as absent because a negated zero would print that way. The total
                         // is lowered to the subtotal to keep the sums consistent.
                         invoice.discount = 0;
                         invoice.tax = 0;
                         invoice.total = 5000;
                     },
                     {"الإجمالي", "5000.00 ج.س"},
                     {"الخصم", "الضريبة", "-0.00"}},
        InvoiceCase {
            "emptyNotes", [](InvoicePdfData& invoice) { invoice.notes = QString(); }, {"الإجمالي"}, {"ملاحظات"}},
        InvoiceCase {"paid", [](InvoicePdfData& invoice) { invoice.isPaid = true; }, {"مدفوعة"}, {"غير مدفوعة"}},
        // What was paid and what remains, as the invoice's sheet and its WhatsApp text give them.
        InvoiceCase {"partlyPaid",
                     [](InvoicePdfData& invoice) { invoice.paid = 2000; },
                     {"مدفوعة جزئياً", "المدفوع", "2000.00 ج.س", "المتبقي", "3462.50 ج.س"},
                     {"غير مدفوعة"}},
        InvoiceCase {"paidInFull",
                     [](InvoicePdfData& invoice) {
                         // Paid flag and amount are both set: the paid line stays, while the line
                         // for the remainder, here zero, is dropped.
                         invoice.isPaid = true;
                         invoice.paid = 5462.5;
                     },
                     {"مدفوعة", "المدفوع", "5462.50 ج.س"},
                     {"غير مدفوعة", "جزئياً", "المتبقي"}},
        InvoiceCase {"nothingPaid", [](InvoicePdfData&) {}, {"غير مدفوعة"}, {"المدفوع", "المتبقي", "جزئياً"}},
        InvoiceCase {"noLines",
                     [](InvoicePdfData& invoice) { invoice.items.clear(); },
                     {"الصنف", "الكمية", "السعر"},
                     {"سكر", "3000.00"}},
        InvoiceCase {"missingLogoFile",
                     [](InvoicePdfData& invoice) { invoice.logoPath = QStringLiteral("/no/such/logo.png"); },
                     {"شركة النيل للتجارة"},
                     {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PdfServiceTest, invoiceDrawsAReadableLogoAndSurvivesABrokenOne)
{
    InvoicePdfData invoice = exampleInvoice();
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(0x15, 0x65, 0xC0));
    invoice.logoPath = scratchPath(QStringLiteral("logo.png"));
    // Fatal if the picture cannot be saved, because the next step would otherwise test a missing
    // logo instead of a readable one.
    ASSERT_TRUE(logo.save(*invoice.logoPath));
    const QString withLogo = written(waitForTask(PdfService::generateInvoicePdf(invoice)));
    // The word "image" stands in the type column of a listed picture and not in the table's
    // heading, so finding it means that a picture was embedded.
    EXPECT_TRUE(
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), withLogo}).contains(QStringLiteral("image")));

    // The same path now holds bytes that no image reader accepts, which is a different case from
    // the missing file in the table above.
    writtenFile(*invoice.logoPath, QByteArrayLiteral("not a picture"));
    // Held in an optional so that reset() can end the capture before the expectations run. The
    // lines have to be copied out first, since the capture is gone afterwards.
    std::optional<testsupport::LogCapture> log(std::in_place);
    const QByteArray bytes = waitForTask(PdfService::generateInvoicePdf(invoice));
    const std::string console = log->loggedLines().join(u'\n').toStdString();
    log.reset();
    EXPECT_NE(console.find("⚠️ Failed to load logo: "), std::string::npos);
    // The logo is dropped and the failure logged, but the invoice itself must still be printed.
    EXPECT_TRUE(words(pdfText(written(bytes))).contains(words(QStringLiteral("شركة النيل للتجارة"))));
}

// Uses no fixture, because PdfServiceTest would put the Cairo folder in force. The scope here
// points at an empty folder, so the first document rendered has to go through the failing load.
TEST(PdfFontFallback, missingCairoFilesGiveTheTimesFacesAndTheDocumentStillRenders)
{
    testsupport::TemporaryFolder emptyFolder;
    pdf::PdfFontsScope fonts({emptyFolder.path()});
    std::optional<testsupport::LogCapture> log(std::in_place);
    const QByteArray bytes = waitForTask(PdfService::generateInvoicePdf(exampleInvoice()));
    const std::string console = log->loggedLines().join(u'\n').toStdString();
    log.reset();

    // The log must tell the whole course: the attempt, the failure and the choice of the fallback
    // faces.
    EXPECT_NE(console.find("📄 Loading Cairo fonts from assets..."), std::string::npos);
    EXPECT_NE(console.find("⚠️ Failed to load Cairo fonts: "), std::string::npos);
    EXPECT_NE(console.find("📌 Using fallback fonts (Times)"), std::string::npos);
    EXPECT_FALSE(pdf::PdfFonts::faces().isCairo);

    // Written into the font folder only after the faces were chosen, so this file has no effect on
    // the load.
    const QString path = writtenFile(emptyFolder.filePath(QStringLiteral("fallback.pdf")), bytes);
    EXPECT_EQ(pdfPageCount(path), 1);
    EXPECT_FALSE(pdfFonts(path).contains(QStringLiteral("Cairo")));
    // Arabic text and amounts must still be readable without Cairo; the fallback may not lose the
    // letters.
    const QString text = words(pdfText(path));
    EXPECT_TRUE(text.contains(words(QStringLiteral("5462.50 ج.س"))));
    EXPECT_TRUE(text.contains(words(QStringLiteral("شكراً لتعاملكم معنا"))));

    // A failed load is not retried: the next document neither loads nor reports again.
    testsupport::LogCapture again;
    // An empty report is enough here, as rendering any document asks for the faces.
    waitForTask(PdfService::generateDebtsReportPdf({}, QStringLiteral("receivable"), 0));
    EXPECT_TRUE(again.loggedLines().filter(QStringLiteral("Cairo")).isEmpty());
}

// A whole summary per case rather than a change to a common one, because the cases differ in
// nearly every figure.
struct DailySummaryCase
{
    const char* name;
    DailySummaryPdfData summary;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

class DailySummaryVariants : public PdfServiceTest, public ::testing::WithParamInterface<DailySummaryCase>
{
};

TEST_P(DailySummaryVariants, showsTheFiguresCardsAndLinesOfTheDay)
{
    // All the cases are short days, so one page is expected; the flow over several pages has its
    // own test further down.
    const QString path = written(waitForTask(PdfService::generateDailySummaryPdf(GetParam().summary)));
    EXPECT_EQ(pdfPageCount(path), 1);
    const QString text = words(pdfText(path));
    for (const char* expected : GetParam().present)
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
    for (const char* unexpected : GetParam().absent)
        EXPECT_FALSE(text.contains(words(QString::fromUtf8(unexpected)))) << unexpected << "\n" << text.toStdString();
    EXPECT_FALSE(hasArabicIndicDigits(text));
}

const QDateTime summaryDay(QDate(2026, 12, 14), QTime(0, 0));

// The net is revenue less expenses: 1000 - 400 = 600 is a profit, 250 - 250 = 0 still counts as a
// profit, and 100 - 150 = -50 is a loss printed as 50.00 without its sign. A debt card depends on
// whether its figure is given, not on its size: debtsPaid = 0 shows the card, an unset
// debtsCollected does not. In the list of transactions income gets a plus and an expense a minus.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DailySummaryVariants,
    ::testing::Values(DailySummaryCase {"profitWithLinesAndBothDebtFigures",
                                        {.day = summaryDay,
                                         .debtsCollected = 300,
                                         .debtsPaid = 120.5,
                                         .transactions
                                         = {{QStringLiteral("بيع نقدي"), 1000, true, QStringLiteral("المبيعات")},
                                            {QStringLiteral("إيجار المحل"), 400, false, std::nullopt}},
                                         .expenses = 400,
                                         .revenue = 1000},
                                        {"ليدروفو",
                                         "الكشف اليومي",
                                         "2026/12/14",
                                         "الإيرادات",
                                         "1000.00",
                                         "المصروفات",
                                         "400.00",
                                         "صافي الربح",
                                         "600.00",
                                         "ديون محصلة",
                                         "300.00",
                                         "ديون مسددة",
                                         "120.50",
                                         "المعاملات (2)",
                                         "بيع نقدي",
                                         "المبيعات",
                                         "+1000.00",
                                         "-400.00",
                                         "شكراً لتعاملكم معنا"},
                                        {"صافي الخسارة", "لا توجد معاملات"}},
                      DailySummaryCase {"evenDayIsAProfitOfZero",
                                        {.day = summaryDay, .expenses = 250, .revenue = 250},
                                        {"صافي الربح", "0.00", "لا توجد معاملات في هذا اليوم"},
                                        {"صافي الخسارة", "المعاملات (", "ديون"}},
                      DailySummaryCase {"lossShowsTheAbsoluteNet",
                                        {.day = summaryDay, .expenses = 150, .revenue = 100},
                                        {"صافي الخسارة", "50.00"},
                                        {"صافي الربح", "-50.00"}},
                      DailySummaryCase {"onlyDebtsPaidGiven",
                                        {.day = summaryDay, .debtsPaid = 0, .expenses = 0, .revenue = 0},
                                        {"ديون مسددة"},
                                        {"ديون محصلة"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PdfServiceTest, dailySummaryLineWithoutAccountShowsADash)
{
    const DailySummaryPdfData summary {.day = summaryDay,
                                       .transactions = {{QStringLiteral("مصروف نثري"), 75, false, std::nullopt}},
                                       .expenses = 75,
                                       .revenue = 0};
    const QString text = words(pdfText(written(waitForTask(PdfService::generateDailySummaryPdf(summary)))));
    // Of the two hyphens the first fills the place of the missing account and the second is the
    // minus sign of the expense. Since words() drops the blanks, the text is matched with both
    // side by side.
    EXPECT_TRUE(text.contains(words(QStringLiteral("مصروف نثري - -75.00")))) << text.toStdString();
}

// The rows, the kind of debt and the total that the caller hands over, with the texts expected in
// or missing from the report.
struct DebtsReportCase
{
    const char* name;
    QList<DebtPdfData> debts;
    // "receivable" selects the title for debts owed to the user; any other word gives the title
    // for debts the user owes.
    const char* debtType;
    double total;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

class DebtsReportVariants : public PdfServiceTest, public ::testing::WithParamInterface<DebtsReportCase>
{
};

// The report's date comes from the fixture's clock, fixed at 2026-12-14, since none is passed in.
TEST_P(DebtsReportVariants, listsTheDebtsUnderTheTitleOfTheirKind)
{
    const DebtsReportCase& debtsCase = GetParam();
    const QString path = written(waitForTask(
        PdfService::generateDebtsReportPdf(debtsCase.debts, QString::fromUtf8(debtsCase.debtType), debtsCase.total)));
    EXPECT_EQ(pdfPageCount(path), 1);
    const QString text = words(pdfText(path));
    for (const char* expected : debtsCase.present)
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
    for (const char* unexpected : debtsCase.absent)
        EXPECT_FALSE(text.contains(words(QString::fromUtf8(unexpected)))) << unexpected << "\n" << text.toStdString();
}

// The totals are the sums of the remaining amounts and not of the original ones: 400 + 250 + 90 =
// 740 and 0 + 80 = 80. Known states are translated, while an unknown one such as "pending" is
// printed as it came. An empty report keeps its heading with a count of 0 and says that there are
// no debts, but prints no column header.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DebtsReportVariants,
    ::testing::Values(
        DebtsReportCase {"receivable",
                         {{QStringLiteral("محمد عثمان"),
                           1000,
                           400,
                           QDateTime(QDate(2027, 1, 5), QTime(0, 0)),
                           QStringLiteral("partial")},
                          {QStringLiteral("غير معروف"), 250, 250, std::nullopt, QStringLiteral("open")},
                          {QStringLiteral("سارة"), 90, 90, std::nullopt, QStringLiteral("pending")}},
                         "receivable",
                         740,
                         {"ليدروفي",
                          "تقرير الديون المستحقة لك",
                          "2026/12/14",
                          "إجمالي الديون:",
                          "740.00",
                          "ج.س",
                          "قائمة الديون (3)",
                          "محمد عثمان",
                          "1000.00",
                          "400.00",
                          "2027/01/05",
                          "جزئي",
                          "مفتوح",
                          "pending",
                          "شكراً لتعاملكم معنا"},
                         {"عليك", "لا توجد ديون"}},
        DebtsReportCase {"payableIsAnyOtherType",
                         {{QStringLiteral("مورد الدقيق"), 500, 0, std::nullopt, QStringLiteral("paid")},
                          {QStringLiteral("مورد الزيت"), 80, 80, std::nullopt, QStringLiteral("cancelled")}},
                         "payable",
                         80,
                         {"تقرير الديون المستحقة عليك", "80.00", "مسدد", "ملغي", "قائمة الديون (2)"},
                         {"المستحقة لك"}},
        DebtsReportCase {"empty", {}, "receivable", 0, {"قائمة الديون (0)", "لا توجد ديون", "0.00"}, {"جهة الاتصال"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// --- Text as typed, pages, order --------------------------------------------------------------------------

// The text pdftotext gives with its blanks and line breaks, without the direction marks it wraps runs in and
// without vowel marks (placed by its own rules); compared as such, a number whose pieces were reordered or a
// word split in two shows.
QString plain(const QString& text)
{
    // Differs from words() in keeping blanks, brackets and letter forms, so this text can show a
    // split word, a reordered number or a shaped glyph that the other one would hide.
    QString cleaned = text;
    cleaned.remove(QRegularExpression(
        QStringLiteral("[\\x{064B}-\\x{0652}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return cleaned;
}

QString plainText(const QString& path)
{
    return plain(pdfText(path));
}

// How often the text occurs in the whole text.
qsizetype occurrences(const QString& text, const QString& part)
{
    // Just the part is cleaned here, so the text must already have come through plain(). Otherwise
    // direction marks inside it would hide matches.
    return text.count(plain(part));
}

// pdftotext moves the blank beside a number in an Arabic line, so the page line is compared without blanks.
bool hasPageNumber(const QString& pageText, int page, int pageCount)
{
    // For page 1 of 2 the text searched for is "صفحة1من2", with the blanks taken out on both
    // sides.
    QString compact = pageText;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    return compact.contains(QStringLiteral("صفحة%1من%2").arg(page).arg(pageCount));
}

// A telephone number that mixes digits with signs which have no direction of their own, the mix
// that an Arabic line can reorder.
struct PhoneCase
{
    const char* name;
    const char* phone;
};

class PhoneAsTyped : public PdfServiceTest, public ::testing::WithParamInterface<PhoneCase>
{
};

// The text layer is compared with its blanks: a number whose pieces the bidirectional algorithm reordered
// ("678 345 912 249+") fails here.
TEST_P(PhoneAsTyped, printsInTheOrderItWasTyped)
{
    InvoicePdfData invoice = exampleInvoice();
    // The same number is set for the customer and the company, as the two stand in different
    // surroundings on the page. Both have to come out as typed, hence the two occurrences expected
    // below.
    invoice.customerPhone = QString::fromUtf8(GetParam().phone);
    invoice.companyPhone = QString::fromUtf8(GetParam().phone);
    const QString text = plainText(written(waitForTask(PdfService::generateInvoicePdf(invoice))));
    EXPECT_EQ(occurrences(text, QString::fromUtf8(GetParam().phone)), 2) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         PhoneAsTyped,
                         ::testing::Values(PhoneCase {"internationalWithBlanks", "+249 912 345 678"},
                                           PhoneCase {"areaCodeInBrackets", "(0123) 456-789"},
                                           PhoneCase {"localWithBlanks", "0912 345 678"},
                                           PhoneCase {"dashes", "+249-91-234-5678"},
                                           PhoneCase {"slash", "0183/456789"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PdfServiceTest, textLayerHoldsTheLettersAsTypedAndWholeWords)
{
    InvoicePdfData invoice = exampleInvoice();
    // The name brings several words whose letters join and break in different ways; the rest of
    // the words checked come from the example's address, company and first line.
    invoice.customerName = QStringLiteral("عبد الرحمن محمد الحسن الجمهورية");
    invoice.invoiceNumber = QStringLiteral("INV-2026/0042");
    const QString text = plainText(written(waitForTask(PdfService::generateInvoicePdf(invoice))));
    // Words as a reader finds them: between blanks and punctuation (pdftotext places a ":" by its own rules).
    const QStringList textWords = text.split(QRegularExpression(QStringLiteral("[\\s:,|]+")), Qt::SkipEmptyParts);
    // The list is searched for equal entries and not for substrings, so a word broken in two or
    // run together with its neighbour is not found.
    for (const char* word : {"الجمهورية", "عبد", "الرحمن", "محمد", "الحسن", "الخرطوم", "للتجارة", "أبيض"})
        EXPECT_TRUE(textWords.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    // The slashes in the number and the date must not make the groups of digits change places.
    EXPECT_TRUE(text.contains(plain(QStringLiteral("INV-2026/0042")))) << text.toStdString();
    EXPECT_TRUE(text.contains(plain(QStringLiteral("2026/12/14")))) << text.toStdString();
    // No shaped presentation forms of Arabic letters.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"))))
        << text.toStdString();
}

TEST_F(PdfServiceTest, purchaseInvoiceNamesTheSupplier)
{
    // Everything but the flag stays as in the sales invoice, so the label for the other party is
    // what makes the difference.
    InvoicePdfData invoice = exampleInvoice();
    invoice.isPurchase = true;
    const QString text = plainText(written(waitForTask(PdfService::generateInvoicePdf(invoice))));
    EXPECT_TRUE(text.contains(plain(QStringLiteral("المورد")))) << text.toStdString();
    EXPECT_FALSE(text.contains(plain(QStringLiteral("العميل")))) << text.toStdString();
}

TEST_F(PdfServiceTest, notesKeepTheirLineBreaks)
{
    InvoicePdfData invoice = exampleInvoice();
    // Mixes both kinds of line ending, as texts from different systems do; each must give one
    // break. The item description below has a break too.
    invoice.notes = QStringLiteral("السطر الأول\nالسطر الثاني\r\nالسطر الثالث");
    invoice.items.first().description = QStringLiteral("كيس سكر\nوزن خمسين كيلو");
    const QString text = plainText(written(waitForTask(PdfService::generateInvoicePdf(invoice))));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // filter() returns the lines containing the text, so one hit means that it was printed once
    // and not torn over two lines.
    for (const char* line : {"السطر الأول", "السطر الثاني", "السطر الثالث", "كيس سكر", "وزن خمسين كيلو"})
        EXPECT_EQ(lines.filter(QString::fromUtf8(line)).size(), 1) << line << "\n" << text.toStdString();
    // One hit each would also come out if the first two notes shared a line, so this looks at the
    // first one's line itself. The next check rules out a break that vanished and left the words
    // joined.
    EXPECT_FALSE(lines.filter(QStringLiteral("السطر الأول")).constFirst().contains(QStringLiteral("الثاني")));
    EXPECT_FALSE(text.contains(plain(QStringLiteral("السطرالثاني"))));
}

TEST_F(PdfServiceTest, longCustomerNameWrapsBesideAWholeTelephone)
{
    InvoicePdfData invoice = exampleInvoice();
    QString name;
    // The piece has 14 characters, so the loop stops at 19 x 14 = 266. The cut at 255 then falls
    // inside a word, after 18 whole pieces and three letters.
    while (name.size() < 255)
        name += QStringLiteral("محمد عبد الله ");
    invoice.customerName = name.left(255).trimmed();
    invoice.customerPhone = QStringLiteral("+249 912 345 678");
    const QString path = written(waitForTask(PdfService::generateInvoicePdf(invoice)));
    const QString text = plainText(path);
    // The number is searched for with its blanks, so a line break in the middle of it would count
    // as a failure.
    EXPECT_TRUE(text.contains(plain(QStringLiteral("+249 912 345 678")))) << text.toStdString();
    // However many lines the name takes, the total has to stay on the first page.
    EXPECT_TRUE(words(pdfPageText(path, 1)).contains(words(QStringLiteral("5462.50 ج.س")))) << text.toStdString();
    EXPECT_EQ(occurrences(text, QStringLiteral("شكراً لتعاملكم معنا")), 1);
}

// Builds an invoice with numbered lines so that each can be found by its own text. The totals stay
// those of the example and are not the sum of these lines, which does not matter to the tests of
// the page flow.
InvoicePdfData longInvoice(int lineCount)
{
    InvoicePdfData invoice = exampleInvoice();
    invoice.items.clear();
    for (int line = 1; line <= lineCount; ++line)
        invoice.items.append({QStringLiteral("صنف تجريبي رقم %1").arg(line), 1, 100, 100});
    invoice.notes = QStringLiteral("يسلم خلال أسبوع\nالدفع نقداً");
    return invoice;
}

// Every page carries its number; the table's header repeats on each page the table reaches; the totals, the
// notes and the footer come once, after the last row.
TEST_F(PdfServiceTest, longInvoiceFlowsOntoFurtherPagesWithEveryLineAndOneFooter)
{
    const QString path = written(waitForTask(PdfService::generateInvoicePdf(longInvoice(45))));
    const int pages = pdfPageCount(path);
    // Stops here if all fits on one page, since the checks below would then say nothing about a
    // page break.
    ASSERT_GE(pages, 2);
    const QString text = plainText(path);
    // The line break at the end of the search text keeps number 4 from being found in number 45.
    // One occurrence means that the row was neither lost at a page break nor printed on both sides
    // of it.
    for (int line = 1; line <= 45; ++line)
        EXPECT_EQ(occurrences(text, QStringLiteral("صنف تجريبي رقم %1\n").arg(line)), 1) << line;
    for (const char* once : {"المجموع الفرعي", "الإجمالي", "ملاحظات:", "الدفع نقداً", "شكراً لتعاملكم معنا"})
        EXPECT_EQ(occurrences(text, QString::fromUtf8(once)), 1) << once;
    for (int page = 1; page <= pages; ++page) {
        const QString pageText = plain(pdfPageText(path, page));
        EXPECT_TRUE(hasPageNumber(pageText, page, pages)) << pageText.toStdString();
        // Asked only of pages that hold rows, because the last page may carry just the totals, the
        // notes and the footer.
        if (pageText.contains(QStringLiteral("صنف تجريبي"))) {
            EXPECT_TRUE(pageText.contains(QStringLiteral("الصنف"))) << page;
        }
    }
    // Totals and footer have to end up on the final page together, not split between two pages.
    const QString lastPage = plain(pdfPageText(path, pages));
    EXPECT_TRUE(lastPage.contains(plain(QStringLiteral("شكراً لتعاملكم معنا"))));
    EXPECT_TRUE(words(lastPage).contains(words(QStringLiteral("5462.50 ج.س"))));
    // The last row comes before the totals.
    EXPECT_LT(text.indexOf(QStringLiteral("صنف تجريبي رقم 45\n")), text.indexOf(QStringLiteral("المجموع الفرعي")));
}

// What the settings and the notes may hold (2,000 characters each, from the forms or from sync): the invoice is
// still one page, its footer and totals on it, and its texts hold no line a name could forge.
struct OnePageCase
{
    const char* name;
    QString header; // every text of the company's header
    QString notes;
};
// GoogleTest finds this function by its argument type and uses it to describe the case; texts of
// 2,000 characters would otherwise have no readable form in the output.
void PrintTo(const OnePageCase& c, std::ostream* out)
{
    *out << c.name;
}

class InvoiceOnOnePage : public PdfServiceTest, public ::testing::WithParamInterface<OnePageCase>
{
};

TEST_P(InvoiceOnOnePage, keepsTheFooterAndTheTotalsOnIt)
{
    InvoicePdfData invoice = exampleInvoice();
    // Pointers to the five members let one loop put the same long text into all of them, so the
    // header meets the worst case in every field at once.
    for (std::optional<QString>* field : {&invoice.companyName,
                                          &invoice.companyNameAr,
                                          &invoice.companyPhone,
                                          &invoice.companyAddress,
                                          &invoice.taxNumber})
        *field = GetParam().header;
    invoice.customerName = GetParam().header;
    // Header and notes are long at the same time, so the room saved by one cannot make up for the
    // other.
    invoice.notes = GetParam().notes;

    const QString path = written(waitForTask(PdfService::generateInvoicePdf(invoice)));
    EXPECT_EQ(pdfPageCount(path), 1);
    // Word by word: beside long left-to-right runs pdftotext may read a line's words in the other order.
    const QString text = words(pdfText(path));
    // The words chosen stand for the parts that must survive: the total, the notes, the footer, an
    // item row and the page number.
    for (const char* shown : {"الإجمالي", "ملاحظات", "لتعاملكم", "أبيض", "صفحة"})
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(shown)))) << shown;
}

// Each text has 2,000 characters: the Arabic pieces are 26 long, giving 2,080 before the cut, and
// the short lines make 500 x 4. The Latin case has no blank at which a line could be broken, and
// the last one asks for a new line after every word.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceOnOnePage,
    ::testing::Values(
        OnePageCase {"longArabic",
                     QStringLiteral("شركة النيل للتجارة العامة ").repeated(80).left(2000),
                     QStringLiteral("يسلم خلال أسبوع من تاريخه ").repeated(80).left(2000)},
        OnePageCase {"wideLatinWithoutBlanks", QString(2000, QLatin1Char('W')), QString(2000, QLatin1Char('W'))},
        OnePageCase {
            "lineBreaksEverywhere", QStringLiteral("سطر\n").repeated(500), QStringLiteral("سطر\n").repeated(500)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PdfServiceTest, dayOfAHundredLinesIsPrintedWhole)
{
    // The revenue is far larger than the lines add up to; it is there to see a long amount printed
    // in one piece on its card.
    DailySummaryPdfData summary {.day = summaryDay, .expenses = 2500, .revenue = 12345678.5};
    // Every second line is income and every third has no account, so both signs and the dash for a
    // missing account occur throughout the table.
    for (int line = 1; line <= 100; ++line)
        summary.transactions.append({QStringLiteral("قيد يومي %1").arg(line),
                                     125.5,
                                     line % 2 == 0,
                                     line % 3 == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("الصندوق"))});
    const QString path = written(waitForTask(PdfService::generateDailySummaryPdf(summary)));
    const int pages = pdfPageCount(path);
    ASSERT_GE(pages, 3);
    const QString text = plainText(path);
    for (int line = 1; line <= 100; ++line)
        EXPECT_EQ(occurrences(text, QStringLiteral("قيد يومي %1\n").arg(line)), 1) << line;
    EXPECT_TRUE(text.contains(plain(QStringLiteral("12345678.50"))));
    EXPECT_EQ(occurrences(text, QStringLiteral("شكراً لتعاملكم معنا")), 1);
    // Stricter than the invoice test: here every page, the last included, must show the table's
    // column header.
    for (int page = 1; page <= pages; ++page) {
        const QString pageText = plain(pdfPageText(path, page));
        EXPECT_TRUE(hasPageNumber(pageText, page, pages)) << page;
        EXPECT_TRUE(pageText.contains(QStringLiteral("الوصف"))) << page;
    }
}

TEST_F(PdfServiceTest, debtsReportListsEveryDebtWithWhatIsOwedFirst)
{
    QList<DebtPdfData> debts;
    // Settled counter-sale debts first in the given order, as the debts list hands them over.
    for (int index = 1; index <= 20; ++index)
        debts.append({QStringLiteral("غير معروف"), 50, 0, std::nullopt, QStringLiteral("paid")});
    // The remaining amounts run from 10 to 200 and add up to 10 x 210 = 2100, the total passed
    // below. They are given in rising order, the reverse of what the report has to print.
    for (int index = 1; index <= 20; ++index)
        debts.append({QStringLiteral("زبون رقم %1").arg(index),
                      1000,
                      10.0 * index,
                      QDateTime(QDate(2027, 1, index), QTime(0, 0)),
                      index % 2 == 0 ? QStringLiteral("partial") : QStringLiteral("open")});
    const QString path
        = written(waitForTask(PdfService::generateDebtsReportPdf(debts, QStringLiteral("receivable"), 2100)));
    const int pages = pdfPageCount(path);
    ASSERT_GE(pages, 2);
    const QString text = plainText(path);
    // pdftotext places brackets beside a number in an Arabic line by its own rules.
    EXPECT_TRUE(words(text).contains(words(QStringLiteral("قائمة الديون (40)"))));
    // The settled debts move to the end but none of the twenty may be merged or left out.
    EXPECT_EQ(occurrences(text, QStringLiteral("غير معروف")), 20);
    // Largest remaining amount first: 200.00 (number 20) down to 10.00 (number 1), then the settled ones.
    qsizetype previous = -1;
    // Walks from the largest amount down and wants each customer further on in the text than the
    // one before. As in the invoice test, the line break keeps number 2 from matching number 20.
    for (int index = 20; index >= 1; --index) {
        const qsizetype position = text.indexOf(QStringLiteral("زبون رقم %1\n").arg(index));
        // A missing customer gives -1; stopping here names that row instead of letting the order
        // checks after it fail as well.
        ASSERT_GE(position, 0) << index;
        EXPECT_GT(position, previous) << index;
        previous = position;
    }
    // The first settled debt has to come after number 1, the smallest open one.
    EXPECT_GT(text.indexOf(QStringLiteral("غير معروف")), previous);
    EXPECT_TRUE(plain(pdfPageText(path, 1)).contains(QStringLiteral("زبون رقم 20")));
    EXPECT_EQ(occurrences(text, QStringLiteral("شكراً لتعاملكم معنا")), 1);
}

TEST_F(PdfServiceTest, debtsReportTotalsEachCurrencyOnItsOwn)
{
    // The same customer owes in both currencies, so grouping by name cannot hide the difference:
    // 10000 SDG and 10 USD, whose plain sum is 10010.
    const QList<DebtPdfData> debts {
        {QStringLiteral("أحمد"), 18000, 10000, std::nullopt, QStringLiteral("partial"), QStringLiteral("SDG")},
        {QStringLiteral("أحمد"), 10, 10, std::nullopt, QStringLiteral("open"), QStringLiteral("USD")},
    };
    // The screen hands over the plain sum; with two currencies the document must not print it.
    const QString path
        = written(waitForTask(PdfService::generateDebtsReportPdf(debts, QStringLiteral("receivable"), 10010)));
    const QString text = plain(plainText(path));
    // The sum passed in must be ignored, and the remaining amounts appear under their own
    // currencies.
    EXPECT_FALSE(text.contains(QStringLiteral("10010"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10000.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("USD"))) << text.toStdString();
}

// An accent colour of a figure card, tried against the pale card colour derived from it.
struct ContrastCase
{
    const char* name;
    QColor accent;
};

class TintedCardText : public ::testing::TestWithParam<ContrastCase>
{
};

// The day sheet's figure cards: text in the accent's hue on the accent's light tint.
TEST_P(TintedCardText, readsAtLeastFourAndAHalfToOne)
{
    const QColor accent = GetParam().accent;
    const QColor hsl = accent.toHsl();
    // Keeps hue and saturation and raises the lightness by 40 percent, held at 1 because fromHslF
    // takes no more. The revenue green has a lightness of about 0.49, so its tint lies near 0.69.
    const QColor tint
        = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::min(1.0f, hsl.lightnessF() * 1.4f), 1.0f);
    // Makes sure that the case is worth testing: the accent itself must be too pale on its tint,
    // or returning it unchanged would pass.
    EXPECT_LT(pdf::contrastRatio(accent, tint), 4.5);
    const QColor ink = pdf::readableOn(accent, tint);
    EXPECT_GE(pdf::contrastRatio(ink, tint), 4.5);
    // The ink may differ in lightness but has to stay recognizable as the accent. Hue runs from 0
    // to 1 here, so 0.02 is about 7 degrees of the colour circle.
    EXPECT_NEAR(ink.toHsl().hslHueF(), hsl.hslHueF(), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         TintedCardText,
                         ::testing::Values(ContrastCase {"revenueGreen", QColor(0x4C, 0xAF, 0x50)},
                                           ContrastCase {"expensesRed", QColor(0xF4, 0x43, 0x36)},
                                           ContrastCase {"profitBlue", QColor(0x21, 0x96, 0xF3)},
                                           ContrastCase {"lossOrange", QColor(0xFF, 0x98, 0x00)},
                                           ContrastCase {"collectedTeal", QColor(0x00, 0x96, 0x88)},
                                           ContrastCase {"paidPurple", QColor(0x9C, 0x27, 0xB0)}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PdfServiceTest, saveWritesIntoTheDocumentsFolderAndReplacesAnEarlierFile)
{
    // The second content is shorter than the first, so a file that was overwritten without being
    // cut would read "%PDF-2irst" below.
    const QString first = waitForTask(PdfService::savePdf(QByteArrayLiteral("%PDF-first"), QStringLiteral("a.pdf")));
    const QString second = waitForTask(PdfService::savePdf(QByteArrayLiteral("%PDF-2"), QStringLiteral("a.pdf")));
    EXPECT_EQ(first, documentsFolder() + QStringLiteral("/a.pdf"));
    EXPECT_EQ(second, first);
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("%PDF-2"));
    // Saving alone must not open the share dialog.
    EXPECT_TRUE(share().requests().isEmpty());
}

TEST_F(PdfServiceTest, saveIntoAFolderThatCannotBeCreatedFails)
{
    // A file where the documents folder should be: nothing can be written below it.
    testsupport::TemporaryFolder root;
    writtenFile(root.filePath(QStringLiteral("Documents")), QByteArrayLiteral("in the way"));
    // Takes the place of the fixture's own root until the end of the test, so the documents folder
    // now resolves to the path where the plain file lies.
    PathsRootScope blocked(root.path());
    // The failure must reach the caller as an exception out of the awaited task and not as an
    // empty path.
    EXPECT_THROW(waitForTask(PdfService::savePdf(QByteArrayLiteral("%PDF"), QStringLiteral("a.pdf"))),
                 std::runtime_error);
}

TEST_F(PdfServiceTest, shareWritesACopyOfTheUsersAloneAndHandsItToTheShareDialog)
{
    // Under this mask a file created in the ordinary way is readable by everyone, so the
    // owner-only mode checked below can only come from the service. The mask belongs to the whole
    // process, which is why it is put back before the expectations.
    const mode_t previous = ::umask(022);
    const QString path
        = waitForTask(PdfService::sharePdf(QByteArrayLiteral("%PDF"), QStringLiteral("فاتورة_INV-1.pdf")));
    ::umask(previous);
    // Not the system's temporary folder, which every user can list: a folder of the user's own.
    EXPECT_EQ(path, sharedFolder() + QStringLiteral("/فاتورة_INV-1.pdf"));
    EXPECT_NE(QFileInfo(path).path(), temporaryFolder());
    EXPECT_TRUE(QFile::exists(path));
    // Qt reports the rights of the current user next to those of the owner, so the user flags are
    // masked out. A right for the group or for others would remain and fail the comparison.
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // The folder must be closed to others as well, since its listing alone would give away the
    // file names. Here the user flags are not masked out and so have to be listed.
    EXPECT_EQ(QFileInfo(sharedFolder()).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                  | QFile::ExeUser);
    ASSERT_EQ(share().requests().size(), 1);
    // The subject is the full file name with its extension, unlike the Excel share, which passes
    // the base name.
    EXPECT_EQ(share().requests().constFirst(),
              (ShareRequest {.text = {}, .subject = QStringLiteral("فاتورة_INV-1.pdf"), .filePaths = {path}}));
}

TEST_F(PdfServiceTest, aSavedDocumentIsTheUsersAloneAndTheDocumentsFolderKeepsItsMode)
{
    // Taken before saving, to compare with afterwards: restricting the document must not spread to
    // the folder, which may hold other things of the user's.
    const QFile::Permissions documentsBefore = QFileInfo(documentsFolder()).permissions();
    const mode_t previous = ::umask(022);
    const QString path = waitForTask(PdfService::savePdf(QByteArrayLiteral("%PDF"), QStringLiteral("a.pdf")));
    ::umask(previous);
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFileInfo(documentsFolder()).permissions(), documentsBefore);
}

// A file name to build and the exact result expected.
struct FileNameCase
{
    const char* name;
    // A function and not a finished string, so the name is built while the test runs and a failure
    // there belongs to its case.
    std::function<QString()> build;
    const char* expected;
};

class DocumentFileNames : public ::testing::TestWithParam<FileNameCase>
{
};

TEST_P(DocumentFileNames, areSafeForAnyFileSystem)
{
    EXPECT_EQ(GetParam().build(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    DocumentFileNames,
    ::testing::Values(FileNameCase {"invoice",
                                    [] { return PdfService::invoiceFileName(QStringLiteral("INV-0001")); },
                                    "فاتورة_INV-0001.pdf"},
                      FileNameCase {"invoiceNumberWithSeparators",
                                    [] { return PdfService::invoiceFileName(QStringLiteral("../INV/2026\\01:*?")); },
                                    "فاتورة_.._INV_2026_01___.pdf"},
                      FileNameCase {"dailySummary",
                                    [] { return PdfService::dailySummaryFileName(QDate(2026, 3, 7)); },
                                    "كشف_يومي_2026-03-07.pdf"},
                      FileNameCase {"receivableReport",
                                    [] { return PdfService::debtsReportFileName(QStringLiteral("receivable")); },
                                    "تقرير_الديون_المستحقة_لك.pdf"},
                      FileNameCase {"payableReport",
                                    [] { return PdfService::debtsReportFileName(QStringLiteral("payable")); },
                                    "تقرير_الديون_المستحقة_عليك.pdf"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
