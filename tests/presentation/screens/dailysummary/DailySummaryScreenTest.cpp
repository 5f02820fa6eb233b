// The daily summary over a small book: every entry of the day and only the day, the live update after a write,
// the debt payments, day stepping, the PDF (saved and drawn as a picture) and the WhatsApp message.

#include "presentation/screens/dailysummary/DailySummaryScreen.h"

#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "gui/ui/SnackBarMessenger.h"
#include "platform/services/DetachedTask.h"
#include "platform/services/Paths.h"
#include "presentation/screens/reports/LedgerScreenFixture.h"
#include "support/StylingCount.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace ledrovo::testing
{
namespace
{

// Gives each test a small book with a cash and a sales account, and helpers that read the screen
// by object name. The fixture's present day is 3 July 2025, which the screen opens on, so entries
// dated with on(3, ...) fall on the day shown and those of the 2nd and 4th fall outside it. Tests
// wait for one figure with shows() and then read the rest with labelText().
class DailySummaryScreenTest : public LedgerScreenFixture
{
protected:
    void SetUp() override
    {
        // Cash gets an Arabic name and sales does not, which lets a test see both the Arabic name
        // and the fallback to the plain one.
        _cash = addAccount(
            QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash"), QStringLiteral("النقدية"));
        _sales = addAccount(QStringLiteral("4100"), QStringLiteral("revenue"), QStringLiteral("Sales"));
    }

    // A missing label gives a text naming it, so a comparison fails with a readable message
    // instead of a crash.
    QString labelText(const QString& name)
    {
        const auto* label = window().findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<no %1>").arg(name);
    }

    // Polls until the label has the text, since the figures are read from the database after the
    // screen opens. It returns false when the wait runs out, so callers have to check the result.
    bool shows(const QString& name, const QString& text)
    {
        return testsupport::waitUntil([&] { return labelText(name) == text; });
    }

    // Asks whether the widget would be visible once the window is, so a hidden parent in between
    // counts as hidden. A widget that does not exist counts as not shown too.
    bool isShown(const QString& name)
    {
        const auto* widget = window().findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(&window());
    }

    // A moment in July 2025: on(3, 8) is eight in the morning of the day the screen opens on.
    static QDateTime on(int day, int hour, int minute = 0, int second = 0)
    {
        return {QDate(2025, 7, day), QTime(hour, minute, second)};
    }

    // A debt of the type in the currency (as a pull stores one in another currency), `amount` of it paid on the 3rd.
    void payDebtOn(const QString& type, const QString& currency, double amount)
    {
        DebtRepository debts(*database());
        // The first call creates the customer and later calls reuse it, so several debts in one
        // test belong to the same contact.
        if (_customer.id.isEmpty()) {
            const NewContact customer {
                .tenantId = tenantId(), .contactType = QStringLiteral("customer"), .name = QStringLiteral("عميل")};
            _customer = testsupport::waitForTask(ContactRepository(*database()).createContact(customer));
        }
        // Dated on the 1st, so the debt itself lies outside the day shown and only its payment
        // falls on it. The 1000 owed is more than any amount the tests pay.
        const NewDebt owed {
            .tenantId = tenantId(), .contactId = _customer.id, .debtType = type, .amount = 1000, .debtDate = on(1, 10)};
        const Debt debt = testsupport::waitForTask(debts.createDebt(owed));
        // The currency is written straight into the row, and before the payment is recorded, so
        // that the payment is made on a debt that already has it.
        testsupport::waitForTask(database()->customStatement(
            QStringLiteral("UPDATE debts SET currency = ? WHERE id = ?"), sql::values(currency, debt.id)));
        const NewDebtPayment payment {
            .debtId = debt.id, .amount = amount, .paymentMethod = QStringLiteral("cash"), .paymentDate = on(3, 11)};
        testsupport::waitForTask(debts.recordPayment(payment));
    }

    // Has an empty id until payDebtOn() first runs; that is how the helper knows to create the
    // customer.
    Contact _customer;

    Account _cash;
    Account _sales;
};

TEST_F(DailySummaryScreenTest, aDayOf150EntriesCountsEveryOneAndOnlyThatDay)
{
    // One entry a minute from midnight to 02:29, so the first sits exactly on the start of the day
    // and must count. The total is 150 times 10, and each entry gives two lines, which makes 300.
    for (int number = 0; number < 150; ++number)
        addEntry(on(3, 0).addSecs(number * 60), _cash, _sales, 10, QStringLiteral("بيع %1").arg(number));
    addEntry(on(4, 0), _cash, _sales, 999, QStringLiteral("next midnight"));
    // Together with the entry at the next midnight this tests both edges by one second or less.
    // The odd amounts make a leak visible: the total would be 2277 with this one or 2499 with the
    // other.
    addEntry(on(2, 23, 59, 59), _cash, _sales, 777, QStringLiteral("the day before"));

    open<DailySummaryScreen>();
    EXPECT_TRUE(shows(QStringLiteral("revenueLabel"), QStringLiteral("1500.00 ج.س")));
    EXPECT_EQ(labelText(QStringLiteral("expensesLabel")), QStringLiteral("0.00 ج.س"));
    EXPECT_EQ(labelText(QStringLiteral("transactionsHeadingLabel")), QStringLiteral("المعاملات (300)"));
    EXPECT_EQ(labelText(QStringLiteral("netTitleLabel")), QStringLiteral("صافي الربح"));
    EXPECT_EQ(labelText(QStringLiteral("netAmountLabel")), QStringLiteral("1500.00 ج.س"));
}

// Opened as the router opens a screen (built, put in the window and shown in one go), the page is styled once,
// where it shows: its frame, the day band and the figures, through the opening and the day's figures coming in.
TEST_F(DailySummaryScreenTest, opensStylingEachPartOnce)
{
    addEntry(on(3, 8), _cash, _sales, 7000, QStringLiteral("بيع"));
    // Has to exist before the screen is built, or the styling done while building would be missed.
    const StylingCount styled;
    window().layout()->addWidget(new DailySummaryScreen(container(), router()));
    window().resize(desktopSize);
    window().show();
    EXPECT_TRUE(shows(QStringLiteral("revenueLabel"), QStringLiteral("7000.00 ج.س")));
    // Read after the revenue has arrived, so a part styled again when its figures came in would
    // give 2 and be named in the message.
    for (const char* name : {"pageScaffold", "pageEmptyState", "dayDateButton", "revenueLabel", "dayLinesList"})
        EXPECT_EQ(styled.of(QString::fromLatin1(name)), 1) << name;
}

// Revenue is what the revenue accounts gained that day, expenses what the expense accounts took; a draft, a void
// entry and money moved between cash and the bank are neither.
TEST_F(DailySummaryScreenTest, aDayOfSalesAnExpenseAndADraftReadsTheSalesLessTheExpense)
{
    const Account rent = addAccount(QStringLiteral("5200"), QStringLiteral("expense"), QStringLiteral("Rent"));
    const Account bank = addAccount(QStringLiteral("1110"), QStringLiteral("asset"), QStringLiteral("Bank"));
    addEntry(on(3, 8), _cash, _sales, 7000, QStringLiteral("بيع"));
    addEntry(on(3, 9), _cash, _sales, 4500, QStringLiteral("بيع"));
    // The accounts are the other way round from a sale, so this return takes 500 from revenue:
    // 7000 + 4500 - 500 = 11000.
    addEntry(on(3, 10), _sales, _cash, 500, QStringLiteral("مرتجع"));
    addEntry(on(3, 11), rent, _cash, 2000, QStringLiteral("إيجار"));
    // The last argument makes this a draft. Its amount is far larger than the rest, so the
    // expenses would read 52000 if it were counted.
    addEntry(on(3, 12), rent, _cash, 50000, QStringLiteral("مسودة"), false);
    // Moves money between two asset accounts. It changes neither revenue nor expenses, but its two
    // lines are still listed.
    addEntry(on(3, 13), bank, _cash, 3000, QStringLiteral("إيداع"));
    // Posted like a normal sale and then marked void in the table. If it still counted, revenue
    // would be 11900.
    const TransactionWithLines voided = addEntry(on(3, 14), _cash, _sales, 900, QStringLiteral("ملغى"));
    testsupport::waitForTask(database()->update(database()->transactions(),
                                                TransactionsCompanion {.status = QStringLiteral("void")},
                                                sql::where(QStringLiteral("id = ?"), voided.transaction.id)));

    auto* screen = open<DailySummaryScreen>();
    EXPECT_TRUE(shows(QStringLiteral("revenueLabel"), QStringLiteral("11000.00 ج.س")));
    EXPECT_EQ(labelText(QStringLiteral("expensesLabel")), QStringLiteral("2000.00 ج.س"));
    EXPECT_EQ(labelText(QStringLiteral("netTitleLabel")), QStringLiteral("صافي الربح"));
    EXPECT_EQ(labelText(QStringLiteral("netAmountLabel")), QStringLiteral("9000.00 ج.س"));
    // Five entries remain (two sales, the return, the rent and the deposit) with two lines each.
    EXPECT_EQ(labelText(QStringLiteral("transactionsHeadingLabel")), QStringLiteral("المعاملات (10)"))
        << "the draft and the void entry are not listed";

    // The message and the document get the same figures.
    QTest::mouseClick(window().findChild<QToolButton*>(QStringLiteral("shareButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !launcher().launchedUrls().isEmpty(); }));
    // The address is percent-encoded, so it is decoded to compare the Arabic text. The message
    // groups thousands with a comma, unlike the labels on the screen.
    const QString message = QUrl::fromPercentEncoding(launcher().launchedUrls().first().toEncoded());
    EXPECT_TRUE(message.contains(QStringLiteral("الإيرادات: 11,000.00"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("المصروفات: 2,000.00"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("الصافي: 9,000.00"))) << message.toStdString();
    ASSERT_TRUE(screen->shownSummary().has_value());
}

TEST_F(DailySummaryScreenTest, showsTheLinesOfTheDayAndFollowsItsWrites)
{
    addEntry(on(3, 8), _cash, _sales, 500, QStringLiteral("بيع نقدي"));
    auto* screen = open<DailySummaryScreen>();
    EXPECT_TRUE(shows(QStringLiteral("transactionsHeadingLabel"), QStringLiteral("المعاملات (2)")));
    ASSERT_TRUE(screen->shownSummary().has_value());
    // A copy from before the later writes, so the checks on its two lines are not affected by the
    // entries added below.
    const QList<TransactionSummary> lines = screen->shownSummary()->transactions;
    ASSERT_EQ(lines.size(), 2);
    // Cash received is money coming in, as the sale is.
    EXPECT_EQ(lines.at(0), (TransactionSummary {QStringLiteral("بيع نقدي"), 500, true, QStringLiteral("النقدية")}));
    // The sales account has no Arabic name, so the line shows the plain one.
    EXPECT_EQ(lines.at(1), (TransactionSummary {QStringLiteral("بيع نقدي"), 500, true, QStringLiteral("Sales")}));
    // No debt was paid that day, so the debts part stays hidden.
    EXPECT_FALSE(isShown(QStringLiteral("debtsHeadingLabel")));

    // An entry posted later the same day shows without leaving the screen; a draft does not.
    addEntry(on(3, 16), _sales, _cash, 300, QStringLiteral("مسودة"), false);
    // Written after the draft on purpose: once this entry shows, the draft has had its chance to
    // show as well. The heading would then say 6 instead of 4.
    addEntry(on(3, 17), _sales, _cash, 120, QStringLiteral("مرتجع"));
    EXPECT_TRUE(shows(QStringLiteral("transactionsHeadingLabel"), QStringLiteral("المعاملات (4)")));
    // 500 less the return of 120. With the draft's 300 also taken off it would be 80.
    EXPECT_EQ(labelText(QStringLiteral("revenueLabel")), QStringLiteral("380.00 ج.س"));
}

TEST_F(DailySummaryScreenTest, aDayWithoutEntriesShowsTheEmptyTextAndItsReceivablePayment)
{
    DebtRepository debts(*database());
    const NewContact customer {
        .tenantId = tenantId(), .contactType = QStringLiteral("customer"), .name = QStringLiteral("عميل")};
    const Contact contact = testsupport::waitForTask(ContactRepository(*database()).createContact(customer));
    const NewDebt owed {.tenantId = tenantId(),
                        .contactId = contact.id,
                        .debtType = QStringLiteral("receivable"),
                        .amount = 500,
                        .debtDate = on(1, 10)};
    // The payment below needs the id that storing the debt returns.
    const Debt debt = testsupport::waitForTask(debts.createDebt(owed));
    const NewDebtPayment payment {
        .debtId = debt.id, .amount = 200, .paymentMethod = QStringLiteral("cash"), .paymentDate = on(3, 11)};
    testsupport::waitForTask(debts.recordPayment(payment));

    open<DailySummaryScreen>();
    // The figure is the 200 paid on the day, not the 500 owed.
    EXPECT_TRUE(shows(QStringLiteral("collectedLabel"), QStringLiteral("200.00 ج.س")));
    // The payment adds no line to the day, so the empty text and the debts part are shown
    // together.
    EXPECT_TRUE(isShown(QStringLiteral("noLinesLabel")));
    EXPECT_TRUE(isShown(QStringLiteral("debtsHeadingLabel")));
    EXPECT_FALSE(isShown(QStringLiteral("paidOutLabel")));
    EXPECT_FALSE(isShown(QStringLiteral("transactionsHeadingLabel")));
}

// Payments on debts in other currencies are shown each in its own currency, never added to the sheet's figure.
TEST_F(DailySummaryScreenTest, paymentsInOtherCurrenciesStayApartFromTheSheetsFigure)
{
    payDebtOn(QStringLiteral("receivable"), QStringLiteral("SDG"), 200);
    payDebtOn(QStringLiteral("receivable"), QStringLiteral("USD"), 50);
    // A second dollar debt, so the test can tell that payments in one currency are added up: 50
    // and 25 become one figure of 75.
    payDebtOn(QStringLiteral("receivable"), QStringLiteral("USD"), 25);
    payDebtOn(QStringLiteral("payable"), QStringLiteral("EUR"), 10);

    open<DailySummaryScreen>();
    EXPECT_TRUE(shows(QStringLiteral("collectedLabel"), QStringLiteral("200.00 ج.س")));
    // The only payable payment is in euros, and this label is for the sheet's own currency, so it
    // stays hidden.
    EXPECT_FALSE(isShown(QStringLiteral("paidOutLabel")));
    QStringList others;
    for (const QLabel* amount : window().findChildren<QLabel*>(QStringLiteral("otherCurrencyAmountLabel")))
        others << amount->text();
    // Compared in order: the dollars received come before the euros paid out, one label for each.
    EXPECT_EQ(others, (QStringList {QStringLiteral("75.00 USD"), QStringLiteral("10.00 EUR")}));
    saveScreenshots(QStringLiteral("daily-summary-currencies"));
}

// A busy day (a dozen entries, three rates recorded, payments in three currencies) still shows its lines: at least
// four of them at once at both sizes, the page scrolling rather than squeezing the list to a line.
TEST_F(DailySummaryScreenTest, aBusyDayShowsFourLinesAtOnceAtBothSizes)
{
    for (int number = 0; number < 12; ++number)
        addEntry(on(3, 8).addSecs(number * 60), _cash, _sales, 100 + number, QStringLiteral("بيع %1").arg(number));
    // Recorded at seven on the same day, so the rates belong to the day shown and take up room on
    // the page beside the entries and payments.
    for (const auto& [from, rate] : {std::pair {"USD", 2700.0}, std::pair {"EUR", 2900.0}, std::pair {"SAR", 720.0}})
        recordRate(QString::fromLatin1(from), QStringLiteral("SDG"), rate, on(3, 7));
    payDebtOn(QStringLiteral("receivable"), QStringLiteral("SDG"), 200);
    payDebtOn(QStringLiteral("receivable"), QStringLiteral("USD"), 50);
    payDebtOn(QStringLiteral("payable"), QStringLiteral("EUR"), 10);
    payDebtOn(QStringLiteral("payable"), QStringLiteral("SDG"), 30);

    open<DailySummaryScreen>();
    // The rows must be in before any height is measured. For a list without a first row Qt gives
    // -1 as the row height, and the comparison below would hold for any viewport.
    ASSERT_TRUE(shows(QStringLiteral("transactionsHeadingLabel"), QStringLiteral("المعاملات (24)")));
    auto* lines = window().findChild<QListView*>(QStringLiteral("dayLinesList"));
    ASSERT_NE(lines, nullptr);
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        // The viewport is the part that draws rows, without the list's frame, so it has to hold
        // four whole rows by itself.
        EXPECT_GE(lines->viewport()->height(), 4 * lines->sizeHintForRow(0)) << size.width();
        // A page that needs more height than it is given would make the window grow. An unchanged
        // size shows that the room for the list did not come from that.
        EXPECT_EQ(window().size(), size);
    }
    saveScreenshots(QStringLiteral("daily-summary-busy-day"));
}

TEST_F(DailySummaryScreenTest, stepsDayByDayAndSaysTodayOnlyForToday)
{
    auto* screen = open<DailySummaryScreen>();
    // Read without a wait, because the date and the "today" mark do not depend on the day's
    // figures.
    EXPECT_TRUE(isShown(QStringLiteral("todayLabel")));
    EXPECT_EQ(labelText(QStringLiteral("dayDateLabel")), QStringLiteral("الخميس، 3 يوليو 2025"));
    QTest::mouseClick(window().findChild<QToolButton*>(QStringLiteral("previousDayButton")), Qt::LeftButton);
    EXPECT_FALSE(isShown(QStringLiteral("todayLabel")));
    EXPECT_EQ(labelText(QStringLiteral("dayDateLabel")), QStringLiteral("الأربعاء، 2 يوليو 2025"));
    QTest::mouseClick(window().findChild<QToolButton*>(QStringLiteral("nextDayButton")), Qt::LeftButton);
    // The second of two steps forward: from the 2nd to the 3rd and then to the 4th, one day past
    // today.
    QTest::mouseClick(window().findChild<QToolButton*>(QStringLiteral("nextDayButton")), Qt::LeftButton);
    EXPECT_EQ(screen->day().state(), now().addDays(1)) << "the time of day is kept";

    // The calendar offers the first of January 2020 to tomorrow, and opens inside that range.
    screen->day().pickDay(QDate(2025, 12, 1));
    // The 1st of December is later than the last day offered, so the calendar opens on that last
    // day, tomorrow, the 4th of July.
    EXPECT_EQ(screen->day().pickerInitialDay(now()), QDate(2025, 7, 4));
    // The picked day itself is kept as given, at the start of the day, while stepping with the
    // buttons keeps the time.
    EXPECT_EQ(screen->day().state(), QDate(2025, 12, 1).startOfDay());
    // Let the reads of every day shown end before the book closes.
    EXPECT_TRUE(testsupport::waitUntil([screen] { return screen->shownSummary().has_value(); }));
    QCoreApplication::processEvents();
}

TEST_F(DailySummaryScreenTest, buttonsDoNothingBeforeTheSummaryIsShown)
{
    auto* screen = new DailySummaryScreen(container(), router());
    // The layout makes the window the screen's parent, which then owns it. No events are processed
    // between here and the checks, so the summary cannot have arrived yet.
    window().layout()->addWidget(screen);
    EXPECT_FALSE(screen->shownSummary().has_value());
    // The two actions are called directly, and both have to end without a sheet or a launched
    // address while there is no summary.
    startDetached(screen->exportPdf(), QStringLiteral("DailySummaryScreenTest::exportPdf"));
    startDetached(screen->shareViaWhatsApp(), QStringLiteral("DailySummaryScreenTest::shareViaWhatsApp"));
    EXPECT_EQ(window().findChild<QWidget*>(QStringLiteral("pdfActionsSheet")), nullptr);
    EXPECT_TRUE(launcher().launchedUrls().isEmpty());
    // Lets the read that began with the screen finish before the test ends and the book is closed.
    EXPECT_TRUE(testsupport::waitUntil([screen] { return screen->shownSummary().has_value(); }));
}

TEST_F(DailySummaryScreenTest, sendsTheDayToWhatsApp)
{
    addEntry(on(3, 8), _cash, _sales, 500);
    auto* screen = open<DailySummaryScreen>();
    // The share button does nothing until the summary is shown, so a click before this point would
    // be lost.
    ASSERT_TRUE(testsupport::waitUntil([screen] { return screen->shownSummary().has_value(); }));
    QTest::mouseClick(window().findChild<QToolButton*>(QStringLiteral("shareButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !launcher().launchedUrls().isEmpty(); }));
    const QString message = QUrl::fromPercentEncoding(launcher().launchedUrls().first().toEncoded());
    EXPECT_TRUE(message.contains(QStringLiteral("500.00 ج.س"))) << message.toStdString();
}

TEST_F(DailySummaryScreenTest, savesThePdfOfTheDayAndScreenshots)
{
    addEntry(on(3, 8), _cash, _sales, 500, QStringLiteral("بيع نقدي"));
    addEntry(on(3, 9, 30), _sales, _cash, 75.5, QStringLiteral("مرتجع مبيعات"));
    auto* screen = open<DailySummaryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([screen] { return screen->shownSummary().has_value(); }));
    saveScreenshots(QStringLiteral("daily-summary"));

    bool finished = false;
    // Connected before the click, so the signal cannot be missed. The flag is a local captured by
    // reference, and the wait below keeps it alive while the export runs.
    QObject::connect(screen, &DailySummaryScreen::pdfExportFinished, screen, [&finished] { finished = true; });
    QTest::mouseClick(window().findChild<QToolButton*>(QStringLiteral("pdfExportButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&finished] { return finished; }, 30000));
    auto* save = window().findChild<QPushButton*>(QStringLiteral("pdfSaveButton"));
    // The save button exists only after a successful export. If it is missing, the text of the
    // current message goes into the failure.
    ASSERT_NE(save, nullptr) << messenger().currentText().toStdString();
    QTest::mouseClick(save, Qt::LeftButton);
    // The file name carries the day shown, in year-month-day form.
    const QString path = Paths::documents() + QStringLiteral("/كشف_يومي_2025-07-03.pdf");
    // The save makes an empty file first and puts the written one in its place whole: wait for that one.
    ASSERT_TRUE(testsupport::waitUntil([&path] { return QFileInfo(path).size() > 0; }));
    // Handles what the save has left queued before the test blocks on outside programs, during
    // which no events are processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    QProcess text;
    // The final dash sends the text to standard output, and the encoding asked for matches the
    // fromUtf8() below. The tool must be installed: if it cannot start, waitForFinished() returns
    // false and the test fails.
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(content.contains(QStringLiteral("500.00"))) << content.toStdString();
    // Entered as 75.5, so this also checks that amounts are printed with two decimals.
    EXPECT_TRUE(content.contains(QStringLiteral("75.50"))) << content.toStdString();
    // A picture of the page to look at, beside the screenshots.
    const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
    // Made only when the variable names a folder. The exit code is not looked at, so a picture
    // that cannot be made does not fail the test.
    if (!folder.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"),
                           QStringLiteral("-r"),
                           QStringLiteral("60"),
                           QStringLiteral("-singlefile"),
                           path,
                           folder + QStringLiteral("/daily-summary-pdf")});
}

} // namespace
} // namespace ledrovo::testing
