// The reports screen over a small book: the statements follow the date or period in the header, the picker, a
// loss, the workbooks read back from the saved files, and pictures of the three tabs.

#include "presentation/screens/reports/ReportsScreen.h"

#include "LedgerScreenFixture.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/TotalsFooter.h"
#include "platform/services/DetachedTask.h"
#include "platform/services/Paths.h"
#include "presentation/screens/reports/PeriodPickerSheet.h"
#include "presentation/screens/reports/StatementTabs.h"
#include "support/StylingCount.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QXmlStreamReader>

namespace ledrovo::testing
{
namespace
{

// Noon by default, well inside the day, for entries. The tests pass hour 0 for the days they
// choose on the screen, so the two kinds of date differ in their time.
QDateTime reportAt(int year, int month, int day, int hour = 12)
{
    return {QDate(year, month, day), QTime(hour, 0)};
}

// The cell texts of the first sheet of a workbook, row by row (shared strings resolved), read with unzip.
QMap<int, QStringList> workbookRows(const QString& path)
{
    // Has unzip write one member of the archive to its output and blocks until it ends. If unzip
    // cannot run, the text is empty, the XML readers stop at once and the result has no rows.
    const auto part = [&path](const QString& name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    // Cells refer to shared strings by position, so each "si" element adds an entry, even an empty
    // one, to keep the numbers right. Text with mixed formatting is split into several "t" parts,
    // which are joined into the latest entry.
    QStringList strings;
    QXmlStreamReader stringsReader(part(QStringLiteral("xl/sharedStrings.xml")));
    while (!stringsReader.atEnd()) {
        stringsReader.readNext();
        if (stringsReader.isStartElement() && stringsReader.name() == QLatin1String("si"))
            strings.append(QString());
        else if (stringsReader.isStartElement() && stringsReader.name() == QLatin1String("t"))
            strings.last() += stringsReader.readElementText();
    }
    QMap<int, QStringList> rows;
    QXmlStreamReader sheet(part(QStringLiteral("xl/worksheets/sheet1.xml")));
    int row = 0;
    bool isShared = false;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == QLatin1String("row")) {
            // The row number comes from the sheet itself, so rows that are left out do not shift
            // the others.
            row = sheet.attributes().value(QLatin1String("r")).toInt();
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("c")) {
            // The type "s" marks a value that is an index into the shared strings; the value of
            // other cells is taken as written.
            isShared = sheet.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("v")) {
            const QString value = sheet.readElementText();
            // A cell without a value adds nothing, so an empty cell shortens the list instead of
            // leaving a gap. An index outside the shared strings gives an empty text.
            rows[row].append(isShared ? strings.value(value.toInt()) : value);
        }
    }
    return rows;
}

// Lets a closed sheet tell its opener, as the running program's event loop does.
void deliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Asks for a whole row, equal cell by cell, but not for its place in the sheet.
bool hasRow(const QMap<int, QStringList>& rows, const QStringList& expected)
{
    return std::any_of(rows.cbegin(), rows.cend(), [&expected](const QStringList& row) { return row == expected; });
}

class ReportsScreenTest : public LedgerScreenFixture
{
protected:
    // Cash, sales and rent; sales of 300 in February, 200 in March and 1000 in July (after the end of June), and
    // 40 of rent in March.
    void seedSales()
    {
        // The expected figures below follow from these entries. Up to today cash holds 300 + 200 -
        // 40 + 1000 = 1,460, which with 40 of rent makes debits of 1,500 against sales of 1,500.
        // Up to the end of June cash is 460 and both sides come to 500.
        _cash = addAccount(
            QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash"), QStringLiteral("النقدية"));
        _sales = addAccount(
            QStringLiteral("4100"), QStringLiteral("revenue"), QStringLiteral("Sales"), QStringLiteral("المبيعات"));
        // Rent has no Arabic name on purpose of the workbook cases, which expect its English name
        // or an empty cell instead.
        _rent = addAccount(QStringLiteral("5100"), QStringLiteral("expense"), QStringLiteral("Rent"));
        addEntry(reportAt(2025, 2, 10), _cash, _sales, 300);
        addEntry(reportAt(2025, 3, 15), _cash, _sales, 200);
        addEntry(reportAt(2025, 3, 20), _rent, _cash, 40);
        addEntry(reportAt(2025, 7, 1), _cash, _sales, 1000);
    }

    // For a label that does not exist it returns a text naming it, so a failed comparison tells a
    // wrong name from a wrong figure.
    QString labelText(const QString& name)
    {
        const auto* label = window().findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<no %1>").arg(name);
    }

    // Waits until the label shows the text.
    bool shows(const QString& name, const QString& text)
    {
        // Returns false after the time limit without recording a failure, so the caller has to
        // wrap it in an expectation.
        return testsupport::waitUntil([&] { return labelText(name) == text; });
    }

    // Filled by seedSales; until then they are empty accounts, which addEntry could not use.
    Account _cash;
    Account _sales;
    Account _rent;
};

TEST_F(ReportsScreenTest, theTrialBalanceLeavesOutEntriesAfterTheChosenDate)
{
    seedSales();
    auto* screen = open<ReportsScreen>();
    // The fixture's clock stands at 3 July 2025, so the sale of 1 July is counted: 300 + 200 +
    // 1000.
    EXPECT_TRUE(shows(QStringLiteral("totalCreditLabel"), QStringLiteral("1,500.00"))) << "up to today";

    // The end of June leaves out the 1,000 of July and keeps 500 on each side.
    screen->reports().chooseDate(reportAt(2025, 6, 30, 0));
    EXPECT_TRUE(shows(QStringLiteral("reportHeaderLabel"), QStringLiteral("حتى 30 يونيو 2025")));
    EXPECT_TRUE(shows(QStringLiteral("totalCreditLabel"), QStringLiteral("500.00")));
    // Read without a wait, because the totals of one statement are set together and the credit has
    // already arrived.
    EXPECT_EQ(labelText(QStringLiteral("totalDebitLabel")), QStringLiteral("500.00"));
    EXPECT_EQ(labelText(QStringLiteral("balanceStatusLabel")), QStringLiteral("الميزان متوازن ✓"));

    // An entry posted while the screen is open, later on the chosen day itself, counts at once.
    addEntry(reportAt(2025, 6, 30, 18), _cash, _sales, 25);
    // 500 + 25 = 525. The entry is stamped 18:00 and the chosen date 0:00, so this holds only if
    // the date stands for the whole day.
    EXPECT_TRUE(shows(QStringLiteral("totalCreditLabel"), QStringLiteral("525.00")));

    // The totals row is the table's own footer: each sum stands under its column, at either width.
    for (const QSize size : {desktopSize, mobileSize}) {
        // The widgets are found again after each resize, so the check does not rest on a pointer
        // from the other layout.
        resizeTo(size);
        auto* table = window().findChild<QWidget*>(QStringLiteral("trialBalanceTable"));
        auto* view = table->findChild<QTableView*>();
        auto* footer = table->findChild<TotalsFooter*>();
        ASSERT_TRUE(footer && footer->isVisible()) << size.width();
        // Columns 2 and 3 are the debit and the credit.
        EXPECT_EQ(footer->totalText(2), QStringLiteral("525.00"));
        EXPECT_EQ(footer->totalText(3), QStringLiteral("525.00"));
        for (int column = 0; column < 4; ++column) {
            // Header and footer have different parents, so both positions are mapped to the window
            // before they are compared. Starting from the viewport position takes horizontal
            // scrolling into account.
            const QHeaderView* header = view->horizontalHeader();
            // Within the table's one-pixel frame.
            EXPECT_NEAR(footer->mapTo(&window(), QPoint(footer->sectionViewportPosition(column), 0)).x(),
                        header->mapTo(&window(), QPoint(header->sectionViewportPosition(column), 0)).x(),
                        1)
                << column << " at " << size.width();
            // Widths have no tolerance: a difference of one pixel per column would add up across
            // the table.
            EXPECT_EQ(footer->sectionSize(column), header->sectionSize(column)) << column;
        }
    }
}

// Statements read for other dates before the entry are not shown stale when the user goes back to them.
TEST_F(ReportsScreenTest, statementsFollowAnEntryPostedWhileTheScreenIsOpen)
{
    seedSales();
    auto* screen = open<ReportsScreen>();
    EXPECT_TRUE(shows(QStringLiteral("totalCreditLabel"), QStringLiteral("1,500.00")));
    // Loads the statements for a second set of dates, while the as-of day stays today.
    screen->reports().choosePeriod(reportAt(2025, 3, 1, 0), reportAt(2025, 3, 31, 0));
    screen->reports().selectTab(ReportsState::Tab::BalanceSheet);
    // The balance sheet ignores the start of the period and shows the cash of 1,460.
    EXPECT_TRUE(shows(QStringLiteral("assetsTotalLabel"), QStringLiteral("1,460.00")));

    const Account capital = addAccount(
        QStringLiteral("3100"), QStringLiteral("equity"), QStringLiteral("Capital"), QStringLiteral("رأس المال"));
    // 1,000 of capital paid into cash raises the assets to 1,460 + 1,000 = 2,460, and the credits
    // of the trial balance to 1,500 + 1,000 = 2,500.
    addEntry(reportAt(2025, 7, 2), _cash, capital, 1000);

    EXPECT_TRUE(shows(QStringLiteral("assetsTotalLabel"), QStringLiteral("2,460.00")));
    // The trial balance was out of sight when the entry was posted, so this shows that hidden
    // statements are renewed as well.
    screen->reports().selectTab(ReportsState::Tab::TrialBalance);
    EXPECT_TRUE(shows(QStringLiteral("totalCreditLabel"), QStringLiteral("2,500.00")));
}

TEST_F(ReportsScreenTest, theIncomeStatementOfAPeriodLeavesOutEntriesBeforeIt)
{
    seedSales();
    auto* screen = open<ReportsScreen>();
    screen->reports().selectTab(ReportsState::Tab::IncomeStatement);
    // Without a chosen period the statement runs from the start of the year, which takes in the
    // sales of February, March and July.
    EXPECT_TRUE(shows(QStringLiteral("revenueAmountLabel"), QStringLiteral("1,500.00"))) << "the year to today";

    screen->reports().choosePeriod(reportAt(2025, 3, 1, 0), reportAt(2025, 3, 31, 0));
    EXPECT_TRUE(shows(QStringLiteral("reportHeaderLabel"), QStringLiteral("من 1 مارس 2025 إلى 31 مارس 2025")));
    // March alone has the sale of 200 and the rent of 40, which leaves 160. The 300 of February
    // falls before the period and the 1,000 of July after it.
    EXPECT_TRUE(shows(QStringLiteral("revenueAmountLabel"), QStringLiteral("200.00")));
    EXPECT_EQ(labelText(QStringLiteral("expensesAmountLabel")), QStringLiteral("40.00"));
    EXPECT_EQ(labelText(QStringLiteral("netResultTitleLabel")), QStringLiteral("صافي الربح"));
    EXPECT_EQ(labelText(QStringLiteral("netResultAmountLabel")), QStringLiteral("160.00"));

    // The balance sheet keeps the balances up to the as-of day, so it still balances.
    screen->reports().selectTab(ReportsState::Tab::BalanceSheet);
    EXPECT_TRUE(shows(QStringLiteral("assetsTotalLabel"), QStringLiteral("1,460.00")));
    EXPECT_EQ(labelText(QStringLiteral("equationStatusLabel")), QStringLiteral("المعادلة المحاسبية متوازنة"));
    // When the two sides agree the label for the difference does not exist at all, rather than
    // being hidden.
    EXPECT_EQ(window().findChild<QLabel*>(QStringLiteral("differenceLabel")), nullptr);
}

// Sales of 30 against rent of 80 leave -50. The title already says that it is a loss, so the
// amount stands without a sign, while the equation keeps it to stay true: 30 - 80 = -50.
TEST_F(ReportsScreenTest, aLossShowsItsAmountWithoutSignAndTheEquationWithIt)
{
    const Account cash = addAccount(QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash"));
    const Account sales = addAccount(QStringLiteral("4100"), QStringLiteral("revenue"), QStringLiteral("Sales"));
    const Account rent = addAccount(QStringLiteral("5100"), QStringLiteral("expense"), QStringLiteral("Rent"));
    addEntry(reportAt(2025, 5, 2), cash, sales, 30);
    addEntry(reportAt(2025, 5, 3), rent, cash, 80);
    auto* screen = open<ReportsScreen>();
    screen->reports().selectTab(ReportsState::Tab::IncomeStatement);
    EXPECT_TRUE(shows(QStringLiteral("netResultTitleLabel"), QStringLiteral("صافي الخسارة")));
    // The marks U+2066 and U+2069 below enclose each figure as left-to-right text, which keeps the
    // minus in front of 50 within the right-to-left line.
    EXPECT_EQ(labelText(QStringLiteral("netResultAmountLabel")), QStringLiteral("50.00"));
    // In the reading order of "الإيرادات - المصروفات = صافي الدخل" above it, each figure isolated.
    EXPECT_EQ(labelText(QStringLiteral("equationLineLabel")),
              QStringLiteral("\u206630.00\u2069 - \u206680.00\u2069 = \u2066-50.00\u2069"));
}

TEST_F(ReportsScreenTest, anEmptyBookShowsNoBalancesAndABalancedZero)
{
    // The returned screen is not needed, since the labels are looked up from the window.
    open<ReportsScreen>();
    EXPECT_TRUE(shows(QStringLiteral("totalDebitLabel"), QStringLiteral("0.00")));
    EXPECT_TRUE(shows(QStringLiteral("balanceStatusLabel"), QStringLiteral("الميزان متوازن ✓")))
        << labelText(QStringLiteral("balanceStatusLabel")).toStdString();
    // A result of exactly zero goes under the title for a profit, not for a loss.
    EXPECT_TRUE(shows(QStringLiteral("netResultTitleLabel"), QStringLiteral("صافي الربح")))
        << labelText(QStringLiteral("netResultTitleLabel")).toStdString();
    EXPECT_TRUE(window().findChild<QLabel*>(QStringLiteral("noBalancesLabel"))->isVisible());
}

// The tabs are filled after the screen's first frame, a part a turn, each part placed before it is filled: every
// widget is styled once, where it shows, whichever tab is in sight, and turning to a tab styles nothing again. (A
// label that takes a tone with its figures, such as the balance's status, is styled again for the tone.)
TEST_F(ReportsScreenTest, fillsItsTabsInStepsStylingEachWidgetOnce)
{
    seedSales();
    // Made before the screen opens, so that it sees the first styling of each widget.
    const StylingCount styled;
    auto* screen = open<ReportsScreen>();
    auto* tabs = window().findChild<QTabWidget*>(QStringLiteral("reportTabWidget"));
    // The frame shows at once; the tab in sight is built before those behind it.
    EXPECT_NE(window().findChild<QWidget*>(QStringLiteral("periodModeButton")), nullptr);
    // The first tab has no child widget until its part is built, so the first child marks the
    // start of its filling.
    ASSERT_TRUE(testsupport::waitUntil([tabs] { return tabs->widget(0)->findChild<QWidget*>() != nullptr; }));
    EXPECT_TRUE(shows(QStringLiteral("totalCreditLabel"), QStringLiteral("1,500.00")));
    // This label and the next belong to tabs not yet turned to, so waiting for them makes sure
    // that the hidden tabs are filled before the tabs are changed.
    EXPECT_TRUE(shows(QStringLiteral("revenueAmountLabel"), QStringLiteral("1,500.00")));
    EXPECT_TRUE(shows(QStringLiteral("assetsTotalLabel"), QStringLiteral("1,460.00")));
    for (const ReportsState::Tab tab : {ReportsState::Tab::BalanceSheet, ReportsState::Tab::IncomeStatement}) {
        screen->reports().selectTab(tab);
        // Gives the change of tab a turn of the event loop, in which a second styling would
        // happen.
        QCoreApplication::processEvents();
    }
    // Exactly one: zero would mean that the name matched no styled widget, two that something was
    // placed or restyled after it was filled.
    for (const char* name : {"reportHeaderLabel",
                             "periodModeButton",
                             "reportTabWidget",
                             "totalDebitLabel",
                             "trialBalanceTable",
                             "noBalancesLabel",
                             "revenueAmountLabel",
                             "equationLineLabel",
                             "assetsTotalLabel",
                             "equationStatusLabel"})
        EXPECT_EQ(styled.of(QString::fromLatin1(name)), 1) << name;
}

// A tab the user turns to before its turn came shows at once.
TEST_F(ReportsScreenTest, aTabTurnedToBeforeItsTurnIsBuiltAtOnce)
{
    seedSales();
    // Built and shown by hand, with no wait before the change of tab, so that the balance sheet is
    // asked for before its own turn comes.
    auto* screen = new ReportsScreen(container(), router());
    show(screen);
    screen->reports().selectTab(ReportsState::Tab::BalanceSheet);
    auto* balanceSheet = window().findChild<QWidget*>(QStringLiteral("balanceSheetTab"));
    // Checked without a wait: selectTab itself has to build the page before it returns. The
    // figures may come later, hence the wait in the next line.
    EXPECT_NE(balanceSheet->findChild<QWidget*>(QStringLiteral("pageScaffold")), nullptr);
    EXPECT_TRUE(shows(QStringLiteral("assetsTotalLabel"), QStringLiteral("1,460.00")));
    // A page placed in a shown tab shows at the next turn.
    EXPECT_TRUE(testsupport::waitUntil(
        [this] { return window().findChild<QLabel*>(QStringLiteral("assetsTotalLabel"))->isVisible(); }));
}

TEST_F(ReportsScreenTest, thePickerOpensOnTodayAndItsChipsActByMode)
{
    auto* screen = open<ReportsScreen>();
    QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("reportDateButton")), Qt::LeftButton);
    // The sheet opens after the click has been handled, so openPicker is polled instead of read
    // once.
    ASSERT_TRUE(testsupport::waitUntil([screen] { return screen->openPicker() != nullptr; }));
    PeriodPickerSheet* picker = screen->openPicker();
    EXPECT_EQ(picker->findChild<QCalendarWidget*>(QStringLiteral("reportCalendar"))->selectedDate(), now().date());
    // Days after today cannot be picked in the calendar.
    EXPECT_EQ(picker->findChild<QCalendarWidget*>(QStringLiteral("reportCalendar"))->maximumDate(), now().date());

    // "اليوم" in period mode fills both fields and waits for "تطبيق".
    picker->setPeriodMode(true);
    auto* apply = picker->findChild<QPushButton*>(QStringLiteral("applyPeriodButton"));
    // Nothing can be applied until the period has its dates.
    EXPECT_FALSE(apply->isEnabled());
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("todayChip")), Qt::LeftButton);
    EXPECT_TRUE(apply->isEnabled());
    // The chip filled the start with the clock's day, 3 July 2025.
    EXPECT_EQ(picker->findChild<QPushButton*>(QStringLiteral("periodStartButton"))->text(),
              QStringLiteral("من\n2025/07/03"));
    EXPECT_FALSE(screen->reports().state().isPeriodMode) << "nothing reaches the screen before تطبيق";
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_TRUE(screen->reports().state().isPeriodMode);
    // A closed sheet is no longer reported as open, which the steps below need in order to tell
    // the next one from it.
    EXPECT_TRUE(testsupport::waitUntil([screen] { return screen->openPicker() == nullptr; }));
    // The opener has to hear of the closing before the date button is clicked again.
    deliverPostedEvents();

    // "هذا الشهر" in date mode sets the as-of date to the month's last day and closes the sheet.
    QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("reportDateButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([screen] { return screen->openPicker() != nullptr; }));
    // The period applied above left the screen in period mode, so date mode is set explicitly.
    screen->openPicker()->setPeriodMode(false);
    QTest::mouseClick(screen->openPicker()->findChild<QPushButton*>(QStringLiteral("thisMonthChip")), Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([screen] { return screen->openPicker() == nullptr; }));
    deliverPostedEvents();
    // The chip may set a day after today, 31 July against 3 July, although the calendar itself
    // stops at today.
    EXPECT_EQ(screen->reports().state().asOfDate, reportAt(2025, 7, 31, 0));
    EXPECT_EQ(labelText(QStringLiteral("reportHeaderLabel")), QStringLiteral("حتى 31 يوليو 2025"));

    // Opened again, the calendar stays inside its range: today, not the end of the month.
    QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("reportDateButton")), Qt::LeftButton);
    // The as-of day of 31 July lies past the calendar's maximum, so the calendar falls back to 3
    // July while the state keeps its own date.
    ASSERT_TRUE(testsupport::waitUntil([screen] { return screen->openPicker() != nullptr; }));
    EXPECT_EQ(screen->openPicker()->findChild<QCalendarWidget*>(QStringLiteral("reportCalendar"))->selectedDate(),
              now().date());

    // Closed without a choice, nothing changes.
    BottomSheet::of(screen->openPicker())->close();
    deliverPostedEvents();
    EXPECT_EQ(screen->reports().state().asOfDate, reportAt(2025, 7, 31, 0));
}

TEST_F(ReportsScreenTest, theExportMenuSpeaksArabic)
{
    open<ReportsScreen>();
    auto* menu = window().findChild<QMenu*>(QStringLiteral("exportMenu"));
    ASSERT_NE(menu, nullptr);
    // Collected in the order of the menu, so the comparison covers the sequence of the actions as
    // well as their words.
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts,
              (QStringList {QStringLiteral("تصدير جدول بيانات"),
                            QStringLiteral("تصدير مستند للطباعة"),
                            QStringLiteral("مشاركة واتساب")}));
}

TEST_F(ReportsScreenTest, thePeriodButtonChangesThePeriodShownAndBack)
{
    auto* screen = open<ReportsScreen>();
    auto* button = window().findChild<QPushButton*>(QStringLiteral("periodModeButton"));
    EXPECT_EQ(button->text(), QStringLiteral("فترة"));
    // Kept from before the click, to show first that the period changes and at the end that it
    // comes back.
    const ReportDates yearToDate = screen->reports().dates();
    QTest::mouseClick(button, Qt::LeftButton);
    // The click is handled at once, so the button, the header and the dates are read without a
    // wait.
    EXPECT_EQ(button->text(), QStringLiteral("تاريخ واحد"));
    // With no period chosen the button shows one: the as-of month up to the as-of day, not the year as before.
    EXPECT_EQ(labelText(QStringLiteral("reportHeaderLabel")), QStringLiteral("من 1 يوليو 2025 إلى 3 يوليو 2025"));
    EXPECT_EQ(screen->reports().dates().periodStart, reportAt(2025, 7, 1, 0));
    EXPECT_NE(screen->reports().dates().periodStart, yearToDate.periodStart);
    // Compared down to the time, so the button must leave the as-of date untouched and not cut it
    // to the start of the day.
    EXPECT_EQ(screen->reports().state().asOfDate, now());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(labelText(QStringLiteral("reportHeaderLabel")), QStringLiteral("حتى 3 يوليو 2025"));
    // Turning the mode off brings back the start of the year-to-date period instead of keeping 1
    // July.
    EXPECT_EQ(screen->reports().dates().periodStart, yearToDate.periodStart);
}

// One export to check: the tab it starts from, the file it should write and the rows to be found
// in that file.
struct WorkbookCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    ReportsState::Tab tab;
    // The file name without folder or extension. It carries the as-of day, even for the income
    // statement of a period.
    QString baseName;
    // Each must appear as a complete row; further rows in the sheet are allowed, and the order is
    // not checked.
    QList<QStringList> rows;
};

// Adds a parameter to the fixture of the plain tests, so seedSales and the label helpers are
// shared and the body runs once for each WorkbookCase.
class ReportsWorkbookTest : public ReportsScreenTest, public ::testing::WithParamInterface<WorkbookCase>
{
};

TEST_P(ReportsWorkbookTest, savesTheFiguresOfTheShownDatesAndSharesTheFile)
{
    seedSales();
    auto* screen = open<ReportsScreen>();
    // Both choices are kept side by side: the period of March for the income statement, and the
    // end of June for the two statements of balances.
    screen->reports().chooseDate(reportAt(2025, 6, 30, 0));
    screen->reports().choosePeriod(reportAt(2025, 3, 1, 0), reportAt(2025, 3, 31, 0));
    screen->reports().selectTab(GetParam().tab);
    // Waits for the new figures in both tabs, 500 as of June and 200 for March, so that the export
    // cannot start from those of the first load.
    EXPECT_TRUE(shows(QStringLiteral("totalCreditLabel"), QStringLiteral("500.00")));
    EXPECT_TRUE(shows(QStringLiteral("revenueAmountLabel"), QStringLiteral("200.00")));

    bool finished = false;
    // Connected before the export starts, or a quick finish would go unheard and the wait would
    // run out.
    QObject::connect(screen, &ReportsScreen::exportFinished, screen, [&finished] { finished = true; });
    screen->handleExport(QStringLiteral("excel"));
    ASSERT_TRUE(testsupport::waitUntil([&finished] { return finished; }));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("✅ تم تصدير التقرير بنجاح"));
    EXPECT_EQ(messenger().currentTone(), Tone::Success);

    const QString path = Paths::documents() + QStringLiteral("/") + GetParam().baseName + QStringLiteral(".xlsx");
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    // The recording service of the fixture takes the share request, so the path can be checked
    // without opening a dialog.
    ASSERT_EQ(share().requests().size(), 1);
    EXPECT_EQ(share().requests().first().filePaths, QStringList {path});
    const QMap<int, QStringList> rows = workbookRows(path);
    for (const QStringList& expected : GetParam().rows)
        EXPECT_TRUE(hasRow(rows, expected)) << expected.join(QStringLiteral(" | ")).toStdString();
    // After a failure, prints the rows that were read, to be compared with the expected ones. It
    // also reacts to failures from earlier in this test.
    if (::testing::Test::HasFailure())
        for (const QStringList& row : rows)
            ADD_FAILURE() << row.join(QStringLiteral(" | ")).toStdString();
}

// The figures follow from seedSales. Up to 30 June cash is 300 + 200 - 40 = 460 and sales are 500;
// March alone gives 200 - 40 = 160. In the balance sheet the profit of 500 - 40 = 460 equals the
// assets. Numbers are stored unformatted, so 460 is expected and not 460.00. The day 45838 is a
// spreadsheet date: 1 January 2025 is 45658, and 30 June comes 180 days later.
INSTANTIATE_TEST_SUITE_P(
    Tabs,
    ReportsWorkbookTest,
    ::testing::Values(
        WorkbookCase {"trialBalanceUpToTheAsOfDay",
                      ReportsState::Tab::TrialBalance,
                      QStringLiteral("ميزان_المراجعة_2025-06-30"),
                      {{QStringLiteral("1100"),
                        QStringLiteral("النقدية"),
                        QStringLiteral("Cash"),
                        QStringLiteral("460"),
                        QStringLiteral("0")},
                       {QStringLiteral("4100"),
                        QStringLiteral("المبيعات"),
                        QStringLiteral("Sales"),
                        QStringLiteral("0"),
                        QStringLiteral("500")},
                       // An empty Arabic name is an empty cell.
                       {QStringLiteral("5100"), QStringLiteral("Rent"), QStringLiteral("40"), QStringLiteral("0")},
                       // The date line holds the day itself (2025-06-30), shown after "حتى تاريخ: ".
                       {QStringLiteral("45838")},
                       // The book has no company row.
                       {QStringLiteral("ليدروفي")},
                       {QStringLiteral("الإجمالي"), QStringLiteral("500"), QStringLiteral("500")}}},
        WorkbookCase {"incomeStatementOfThePeriod",
                      ReportsState::Tab::IncomeStatement,
                      QStringLiteral("قائمة_الدخل_2025-06-30"),
                      {// Every header in Arabic: the third column holds the English name, not an amount.
                       {QStringLiteral("البيان"), QStringLiteral("المبلغ"), QStringLiteral("الاسم بالإنجليزية")},
                       {QStringLiteral("من 2025/03/01 إلى 2025/03/31")},
                       {QStringLiteral("المبيعات"), QStringLiteral("200"), QStringLiteral("Sales")},
                       {QStringLiteral("Rent"), QStringLiteral("40"), QStringLiteral("Rent")},
                       {QStringLiteral("إجمالي الإيرادات"), QStringLiteral("200")},
                       {QStringLiteral("صافي الربح"), QStringLiteral("160")}}},
        WorkbookCase {"balanceSheetUpToTheAsOfDay",
                      ReportsState::Tab::BalanceSheet,
                      QStringLiteral("الميزانية_العمومية_2025-06-30"),
                      {{QStringLiteral("النقدية"), QStringLiteral("460"), QStringLiteral("Cash")},
                       {QStringLiteral("إجمالي الأصول"), QStringLiteral("460")},
                       {QStringLiteral("صافي الربح للفترة"), QStringLiteral("460")}}}),
    [](const ::testing::TestParamInfo<WorkbookCase>& row) { return std::string(row.param.name); });

TEST_F(ReportsScreenTest, exportingBeforeTheFirstLoadEndsFailsWithTheTabsMessage)
{
    auto* screen = new ReportsScreen(container(), router());
    // Adding the screen to the layout makes it a child of the window, which then owns it.
    window().layout()->addWidget(screen);
    bool finished = false;
    QObject::connect(screen, &ReportsScreen::exportFinished, screen, [&finished] { finished = true; });
    // The export starts before the event loop has run for this screen, so no statement has arrived
    // yet. The task runs on its own, and the signal tells when it is over, after a failure too.
    startDetached(screen->exportExcel(), QStringLiteral("ReportsScreenTest::exportExcel"));
    ASSERT_TRUE(testsupport::waitUntil([&finished] { return finished; }));
    // The message names the trial balance, because that is the tab a new screen starts on.
    EXPECT_EQ(messenger().currentText(), QStringLiteral("❌ خطأ في التصدير: لا توجد بيانات ميزان المراجعة"));
    EXPECT_EQ(messenger().currentTone(), Tone::Danger);
    // A failed export must leave nothing behind: no share request, and no file under the name it
    // would have had for the clock's day.
    EXPECT_TRUE(share().requests().isEmpty());
    EXPECT_FALSE(QFile::exists(Paths::documents() + QStringLiteral("/ميزان_المراجعة_2025-07-03.xlsx")));
}

TEST_F(ReportsScreenTest, screenshotsOfTheThreeTabs)
{
    seedSales();
    auto* screen = open<ReportsScreen>();
    // Waits for the figures before the first picture, so that it does not show an empty table.
    EXPECT_TRUE(shows(QStringLiteral("totalCreditLabel"), QStringLiteral("1,500.00")));
    saveScreenshots(QStringLiteral("reports-trial-balance"));
    screen->reports().selectTab(ReportsState::Tab::IncomeStatement);
    saveScreenshots(QStringLiteral("reports-income-statement"));
    screen->reports().selectTab(ReportsState::Tab::BalanceSheet);
    saveScreenshots(QStringLiteral("reports-balance-sheet"));
}

} // namespace
} // namespace ledrovo::testing
