/*
 * Runs the invoices screen against a real book and checks that its table, tiles, totals, filters
 * and quick-create dialog agree with what is stored. Rows and totals are read separately and
 * arrive at different times, so a test waits for the rows first and then for the labels. Changes
 * are often made through the repository, behind the screen's back, to show that it follows the
 * book without being refreshed. Several tests also resize the window, since the wide and the
 * narrow layout share the same filter and rows.
 */
#include "presentation/screens/invoices/InvoicesScreen.h"

#include "InvoiceScreenFixture.h"
#include "data/repositories/InvoiceRepository.h"
#include "gui/ui/BottomSheet.h"
#include "kit/DataTableView.h"
#include "kit/ListPage.h"
#include "kit/MobileListView.h"
#include "kit/PickerItemModel.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModelBase.h"
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"
#include "presentation/screens/invoices/InvoiceStatsStrip.h"
#include "presentation/screens/invoices/QuickInvoiceDialog.h"
#include "providers/inventory/InventoryProviders.h"
#include "support/DatabaseIdle.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// An absent label reads as an empty string, so a wait on its text goes on polling and does not
// crash.
QString text(QWidget* screen, const QString& name)
{
    auto* label = screen->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Whether the rows of the latest filter have arrived.
bool isRead(InvoicesScreen* screen)
{
    return !screen->page()->recordModel()->recordModel()->isLoading();
}

// The numbers shown once the rows of the latest filter have arrived; nothing matches while they are read.
QStringList shownNumbers(InvoicesScreen* screen)
{
    // The placeholder cannot equal a list of invoice numbers, nor an empty one. Without it, a
    // filter expected to match nothing would seem to succeed while its rows are still being read.
    if (!isRead(screen))
        return {u"(reading)"_s};
    QStringList numbers;
    for (const InvoiceWithDetails& row : screen->shownInvoices())
        numbers.append(row.invoice.invoiceNumber);
    return numbers;
}

// Searches the widgets of the whole application, since dialogs are windows of their own. The type
// and the name must both fit, and hidden widgets are passed over, so a closed dialog that awaits
// deletion does not count.
template <typename T>
T* topLevel(const QString& name)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && widget->objectName() == name && widget->isVisible())
            return found;
    }
    return nullptr;
}

class InvoicesScreenTest : public InvoiceScreenFixture
{
};

// A seeded book with a month of sales and purchases, photographed at both sizes (LEDROVO_SCREENSHOT_DIR).
TEST_F(InvoicesScreenTest, screenshotsOfASeededBook)
{
    seed({.entries = 20, .contacts = 5, .products = 5, .salesAccount = true});
    const QString traders = addContact(u"مؤسسة النيل للتجارة العامة والتوريدات"_s);
    const QString farm = addContact(u"Green Farm"_s);
    // Makes 14 sales, one for each day, and a purchase on days 0, 4, 8 and 12: 14 + 4 = 18
    // invoices, the number awaited below.
    for (int day = 0; day < 14; ++day) {
        sell(day % 3 ? traders : farm, 120.5 * (day + 1), day);
        if (day % 4 == 0)
            buy(farm, 75 * (day + 1), day);
    }
    auto* screen = open<InvoicesScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 18; }));
    // The count is read after the rows, so the pictures wait for it as well.
    ASSERT_TRUE(testsupport::waitUntil([&] { return text(screen, u"invoiceCountLabel"_s) == u"18 فاتورة"_s; }));
    // One picture for each of the two window sizes.
    EXPECT_EQ(saveScreenshots(u"invoices-list"_s).size(), 2);
}

// Follows three invoices from the book to the table, the totals and the details sheet, then pays
// one of them elsewhere and expects both the row and the totals to change.
TEST_F(InvoicesScreenTest, aSaleSavedThroughTheServiceIsListedGreenWithItsEntryAndOpenDebt)
{
    const QString customer = addContact(u"Ahmed Traders"_s);
    const Invoice sale = sell(customer, 100);
    ASSERT_TRUE(sale.transactionId && sale.debtId) << "the posting service posts the entry and adds the debt";
    // Dated one day back, and the purchase two days back, which fixes the row order used below:
    // row 0 is the sale, row 1 this one, row 2 the purchase.
    const Invoice partlyPaid = sell(u"walk-in-customer"_s, 40.5, 1);
    // Leaves 30.5 of 40.5 open, so this row is partial and adds to what customers owe.
    testsupport::waitForTask(container().read(invoiceRepositoryProvider)->recordPayment(partlyPaid.id, 10));
    buy(customer, 50, 2);

    auto* screen = open<InvoicesScreen>();
    auto* table = screen->findChild<DataTableView*>(u"invoicesTable"_s);
    QAbstractItemModel* model = table->findChild<QAbstractItemView*>()->model();
    // Checks the model's rules each time the model signals a change, for as long as the test runs.
    QAbstractItemModelTester tester(model);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 3; }));
    EXPECT_EQ(shownNumbers(screen).first(), sale.invoiceNumber) << "newest invoice date first";
    EXPECT_EQ(model->index(0, 1).data().toString(), u"بيع"_s);
    EXPECT_EQ(model->index(0, 2).data().toString(), u"Ahmed Traders"_s);
    EXPECT_EQ(model->index(1, 2).data().toString(), u"-"_s) << "a walk-in sale has no contact row";
    EXPECT_EQ(model->index(0, 4).data().toString(), u"100.00 ج.س"_s);
    // The amount has the colour of the kind beside it, so the two cells of one sale are compared
    // with each other and not with a fixed colour.
    EXPECT_EQ(model->index(0, 4).data(Qt::ForegroundRole).value<QColor>(),
              model->index(0, 1).data(Qt::ForegroundRole).value<QColor>());
    EXPECT_NE(model->index(0, 4).data(Qt::ForegroundRole).value<QColor>(),
              model->index(2, 4).data(Qt::ForegroundRole).value<QColor>())
        << "a purchase is not in the colour of a sale";
    EXPECT_EQ(model->index(1, 5).data().toString(), u"جزئي"_s);
    // The count comes with the totals, after the rows: "..." until then.
    EXPECT_TRUE(testsupport::waitUntil([&] { return text(screen, u"invoiceCountLabel"_s) == u"3 فاتورة"_s; }))
        << text(screen, u"invoiceCountLabel"_s).toStdString();
    // 100 + 40.5 = 140.5, shown as 141 because these totals are printed in whole pounds.
    EXPECT_TRUE(testsupport::waitUntil([&] { return text(screen, u"totalSalesLabel"_s) == u"141 ج.س"_s; }));
    // Needs no wait of its own, as the figures arrive together with the sales total awaited above.
    EXPECT_EQ(text(screen, u"totalPurchasesLabel"_s), u"50 ج.س"_s);
    // What customers owe and what the business owes a supplier are two figures, never one.
    EXPECT_EQ(text(screen, u"outstandingLabel"_s), u"لك: 131 ج.س\nعليك: 50 ج.س"_s) << "130.5 owed, rounded";
    saveScreenshots(u"invoices"_s);

    // On a narrow window a card opens the details in a sheet over the list.
    resizeTo(mobileSize);
    screen->openInvoice(sale.id);
    InvoiceDetailsSheet* sheet = nullptr;
    // The sheet is created first and reads its invoice afterwards, so both are awaited.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        sheet = window().findChild<InvoiceDetailsSheet*>();
        return sheet && sheet->shown().has_value();
    }));
    EXPECT_NE(BottomSheet::of(sheet), nullptr);
    saveWindowShot(&window(), u"invoices-bottom-sheet-500x800"_s);
    // Closed before the window widens again, so the checks that follow look at the plain list.
    BottomSheet::of(sheet)->close();
    resizeTo(desktopSize);

    // A payment made elsewhere reaches the list and the totals without a refresh.
    testsupport::waitForTask(container().read(invoiceRepositoryProvider)->recordPayment(sale.id, 100));
    // The sale's 100 is gone and 30.5 is left, shown as 31, while the 50 owed to the supplier
    // stays. The row is awaited on its own, because rows and totals are read separately.
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return text(screen, u"outstandingLabel"_s) == u"لك: 31 ج.س\nعليك: 50 ج.س"_s; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return model->index(0, 5).data().toString() == u"مدفوعة"_s; }));
}

// Mixes pounds and dollars in one list to check that the totals are grouped by currency and by
// direction, and that neither layout adds them up.
TEST_F(InvoicesScreenTest, theTotalsKeepEachCurrencyOnALineOfItsOwnAtBothWidths)
{
    const QString customer = addContact(u"Ahmed Traders"_s);
    sell(customer, 28000);
    // Dated one day back, the same day as the dollar invoice below, so a rate stands on that
    // invoice's date.
    recordRate(u"USD"_s, u"SDG"_s, 2600, now().addDays(-1));
    InvoicePostingRequest dollars = request(customer, 10, 1);
    dollars.currency = u"USD"_s;
    testsupport::waitForTask(container().read(invoiceServiceProvider)->createSalesInvoice(dollars));
    buy(customer, 10000, 2);

    auto* screen = open<InvoicesScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 3; }));
    // Ten dollars are not ten pounds: each currency on its own line, and what is owed apart from what is due.
    EXPECT_TRUE(testsupport::waitUntil([&] { return text(screen, u"totalSalesLabel"_s) == u"28000 ج.س\n10.00 USD"_s; }))
        << text(screen, u"totalSalesLabel"_s).toStdString();
    EXPECT_EQ(text(screen, u"totalPurchasesLabel"_s), u"10000 ج.س"_s);
    // What customers owe comes first, one line for each currency, then what the business owes. The
    // whole text is compared, so a change in the order would fail too.
    EXPECT_EQ(text(screen, u"outstandingLabel"_s), u"لك: 28000 ج.س\nلك: 10.00 USD\nعليك: 10000 ج.س"_s);
    saveScreenshots(u"invoices-currencies"_s);
    // The narrow layout has labels of its own. They are compared straight after the resize, so
    // they have to be filled from the totals already read.
    resizeTo(mobileSize);
    EXPECT_EQ(text(screen, u"salesStatLabel"_s), u"28000 ج.س\n10.00 USD"_s);
    EXPECT_EQ(text(screen, u"outstandingStatLabel"_s), u"لك: 28000 ج.س\nلك: 10.00 USD\nعليك: 10000 ج.س"_s);
}

// The figures arrive after the rows: the band they fill keeps its height, so the rows below do not jump.
TEST_F(InvoicesScreenTest, theFiguresBandKeepsItsHeightWhenTheFiguresArrive)
{
    auto* strip = new InvoiceStatsStrip;
    show(strip);
    // The height the strip asks for while it has no figures yet; it has to be the same once they
    // are in.
    const int waiting = strip->sizeHint().height();
    InvoiceListTotals totals;
    // A single group is enough: one paid sale of 100 in pounds, which the sales label shows as
    // 100.
    totals.groups.append(InvoiceTotalsGroup {
        .kind = u"sales"_s, .status = u"paid"_s, .currency = u"SDG"_s, .count = 1, .total = 100, .paid = 100});
    strip->showStats(AsyncValue<InvoiceListTotals>::data(totals));
    // Lets pending layout events through, so the second size hint reflects the new text.
    QApplication::processEvents();
    EXPECT_EQ(strip->findChild<QLabel*>(u"totalSalesLabel"_s)->text(), u"100 ج.س"_s);
    EXPECT_EQ(strip->sizeHint().height(), waiting);
}

// A case combines up to three filters with the rows that should remain. The book holds one sale
// and one purchase, so the expected numbers are 0 or 1 and the test reads them as yes or no.
struct ScreenFilterCase
{
    const char* name;
    const char* chip; // the kind chip pressed, or empty
    const char* status; // the status chosen, or empty
    const char* typed; // typed into the search field
    int expectedSales;
    int expectedPurchases;
};

class InvoicesScreenFilter : public InvoiceScreenFixture, public ::testing::WithParamInterface<ScreenFilterCase>
{
};

// Applies the chip, the status and the search one after another, as a user would, and waits until
// the numbers shown are exactly those expected. The sale is partly paid and has no contact, the
// purchase is from Nile Supply, so each filter can tell the two apart.
TEST_P(InvoicesScreenFilter, theChipsTheStatusAndTheSearchNarrowTheTableButNotTheCount)
{
    const ScreenFilterCase& c = GetParam();
    const QString customer = addContact(u"Nile Supply"_s);
    const Invoice sale = sell(u"walk-in-customer"_s, 100);
    // 40 of 100 is paid, which makes the sale the one partial invoice in the book.
    testsupport::waitForTask(container().read(invoiceRepositoryProvider)->recordPayment(sale.id, 40));
    const Invoice purchase = buy(customer, 50, 1);

    auto* screen = open<InvoicesScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 2; }));
    // An empty string begins with the terminating zero, so a case without a chip or a status skips
    // that step.
    if (*c.chip)
        QTest::mouseClick(screen->findChild<QPushButton*>(QString::fromLatin1(c.chip)), Qt::LeftButton);
    if (*c.status) {
        auto* box = screen->findChild<QComboBox*>(u"statusFilterComboBox"_s);
        const int index = box->findData(QString::fromLatin1(c.status));
        box->setCurrentIndex(index);
        // setCurrentIndex() does not send activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit box->activated(index);
    }
    QTest::keyClicks(screen->findChild<QLineEdit*>(u"invoicesSearchLineEdit"_s), QString::fromUtf8(c.typed));

    // Built in the order the list uses, newest first: the sale is from today and the purchase from
    // the day before.
    QStringList expected;
    if (c.expectedSales)
        expected << sale.invoiceNumber;
    if (c.expectedPurchases)
        expected << purchase.invoiceNumber;
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNumbers(screen) == expected; }))
        << shownNumbers(screen).join(u", "_s).toStdString();
    auto* table = screen->findChild<DataTableView*>(u"invoicesTable"_s);
    // The number of rows is also asked of the view's own model, to show that the table was
    // narrowed and not just the screen's list.
    EXPECT_EQ(table->findChild<QAbstractItemView*>()->model()->rowCount(), expected.size());
    // The count follows the rows (it is read again after each change of filter) and is never narrowed by them.
    EXPECT_TRUE(testsupport::waitUntil([&] { return text(screen, u"invoiceCountLabel"_s) == u"2 فاتورة"_s; }))
        << text(screen, u"invoiceCountLabel"_s).toStdString();
    if (expected.isEmpty()) {
        EXPECT_EQ(text(screen, u"pageEmptyLabel"_s), u"لا توجد فواتير"_s);
        // The icon stands centred over the text, not at the edge of the page.
        const auto* icon = screen->findChild<QLabel*>(u"pageEmptyIconLabel"_s);
        const auto* label = screen->findChild<QLabel*>(u"pageEmptyLabel"_s);
        // Both centres are mapped to the screen, so they can be compared although the labels have
        // different parents or widths. Two pixels are allowed for rounding.
        EXPECT_NEAR(
            icon->mapTo(screen, icon->rect().center()).x(), label->mapTo(screen, label->rect().center()).x(), 2);
        EXPECT_TRUE(screen->findChild<QPushButton*>(u"quickCreateButton"_s)->isVisible());
    }
}

// The partial purchases are an empty set because the partial invoice is the sale. The two number
// cases differ in letter case alone, and the contact's name finds the purchase because the walk-in
// sale has no contact.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoicesScreenFilter,
    ::testing::Values(ScreenFilterCase {"everything", "", "", "", 1, 1},
                      ScreenFilterCase {"salesChip", "salesKindChipButton", "", "", 1, 0},
                      ScreenFilterCase {"purchasesChip", "purchasesKindChipButton", "", "", 0, 1},
                      ScreenFilterCase {"partialStatus", "", "partial", "", 1, 0},
                      ScreenFilterCase {"purchasesThatArePartial", "purchasesKindChipButton", "partial", "", 0, 0},
                      ScreenFilterCase {"pieceOfTheBillNumber", "", "", "BILL-", 0, 1},
                      ScreenFilterCase {"numberInOtherCase", "", "", "bill-", 0, 1},
                      ScreenFilterCase {"contactName", "", "", "Nile", 0, 1}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Sets three filters in the wide layout, narrows the window and checks that they are still in
// force. The filters are then loosened one by one, to show that the search field of the narrow
// page really acts on the list.
TEST_F(InvoicesScreenTest, theKindTheStatusAndTheSearchSurviveANarrowingWindowWhereTheSearchStillActs)
{
    sell(u"walk-in-customer"_s, 100);
    const Invoice purchase = buy(u"walk-in-customer"_s, 50, 1);
    auto* screen = open<InvoicesScreen>();
    // The rows both views show, tiles and table.
    QAbstractItemModelTester rowsTester(screen->findChild<ListPage*>(u"invoicesPage"_s)->recordModel());
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 2; }));
    QTest::mouseClick(screen->findChild<QPushButton*>(u"purchasesKindChipButton"_s), Qt::LeftButton);
    screen->setStatusFilter(u"draft"_s);
    QTest::keyClicks(screen->findChild<QLineEdit*>(u"invoicesSearchLineEdit"_s), u"nothing-matches"_s);
    // The search takes effect after a pause in typing; the draft filter alone already empties the list.
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->filter().searchText == u"nothing-matches"_s; }));
    // An empty list alone proves nothing while rows are being read, so the end of reading is part
    // of the condition.
    ASSERT_TRUE(testsupport::waitUntil([&] { return isRead(screen) && screen->shownInvoices().isEmpty(); }));
    EXPECT_EQ(text(screen, u"invoiceFilterLabel"_s), u"تصفية: مسودة"_s);

    resizeTo(mobileSize);
    // Tab 2 stands for purchases, the kind chosen with the chip before the resize.
    EXPECT_EQ(screen->findChild<QTabBar*>(u"invoiceKindTabBar"_s)->currentIndex(), 2);
    EXPECT_EQ(screen->filter().status, u"draft"_s);
    // With the status back to all, the purchase could be listed again. It is the search text alone
    // that now keeps the list empty.
    screen->setStatusFilter(u"all"_s);
    // The search field is on the narrow page too, with what was typed, and still narrows the list.
    auto* search = screen->findChild<QLineEdit*>(u"invoicesSearchLineEdit"_s);
    ASSERT_TRUE(search->isVisible());
    EXPECT_EQ(search->text(), u"nothing-matches"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->filter().status == u"all"_s && isRead(screen); }));
    EXPECT_TRUE(screen->shownInvoices().isEmpty());
    search->clear();
    QTest::keyClicks(search, u"BILL"_s);
    // The kind is still purchases and the text now fits the purchase's number, so that one invoice
    // comes back.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNumbers(screen) == QStringList {purchase.invoiceNumber}; }));
    EXPECT_TRUE(screen->findChild<MobileListView*>(u"invoicesList"_s)->isVisible());
    // The quick-create button belongs to the wide layout, although the widget still exists here.
    EXPECT_FALSE(screen->findChild<QPushButton*>(u"quickCreateButton"_s)->isVisible());
}

// Built inside a wide window, as the program builds it, the screen makes the narrow window's tabs, figures card and
// tiles only when the window first narrows; they show the kind chosen and the figures read before.
TEST_F(InvoicesScreenTest, theNarrowPartsAreMadeWhenTheWindowFirstNarrowsAndShowWhatCameBefore)
{
    sell(u"walk-in-customer"_s, 100);
    buy(u"walk-in-customer"_s, 50, 1);
    // The size is set before the screen is built with this window as its parent, so the screen
    // starts out in the wide layout.
    window().resize(desktopSize);
    auto* screen = new InvoicesScreen(container(), router(), &window());
    show(screen);
    // The totals are in before the window narrows. The figures card made later must show them
    // although no new reading is awaited.
    ASSERT_TRUE(testsupport::waitUntil([&] { return text(screen, u"totalSalesLabel"_s) == u"100 ج.س"_s; }));
    QTest::mouseClick(screen->findChild<QPushButton*>(u"purchasesKindChipButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return isRead(screen) && screen->shownInvoices().size() == 1; }));
    // Looked up by name among the screen's children: null means the parts were not made at all,
    // not merely hidden.
    EXPECT_EQ(screen->findChild<QTabBar*>(u"invoiceKindTabBar"_s), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(u"invoiceStatsHolder"_s), nullptr);
    EXPECT_EQ(screen->findChild<MobileListView*>(), nullptr);

    resizeTo(mobileSize);
    auto* tabs = screen->findChild<QTabBar*>(u"invoiceKindTabBar"_s);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isVisible());
    // The new tab bar has to start on the kind chosen earlier with the chip, not on its first tab.
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(text(screen, u"salesStatLabel"_s), u"100 ج.س"_s);
    EXPECT_EQ(text(screen, u"purchasesStatLabel"_s), u"50 ج.س"_s);
    EXPECT_TRUE(screen->findChild<MobileListView*>(u"invoicesList"_s)->isVisible());
    // The tabs choose the kind as the chips do.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(screen->filter().kind, InvoiceList::Kind::sales);
}

// Goes through the quick-create dialog from an empty list to one stored draft, including a line
// that is refused and a double press on Create. A draft must leave the transactions and the debts
// untouched.
TEST_F(InvoicesScreenTest, theQuickCreateDialogStoresADraftWithNoEntryAndNoDebt)
{
    auto* screen = open<InvoicesScreen>();
    auto* quick = screen->findChild<QPushButton*>(u"quickCreateButton"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return quick->isVisible(); }));
    QTest::mouseClick(quick, Qt::LeftButton);
    QuickInvoiceDialog* dialog = nullptr;
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return (dialog = topLevel<QuickInvoiceDialog>(u"quickInvoiceDialog"_s)); }));
    auto* create = dialog->findChild<QPushButton*>(u"quickInvoiceCreateButton"_s);
    EXPECT_FALSE(create->isEnabled()) << "no line yet";
    EXPECT_EQ(text(dialog, u"quickNoLinesLabel"_s), u"لا توجد بنود"_s);

    // Fills in the line dialog and presses Add, without checking that the line was taken, because
    // the first use expects a refusal. A failed ASSERT in here leaves the lambda and not the test.
    const auto addLine = [&](const QString& description, const QString& quantity, const QString& price) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"addLineButton"_s), Qt::LeftButton);
        KitDialog* line = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] { return (line = topLevel<KitDialog>(u"invoiceLineDialog"_s)); }));
        QTest::keyClicks(line->findChild<QLineEdit*>(u"lineDescriptionLineEdit"_s), description);
        auto* quantityEdit = line->findChild<QLineEdit*>(u"lineQuantityLineEdit"_s);
        // The field already holds a quantity, so typing without clearing it would add digits to
        // that one.
        quantityEdit->clear();
        QTest::keyClicks(quantityEdit, quantity);
        QTest::keyClicks(line->findChild<QLineEdit*>(u"linePriceLineEdit"_s), price);
        QTest::mouseClick(line->findChild<QPushButton*>(u"invoiceLineAddButton"_s), Qt::LeftButton);
    };
    addLine(u"Paper"_s, u"-2"_s, u"15"_s);
    KitDialog* refused = topLevel<KitDialog>(u"invoiceLineDialog"_s);
    ASSERT_NE(refused, nullptr) << "a negative quantity keeps the line dialog open";
    EXPECT_EQ(text(refused, u"lineQuantityErrorLabel"_s), u"الكمية لا تكون سالبة"_s);
    // The refused line is dropped and its dialog has to be gone, otherwise the next search by name
    // could find the old one.
    QTest::mouseClick(refused->findChild<QPushButton*>(u"invoiceLineCancelButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !topLevel<KitDialog>(u"invoiceLineDialog"_s); }));

    addLine(u"Paper"_s, u"2.5"_s, u"15"_s);
    // The line reaches the draft some time after the click, so it is awaited before the next
    // dialog is opened.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->draft().lines().size() == 1; }));
    addLine(u"Pens"_s, u"1"_s, u"5"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->draft().lines().size() == 2; }));
    // 2.5 × 15 = 37.5, and 1 × 5 makes it 42.50. The refused line adds nothing.
    EXPECT_EQ(text(dialog, u"quickTotalLabel"_s), u"الإجمالي: 42.50 ج.س"_s);
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"quickPurchaseButton"_s), Qt::LeftButton);
    QTest::keyClicks(dialog->findChild<QPlainTextEdit*>(u"quickNotesPlainTextEdit"_s), u"Office"_s);
    saveWindowShot(dialog, u"invoice-quick-create"_s);
    ASSERT_TRUE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    // The second press follows at once, and the single row counted in the invoices table below
    // shows that it stored nothing.
    QTest::mouseClick(create, Qt::LeftButton);

    // The new draft shows up in the list without a refresh.
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 1; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !topLevel<QuickInvoiceDialog>(u"quickInvoiceDialog"_s); }));
    const Invoice stored = storedInvoice(screen->shownInvoices().first().invoice.id);
    EXPECT_EQ(stored.invoiceType, u"purchase"_s);
    EXPECT_EQ(stored.status, u"draft"_s);
    EXPECT_EQ(stored.totalAmount, 42.5);
    EXPECT_EQ(stored.paidAmount, 0.0);
    EXPECT_EQ(stored.notes, std::optional<QString>(u"Office"_s));
    EXPECT_TRUE(stored.invoiceNumber.startsWith(u"BILL-"_s));
    // The three ids are optional, and a draft made here must have none of them: no entry, no debt
    // and no contact.
    EXPECT_FALSE(stored.transactionId || stored.debtId || stored.contactId);
    EXPECT_EQ(rowsOf(database()->invoices()), 1) << "a double press makes one invoice";
    EXPECT_EQ(rowsOf(database()->transactions()), 0);
    EXPECT_EQ(rowsOf(database()->debts()), 0);
}

// Picks a stock item in the line dialog, changes its description and checks that the link to the
// item lasts through the draft into the stored line.
TEST_F(InvoicesScreenTest, aPickedStockItemFillsTheLineAndStaysLinkedToIt)
{
    std::shared_ptr<InventoryRepository> stock = container().read(inventoryRepositoryProvider);
    const InventoryItem notebook = testsupport::waitForTask(
        stock->createItem({.tenantId = tenantId(), .sku = u"NB-1"_s, .name = u"Notebook"_s, .sellingPrice = 250}));
    testsupport::waitForTask(stock->createItem(
        {.tenantId = tenantId(), .sku = u"PN-1"_s, .name = u"Pen"_s, .nameAr = u"قلم"_s, .sellingPrice = 1.5}));
    // The stock list has to be loaded before the dialog opens, or the test would depend on which
    // of the two came first.
    ASSERT_TRUE(testsupport::waitUntil([&] { return container().read(inventoryItemsProvider).hasData(); }));

    auto* dialog = new QuickInvoiceDialog(container(), &window());
    // Held in a local until the test ends, while the clicks below work the dialog.
    auto answering = dialog->answer();
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"addLineButton"_s), Qt::LeftButton);
    KitDialog* line = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (line = topLevel<KitDialog>(u"invoiceLineDialog"_s)); }));
    auto* items = line->findChild<QComboBox*>(u"lineItemComboBox"_s);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->currentIndex(), -1) << "nothing is chosen at the start";
    ASSERT_TRUE(testsupport::waitUntil([&] { return items->count() == 2; })) << "the stock items are read";
    QStringList offered;
    for (int index = 0; index < items->count(); ++index)
        offered << items->itemText(index);
    EXPECT_TRUE(offered.contains(u"قلم"_s)) << "an item with an Arabic name is offered by it";
    // The item's id is kept in the model under a role of its own, so the entry is found by id and
    // not by its text or position.
    items->setCurrentIndex(items->findData(notebook.id, PickerItemModel::IdRole));
    // Choosing the item fills in its name and selling price, and the quantity stands at 1.
    EXPECT_EQ(line->findChild<QLineEdit*>(u"lineDescriptionLineEdit"_s)->text(), u"Notebook"_s);
    EXPECT_EQ(line->findChild<QLineEdit*>(u"linePriceLineEdit"_s)->text(), u"250.0"_s);
    EXPECT_EQ(line->findChild<QLineEdit*>(u"lineQuantityLineEdit"_s)->text(), u"1"_s);
    // Typed at the end of the text already filled in, which gives "Notebook A5".
    QTest::keyClicks(line->findChild<QLineEdit*>(u"lineDescriptionLineEdit"_s), u" A5"_s);
    QTest::mouseClick(line->findChild<QPushButton*>(u"invoiceLineAddButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->draft().lines().size() == 1; }));
    const QuickInvoiceDraft::Line added = dialog->draft().lines().first();
    EXPECT_EQ(added.itemId, std::optional<QString>(notebook.id)) << "editing the description keeps the item";
    EXPECT_EQ(added.description, u"Notebook A5"_s);
    EXPECT_EQ(added.unitPrice, 250.0);

    QTest::mouseClick(dialog->findChild<QPushButton*>(u"quickInvoiceCreateButton"_s), Qt::LeftButton);
    // No invoices screen is open here, so the stored line in the database is what shows that the
    // draft was saved.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rowsOf(database()->invoiceLines()) == 1; }));
    std::shared_ptr<AppDatabase> db = database();
    const QList<InvoiceLine> stored = testsupport::waitForTask(db->get(sql::select(db->invoiceLines())));
    EXPECT_EQ(stored.first().itemId, std::optional<QString>(notebook.id));
    EXPECT_EQ(stored.first().lineTotal, 250.0);
}

// Shows that the list holds only the pages read so far, while the count covers the whole book.
// Scrolling adds one page, a change of kind starts again from a single page, and the search finds
// its matches among the purchases.
TEST_F(InvoicesScreenTest, aBookOfThousandsOfInvoicesIsReadInPagesAsTheUserScrollsAndSearchedInTheDatabase)
{
    constexpr int invoiceCount = 1500;
    std::shared_ptr<InvoiceRepository> invoices = container().read(invoiceRepositoryProvider);
    for (int number = 0; number < invoiceCount; ++number) {
        // One in three is a purchase, which makes 500 purchases and 1000 sales. The dates lie a
        // minute apart, so the newest-first order is clear, with the invoice made first on top.
        const NewInvoice invoice {
            .tenantId = tenantId(),
            .invoiceType = number % 3 == 0 ? u"purchase"_s : u"sales"_s,
            .invoiceDate = now().addSecs(-60 * number),
            .lines = {InvoiceLineInput {.description = u"Item"_s, .quantity = 1, .unitPrice = 10.0 + number}},
        };
        testsupport::waitForTask(invoices->createInvoice(invoice));
    }
    auto* screen = open<InvoicesScreen>();
    auto* table = screen->findChild<DataTableView*>(u"invoicesTable"_s);
    // The tester asks for the next page itself when it is attached after the first page came (the screen reads its
    // first page while it is built): the rows read are counted from what it leaves.
    QAbstractItemModelTester tester(table->findChild<QAbstractItemView*>()->model());
    const int page = RecordTableModelBase::defaultPageSize;
    ASSERT_TRUE(testsupport::waitUntil([&] { return isRead(screen) && screen->shownInvoices().size() >= page; }));
    const qsizetype read = screen->shownInvoices().size();
    // Two pages are accepted as well, depending on whether the tester had already asked for the
    // second one.
    ASSERT_TRUE(read == page || read == 2 * page) << read;
    // The count and the totals are every invoice's, not those of the rows read.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return text(screen, u"invoiceCountLabel"_s) == QString::number(invoiceCount) + u" فاتورة"_s; }));
    QCoreApplication::processEvents();
    // Compared after pending events have run, so a page requested without any scrolling would have
    // had a chance to show.
    EXPECT_EQ(screen->shownInvoices().size(), read) << "nothing more is read while the user stays at the top";

    QScrollBar* bar = table->findChild<QAbstractItemView*>()->verticalScrollBar();
    // Going to the end of the bar asks for more rows, and exactly one further page is expected.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == read + page; }));

    QTest::mouseClick(screen->findChild<QPushButton*>(u"purchasesKindChipButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // The list is back to a single page. The last row is looked at as well, because the size
        // alone does not tell which kind is listed.
        return screen->shownInvoices().size() == page
            && screen->shownInvoices().last().invoice.invoiceType == u"purchase"_s;
    }));
    QTest::keyClicks(screen->findChild<QLineEdit*>(u"invoicesSearchLineEdit"_s), u"BILL-2025-0000"_s);
    // The typed text leaves room for one more digit, so it fits 00001 to 00009. Number 10 is
    // written 00010 and no longer contains the four zeros.
    ASSERT_TRUE(testsupport::waitUntil([&] { return isRead(screen) && screen->shownInvoices().size() == 9; }))
        << "BILL numbers 1 to 9 of the purchase series";
    EXPECT_EQ(text(screen, u"invoiceCountLabel"_s), QString::number(invoiceCount) + u" فاتورة"_s);
}

// Deletes the screen while it is reading, then writes to the book. Both the late answers and the
// new changes have to pass without touching the deleted screen.
TEST_F(InvoicesScreenTest, aClosedScreenGivesItsRowsBackAndHearsNoMoreOfTheBook)
{
    const Invoice sale = sell(u"walk-in-customer"_s, 100);
    auto* screen = open<InvoicesScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 1; }));
    // Points at the innermost model, the one holding the rows. It becomes null when the model is
    // destroyed, so it shows whether the screen left the model behind.
    QPointer<QAbstractItemModel> rows = screen->page()->recordModel()->recordModel();
    auto* refresh = screen->findChild<QAbstractButton*>(u"refreshToolButton"_s);
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    // Closed while its rows and totals are read again.
    delete screen;
    EXPECT_TRUE(rows.isNull());

    // Writes after the close reach no part of the screen.
    testsupport::waitForTask(container().read(invoiceRepositoryProvider)->recordPayment(sale.id, 10));
    sell(u"walk-in-customer"_s, 5);
    // Waits for the database to finish, so that a late notice to the deleted screen would arrive
    // inside this test and not in a later one.
    testsupport::waitForDatabaseIdle(*database());
}

// A payment made elsewhere must change its row in place. A model reset would lose the user's
// current row and selection, so resets are counted as well as changes.
TEST_F(InvoicesScreenTest, aPaymentElsewhereChangesItsRowWithoutAResetAndTheCurrentRowSurvivesAResize)
{
    // The dates put today's sale in row 0, the chosen one in row 1 and this one in row 2, which
    // are the indexes used below.
    const Invoice older = sell(u"walk-in-customer"_s, 80, 2);
    const Invoice chosen = sell(u"walk-in-customer"_s, 60, 1);
    sell(u"walk-in-customer"_s, 40);
    auto* screen = open<InvoicesScreen>();
    auto* view = screen->findChild<DataTableView*>(u"invoicesTable"_s)->findChild<QAbstractItemView*>();
    QAbstractItemModel* rows = view->model();
    QAbstractItemModelTester tester(rows);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 3; }));
    view->setCurrentIndex(rows->index(1, 0));
    // The current row and the selection are separate things in Qt, so both are set here and both
    // are checked at the end.
    view->selectionModel()->select(rows->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Attached after the rows have arrived, so the first filling of the model is not counted.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);

    // Pays the 60 in full, so row 1 has to turn to paid while it is the current row.
    testsupport::waitForTask(container().read(invoiceRepositoryProvider)->recordPayment(chosen.id, 60));
    ASSERT_TRUE(testsupport::waitUntil([&] { return rows->index(1, 5).data().toString() == u"مدفوعة"_s; }));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(screen->page()->currentRow(), 1);

    // Goes to the tiles and back to the table, so the current row has to survive two changes of
    // view.
    resizeTo(mobileSize);
    resizeTo(desktopSize);
    // 10 of 80 makes the older sale partial. The change is in row 2, so the chosen row must stay
    // current although its neighbour was updated.
    testsupport::waitForTask(container().read(invoiceRepositoryProvider)->recordPayment(older.id, 10));
    ASSERT_TRUE(testsupport::waitUntil([&] { return rows->index(2, 5).data().toString() == u"جزئي"_s; }));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(screen->page()->currentRow(), 1);
    EXPECT_EQ(screen->shownInvoices().at(1).invoice.id, chosen.id);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(1, {}));
}

} // namespace
} // namespace ledrovo
