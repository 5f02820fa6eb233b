/*
 * Checks the PDF documents by making them, writing them to disk and reading them back with outside
 * tools. An example input goes through a PdfService generator, waitForTask hands over the bytes,
 * and helpers give the page count, fonts and text of the written file. Expected and extracted text
 * both pass through words() before they are compared, so the checks do not depend on glyph forms
 * or spacing. Parameterised suites pair an input with phrases that must and must not appear. The
 * remaining tests cover logos, missing fonts, saving, sharing and file names.
 */
#include "core/services/PdfService.h"

#include "DocumentReaders.h"
#include "DocumentServicesFixture.h"
#include "platform/pdf/PdfFonts.h"
#include "support/LogCapture.h"
#include "support/WaitForTask.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <optional>

using namespace ledrovo;
using namespace documentreaders;
using testsupport::waitForTask;

namespace
{

// Without LEDROVO_TEST_ASSETS in the environment this gives "/fonts", and the checks that look for
// Cairo in a document then depend on what that folder holds.
QString cairoFolder()
{
    return qEnvironmentVariable("LEDROVO_TEST_ASSETS") + QStringLiteral("/fonts");
}

// The invoice of the examples: two lines, a discount, tax, a customer with a telephone and notes.
InvoicePdfData exampleInvoice()
{
    // The amounts agree with each other, so a case that changes one should change the rest: the
    // lines are 2 × 1500 = 3000 and 2.5 × 800 = 2000, the subtotal is 5000, less the discount of
    // 250 is 4750, plus tax of 712.5 is 5462.5. The quantity 2.5 also shows that fractions are
    // printed.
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
    // Folding comes before the removal because NFKC can itself add what is removed next: the
    // isolated form of a vowel mark unfolds into a space and the mark. The other way round, those
    // would stay in the text.
    QString folded = text.normalized(QString::NormalizationForm_KC);
    // Colons, minus signs, bars and full stops stay, so they still count in a comparison. With
    // whitespace gone neighbouring words run together: "-250.00 SDG" is compared as "-250.00SDG",
    // and "المعاملات (2)" as "المعاملات2". An expected phrase must therefore go through words() as
    // well, or its spaces would keep it from matching.
    folded.remove(QRegularExpression(
        QStringLiteral("[\\x{064B}-\\x{0652}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}()\\s]")));
    return folded;
}

// Looks for both Unicode sets of Arabic digits, U+0660 to U+0669 and the extended U+06F0 to
// U+06F9. NFKC does not turn either into Western digits, so the answer is still right for text
// that has been through words().
bool hasArabicIndicDigits(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]")));
}

// Adds the Cairo fonts to the document services fixture. The parameterised suites that render
// documents derive from it, so they run with the same fonts.
class PdfServiceTest : public DocumentServicesFixture
{
protected:
    // Every call in a test names the same document.pdf, so finish reading one document before
    // writing the next; a path kept from an earlier call will lead to the later bytes.
    QString written(const QByteArray& bytes) { return writtenFile(scratchPath(QStringLiteral("document.pdf")), bytes); }

    // As a member, the scope is in place before the test body starts and lasts until the fixture
    // is destroyed, so it covers each document the body makes.
    pdf::PdfFontsScope fonts {{cairoFolder()}};
};

TEST_F(PdfServiceTest, invoiceReadsBackInLogicalOrderWithWesternDigitsOnOnePage)
{
    // The page count, the fonts and the text are all read from this one file, so the three checks
    // speak about the same document.
    const QString path = written(waitForTask(PdfService::generateInvoicePdf(exampleInvoice())));

    EXPECT_EQ(pdfPageCount(path), 1);
    EXPECT_TRUE(pdfFonts(path).contains(QStringLiteral("Cairo")));
    const QString text = words(pdfText(path));
    // contains() needs the letters of a phrase in sequence, so a phrase that came back reversed
    // would fail. The order of the phrases among themselves is not checked. The whole text is
    // printed on a failure, since the phrase alone does not show what was drawn instead.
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
                                 "5000.00 SDG",
                                 "الخصم",
                                 "-250.00 SDG",
                                 "الضريبة",
                                 "712.50 SDG",
                                 "الإجمالي",
                                 "5462.50 SDG",
                                 "ملاحظات:",
                                 "يسلم خلال أسبوع",
                                 "شكراً لتعاملكم معنا",
                                 "تم إنشاء هذه الفاتورة بواسطة تطبيق ليدروفي"})
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
    // The phrases above would still be found if some other number were drawn in Arabic digits, so
    // the whole text is searched for them.
    EXPECT_FALSE(hasArabicIndicDigits(text));
}

// One variation of the example invoice. The name becomes part of the test's name, so it must be
// unique in the suite and made of letters, digits and underscores.
struct InvoiceCase
{
    const char* name;
    // Edits a fresh copy of the example in place, so a case states only what differs and cannot
    // affect another case.
    std::function<void(InvoicePdfData&)> change;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

// PdfServiceTest already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second copy of that base.
class InvoiceVariants : public PdfServiceTest, public ::testing::WithParamInterface<InvoiceCase>
{
};

TEST_P(InvoiceVariants, showsOnlyTheLinesItsInputsAskFor)
{
    InvoicePdfData invoice = exampleInvoice();
    GetParam().change(invoice);
    const QString text = words(pdfText(written(waitForTask(PdfService::generateInvoicePdf(invoice)))));
    // A case needs phrases here even when its point is an absence: a document with no text at all
    // would pass every check for absent phrases.
    for (const char* expected : GetParam().present)
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
    for (const char* unexpected : GetParam().absent)
        EXPECT_FALSE(text.contains(words(QString::fromUtf8(unexpected)))) << unexpected << "\n" << text.toStdString();
}

// An optional field is tried both ways: noCompany resets the names, while englishNameOnly leaves
// an Arabic name that is set but empty, and neither may leave a trace. In the paid case the absent
// phrase decides, because "مدفوعة" is also part of "غير مدفوعة". In noLines the column titles must
// remain; "3000.00" can serve as an absent phrase there because the subtotal still reads 5000.00.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceVariants,
    ::testing::Values(
        InvoiceCase {"noCompany",
                     [](InvoicePdfData& invoice) {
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
                         // With no telephone the "|" must go too, so the line ends at the
                         // customer's name.
                         invoice.customerPhone.reset();
                     },
                     {"العميل: عميل"},
                     {"|", "0923456789"}},
        InvoiceCase {"noDiscountNoTax",
                     [](InvoicePdfData& invoice) {
                         invoice.discount = 0;
                         invoice.tax = 0;
                         // Set along with the other two so that the figures still agree: 5000 - 0
                         // + 0 = 5000. The absent "-0.00" would show a discount line drawn for a
                         // zero.
                         invoice.total = 5000;
                     },
                     {"الإجمالي", "5000.00 SDG"},
                     {"الخصم", "الضريبة", "-0.00"}},
        InvoiceCase {
            "emptyNotes", [](InvoicePdfData& invoice) { invoice.notes = QString(); }, {"الإجمالي"}, {"ملاحظات"}},
        InvoiceCase {"paid", [](InvoicePdfData& invoice) { invoice.isPaid = true; }, {"مدفوعة"}, {"غير مدفوعة"}},
        InvoiceCase {"noLines",
                     [](InvoicePdfData& invoice) { invoice.items.clear(); },
                     {"الصنف", "الكمية", "السعر"},
                     {"سكر", "3000.00"}},
        InvoiceCase {"missingLogoFile",
                     [](InvoicePdfData& invoice) { invoice.logoPath = QStringLiteral("/no/such/logo.png"); },
                     {"شركة النيل للتجارة"},
                     {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Renders the same invoice twice with the same logo path, first with a picture there and then with
// bytes that are no picture. This differs from the missingLogoFile case, where the path leads to
// nothing.
TEST_F(PdfServiceTest, invoiceDrawsAReadableLogoAndSurvivesABrokenOne)
{
    InvoicePdfData invoice = exampleInvoice();
    QImage logo(40, 20, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before it is saved.
    logo.fill(QColor(0x15, 0x65, 0xC0));
    invoice.logoPath = scratchPath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(*invoice.logoPath));
    const QString withLogo = written(waitForTask(PdfService::generateInvoicePdf(invoice)));
    // The -list option prints a row for each picture in the PDF with "image" as its type, and the
    // column titles do not contain that word, so finding it means a picture was embedded. This
    // must run before the second document is written to the same path.
    EXPECT_TRUE(
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), withLogo}).contains(QStringLiteral("image")));

    // Only the file's content changes; invoice.logoPath still points at it, so the next document
    // meets a file that exists but cannot be decoded.
    writtenFile(*invoice.logoPath, QByteArrayLiteral("not a picture"));
    std::optional<testsupport::LogCapture> log(std::in_place);
    const QByteArray bytes = waitForTask(PdfService::generateInvoicePdf(invoice));
    // The lines are copied out before the capture is ended, because log holds nothing after
    // reset(). The checks below read the copy.
    const std::string console = log->loggedLines().join(u'\n').toStdString();
    log.reset();
    EXPECT_NE(console.find("⚠️ Failed to load logo: "), std::string::npos);
    EXPECT_TRUE(words(pdfText(written(bytes))).contains(words(QStringLiteral("شركة النيل للتجارة"))));
}

// Stands outside PdfServiceTest because that fixture would put the Cairo folder in place. It has a
// suite name of its own, since GoogleTest does not allow TEST and TEST_F in one suite.
TEST(PdfFontFallback, missingCairoFilesGiveTheTimesFacesAndTheDocumentStillRenders)
{
    testsupport::TemporaryFolder emptyFolder;
    // Declared after the folder it points to, so it is destroyed first and the folder outlasts it.
    pdf::PdfFontsScope fonts({emptyFolder.path()});
    // The capture starts once the font scope exists, so the expected lines show that the fonts are
    // loaded while the document is made, not when the scope is set up.
    std::optional<testsupport::LogCapture> log(std::in_place);
    const QByteArray bytes = waitForTask(PdfService::generateInvoicePdf(exampleInvoice()));
    const std::string console = log->loggedLines().join(u'\n').toStdString();
    log.reset();

    EXPECT_NE(console.find("📄 Loading Cairo fonts from assets..."), std::string::npos);
    EXPECT_NE(console.find("⚠️ Failed to load Cairo fonts: "), std::string::npos);
    EXPECT_NE(console.find("📌 Using fallback fonts (Times)"), std::string::npos);
    // Asked only after a document has been made, because that is when the load was tried and
    // failed.
    EXPECT_FALSE(pdf::PdfFonts::faces().isCairo);

    const QString path = writtenFile(emptyFolder.filePath(QStringLiteral("fallback.pdf")), bytes);
    EXPECT_EQ(pdfPageCount(path), 1);
    EXPECT_FALSE(pdfFonts(path).contains(QStringLiteral("Cairo")));
    const QString text = words(pdfText(path));
    EXPECT_TRUE(text.contains(words(QStringLiteral("5462.50 SDG"))));
    EXPECT_TRUE(text.contains(words(QStringLiteral("شكراً لتعاملكم معنا"))));

    // A failed load is not retried: the next document neither loads nor reports again.
    testsupport::LogCapture again;
    // An empty debts report is enough here: it needs fonts like any other document, and it shows
    // that the outcome is shared between kinds of document.
    waitForTask(PdfService::generateDebtsReportPdf({}, QStringLiteral("receivable"), 0));
    EXPECT_TRUE(again.loggedLines().filter(QStringLiteral("Cairo")).isEmpty());
}

// Holds a complete summary instead of a change to an example, as the cases have little in common
// beyond the day.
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
    const QString path = written(waitForTask(PdfService::generateDailySummaryPdf(GetParam().summary)));
    // The number of lines differs between the cases, from none to two, and each of these must
    // still fit on one page.
    EXPECT_EQ(pdfPageCount(path), 1);
    const QString text = words(pdfText(path));
    for (const char* expected : GetParam().present)
        EXPECT_TRUE(text.contains(words(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
    for (const char* unexpected : GetParam().absent)
        EXPECT_FALSE(text.contains(words(QString::fromUtf8(unexpected)))) << unexpected << "\n" << text.toStdString();
    EXPECT_FALSE(hasArabicIndicDigits(text));
}

const QDateTime summaryDay(QDate(2026, 12, 14), QTime(0, 0));

// The net is revenue less expenses: 1000 - 400 = 600 is a profit, 250 - 250 = 0 still counts as
// one, and 100 - 150 = -50 appears as 50.00 under the loss title without a sign. Debts do not
// enter it: 300 collected and 120.5 paid leave the 600 as it is. A debt figure given as 0 still
// gets its card, while one left out gets none. The flag on a line chooses its sign, +1000.00 or
// -400.00.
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
    // The first dash stands for the missing account and the second is the minus of the expense.
    // After words() the phrase is "مصروفنثري--75.00", so losing either dash fails the test.
    EXPECT_TRUE(text.contains(words(QStringLiteral("مصروف نثري - -75.00")))) << text.toStdString();
}

// The total is passed to the report beside the debts, so a case must keep it in step with its own
// list.
struct DebtsReportCase
{
    const char* name;
    QList<DebtPdfData> debts;
    const char* debtType;
    double total;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

class DebtsReportVariants : public PdfServiceTest, public ::testing::WithParamInterface<DebtsReportCase>
{
};

// The kind of debt decides the title, so the other kind's wording is among the absent phrases of
// the two cases that list debts.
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

// The total is the sum of each debt's second amount: 400 + 250 + 90 = 740, and 0 + 80 = 80. The
// known states are shown in Arabic, while one the report does not know, "pending", is printed as
// it came. No date is passed in, so the expected 2026/12/14 does not come from the case itself.
// The empty list keeps its heading with (0) but must not draw the table's column titles.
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

TEST_F(PdfServiceTest, saveWritesIntoTheDocumentsFolderAndReplacesAnEarlierFile)
{
    const QString first = waitForTask(PdfService::savePdf(QByteArrayLiteral("%PDF-first"), QStringLiteral("a.pdf")));
    // The second content is shorter on purpose: written over the first without truncating, it
    // would leave "%PDF-2irst" in the file.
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
    // Replaces the fixture's folders for the rest of this test, and is destroyed before the
    // temporary folder it points into.
    PathsRootScope blocked(root.path());
    // The failure happens inside the task, so this relies on waitForTask passing the task's
    // exception on to its caller.
    EXPECT_THROW(waitForTask(PdfService::savePdf(QByteArrayLiteral("%PDF"), QStringLiteral("a.pdf"))),
                 std::runtime_error);
}

TEST_F(PdfServiceTest, shareWritesATemporaryCopyAndHandsItToTheShareDialog)
{
    const QString path
        = waitForTask(PdfService::sharePdf(QByteArrayLiteral("%PDF"), QStringLiteral("فاتورة_INV-1.pdf")));
    EXPECT_EQ(path, temporaryFolder() + QStringLiteral("/فاتورة_INV-1.pdf"));
    EXPECT_TRUE(QFile::exists(path));
    // An assertion that stops the test, because constFirst() below must not be called on an empty
    // list.
    ASSERT_EQ(share().requests().size(), 1);
    // The whole request is compared: no text, the file name as the subject, and the temporary copy
    // as the only file.
    EXPECT_EQ(share().requests().constFirst(),
              (ShareRequest {.text = {}, .subject = QStringLiteral("فاتورة_INV-1.pdf"), .filePaths = {path}}));
}

struct FileNameCase
{
    const char* name;
    // A function rather than a finished string, so the service is called inside the test and not
    // while the cases are being set up.
    std::function<QString()> build;
    const char* expected;
};

// Building a name needs neither fonts nor folders, so this suite does without the fixture.
class DocumentFileNames : public ::testing::TestWithParam<FileNameCase>
{
};

TEST_P(DocumentFileNames, areSafeForAnyFileSystem)
{
    // Compared exactly, without words(), since each character of a file name matters.
    EXPECT_EQ(GetParam().build(), QString::fromUtf8(GetParam().expected));
}

// Each separator or reserved character becomes one underscore and dots stay: "../INV/2026\01:*?"
// gives ".._INV_2026_01___", where the last three underscores stand for the colon, the asterisk
// and the question mark. Month and day are padded to two digits, so 7 March 2026 reads 2026-03-07.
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
