/*
 * Checks the workbooks that ExcelService builds by writing their bytes to a scratch file,
 * unzipping the XML parts and comparing cells by reference. An XLSX cell holds indexes rather than
 * its text and look, so readWorkbook first loads the shared strings and the styles and then
 * resolves the sheet's cells against them into one Workbook. The statement tests fix the exact row
 * of titles, headings, entries and totals, so adding or dropping a row in a statement moves every
 * reference below it. The last two tests leave the XML aside and follow arbitrary bytes through
 * saving and sharing, using the fixture's documents folder and recording share service.
 */
#include "documents/ExcelService.h"

#include "DocumentReaders.h"
#include "DocumentServicesFixture.h"
#include "support/WaitForTask.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace ledrovo;
using namespace documentreaders;
using testsupport::waitForTask;

namespace
{

// One cell with its indexes already resolved: readWorkbook replaces the shared string number and
// the style number with what they point to.
struct Cell
{
    QString value; // the text, or the number as written
    QString fill; // "RRGGBB" of a solid fill, "" without one
    bool isBold = false;
    // A format id that is neither built in below nor declared in the styles part comes out as "?",
    // so an unknown format cannot pass for General.
    QString numberFormat; // the format code, "" for General
};

// The parts of the written workbook that the statements set: sheet names, merged ranges, and every cell with
// its value and fill, read from the unzipped XML.
struct Workbook
{
    // Kept raw for the view and print settings, which belong to the sheet and not to a cell.
    QString sheetXml;
    // Kept raw for the defined names; the print titles are stored here and not in the sheet's own
    // part.
    QString workbookXml;
    QStringList sheetNames;
    // In the order the sheet lists them. The tests compare the whole list, so order and count
    // matter as well as the ranges.
    QStringList merges;
    // Holds just the cells that have an element in the sheet, so contains() tells a blank spacer
    // row from a cell written with an empty value.
    QMap<QString, Cell> cells;

    // A reference that is not in the map gives "", the same as an empty cell. Where the difference
    // matters, a test has to ask cells.contains instead.
    QString value(const QString& reference) const { return cells.value(reference).value; }
    QString fill(const QString& reference) const { return cells.value(reference).fill; }
    QString numberFormat(const QString& reference) const { return cells.value(reference).numberFormat; }
};

// Collects the attributes of the elements with this local name at any depth, in document order.
// The loop also ends on malformed XML, because atEnd() turns true on an error; an empty part
// therefore gives an empty list, and the comparison in the test fails.
QList<QXmlStreamAttributes> elements(const QString& xml, const QString& name)
{
    QList<QXmlStreamAttributes> found;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            found.append(reader.attributes());
    return found;
}

// Gives the shared strings in file order, since a cell names its text by position: the value 3
// means the fourth "si" element.
QStringList sharedStrings(const QString& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // The entry is opened at "si" and filled at "t". An item without text still takes its
        // position, which keeps later indexes right, and an item split into several formatted runs
        // is joined into one string.
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
            strings.append(QString());
        else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
            strings.last() += reader.readElementText();
    }
    return strings;
}

// One entry of the cell formats with its fill, font and number format ids looked up, before it is
// joined to a cell.
struct CellStyle
{
    QString fill;
    bool isBold = false;
    QString numberFormat;
};

// Resolves the cell formats in a single pass. That works because a styles part declares number
// formats, fonts and fills ahead of the cell formats that refer to them by id. The result is
// indexed by the "s" attribute of a cell.
QList<CellStyle> cellStyles(const QString& xml)
{
    // The built-in formats the workbooks use; others are declared in the styles part.
    QMap<int, QString> numberFormats {{0, QString()}, {4, QStringLiteral("#,##0.00")}};
    // Position in this list is the fillId, and position in boldFonts is the fontId, so every
    // "fill" and "font" element of those sections must add an entry, even a plain one.
    QStringList fills;
    QList<bool> boldFonts;
    QList<CellStyle> styles;
    QXmlStreamReader reader(xml);
    // The collection last entered. Element names repeat between collections: "xf" stands in both
    // cellStyleXfs and cellXfs, and a cell's "s" counts the latter alone, so counting both would
    // shift every style.
    QString section;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        // A colour is stored with its alpha in front, so the fgColor branch keeps the last six
        // digits: "FFBBDEFB" becomes "BBDEFB". Fonts start as not bold and fills as "", and a
        // nested element then changes the last one added.
        if (name == QLatin1String("fonts") || name == QLatin1String("fills") || name == QLatin1String("cellXfs")
            || name == QLatin1String("cellStyleXfs"))
            section = name.toString();
        else if (section == QLatin1String("fonts") && name == QLatin1String("font"))
            boldFonts.append(false);
        else if (section == QLatin1String("fonts") && name == QLatin1String("b"))
            boldFonts.last() = true;
        else if (section == QLatin1String("fills") && name == QLatin1String("fill"))
            fills.append(QString());
        else if (section == QLatin1String("fills") && name == QLatin1String("fgColor"))
            fills.last() = reader.attributes().value(QLatin1String("rgb")).toString().right(6);
        else if (name == QLatin1String("numFmt"))
            numberFormats.insert(reader.attributes().value(QLatin1String("numFmtId")).toInt(),
                                 reader.attributes().value(QLatin1String("formatCode")).toString());
        else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf"))
            styles.append({fills.value(reader.attributes().value(QLatin1String("fillId")).toInt()),
                           boldFonts.value(reader.attributes().value(QLatin1String("fontId")).toInt()),
                           numberFormats.value(reader.attributes().value(QLatin1String("numFmtId")).toInt(),
                                               QStringLiteral("?"))});
    }
    return styles;
}

// Unzips the four parts the tests need and joins them. A part that cannot be read has already
// recorded a test failure in run() and arrives here as an empty string, so the result is then
// merely incomplete.
Workbook readWorkbook(const QString& path)
{
    Workbook workbook;
    workbook.workbookXml = zipPart(path, QStringLiteral("xl/workbook.xml"));
    for (const QXmlStreamAttributes& sheet : elements(workbook.workbookXml, QStringLiteral("sheet")))
        workbook.sheetNames.append(sheet.value(QLatin1String("name")).toString());
    // Just the first sheet is read; the tests that check sheet names expect exactly one.
    const QString sheetXml = zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    workbook.sheetXml = sheetXml;
    for (const QXmlStreamAttributes& merge : elements(sheetXml, QStringLiteral("mergeCell")))
        workbook.merges.append(merge.value(QLatin1String("ref")).toString());
    // Both lists must be complete before the walk over the sheet, whose cells refer to them by
    // number.
    const QStringList strings = sharedStrings(zipPart(path, QStringLiteral("xl/sharedStrings.xml")));
    const QList<CellStyle> styles = cellStyles(zipPart(path, QStringLiteral("xl/styles.xml")));

    // In the sheet a "v" element is nested in its "c" element, so reference and isShared, set at
    // the cell, still describe the right cell when its value turns up.
    QXmlStreamReader reader(sheetXml);
    QString reference;
    bool isShared = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("c")) {
            // A cell without an "s" attribute converts to 0 and so gets the first cell format,
            // which is the default the file format gives it.
            reference = reader.attributes().value(QLatin1String("r")).toString();
            isShared = reader.attributes().value(QLatin1String("t")) == QLatin1String("s");
            const CellStyle style = styles.value(reader.attributes().value(QLatin1String("s")).toInt());
            // The entry is made at the cell and not at its value, so a coloured cell with nothing
            // in it still has a fill to check.
            workbook.cells[reference] = {QString(), style.fill, style.isBold, style.numberFormat};
        } else if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
            // For a shared string the value is an index into strings; otherwise the digits are
            // kept as written, so 1500.25 is compared as the text "1500.25" without rounding.
            const QString value = reader.readElementText();
            workbook.cells[reference].value = isShared ? strings.value(value.toInt()) : value;
        }
    }
    return workbook;
}

// The fields are filled by position, so the order here has to follow that of TrialBalanceEntry:
// code, English name, Arabic name, debit, credit.
TrialBalanceEntry trialEntry(const char* code, const char* name, const char* nameAr, double debit, double credit)
{
    return {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(nameAr), debit, credit};
}

// The time is in the afternoon on purpose of the date checks: a date cell must hold whole days,
// and a value carrying 16:45 as a fraction would not match excelDay.
const QDateTime reportDay(QDate(2026, 12, 14), QTime(16, 45));

// A day as a workbook stores it: days since 1899-12-30.
QString excelDay(const QDate& day)
{
    // 2026-12-14 gives "46370", with no fraction because whole dates are subtracted.
    return QString::number(QDate(1899, 12, 30).daysTo(day));
}

class ExcelServiceTest : public DocumentServicesFixture
{
protected:
    // The file name is fixed, so a second call in one test overwrites the first file. The earlier
    // Workbook stays valid, as everything in it was read into memory.
    Workbook read(const QByteArray& bytes)
    {
        return readWorkbook(writtenFile(scratchPath(QStringLiteral("statement.xlsx")), bytes));
    }
};

TEST_F(ExcelServiceTest, trialBalanceHasItsTitleRowsEntriesAndTotals)
{
    // Debit and credit differ by 0.25, so swapped columns or totals would show. The sheet expected
    // from these two entries is: rows 1 to 3 titles, row 4 blank, row 5 header, rows 6 and 7
    // entries, row 8 totals.
    const TrialBalance trialBalance {
        .entries = {trialEntry("1100", "Cash", "الصندوق", 1500, 0), trialEntry("4100", "Sales", "", 0, 1500.25)},
        .totalDebit = 1500,
        .totalCredit = 1500.25,
        .isBalanced = false,
        .generatedAt = reportDay};
    // Without an Arabic company name the title in A1 falls back to the English one.
    const Workbook workbook = read(waitForTask(
        ExcelService::generateTrialBalanceExcel(QStringLiteral("Nile Trading"), std::nullopt, trialBalance)));

    EXPECT_EQ(workbook.sheetNames, QStringList {QStringLiteral("ميزان المراجعة")});
    EXPECT_EQ(workbook.merges,
              (QStringList {QStringLiteral("A1:E1"), QStringLiteral("A2:E2"), QStringLiteral("A3:E3")}));
    EXPECT_EQ(workbook.value(QStringLiteral("A1")), QStringLiteral("Nile Trading"));
    EXPECT_TRUE(workbook.cells.value(QStringLiteral("A1")).isBold);
    EXPECT_EQ(workbook.value(QStringLiteral("A2")), QStringLiteral("ميزان المراجعة - Trial Balance"));
    // The date line holds the date itself, shown after its label.
    EXPECT_EQ(workbook.value(QStringLiteral("A3")), excelDay(reportDay.date()));
    // The label is quoted text inside the number format, so the cell stays a real date. The
    // escaped slashes print as slashes instead of the date separator of the reader's locale.
    EXPECT_EQ(workbook.numberFormat(QStringLiteral("A3")), QStringLiteral("\"حتى تاريخ: \"yyyy\\/mm\\/dd"));
    EXPECT_FALSE(workbook.cells.contains(QStringLiteral("A4")));
    const QStringList header {QStringLiteral("كود الحساب"),
                              QStringLiteral("اسم الحساب"),
                              QStringLiteral("Account Name"),
                              QStringLiteral("مدين"),
                              QStringLiteral("دائن")};
    for (int column = 0; column < 5; ++column) {
        const QString reference = QChar(u'A' + column) + QStringLiteral("5");
        EXPECT_EQ(workbook.value(reference), header.at(column));
        EXPECT_EQ(workbook.fill(reference), QStringLiteral("BBDEFB"));
    }
    EXPECT_EQ(workbook.value(QStringLiteral("A6")), QStringLiteral("1100"));
    EXPECT_EQ(workbook.value(QStringLiteral("B6")), QStringLiteral("الصندوق"));
    EXPECT_EQ(workbook.value(QStringLiteral("D6")), QStringLiteral("1500"));
    EXPECT_EQ(workbook.fill(QStringLiteral("D6")), QString());
    // An account without an Arabic name leaves its Arabic column empty; the English name is not
    // copied over from column C.
    EXPECT_EQ(workbook.value(QStringLiteral("B7")), QString());
    EXPECT_EQ(workbook.value(QStringLiteral("C7")), QStringLiteral("Sales"));
    EXPECT_EQ(workbook.value(QStringLiteral("E7")), QStringLiteral("1500.25"));
    EXPECT_EQ(workbook.value(QStringLiteral("A8")), QStringLiteral("الإجمالي"));
    EXPECT_EQ(workbook.value(QStringLiteral("D8")), QStringLiteral("1500"));
    EXPECT_EQ(workbook.value(QStringLiteral("E8")), QStringLiteral("1500.25"));
    // The fill has to run across the whole totals row, including B8 and C8 between the label and
    // the sums.
    for (const char* reference : {"A8", "B8", "C8", "D8", "E8"})
        EXPECT_EQ(workbook.fill(QString::fromUtf8(reference)), QStringLiteral("E0E0E0")) << reference;
    // Includes E6 and D7, whose amounts are zero: they take the money format too.
    for (const char* reference : {"D6", "E6", "D7", "E7", "D8", "E8"})
        EXPECT_EQ(workbook.numberFormat(QString::fromUtf8(reference)), QStringLiteral("#,##0.00")) << reference;
    // The account code keeps the General format, so it is not shown as an amount such as 1,100.00.
    EXPECT_EQ(workbook.numberFormat(QStringLiteral("A6")), QString());
}

// Right to left on screen; on paper A4, as wide as the page, with the title and header rows on every page.
TEST_F(ExcelServiceTest, sheetsReadRightToLeftAndPrintOnePageWide)
{
    TrialBalance trialBalance {
        .entries = {}, .totalDebit = 0, .totalCredit = 0, .isBalanced = true, .generatedAt = reportDay};
    for (int index = 0; index < 120; ++index)
        trialBalance.entries.append(trialEntry("1100", "A long English account name for the width", "حساب", 10, 0));
    const Workbook workbook = read(waitForTask(
        ExcelService::generateTrialBalanceExcel(QStringLiteral("Nile Trading"), std::nullopt, trialBalance)));
    EXPECT_TRUE(workbook.sheetXml.contains(QStringLiteral("rightToLeft=\"1\"")))
        << workbook.sheetXml.left(600).toStdString();
    EXPECT_TRUE(workbook.sheetXml.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>")));
    EXPECT_TRUE(workbook.sheetXml.contains(QStringLiteral("paperSize=\"9\"")));
    EXPECT_TRUE(workbook.sheetXml.contains(QStringLiteral("fitToHeight=\"0\"")));
    // Rows 1 to 5 repeat in print: three title rows, the blank row and the column header.
    EXPECT_TRUE(workbook.workbookXml.contains(QStringLiteral("_xlnm.Print_Titles")));
    EXPECT_TRUE(workbook.workbookXml.contains(QStringLiteral("!$1:$5")));
}

TEST_F(ExcelServiceTest, emptyTrialBalanceHasItsTotalRightUnderTheHeader)
{
    // With no entries the totals move up to row 6, directly below the header in row 5. The Arabic
    // company name is given this time and takes the place of the English one in A1.
    const TrialBalance trialBalance {
        .entries = {}, .totalDebit = 0, .totalCredit = 0, .isBalanced = true, .generatedAt = reportDay};
    const Workbook workbook = read(waitForTask(ExcelService::generateTrialBalanceExcel(
        QStringLiteral("Nile Trading"), QStringLiteral("شركة النيل"), trialBalance)));
    EXPECT_EQ(workbook.value(QStringLiteral("A1")), QStringLiteral("شركة النيل"));
    EXPECT_EQ(workbook.value(QStringLiteral("A6")), QStringLiteral("الإجمالي"));
}

TEST_F(ExcelServiceTest, incomeStatementWithALossShowsTheAbsoluteNetOnRed)
{
    const AccountingEquation equation {.revenue = 0, .expenses = 250, .netIncome = -250};
    // The end of the period is left empty, and the line in A3 is expected to close with the report
    // day, 2026/12/14, in its place.
    const Workbook workbook = read(waitForTask(
        ExcelService::generateIncomeStatementExcel(QStringLiteral("Nile Trading"),
                                                   QStringLiteral("شركة النيل"),
                                                   equation,
                                                   {{QStringLiteral("Rent"), QStringLiteral("الإيجار"), 200},
                                                    {QStringLiteral("Power"), QStringLiteral("Power"), 50}},
                                                   QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                                                   {},
                                                   reportDay)));

    EXPECT_EQ(workbook.sheetNames, QStringList {QStringLiteral("قائمة الدخل")});
    EXPECT_EQ(workbook.merges,
              (QStringList {QStringLiteral("A1:C1"), QStringLiteral("A2:C2"), QStringLiteral("A3:C3")}));
    EXPECT_EQ(workbook.value(QStringLiteral("A2")), QStringLiteral("قائمة الدخل - Income Statement"));
    EXPECT_EQ(workbook.value(QStringLiteral("A3")), QStringLiteral("من 2026/12/01 إلى 2026/12/14"));
    EXPECT_EQ(workbook.value(QStringLiteral("C5")), QStringLiteral("الاسم بالإنجليزية"));
    EXPECT_EQ(workbook.fill(QStringLiteral("B5")), QStringLiteral("C8E6C9"));
    EXPECT_EQ(workbook.value(QStringLiteral("A6")), QStringLiteral("الإيرادات - Revenue"));
    EXPECT_EQ(workbook.fill(QStringLiteral("A6")), QStringLiteral("F5F5F5"));
    // No revenue rows: the revenue total stands right under its section heading.
    EXPECT_EQ(workbook.value(QStringLiteral("A7")), QStringLiteral("إجمالي الإيرادات"));
    EXPECT_EQ(workbook.value(QStringLiteral("B7")), QStringLiteral("0"));
    // Row 8 separates the two sections and has no cell at all.
    EXPECT_FALSE(workbook.cells.contains(QStringLiteral("A8")));
    EXPECT_EQ(workbook.value(QStringLiteral("A9")), QStringLiteral("المصروفات - Expenses"));
    EXPECT_EQ(workbook.value(QStringLiteral("A10")), QStringLiteral("الإيجار"));
    EXPECT_EQ(workbook.value(QStringLiteral("B10")), QStringLiteral("200"));
    EXPECT_EQ(workbook.value(QStringLiteral("C10")), QStringLiteral("Rent"));
    // The two expense rows take rows 10 and 11, which puts their total, 200 + 50 = 250, in row 12.
    EXPECT_EQ(workbook.value(QStringLiteral("A12")), QStringLiteral("إجمالي المصروفات"));
    EXPECT_EQ(workbook.value(QStringLiteral("B12")), QStringLiteral("250"));
    EXPECT_EQ(workbook.numberFormat(QStringLiteral("B10")), QStringLiteral("#,##0.00"));
    EXPECT_EQ(workbook.numberFormat(QStringLiteral("B12")), QStringLiteral("#,##0.00"));
    // The wording and the red fill carry the sign: a net of -250 reads as a loss of 250.
    EXPECT_EQ(workbook.value(QStringLiteral("A14")), QStringLiteral("صافي الخسارة"));
    EXPECT_EQ(workbook.value(QStringLiteral("B14")), QStringLiteral("250"));
    EXPECT_EQ(workbook.fill(QStringLiteral("B14")), QStringLiteral("FFCDD2"));
}

TEST_F(ExcelServiceTest, balanceSheetWritesTheSignedNetIncomeAndTotalsFromTheEquation)
{
    // The equation's figures win over the rows: the asset rows add up to 900, the equation says 1000.
    const AccountingEquation equation {
        .assets = 1000, .liabilities = 400, .equity = 850, .revenue = 100, .expenses = 350, .netIncome = -250};
    // The arguments hand over equity before liabilities, while the sheet lists liabilities first.
    // Each list has one row with its own name, so an exchange of the two would show in column A.
    const Workbook workbook = read(waitForTask(
        ExcelService::generateBalanceSheetExcel(reportDay,
                                                {{QStringLiteral("Cash"), QStringLiteral("الصندوق"), 900}},
                                                QStringLiteral("Nile Trading"),
                                                std::nullopt,
                                                equation,
                                                {{QStringLiteral("Capital"), QStringLiteral("رأس المال"), 850}},
                                                {{QStringLiteral("Loan"), QStringLiteral("قرض"), 400}})));

    EXPECT_EQ(workbook.sheetNames, QStringList {QStringLiteral("الميزانية العمومية")});
    const QList<std::pair<const char*, const char*>> columnA {{"A2", "الميزانية العمومية - Balance Sheet"},
                                                              {"A6", "الأصول - Assets"},
                                                              {"A7", "الصندوق"},
                                                              {"A8", "إجمالي الأصول"},
                                                              {"A10", "الخصوم - Liabilities"},
                                                              {"A11", "قرض"},
                                                              {"A12", "إجمالي الخصوم"},
                                                              {"A14", "حقوق الملكية - Equity"},
                                                              {"A15", "رأس المال"},
                                                              {"A16", "صافي الخسارة للفترة"},
                                                              {"A17", "إجمالي حقوق الملكية"},
                                                              {"A19", "إجمالي الخصوم وحقوق الملكية"}};
    for (const auto& [reference, text] : columnA)
        EXPECT_EQ(workbook.value(QString::fromUtf8(reference)), QString::fromUtf8(text)) << reference;
    EXPECT_EQ(workbook.value(QStringLiteral("A3")), excelDay(reportDay.date()));
    EXPECT_EQ(workbook.numberFormat(QStringLiteral("A3")), QStringLiteral("\"كما في: \"yyyy\\/mm\\/dd"));
    EXPECT_EQ(workbook.value(QStringLiteral("B8")), QStringLiteral("1000"));
    EXPECT_EQ(workbook.numberFormat(QStringLiteral("B19")), QStringLiteral("#,##0.00"));
    // Unlike the income statement, this row keeps the minus sign, because it is a summand of the
    // equity total below it.
    EXPECT_EQ(workbook.value(QStringLiteral("B16")), QStringLiteral("-250"));
    EXPECT_EQ(workbook.fill(QStringLiteral("B16")), QString());
    // Equity is 850 - 250 = 600, and with liabilities of 400 the last row comes to 1000, the same
    // as the assets in B8.
    EXPECT_EQ(workbook.value(QStringLiteral("B17")), QStringLiteral("600"));
    EXPECT_EQ(workbook.value(QStringLiteral("B19")), QStringLiteral("1000"));
    EXPECT_EQ(workbook.fill(QStringLiteral("A19")), QStringLiteral("90CAF9"));
    EXPECT_EQ(workbook.fill(QStringLiteral("A5")), QStringLiteral("BBDEFB"));
}

TEST_F(ExcelServiceTest, shareSavesIntoTheDocumentsFolderReplacingTheEarlierFileAndSharesIt)
{
    waitForTask(ExcelService::shareExcel(QByteArrayLiteral("first"), QStringLiteral("trial_balance_2026-12-14")));
    waitForTask(ExcelService::shareExcel(QByteArrayLiteral("second"), QStringLiteral("trial_balance_2026-12-14")));
    const QString path = documentsFolder() + QStringLiteral("/trial_balance_2026-12-14.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("second"));
    // Fatal on purpose: constLast() below must not be called on an empty list.
    ASSERT_EQ(share().requests().size(), 2);
    // The subject is the base name as given, while the path has the ".xlsx" that was added on
    // saving.
    EXPECT_EQ(share().requests().constLast(),
              (ShareRequest {.text = {}, .subject = QStringLiteral("trial_balance_2026-12-14"), .filePaths = {path}}));
}

TEST_F(ExcelServiceTest, baseNameWithSeparatorsStaysInTheDocumentsFolder)
{
    const QString path
        = waitForTask(ExcelService::saveExcel(QByteArrayLiteral("x"), QStringLiteral("../balance/2026")));
    // Both slashes become underscores. The leading dots stay, but without a separator after them
    // they are part of a file name and no longer a step to the parent folder.
    EXPECT_EQ(path, documentsFolder() + QStringLiteral("/.._balance_2026.xlsx"));
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
