/*
 * Turns trial balances, income statements and balance sheets into Arabic right-to-left XLSX
 * workbooks and stores or shares the result. Each generate method moves its arguments into a
 * lambda that runs in a worker, where one builder function creates a StatementWorkbook and fills
 * it from top to bottom: title rows, column headers, then data from row 6 on. The builder ends
 * with bytes(), which closes the workbook, so nothing can be written after it. A failing library
 * call becomes a std::runtime_error through check(). Saving and sharing work on the finished bytes
 * and need no workbook.
 */
#include "documents/ExcelService.h"

#include "documents/DocumentFiles.h"
#include "documents/XlsxLibrary.h"
#include "gui/desktop/Share.h"
#include "platform/money/Money.h"
#include "platform/services/Paths.h"
#include "platform/services/WorkerTask.h"
#include "platform/text/Formatters.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <stdexcept>

namespace ledrovo
{

namespace
{

// Drops the leading "#" and reads the rest as base 16: "#BBDEFB" becomes 0xBBDEFB. Text that is
// not hexadecimal gives 0 without an error, so the constants must keep the "#RRGGBB" form.
lxw_color_t rgb(const char* hex)
{
    return static_cast<lxw_color_t>(QString::fromLatin1(hex).mid(1).toUInt(nullptr, 16));
}

// Used where a date is part of a longer text, as in the income statement's period line: one cell
// cannot hold two dates as values, so both are written as words.
QString dateText(const QDateTime& moment)
{
    return Formatters::dateTime(moment, QStringLiteral("yyyy/MM/dd"));
}

// Amounts read as numbers with two decimals and grouped thousands, whatever the reader's locale.
const char* const amountFormat = "#,##0.00";

// A date shown after its label, the cell holding the date itself. The slashes are escaped so that they stay
// slashes in every locale (a bare "/" is the locale's date separator).
QString labelledDateFormat(const QString& label)
{
    // The double quotes make the label literal text inside the number format, so its letters are
    // not read as date codes. A label must therefore hold no double quote itself.
    return QLatin1Char('"') + label + QStringLiteral("\"yyyy\\/mm\\/dd");
}

lxw_datetime dateOf(const QDateTime& moment)
{
    // The calendar day is taken in the moment's own time zone and the time is set to zero, so the
    // cell holds a whole day.
    const QDate day = moment.date();
    return {day.year(), day.month(), day.day(), 0, 0, 0.0};
}

// The step completes the sentence "failed to ...", so callers pass a phrase that begins with a
// verb, such as "write a text cell". The library's own description of the error follows it.
void check(lxw_error error, const char* step)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string("The workbook writer failed to ") + step + ": "
                                 + XlsxLibrary::functions().lxw_strerror(error));
}

// The style of a row's label and of its amount (the same look, with the amount format).
struct RowStyle
{
    // Both pointers belong to the workbook that made them and must not be used once it is closed.
    lxw_format* label = nullptr;
    lxw_format* amount = nullptr;
};

// One statement workbook in a temporary file: a single sheet, its styles and its rows (1-based, as the
// statements count them). The sheet reads right to left and prints on A4, as wide as the page, with its title
// and column headers on every printed page. bytes() closes the workbook and reads the file back.
class StatementWorkbook
{
public:
    // Leaves a sheet ready for writing: page setup first, then the styles that the rows share. The
    // column count sets how far the title rows are merged and must be at least 2, because the
    // library refuses to merge a single cell.
    StatementWorkbook(const QString& sheetName, int columnCount, const char* headerFill)
        : _xlsx(XlsxLibrary::functions())
        , _path(_folder.filePath(QStringLiteral("statement.xlsx")))
        , _lastColumn(static_cast<lxw_col_t>(columnCount - 1))
    {
        // The folder is made while the members are initialised, so this is the first place where
        // its failure can be reported, before a path inside it is used.
        if (!_folder.isValid())
            throw std::runtime_error("The workbook writer found no temporary folder");
        // Nothing reaches the disk yet: the library writes the file when the workbook is closed,
        // so a bad path shows up only in bytes().
        _workbook = _xlsx.workbook_new(QFile::encodeName(_path).constData());
        if (!_workbook)
            throw std::runtime_error("The workbook writer could not create the workbook");
        // The writer creates no default sheet, so the statement's sheet is the only one.
        _sheet = _xlsx.workbook_add_worksheet(_workbook, sheetName.toUtf8().constData());
        // The library answers null for a sheet name Excel does not accept, for example one longer
        // than 31 characters or one with a "/" in it.
        if (!_sheet)
            throw std::runtime_error("The workbook writer could not add the sheet");
        _xlsx.worksheet_right_to_left(_sheet);
        _xlsx.worksheet_set_paper(_sheet, a4Paper);
        _xlsx.worksheet_set_portrait(_sheet);
        // One page wide; the 0 leaves the number of pages downwards open, so a long statement is
        // not shrunk to a single page.
        _xlsx.worksheet_fit_to_pages(_sheet, 1, 0);
        // Rows 0 to 4 of the library are rows 1 to 5 of the sheet: the three title rows, the empty
        // row and the column headers.
        check(_xlsx.worksheet_repeat_rows(_sheet, 0, _row(headerRow)), "repeat the title rows on every page");
        // These styles are made once and reused, because each call of _format adds another format
        // to the workbook. They need _workbook, so they cannot move above its creation.
        _title = _format(true, LXW_ALIGN_CENTER, nullptr, 16);
        _dateLine = _format(false, LXW_ALIGN_CENTER, nullptr, 0);
        _header = _format(true, LXW_ALIGN_CENTER, headerFill, 12);
        _section = _format(true, LXW_ALIGN_NONE, ExcelService::grayLight, 0);
        _plainAmount = _format(false, LXW_ALIGN_NONE, nullptr, 0, amountFormat);
        _total = rowStyle(ExcelService::grayMedium);
    }

    // Closes the workbook only when bytes() has not taken it, for instance when writing a row
    // threw. Closing also frees the library's memory; its result is dropped because a destructor
    // must not throw.
    ~StatementWorkbook()
    {
        if (_workbook)
            _xlsx.workbook_close(_workbook);
    }

    // A copy would hold the same workbook pointer and close it a second time.
    StatementWorkbook(const StatementWorkbook&) = delete;
    StatementWorkbook& operator=(const StatementWorkbook&) = delete;

    // Rows 1 to 3 merged across the sheet (company, title, date line); row 4 stays empty.
    void writeTitleRows(const QString& companyName,
                        const std::optional<QString>& companyNameAr,
                        const QString& title,
                        const QString& dateLine)
    {
        // An Arabic name that is present but empty counts as missing, so the first row then shows
        // the other name.
        const QString company = companyNameAr && !companyNameAr->isEmpty() ? *companyNameAr : companyName;
        _merge(1, company, _title);
        _merge(2, title, _title);
        _merge(3, dateLine, _dateLine);
    }

    // As above, with a date line that holds the date itself, shown after its label.
    void writeTitleRows(const QString& companyName,
                        const std::optional<QString>& companyNameAr,
                        const QString& title,
                        const QString& dateLabel,
                        const QDateTime& date)
    {
        // The merge has to come first: it fills the first cell of row 3 with an empty text, which
        // the date written below then replaces. In the other order the date would be lost.
        writeTitleRows(companyName, companyNameAr, title, QString());
        // The label is part of the number format, so this style fits one label and cannot be
        // shared like the others.
        lxw_format* format = _format(false, LXW_ALIGN_CENTER, nullptr, 0, labelledDateFormat(dateLabel));
        lxw_datetime day = dateOf(date);
        check(_xlsx.worksheet_write_datetime(_sheet, _row(3), 0, &day, format), "write the date line");
    }

    void writeHeader(const QStringList& labels)
    {
        // Row 5 here is the same row as headerRow, the last one repeated on printed pages. The
        // labels should be as many as the constructor's column count, or the headers and the
        // merged titles end at different columns.
        for (qsizetype column = 0; column < labels.size(); ++column)
            writeText(5, static_cast<int>(column), labels.at(column), _header);
    }

    // Rows count from 1 but columns from 0, here and in the other write methods. The value is
    // stored as text, so an account code such as "0101" keeps its leading zero. Without a format
    // the cell has the workbook's default look.
    void writeText(int row, int column, const QString& value, lxw_format* format = nullptr)
    {
        check(_xlsx.worksheet_write_string(
                  _sheet, _row(row), static_cast<lxw_col_t>(column), value.toUtf8().constData(), format),
              "write a text cell");
    }

    // An amount of the ledger, held at its unit as the cell's format shows it, in the amount format unless a style
    // is given.
    void writeNumber(int row, int column, double value, lxw_format* format = nullptr)
    {
        // NaN and infinity have no form in an XLSX number cell, so the whole statement fails here,
        // before a file that cannot be read is produced.
        if (!std::isfinite(value))
            throw std::runtime_error("The workbook cannot hold an amount that is not a finite number");
        // Binary remainders are removed from the stored value, not just hidden by the format: 0.1
        // + 0.2, in a double 0.30000000000000004, is held as 0.3. Sums made in the spreadsheet
        // then agree with the figures shown.
        const double held = Money::rounded(value, Money::ledgerDecimals);
        check(_xlsx.worksheet_write_number(
                  _sheet, _row(row), static_cast<lxw_col_t>(column), held, format ? format : _plainAmount),
              "write a number cell");
    }

    // Gives an empty cell a style, so that the fill of a total row runs on without a gap. The
    // format is required here: the library ignores a blank cell that has none.
    void writeBlank(int row, int column, lxw_format* format)
    {
        check(_xlsx.worksheet_write_blank(_sheet, _row(row), static_cast<lxw_col_t>(column), format),
              "write a blank cell");
    }

    void writeSection(int row, const QString& label) { writeText(row, 0, label, _section); }

    // Puts the label in the first column and the amount in the second, which suits the
    // three-column statements. The trial balance has two totals in other columns and writes its
    // row cell by cell.
    void writeTotal(int row, const QString& label, double amount) { writeResult(row, label, amount, _total); }

    void writeResult(int row, const QString& label, double amount, const RowStyle& style)
    {
        writeText(row, 0, label, style.label);
        writeNumber(row, 1, amount, style.amount);
    }

    // Lets a builder style a total row with another layout; the reference lives as long as this
    // object.
    const RowStyle& total() const { return _total; }
    // Bold on the fill, for a total or a result row.
    RowStyle rowStyle(const char* fill)
    {
        // A number format is part of a style, so label and amount need one each. Every call adds
        // two formats to the workbook; ask once per kind of row, not once per row.
        return {_format(true, LXW_ALIGN_NONE, fill, 0), _format(true, LXW_ALIGN_NONE, fill, 0, amountFormat)};
    }

    // The position in the list is the column, and the width is in characters, the unit Excel uses.
    // Columns beyond the list keep the default width.
    void setWidths(const QList<double>& widths)
    {
        for (qsizetype column = 0; column < widths.size(); ++column)
            check(
                _xlsx.worksheet_set_column(
                    _sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), widths.at(column), nullptr),
                "set a column width");
    }

    // Can be called once, as the last step: afterwards the sheet and all styles are freed and no
    // write method may be used.
    QByteArray bytes()
    {
        // The pointer is given up before closing, because the library frees the workbook even when
        // closing fails. The destructor then finds null and does not close it again.
        lxw_workbook* workbook = std::exchange(_workbook, nullptr);
        check(_xlsx.workbook_close(workbook), "write the workbook file");
        QFile file(_path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("The workbook file cannot be read back: " + file.errorString()).toStdString());
        // The whole file is read into memory here, since the temporary folder and the file in it
        // disappear together with this object.
        return file.readAll();
    }

private:
    static constexpr uint8_t a4Paper = 9;
    // The builders start their data at row 6, directly below this row; moving the header means
    // changing them and writeHeader as well.
    static constexpr int headerRow = 5;

    // Changes the statements' 1-based row to the library's 0-based one: 1 becomes 0, 5 becomes 4.
    // The library's type is unsigned, so row 0 would wrap round to a huge number.
    static lxw_row_t _row(int row) { return static_cast<lxw_row_t>(row - 1); }

    // Each argument has a value that leaves its property at the library's default: false,
    // LXW_ALIGN_NONE, a null fill, size 0 and an empty number format. The result belongs to the
    // workbook.
    lxw_format*
    _format(bool isBold, uint8_t alignment, const char* fill, double fontSize, const QString& numberFormat = QString())
    {
        lxw_format* format = _xlsx.workbook_add_format(_workbook);
        if (!format)
            throw std::runtime_error("The workbook writer could not add a cell style");
        if (isBold)
            _xlsx.format_set_bold(format);
        if (alignment != LXW_ALIGN_NONE)
            _xlsx.format_set_align(format, alignment);
        if (fill) {
            _xlsx.format_set_pattern(format, LXW_PATTERN_SOLID);
            _xlsx.format_set_bg_color(format, rgb(fill));
        }
        if (fontSize > 0)
            _xlsx.format_set_font_size(format, fontSize);
        if (!numberFormat.isEmpty())
            _xlsx.format_set_num_format(format, numberFormat.toUtf8().constData());
        return format;
    }

    // Merges from column 0 to _lastColumn and puts the text in the first cell. Other content for
    // such a row must be written to column 0 after this call.
    void _merge(int row, const QString& value, lxw_format* format)
    {
        check(_xlsx.worksheet_merge_range(
                  _sheet, _row(row), 0, _row(row), _lastColumn, value.toUtf8().constData(), format),
              "merge a title row");
    }

    const XlsxLibrary& _xlsx;
    // Declared before _path, which is built from it. It is destroyed after the destructor's body
    // has run, so the workbook is closed before its folder is removed.
    QTemporaryDir _folder;
    QString _path;
    lxw_col_t _lastColumn;
    // Null after bytes() has taken it, which tells the destructor that nothing is left to close.
    // The sheet and the formats below are owned by this workbook.
    lxw_workbook* _workbook = nullptr;
    lxw_worksheet* _sheet = nullptr;
    lxw_format* _title = nullptr;
    lxw_format* _dateLine = nullptr;
    lxw_format* _header = nullptr;
    lxw_format* _section = nullptr;
    lxw_format* _plainAmount = nullptr;
    RowStyle _total;
};

// Fills Arabic name, amount and English name, in the order of the three-column headers, and
// answers the next free row. An empty list answers the row it was given, so the section's total
// follows its heading directly.
template <typename Entry>
int writeEntries(StatementWorkbook& workbook, int row, const QList<Entry>& entries)
{
    for (const Entry& entry : entries) {
        workbook.writeText(row, 0, entry.nameAr);
        workbook.writeNumber(row, 1, entry.amount);
        workbook.writeText(row, 2, entry.name);
        ++row;
    }
    return row;
}

QByteArray trialBalanceWorkbook(const QString& companyName,
                                const std::optional<QString>& companyNameAr,
                                const TrialBalance& trialBalance)
{
    StatementWorkbook workbook(QStringLiteral("ميزان المراجعة"), 5, ExcelService::blueLight);
    workbook.writeTitleRows(companyName,
                            companyNameAr,
                            QStringLiteral("ميزان المراجعة - Trial Balance"),
                            QStringLiteral("حتى تاريخ: "),
                            trialBalance.generatedAt);
    workbook.writeHeader({QStringLiteral("كود الحساب"),
                          QStringLiteral("اسم الحساب"),
                          QStringLiteral("Account Name"),
                          QStringLiteral("مدين"),
                          QStringLiteral("دائن")});
    // The row moves on with each entry, so after the loop it is the row of the totals, or row 6
    // itself when there are no entries.
    int row = 6;
    for (const TrialBalanceEntry& entry : trialBalance.entries) {
        workbook.writeText(row, 0, entry.accountCode);
        workbook.writeText(row, 1, entry.accountNameAr);
        workbook.writeText(row, 2, entry.accountName);
        workbook.writeNumber(row, 3, entry.debit);
        workbook.writeNumber(row, 4, entry.credit);
        ++row;
    }
    workbook.writeText(row, 0, QStringLiteral("الإجمالي"), workbook.total().label);
    // The two name columns hold nothing in the total row but still need its fill.
    workbook.writeBlank(row, 1, workbook.total().label);
    workbook.writeBlank(row, 2, workbook.total().label);
    workbook.writeNumber(row, 3, trialBalance.totalDebit, workbook.total().amount);
    workbook.writeNumber(row, 4, trialBalance.totalCredit, workbook.total().amount);
    workbook.setWidths({15, 30, 30, 15, 15});
    return workbook.bytes();
}

QByteArray incomeStatementWorkbook(const QString& companyName,
                                   const std::optional<QString>& companyNameAr,
                                   const AccountingEquation& equation,
                                   const QList<IncomeStatementEntry>& expenses,
                                   const QDateTime& periodStart,
                                   const QList<IncomeStatementEntry>& revenues,
                                   const QDateTime& periodEnd)
{
    StatementWorkbook workbook(QStringLiteral("قائمة الدخل"), 3, ExcelService::greenLight);
    workbook.writeTitleRows(companyName,
                            companyNameAr,
                            QStringLiteral("قائمة الدخل - Income Statement"),
                            QStringLiteral("من ") + dateText(periodStart) + QStringLiteral(" إلى ")
                                + dateText(periodEnd));
    workbook.writeHeader({QStringLiteral("البيان"), QStringLiteral("المبلغ"), QStringLiteral("الاسم بالإنجليزية")});
    // With two revenues and three expenses: heading in row 6, revenues in 7 and 8, total in 9,
    // heading in 11, expenses in 12 to 14, total in 15 and the net result in 17. The extra ++row
    // steps leave rows 10 and 16 empty.
    int row = 6;
    workbook.writeSection(row++, QStringLiteral("الإيرادات - Revenue"));
    row = writeEntries(workbook, row, revenues);
    workbook.writeTotal(row++, QStringLiteral("إجمالي الإيرادات"), equation.revenue);
    ++row;
    workbook.writeSection(row++, QStringLiteral("المصروفات - Expenses"));
    row = writeEntries(workbook, row, expenses);
    workbook.writeTotal(row++, QStringLiteral("إجمالي المصروفات"), equation.expenses);
    ++row;
    // Zero counts as a profit. A loss is named by its label and fill, so the amount is shown
    // without its sign: -250 reads as a loss of 250.00.
    const bool isProfit = equation.netIncome >= 0;
    workbook.writeResult(row,
                         isProfit ? QStringLiteral("صافي الربح") : QStringLiteral("صافي الخسارة"),
                         std::abs(equation.netIncome),
                         workbook.rowStyle(isProfit ? ExcelService::greenMedium : ExcelService::redLight));
    workbook.setWidths({35, 20, 25});
    return workbook.bytes();
}

QByteArray balanceSheetWorkbook(const QDateTime& asOfDate,
                                const QList<BalanceSheetEntry>& assets,
                                const QString& companyName,
                                const std::optional<QString>& companyNameAr,
                                const AccountingEquation& equation,
                                const QList<BalanceSheetEntry>& equity,
                                const QList<BalanceSheetEntry>& liabilities)
{
    StatementWorkbook workbook(QStringLiteral("الميزانية العمومية"), 3, ExcelService::blueLight);
    workbook.writeTitleRows(companyName,
                            companyNameAr,
                            QStringLiteral("الميزانية العمومية - Balance Sheet"),
                            QStringLiteral("كما في: "),
                            asOfDate);
    workbook.writeHeader({QStringLiteral("البيان"), QStringLiteral("المبلغ"), QStringLiteral("الاسم بالإنجليزية")});
    int row = 6;
    workbook.writeSection(row++, QStringLiteral("الأصول - Assets"));
    row = writeEntries(workbook, row, assets);
    workbook.writeTotal(row++, QStringLiteral("إجمالي الأصول"), equation.assets);
    ++row;
    workbook.writeSection(row++, QStringLiteral("الخصوم - Liabilities"));
    row = writeEntries(workbook, row, liabilities);
    workbook.writeTotal(row++, QStringLiteral("إجمالي الخصوم"), equation.liabilities);
    ++row;
    workbook.writeSection(row++, QStringLiteral("حقوق الملكية - Equity"));
    row = writeEntries(workbook, row, equity);
    // Unlike in the income statement, the amount keeps its sign, because it is a term of the
    // equity total below: equity 1000 and a net income of -200 show -200.00 and a total of 800.00.
    workbook.writeText(
        row, 0, equation.netIncome >= 0 ? QStringLiteral("صافي الربح للفترة") : QStringLiteral("صافي الخسارة للفترة"));
    workbook.writeNumber(row++, 1, equation.netIncome);
    workbook.writeTotal(row++, QStringLiteral("إجمالي حقوق الملكية"), equation.equity + equation.netIncome);
    ++row;
    // This is the figure to compare with the total of the assets: liabilities 500, equity 1000 and
    // net income -200 give 1300.00. The code writes both figures without comparing them.
    workbook.writeResult(row,
                         QStringLiteral("إجمالي الخصوم وحقوق الملكية"),
                         equation.liabilities + equation.equity + equation.netIncome,
                         workbook.rowStyle(ExcelService::blueMedium));
    workbook.setWidths({35, 20, 25});
    return workbook.bytes();
}

} // namespace

// The parameters are taken by value because the coroutine is suspended while the worker runs;
// references could outlive what the caller passed.
QCoro::Task<QByteArray> ExcelService::generateTrialBalanceExcel(QString companyName,
                                                                std::optional<QString> companyNameAr,
                                                                TrialBalance trialBalance)
{
    // The lambda owns all its data, so the worker shares nothing with the caller that could change
    // meanwhile.
    auto writing = [companyName = std::move(companyName),
                    companyNameAr = std::move(companyNameAr),
                    trialBalance = std::move(trialBalance)] {
        return trialBalanceWorkbook(companyName, companyNameAr, trialBalance);
    };
    const QByteArray bytes = co_await runInWorker(std::move(writing));
    co_return bytes;
}

QCoro::Task<QByteArray> ExcelService::generateIncomeStatementExcel(QString companyName,
                                                                   std::optional<QString> companyNameAr,
                                                                   AccountingEquation equation,
                                                                   QList<IncomeStatementEntry> expenses,
                                                                   QDateTime periodStart,
                                                                   QList<IncomeStatementEntry> revenues,
                                                                   QDateTime periodEnd)
{
    auto writing = [companyName = std::move(companyName),
                    companyNameAr = std::move(companyNameAr),
                    equation,
                    expenses = std::move(expenses),
                    periodStart = std::move(periodStart),
                    revenues = std::move(revenues),
                    periodEnd = std::move(periodEnd)] {
        return incomeStatementWorkbook(
            companyName, companyNameAr, equation, expenses, periodStart, revenues, periodEnd);
    };
    const QByteArray bytes = co_await runInWorker(std::move(writing));
    co_return bytes;
}

QCoro::Task<QByteArray> ExcelService::generateBalanceSheetExcel(QDateTime asOfDate,
                                                                QList<BalanceSheetEntry> assets,
                                                                QString companyName,
                                                                std::optional<QString> companyNameAr,
                                                                AccountingEquation equation,
                                                                QList<BalanceSheetEntry> equity,
                                                                QList<BalanceSheetEntry> liabilities)
{
    auto writing = [asOfDate = std::move(asOfDate),
                    assets = std::move(assets),
                    companyName = std::move(companyName),
                    companyNameAr = std::move(companyNameAr),
                    equation,
                    equity = std::move(equity),
                    liabilities = std::move(liabilities)] {
        return balanceSheetWorkbook(asOfDate, assets, companyName, companyNameAr, equation, equity, liabilities);
    };
    const QByteArray bytes = co_await runInWorker(std::move(writing));
    co_return bytes;
}

QCoro::Task<QString> ExcelService::saveExcel(QByteArray bytes, QString baseName)
{
    const QString directory = Paths::documents();
    // The base name is made safe before the extension is added: "trial/2026" gives
    // "trial_2026.xlsx" and an empty name gives "_.xlsx". writeFile applies the same rule to the
    // whole name, which also brings a very long one back within the byte limit with its extension
    // kept.
    QString fileName = DocumentFiles::safeFileName(baseName) + QStringLiteral(".xlsx");
    const QString path = co_await DocumentFiles::writeFile(directory, std::move(fileName), std::move(bytes));
    co_return path;
}

QCoro::Task<> ExcelService::shareExcel(QByteArray bytes, QString baseName)
{
    // Copied before baseName is moved into saveExcel. The subject is the name as the caller gave
    // it, without replacements or extension.
    const QString subject = baseName;
    const QString path = co_await saveExcel(std::move(bytes), std::move(baseName));
    const QStringList files {path};
    const QString text;
    // The file is already in the documents folder at this point and stays there, even when share()
    // throws because no share service is registered.
    co_await DocumentFiles::share().shareFiles(files, text, subject);
}

} // namespace ledrovo
