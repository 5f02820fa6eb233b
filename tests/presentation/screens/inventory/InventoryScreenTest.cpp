/*
 * Exercises the stock screen from end to end: filters, search, sorting, paging, currencies, layout
 * at two widths, the low stock list, and stock movements made through the item sheet. Most tests
 * store the same three items first and then open the screen, so their expected rows, quantities
 * and totals all derive from those numbers. Rows are read from the model of the view that is
 * currently shown, which changes with the window width, so the view is asked for again after a
 * resize. Changes travel from the repository through the database back to the list, and each step
 * is awaited before it is checked.
 */
#include "gui/ui/Chips.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/RecordTableModelBase.h"
#include "presentation/screens/inventory/InventoryScreenFixture.h"
#include "presentation/screens/inventory/ItemDetailsSheet.h"
#include "providers/inventory/InventoryScreenNotifier.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QUuid>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// Adds a fixed small stock to the fixture. The members stay default-constructed until
// stockTheShelves() has run, so a test that uses their ids must call it first.
class InventoryScreenTest : public InventoryScreenFixture
{
protected:
    // Rice (main, food, low), Tea (branch, food), Nails (no warehouse, no category).
    void stockTheShelves()
    {
        // The total the tests expect comes from these numbers: Rice 5 x 10 = 50, Tea 20 x 2 = 40
        // and Nails 100 x 0.5 = 50, together 140. Changing a quantity or a cost here means
        // changing those expectations.
        _main = addWarehouse(u"WH1"_s, u"Main"_s, true);
        _branch = addWarehouse(u"WH2"_s, u"Branch"_s, false);
        _food = addCategory(u"مواد غذائية"_s);
        // Quantity and reorder level are both 5, the edge case: an item exactly at its level
        // already counts as low. It is also the only one with an Arabic name, so it is listed by
        // that name.
        _rice = addItem({.sku = u"RC-1"_s,
                         .name = u"Rice"_s,
                         .nameAr = u"أرز"_s,
                         .categoryId = _food.id,
                         .warehouseId = _main.id,
                         .quantity = 5,
                         .unitCost = 10,
                         .sellingPrice = 12.5,
                         .reorderLevel = 5.0});
        // Without an Arabic name it is shown as "Tea", and without a reorder level it cannot be
        // low.
        _tea = addItem({.sku = u"TE-1"_s,
                        .name = u"Tea"_s,
                        .categoryId = _food.id,
                        .warehouseId = _branch.id,
                        .quantity = 20,
                        .unitCost = 2,
                        .sellingPrice = 3});
        // Not kept in a member: the tests need this item only to drop out of the filters by
        // warehouse and category.
        addItem({.sku = u"NL-1"_s, .name = u"Nails"_s, .quantity = 100, .unitCost = 0.5, .sellingPrice = 1});
    }

    // The entries for the single warehouses share one object name and differ in their data, so the
    // id picks among them. Without an id the first action of that name is returned. A miss is
    // recorded as a failure and gives null.
    QAction* warehouseAction(const QString& name, const std::optional<QString>& warehouseId = {})
    {
        for (QAction* action : find<QMenu>(u"warehouseMenu"_s)->actions())
            if (action->objectName() == name && (!warehouseId || action->data().toString() == *warehouseId))
                return action;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }

    Warehouse _main;
    Warehouse _branch;
    InventoryCategory _food;
    InventoryItem _rice;
    InventoryItem _tea;
};

// What the screen reads beside its rows (the warehouses, the low stock, the categories, the stock value) waits until
// its first rows are drawn, so that it never holds that drawing back, and follows once they are.
TEST_F(InventoryScreenTest, theReadsBesideTheRowsWaitUntilTheFirstRowsAreDrawn)
{
    stockTheShelves();
    // With updates off the window paints nothing, so the rows can arrive in the model without ever
    // being drawn. It has to happen before the screen opens.
    window().setUpdatesEnabled(false);
    open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 3; }));
    // Keeps the event loop running for 300 ms, so that reads started too early would have time to
    // finish and show up in the checks below.
    const QDeadlineTimer quiet(300);
    while (!quiet.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The card still shows its placeholder although the rows are already there.
    EXPECT_EQ(labelText(u"stockValueLabel"_s), u"..."_s);
    EXPECT_FALSE(find(u"lowStockToolButton"_s)->isVisible());

    // Painting starts again, the first rows are drawn, and the reads that were held back may
    // begin.
    window().setUpdatesEnabled(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"stockValueLabel"_s) == u"140.00 ج.س"_s; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"lowStockBadgeLabel"_s) == u"1"_s; }));
    EXPECT_TRUE(find(u"lowStockToolButton"_s)->isVisible());
    EXPECT_TRUE(find(u"warehouseMenuToolButton"_s)->isVisible());
}

TEST_F(InventoryScreenTest, theWarehouseTheCategoryAndTheSearchNarrowTheListButNotTheStockValue)
{
    stockTheShelves();
    auto* screen = open<InventoryScreen>();
    // Watches the model during the whole test and reports any signal or index that breaks the
    // model rules while the filters change the rows.
    QAbstractItemModelTester tester(itemList()->model());
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 3; }));
    // Rice is listed by its Arabic name yet stands between Nails and Tea, where both its English
    // name and its SKU would sort.
    EXPECT_EQ(shownNames(), (QStringList {u"Nails"_s, u"أرز"_s, u"Tea"_s}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"stockValueLabel"_s) == u"140.00 ج.س"_s; }));
    EXPECT_EQ(labelText(u"stockWarehouseLabel"_s), u"كل المستودعات"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"lowStockBadgeLabel"_s) == u"1"_s; }));
    EXPECT_TRUE(find(u"lowStockToolButton"_s)->isVisible());
    EXPECT_TRUE(find(u"warehouseMenuToolButton"_s)->isVisible());
    EXPECT_FALSE(find(u"addWarehouseToolButton"_s)->isVisible());
    // The low item's quantity is drawn in the warning tone, the others are not.
    EXPECT_TRUE(isFlaggedLow(1));
    EXPECT_FALSE(isFlaggedLow(2));
    // Column 3 holds the quantity, shown with one decimal and the unit.
    EXPECT_EQ(itemList()->model()->index(1, 3).data().toString(), u"5.0 قطعة"_s);
    saveScreenshots(u"inventory"_s);
    // Brought back to the wide size after the pictures, so the rest of the test works with the
    // table.
    resizeTo(desktopSize);

    warehouseAction(u"warehouseAction"_s, _main.id)->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames() == QStringList {u"أرز"_s}; }));
    EXPECT_EQ(labelText(u"stockWarehouseLabel"_s), u"Main"_s);
    // Main alone would be worth 50. The card names the chosen warehouse but keeps the value of the
    // whole stock.
    EXPECT_EQ(labelText(u"stockValueLabel"_s), u"140.00 ج.س"_s);

    // Managing the warehouses opens their list (from which each one's detail and edit are reached) and leaves the
    // filter as it was.
    warehouseAction(u"manageWarehousesAction"_s)->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] { return router().currentState().location == u"/warehouses"_s; }));
    EXPECT_EQ(screen->notifier().state().filter.warehouseId, std::optional(_main.id));

    warehouseAction(u"allWarehousesAction"_s)->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 3; }));

    // The category chip drops the item without a category; a search that finds nothing says so.
    auto* chips = find<ChoiceChips>(u"categoryChoiceChips"_s);
    ASSERT_NE(chips, nullptr);
    // Chip 1 stands for the only stored category.
    QTest::mouseClick(chips->chip(1), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames() == QStringList {u"أرز"_s, u"Tea"_s}; }));
    // Matches the SKU "TE-1" in spite of the lower case; the name "Tea" has no hyphen. The
    // category filter stays on meanwhile.
    search(u"te-"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames() == QStringList {u"Tea"_s}; }));
    search(u"te-zz"_s);
    // A search without a match has its own text, different from the one for a list that has no
    // items.
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"pageEmptyLabel"_s) == u"لا توجد نتائج"_s; }));
    search({});
    // Two rows and not three: clearing the search does not clear the category.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 2; }));
}

// An item in another currency shows its price at that currency's decimals, and the stock card values each currency
// on its own line: dinars of three decimals are never added to pounds.
TEST_F(InventoryScreenTest, eachItemAndEachCurrencysValueIsShownAtItsCurrencysDecimals)
{
    stockTheShelves();
    const InventoryItem lamp = addItem({.sku = u"LM-1"_s, .name = u"Lamp"_s, .quantity = 2, .unitCost = 1});
    std::shared_ptr<AppDatabase> db = database();
    // Currency and prices are set by a direct statement before the screen opens, so its first read
    // already finds them.
    testsupport::waitForTask(db->customStatement(
        u"UPDATE inventory_items SET currency = 'KWD', unit_cost = 1.0625, selling_price = 4.125 WHERE id = '%1'"_s.arg(
            lamp.id)));
    open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 4; }));
    // The row is looked up by name, so the test does not depend on where the lamp is sorted.
    const int lampRow = static_cast<int>(shownNames().indexOf(u"Lamp"_s));
    EXPECT_EQ(itemList()->model()->index(lampRow, 4).data().toString(), u"4.125 KWD"_s);
    EXPECT_EQ(itemList()->model()->index(shownNames().indexOf(u"Tea"_s), 4).data().toString(), u"3.00 ج.س"_s);
    // The lamp is worth 2 x 1.0625 = 2.125. Rounding the cost to three decimals before multiplying
    // would give 2.124 or 2.126, so the value also shows that rounding comes last.
    EXPECT_TRUE(testsupport::waitUntil([&] { return labelText(u"stockValueLabel"_s) == u"140.00 ج.س\n2.125 KWD"_s; }))
        << labelText(u"stockValueLabel"_s).toStdString();
    saveScreenshots(u"inventory-currencies"_s);
}

TEST_F(InventoryScreenTest, withoutWarehousesTheBarOffersToAddOneAndAnEmptyCategorySaysNoItems)
{
    addCategory(u"فارغة"_s);
    auto* screen = open<InventoryScreen>(mobileSize);
    ASSERT_TRUE(testsupport::waitUntil([&] { return find(u"addWarehouseToolButton"_s)->isVisible(); }));
    EXPECT_FALSE(find(u"warehouseMenuToolButton"_s)->isVisible());
    EXPECT_FALSE(find(u"lowStockToolButton"_s)->isVisible());
    EXPECT_EQ(labelText(u"stockWarehouseLabel"_s), u"كل المستودعات"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return find<ChoiceChips>(u"categoryChoiceChips"_s) != nullptr; }));
    QTest::mouseClick(find<ChoiceChips>(u"categoryChoiceChips"_s)->chip(1), Qt::LeftButton);
    // A category filter without matches gives the text for no items, not the one for no results
    // that a search gives.
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"pageEmptyLabel"_s) == u"لا توجد أصناف"_s; }));
    // Shows that the chip really set the filter; the book has no items at all, so the empty list
    // alone would not prove it.
    EXPECT_TRUE(screen->notifier().state().filter.categoryId.has_value());

    click(screen, u"addWarehouseToolButton"_s);
    EXPECT_TRUE(testsupport::waitUntil([&] { return dialog(u"warehousesDialog"_s) != nullptr; }));
}

// The blank room between the stock card and the nearest text, field or button above it, in pixels.
int blankAboveTheStockCard(QWidget* page)
{
    const QWidget* card = page->findChild<QWidget*>(u"stockValueCard"_s);
    const int cardTop = card->mapTo(page, QPoint(0, 0)).y();
    // Stays 0, the top of the page, when nothing is shown above the card; the whole distance then
    // counts as blank.
    int shownAbove = 0;
    for (const QWidget* shown : page->findChildren<QWidget*>()) {
        // Plain containers are left out because they can stretch over an empty band and would make
        // it look filled.
        const bool drawsSomething = qobject_cast<const QLabel*>(shown) || qobject_cast<const QLineEdit*>(shown)
            || qobject_cast<const QAbstractButton*>(shown);
        // Hidden widgets keep a geometry but draw nothing, and the card's own labels are not above
        // it.
        if (!drawsSomething || !shown->isVisible() || card->isAncestorOf(shown))
            continue;
        // Top plus height, so a widget that touches the card leaves 0 pixels between them. With
        // the card at 120 and the lowest widget ending at 104 the result is 16.
        const int bottom = shown->mapTo(page, QPoint(0, shown->height())).y();
        // Widgets that reach past the top edge of the card, or lie below it, do not count.
        if (bottom <= cardTop)
            shownAbove = qMax(shownAbove, bottom);
    }
    return cardTop - shownAbove;
}

// A book whose items lie in two warehouses (one of them empty) and in no category: the stock card stands right
// under the bars at both widths, also after the window changed its width, with no blank band above it.
TEST_F(InventoryScreenTest, theStockCardStandsUnderTheBarsWithoutABlankBandAtBothWidths)
{
    // The long name puts the widths of the bar and the card under strain, most of all in the
    // narrow window.
    const Warehouse main = addWarehouse(u"WH1"_s, u"المخزن الرئيسي للبضائع الواردة من بورتسودان"_s, true);
    const Warehouse branch = addWarehouse(u"WH2"_s, u"Branch"_s, false);
    addWarehouse(u"WH3"_s, u"مخزن فارغ"_s, false);
    // Odd numbers go to the first warehouse and even ones to the second, three items each; the
    // third warehouse stays empty.
    for (int number = 1; number <= 6; ++number)
        addItem({.sku = QStringLiteral("IT-%1").arg(number),
                 .name = QStringLiteral("Item %1").arg(number),
                 .nameAr = QStringLiteral("صنف طويل الاسم جداً رقم %1 للتجربة").arg(number),
                 .warehouseId = number % 2 ? main.id : branch.id,
                 .quantity = number * 2.0,
                 .unitCost = 10,
                 .sellingPrice = 15});
    open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 6; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return find(u"warehouseMenuToolButton"_s)->isVisible(); }));
    // Each size comes up twice, so the layout is checked after shrinking as well as after growing.
    for (const QSize size : {desktopSize, mobileSize, desktopSize, mobileSize}) {
        resizeTo(size);
        // Lets pending layout work finish before positions are measured.
        QApplication::processEvents();
        // Without categories the strip of chips has to be hidden, or its height would be the blank
        // band this test looks for.
        EXPECT_FALSE(find(u"categoryChipsScrollArea"_s)->isVisible()) << size.width();
        EXPECT_LE(blankAboveTheStockCard(listPage()), 2 * ThemeData::Spacing::large) << size.width();
    }
    saveScreenshots(u"inventory-without-categories"_s);
}

TEST_F(InventoryScreenTest, aResizeKeepsTheChosenItemAndAMovementChangesItsRowWithoutAReset)
{
    stockTheShelves();
    open<InventoryScreen>();
    QAbstractItemModel* rows = listPage()->recordModel();
    // Fatal mode ends the run at the first broken model rule instead of only reporting it.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 3; }));
    QItemSelectionModel* selection = itemList()->selectionModel();
    // Row 2 is Tea. It is made current and selected in the view of the wide window, from which the
    // narrow view has to take it over.
    selection->setCurrentIndex(rows->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Created after the first rows have arrived, so the resets of loading are not counted.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);

    // Narrow, then wide again: the same item is the current and the selected one in the view shown.
    for (const QSize size : {mobileSize, desktopSize}) {
        resizeTo(size);
        ASSERT_EQ(listPage()->isWide(), size == desktopSize);
        // itemList() is called anew for each size because each width has its own view with its own
        // selection.
        EXPECT_EQ(itemList()->currentIndex().row(), 2) << size.width();
        EXPECT_TRUE(itemList()->selectionModel()->isRowSelected(2)) << size.width();
        EXPECT_EQ(listPage()->currentRow(), 2) << size.width();
    }
    EXPECT_EQ(shownNames(), (QStringList {u"Nails"_s, u"أرز"_s, u"Tea"_s}));

    // A delivery of tea changes its row in place; the choice stays on it.
    QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);
    // Tea has 20 in stock, so a delivery of 4 must show as 24.0.
    const NewStockMovement delivery {
        .itemId = _tea.id, .movementType = movementtype::in, .quantity = 4, .movementDate = now()};
    testsupport::waitForTask(repository()->recordMovement(delivery));
    ASSERT_TRUE(testsupport::waitUntil([&] { return rows->index(2, 3).data().toString() == u"24.0 قطعة"_s; }));
    // A reset would make the views drop their current row and selection, which is why the count
    // must stay at zero.
    EXPECT_EQ(resets.count(), 0);
    // At least one signal: how many the update is split into is not part of the promise.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(itemList()->currentIndex().row(), 2);
    EXPECT_TRUE(itemList()->selectionModel()->isRowSelected(2));
}

TEST_F(InventoryScreenTest, aClickOnTheQuantityHeaderReadsTheItemsAgainInThatOrder)
{
    stockTheShelves();
    open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 3; }));
    QHeaderView* header = listPage()->table()->tableView()->horizontalHeader();
    // Clicks the middle of a section. The position is taken in viewport coordinates, so it also
    // holds when the header is scrolled sideways.
    const auto clickHeader = [header](int section) {
        const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    };

    // Rice 5, Tea 20, Nails 100: the fewest first, then the most.
    clickHeader(3);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames() == QStringList {u"أرز"_s, u"Tea"_s, u"Nails"_s}; }));
    // A second click on the same section turns the order round.
    clickHeader(3);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames() == QStringList {u"Nails"_s, u"Tea"_s, u"أرز"_s}; }));
    // The reader has no order for the category: the rows and the arrow stay as they are.
    clickHeader(2);
    // A header moves its arrow by itself when a section is clicked, so the test waits until the
    // arrow is on the quantity column again.
    ASSERT_TRUE(testsupport::waitUntil([&] { return header->sortIndicatorSection() == 3; }));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(shownNames(), (QStringList {u"Nails"_s, u"Tea"_s, u"أرز"_s}));
    // A search keeps the order.
    search(u"a"_s);
    // Nails and Tea contain an "a", Rice does not in name or SKU. Nails stays ahead with 100
    // against 20, so the descending order still holds.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames() == QStringList {u"Nails"_s, u"Tea"_s}; }));
}

// A seeded book with a shop's shelves, photographed at both sizes (LEDROVO_SCREENSHOT_DIR): the table with its
// status bar on a wide window, the tiles on a narrow one, right to left, nothing a user drives past the edge.
TEST_F(InventoryScreenTest, screenshotsOfASeededBook)
{
    seed({.entries = 20, .contacts = 5});
    stockTheShelves();
    const InventoryCategory tools = addCategory(u"أدوات ومعدات البناء"_s);
    // The quantities are multiples of 3 against a level of 10, so the first three tools (3, 6 and
    // 9) are low and the pictures show both tones. Together with the three basic items this makes
    // 27 rows.
    for (int number = 1; number <= 24; ++number)
        addItem({.sku = QStringLiteral("TL-%1").arg(number, 3, 10, QLatin1Char('0')),
                 .name = QStringLiteral("Tool %1").arg(number),
                 .nameAr = QStringLiteral("مفك براغي مقاس %1 ملم").arg(number),
                 .categoryId = number % 2 ? tools.id : _food.id,
                 .warehouseId = _main.id,
                 .quantity = number * 3.0,
                 .unitCost = 4,
                 .sellingPrice = 6.25 * number,
                 .reorderLevel = 10.0});
    auto* screen = open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 27; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"itemCountLabel"_s) == u"27 صنف"_s; }));
    // One picture for each of the two window sizes.
    EXPECT_EQ(saveScreenshots(u"inventory-list"_s).size(), 2);
    resizeTo(desktopSize);
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
}

TEST_F(InventoryScreenTest, aStockMovementThroughTheSheetChangesTheItemAndTheList)
{
    stockTheShelves();
    open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 3; }));
    // Row 1 is Rice; the sheet is there as soon as the click returns.
    clickItem(1);
    auto* sheet = find<ItemDetailsSheet>(u"itemDetailsSheet"_s);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(labelText(u"itemTitleLabel"_s), u"أرز"_s);
    EXPECT_EQ(labelText(u"itemOtherNameLabel"_s), u"Rice"_s);
    EXPECT_EQ(labelText(u"categoryValueLabel"_s), u"مواد غذائية"_s);
    EXPECT_EQ(labelText(u"skuCaptionLabel"_s), u"رمز الصنف"_s) << "in Arabic, not \"SKU\"";
    EXPECT_EQ(labelText(u"unitCostValueLabel"_s), u"10.00 ج.س"_s);
    EXPECT_EQ(labelText(u"reorderLevelValueLabel"_s), u"5.0"_s);
    // An item without a barcode has no such label at all, not an empty one.
    EXPECT_EQ(find<QLabel>(u"barcodeValueLabel"_s), nullptr);
    saveScreenshots(u"inventory-item-sheet"_s);
    resizeTo(desktopSize);

    click(sheet, u"stockInButton"_s);
    KitDialog* movement = dialog(u"stockMovementDialog"_s);
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->windowTitle(), u"إضافة مخزون"_s);
    type(movement, u"movementQuantity"_s, u"2.5"_s);
    type(movement, u"movementNotes"_s, u"شحنة"_s);
    saveDialogScreenshots(movement, u"inventory-stock-movement"_s);
    // The confirm button is off while the movement is recorded: a second press records nothing.
    auto* confirm = movement->findChild<QPushButton*>(u"stockMovementDialogConfirmButton"_s);
    // Clicked without waiting, because the state during the write is what is tested next.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_FALSE(confirm->isEnabled());
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The button goes away with its dialog once the write succeeds, so it is watched through a
    // guard while waiting.
    const QPointer<QPushButton> confirmShown(confirm);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !confirmShown || confirmShown->isEnabled(); }));

    // 5 + 2.5 = 7.5. The delivery names no cost, and the unit cost stays as it was.
    EXPECT_EQ(storedItem(_rice.id).quantity, 7.5);
    EXPECT_EQ(storedItem(_rice.id).unitCost, 10.0);
    const QList<InventoryMovement> movements = storedMovements();
    // A single movement after two presses: the one on the disabled button started nothing.
    ASSERT_EQ(movements.size(), 1);
    EXPECT_EQ(movements.at(0).movementType, u"in"_s);
    EXPECT_EQ(movements.at(0).notes, std::optional(u"شحنة"_s));
    EXPECT_EQ(movements.at(0).movementDate, now());
    EXPECT_EQ(messenger().currentText(), u"تمت إضافة المخزون"_s);
    // The dialog and the sheet close; the list shows the new quantity, no longer low; the value follows.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !find<ItemDetailsSheet>(u"itemDetailsSheet"_s); }));
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return itemList()->model()->index(1, 3).data().toString() == u"7.5 قطعة"_s; }));
    // 7.5 lies above the level of 5, so the warning tone has to go.
    EXPECT_FALSE(isFlaggedLow(1));
    // Rice is now worth 7.5 x 10 = 75; with 40 for Tea and 50 for Nails that makes 165.
    EXPECT_TRUE(testsupport::waitUntil([&] { return labelText(u"stockValueLabel"_s) == u"165.00 ج.س"_s; }));
    // Rice was the only low item, so the button disappears with it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !find(u"lowStockToolButton"_s)->isVisible(); }));

    // Taking out more than there is: refused by the book, nothing changes and both stay open.
    clickItem(1);
    // The first sheet is gone, so its pointer must not be used again and the new one is looked up.
    sheet = find<ItemDetailsSheet>(u"itemDetailsSheet"_s);
    ASSERT_NE(sheet, nullptr);
    click(sheet, u"stockOutButton"_s);
    movement = dialog(u"stockMovementDialog"_s);
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->windowTitle(), u"سحب مخزون"_s);
    // One half more than the 7.5 in stock.
    type(movement, u"movementQuantity"_s, u"8"_s);
    clickAndWait(movement, u"stockMovementDialogConfirmButton"_s);
    EXPECT_TRUE(messenger().currentText().startsWith(u"خطأ: "_s)) << messenger().currentText().toStdString();
    EXPECT_EQ(storedItem(_rice.id).quantity, 7.5);
    EXPECT_EQ(storedMovements().size(), 1);
    EXPECT_NE(dialog(u"stockMovementDialog"_s), nullptr);
    EXPECT_NE(find<ItemDetailsSheet>(u"itemDetailsSheet"_s), nullptr);

    // Typed into the same dialog, which the refusal left open. Taking out exactly what is there is
    // the limit that is still allowed.
    type(movement, u"movementQuantity"_s, u"7.5"_s);
    clickAndWait(movement, u"stockMovementDialogConfirmButton"_s);
    EXPECT_EQ(storedItem(_rice.id).quantity, 0.0);
    EXPECT_EQ(messenger().currentText(), u"تم سحب المخزون"_s);
    // An item at zero keeps its row in the list.
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return itemList()->model()->index(1, 3).data().toString() == u"0.0 قطعة"_s; }));
}

// One input that the movement dialog has to refuse.
struct RefusedQuantity
{
    // Becomes the ending of the test's name, so it must be unique and consist of letters, digits
    // or underscores.
    const char* name;
    // The text for the quantity field, in UTF-8.
    const char* typed;
};

// Joins the stocked fixture with a parameter, so the test below runs once for each refused input
// with a book of its own.
class InventoryRefusedQuantities : public InventoryScreenTest, public ::testing::WithParamInterface<RefusedQuantity>
{
};

TEST_P(InventoryRefusedQuantities, areRefusedNextToTheFieldAndNothingIsStored)
{
    stockTheShelves();
    open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames().size() == 3; }));
    clickItem(1);
    click(find<ItemDetailsSheet>(u"itemDetailsSheet"_s), u"stockInButton"_s);
    KitDialog* movement = dialog(u"stockMovementDialog"_s);
    ASSERT_NE(movement, nullptr);
    type(movement, u"movementQuantity"_s, QString::fromUtf8(GetParam().typed));
    // A plain click, since the dialog refuses the input itself and starts no write that would have
    // to be awaited.
    click(movement, u"stockMovementDialogConfirmButton"_s);

    EXPECT_EQ(labelText(u"movementQuantityErrorLabel"_s), u"الرجاء إدخال كمية صحيحة"_s);
    EXPECT_EQ(messenger().currentText(), u"الرجاء إدخال كمية صحيحة"_s);
    EXPECT_TRUE(movement->isVisible());
    // Leaves time for a movement recorded by mistake to reach the database before it is looked
    // for.
    QTest::qWait(50);
    EXPECT_TRUE(storedMovements().isEmpty());
    EXPECT_EQ(storedItem(_rice.id).quantity, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Typed,
                         InventoryRefusedQuantities,
                         ::testing::Values(RefusedQuantity {"zero", "0"},
                                           RefusedQuantity {"negative", "-3"},
                                           RefusedQuantity {"word", "abc"},
                                           RefusedQuantity {"empty", ""}),
                         [](const ::testing::TestParamInfo<RefusedQuantity>& row) {
                             // Names each run after its case, so a failure shows "zero" or "word"
                             // instead of an index.
                             return std::string(row.param.name);
                         });

TEST_F(InventoryScreenTest, theLowStockDialogListsTheItemsAtOrBelowTheirLevel)
{
    stockTheShelves();
    auto* screen = open<InventoryScreen>();
    // The button shows up only after the count of low items has been read and is not zero.
    ASSERT_TRUE(testsupport::waitUntil([&] { return find(u"lowStockToolButton"_s)->isVisible(); }));
    click(screen, u"lowStockToolButton"_s);
    KitDialog* lowStock = dialog(u"lowStockDialog"_s);
    ASSERT_NE(lowStock, nullptr);
    auto* list = lowStock->findChild<QListView*>(u"lowStockListView"_s);
    // Read when the dialog opens, not kept by the screen.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->model()->rowCount() == 1; }));
    // Only Rice is listed, at exactly its level. The single-column list takes its texts from three
    // model columns: name, quantity and level.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), u"أرز"_s);
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), u"الكمية: 5.0"_s);
    EXPECT_EQ(list->model()->index(0, 2).data().toString(), u"الحد: 5.0"_s);
}

TEST_F(InventoryScreenTest, twentyThousandItemsAreReadInPagesAsTheListScrollsAndNarrowedInTheDatabase)
{
    constexpr int itemCount = 20'000;
    std::shared_ptr<AppDatabase> db = database();
    const QDateTime created = now();
    const InventoryItemsTable items = db->inventoryItems();
    const QString tenant = tenantId();
    // The rows go straight into the table in one transaction, which avoids 20,000 separate
    // commits. The table, tenant and time are captured by value, so the task does not depend on
    // the test's local variables.
    testsupport::waitForTask(db->transaction([items, tenant, created](sql::Executor& executor) {
        // The numbers are padded to five digits so that sorting them as text gives the same order
        // as sorting them as numbers. The ids are random and say nothing about the order.
        for (int index = 0; index < itemCount; ++index)
            executor.insert(
                items,
                InventoryItemsCompanion {.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                                         .tenantId = tenant,
                                         .sku = QStringLiteral("SKU%1").arg(index, 5, 10, QLatin1Char('0')),
                                         .name = QStringLiteral("Item %1").arg(index, 5, 10, QLatin1Char('0')),
                                         .createdAt = created,
                                         .updatedAt = created});
    }));

    open<InventoryScreen>();
    QAbstractItemView* list = itemList();
    QAbstractItemModelTester tester(list->model());
    const int page = RecordTableModelBase::defaultPageSize;
    // The first page, then one more each time the user reaches the end of the rows.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->model()->rowCount() == page; }, 30'000));
    // Runs the events still pending, so that a second page requested without scrolling would have
    // a chance to appear.
    QCoreApplication::processEvents();
    EXPECT_EQ(list->model()->rowCount(), page) << "nothing more is read while the user stays at the top";
    list->scrollToBottom();
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->model()->rowCount() == 2 * page; }, 30'000));
    // Scrolling to the last row is what asks for the next page. The index near the top edge of the
    // viewport tells which row the user sees first; it has to stay close to the end of the second
    // page when the third is appended.
    list->scrollToBottom();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return list->model()->rowCount() == 3 * page
            && list->indexAt(QPoint(list->viewport()->width() / 2, 10)).row() > 2 * page - 20;
    }));

    // Stock moved elsewhere: the row shows it, in place, and the list stays where the user scrolled to.
    QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
    // The last row of the second page, close to what is on screen: with pages of 100 rows it would
    // be row 199.
    const int last = 2 * page - 1;
    const QString lastName = list->model()->index(last, 0).data().toString();
    // The stored item is found by its name, which is unique here because each name carries its own
    // number.
    const QString lastId
        = testsupport::waitForTask(
              db->get(sql::select(items).where(QStringLiteral("tenant_id = ? AND name = ?"), tenant, lastName)))
              .value(0)
              .id;
    const NewStockMovement delivery {
        .itemId = lastId, .movementType = movementtype::in, .quantity = 5, .movementDate = now()};
    testsupport::waitForTask(repository()->recordMovement(delivery));
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->model()->index(last, 3).data().toString() == u"5.0 قطعة"_s; },
                                       30'000));
    // A reset would throw the list back to the top, so the update has to arrive without one.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list->model()->rowCount(), 3 * page) << "the pages read so far are read again, no fewer";
    EXPECT_GT(list->indexAt(QPoint(list->viewport()->width() / 2, 10)).row(), 2 * page - 20);

    search(u"sku1999"_s);
    // Exactly ten SKUs contain this text, SKU19990 to SKU19999. They lie far behind the three
    // pages read so far, so the match cannot come from the loaded rows alone.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->model()->rowCount() == 10; }, 30'000));
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), u"Item 19990"_s);
}

} // namespace
} // namespace ledrovo
