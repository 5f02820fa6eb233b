/*
 * Drives the warehouse, item and category dialogs of the stock screen through their widgets and
 * checks what reaches the database, the snack bar and the list behind them. A test puts its rows
 * in through the repository, opens the screen, waits until the reads it depends on have arrived,
 * then clicks a button to bring the dialog up. Widgets are looked up by object name, so a renamed
 * widget breaks the lookups here. The order matters: the screen and the dialogs fill
 * asynchronously, so a value is read only after a wait, and storage only after the write has
 * ended.
 */
#include "gui/ui/Chips.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/ListTile.h"
#include "presentation/screens/inventory/InventoryScreenFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

class InventoryDialogsTest : public InventoryScreenFixture
{
protected:
    // Works only in a book without warehouses, because the button it clicks is hidden as soon as
    // one exists. The expectations do not stop the test: when the dialog fails to appear the
    // result is null.
    KitDialog* openWarehousesDialog()
    {
        auto* screen = open<InventoryScreen>();
        EXPECT_TRUE(testsupport::waitUntil([&] { return find(u"addWarehouseToolButton"_s)->isVisible(); }));
        click(screen, u"addWarehouseToolButton"_s);
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog(u"warehousesDialog"_s) != nullptr; }));
        return dialog(u"warehousesDialog"_s);
    }

    // Fills in the form and waits for the write, so the caller can read storage and the message at
    // once. The names passed to type() lack their ending: "warehouseCode" finds
    // "warehouseCodeLineEdit".
    void addThroughDialog(KitDialog* warehouses, const QString& code, const QString& nameAr, bool isDefault)
    {
        // A successful add hides the form and a refused one leaves it open, so the toggle is
        // pressed only when the form is hidden.
        if (!warehouses->findChild<QWidget*>(u"warehouseFormWidget"_s)->isVisible())
            click(warehouses, u"warehouseFormToggleButton"_s);
        type(warehouses, u"warehouseCode"_s, code);
        type(warehouses, u"warehouseNameAr"_s, nameAr);
        // The box is set to a state rather than clicked, so whatever an earlier attempt left in it
        // does not matter.
        warehouses->findChild<QCheckBox*>(u"warehouseDefaultCheckBox"_s)->setChecked(isDefault);
        clickAndWait(warehouses, u"addWarehouseButton"_s);
    }

    // Returns every marked warehouse in code order, so comparing it with a list of one code also
    // proves that no second default is left.
    QStringList defaultCodes()
    {
        QStringList codes;
        for (const Warehouse& warehouse : storedWarehouses())
            if (warehouse.isDefault)
                codes.append(warehouse.code);
        return codes;
    }
};

TEST_F(InventoryDialogsTest, theWarehousesDialogKeepsOneDefaultWarehouse)
{
    KitDialog* warehouses = openWarehousesDialog();
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"noWarehousesLabel"_s) == u"لا توجد مستودعات"_s; }));

    // Code or Arabic name missing: nothing stored.
    click(warehouses, u"warehouseFormToggleButton"_s);
    // Only the name is filled in; the code stays empty, which is enough for the refusal.
    type(warehouses, u"warehouseNameAr"_s, u"الرئيسي"_s);
    // A plain click is enough: the refusal comes from the form itself and its message is there at
    // once.
    click(warehouses, u"addWarehouseButton"_s);
    EXPECT_EQ(messenger().currentText(), u"الرجاء إدخال الرمز والاسم"_s);
    EXPECT_TRUE(storedWarehouses().isEmpty());

    addThroughDialog(warehouses, u"WH1"_s, u"الرئيسي"_s, true);
    EXPECT_EQ(messenger().currentText(), u"تمت إضافة المستودع"_s);
    EXPECT_FALSE(warehouses->findChild<QWidget*>(u"warehouseFormWidget"_s)->isVisible());
    ASSERT_EQ(storedWarehouses().size(), 1);
    EXPECT_EQ(storedWarehouses().at(0).name, u"الرئيسي"_s) << "the Arabic name stands in for the English one";
    // The second warehouse is added as default while WH1 holds the mark. The list below must then
    // be exactly WH2, so the add has to clear WH1 as well as mark WH2.
    addThroughDialog(warehouses, u"WH2"_s, u"الفرع"_s, true);
    EXPECT_EQ(defaultCodes(), QStringList {u"WH2"_s});

    // The star of the other warehouse moves the mark back; the list follows.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return warehouses->findChildren<QToolButton*>(u"setDefaultWarehouseButton"_s).size() == 1; }));
    // The lookup takes the first button of that name. The wait above makes sure that exactly one
    // is there, the one of WH1, since the default's own tile has none.
    clickAndWait(warehouses, u"setDefaultWarehouseButton"_s);
    EXPECT_EQ(defaultCodes(), QStringList {u"WH1"_s});
    EXPECT_EQ(messenger().currentText(), u"تم تعيين المستودع الافتراضي"_s);
    // The tiles are renewed after the write, so title and badge are awaited together: two tiles,
    // with WH1 first and wearing the badge.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const QList<ListTile*> tiles = warehouses->findChildren<ListTile*>(u"warehouseTile"_s);
        return tiles.size() == 2 && tiles.at(0)->title() == u"الرئيسي"_s
            && tiles.at(0)->findChild<QLabel*>(u"defaultWarehouseBadgeLabel"_s);
    }));
    saveDialogScreenshots(warehouses, u"inventory-warehouses-dialog"_s);

    // A code the tenant already uses: refused, the form keeps what was typed.
    addThroughDialog(warehouses, u"WH1"_s, u"مكرر"_s, true);
    EXPECT_TRUE(messenger().currentText().startsWith(u"خطأ: "_s));
    EXPECT_EQ(storedWarehouses().size(), 2);
    // The refused warehouse was ticked as default. WH1 still holding the mark shows that the
    // failed add changed nothing about the existing rows either.
    EXPECT_EQ(defaultCodes(), QStringList {u"WH1"_s});
    EXPECT_TRUE(warehouses->findChild<QWidget*>(u"warehouseFormWidget"_s)->isVisible());
    EXPECT_EQ(warehouses->findChild<QLineEdit*>(u"warehouseNameArLineEdit"_s)->text(), u"مكرر"_s);
}

TEST_F(InventoryDialogsTest, theWarehouseFormIsSavedWithReturnAndItsButtonIsInSight)
{
    KitDialog* warehouses = openWarehousesDialog();
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"noWarehousesLabel"_s) == u"لا توجد مستودعات"_s; }));
    click(warehouses, u"warehouseFormToggleButton"_s);
    // Both widths are tried on the same open dialog, so the form also has to adapt to a resize and
    // not just to the size it was opened at.
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        // The visible region is clipped by the button's ancestors and given in the button's own
        // coordinates. It equals rect() only when no edge is cut off by a scroll area or the
        // dialog's border.
        auto* add = warehouses->findChild<QPushButton*>(u"addWarehouseButton"_s);
        // Whole, without scrolling: not under the fold of the list.
        EXPECT_EQ(add->visibleRegion().boundingRect(), add->rect()) << size.width();
    }
    resizeTo(desktopSize);
    type(warehouses, u"warehouseCode"_s, u"WH1"_s);
    type(warehouses, u"warehouseNameAr"_s, u"الفرع"_s);
    auto* name = warehouses->findChild<QLineEdit*>(u"warehouseNameArLineEdit"_s);
    name->setFocus();
    // The key goes to the field, not to a button, so the add depends on how the form and the
    // dialog handle Return.
    QTest::keyClick(name, Qt::Key_Return);
    // There is no button click to wait on here, so the stored row is awaited first and then the
    // message that follows it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return storedWarehouses().size() == 1; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return messenger().currentText() == u"تمت إضافة المستودع"_s; }));
    EXPECT_EQ(dialog(u"warehousesDialog"_s), warehouses) << "Return adds, it does not close the dialog";
}

// With one warehouse there is nothing to choose: the dialog starts on it, default or not.
TEST_F(InventoryDialogsTest, theAddItemDialogStartsOnTheOnlyWarehouse)
{
    // Stored without the default mark, so a preset can only come from its being the single choice.
    const Warehouse only = addWarehouse(u"WH1"_s, u"Main"_s, false);
    auto* screen = open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"pageEmptyLabel"_s) == u"لا توجد أصناف"_s; }));
    click(screen, u"newItemButton"_s);
    KitDialog* add = dialog(u"addItemDialog"_s);
    ASSERT_NE(add, nullptr);
    auto* warehouseBox = add->findChild<QComboBox*>(u"warehouseComboBox"_s);
    // The box fills after the dialog opens, hence the wait. Each entry carries the warehouse id as
    // its data; an index of -1 in the failure text means that nothing was chosen.
    EXPECT_TRUE(testsupport::waitUntil([&] { return warehouseBox->currentData().toString() == only.id; }))
        << warehouseBox->currentIndex();
}

// A dialog left open while the window narrows to 500 pixels is narrowed with it, never cut at its edge.
TEST_F(InventoryDialogsTest, theAddItemDialogFitsAWindowThatNarrows)
{
    addWarehouse(u"WH1"_s, u"Main"_s, true);
    // Opened wide on purpose: the dialog takes its size from the wide window first and has to give
    // it up at the resize below.
    auto* screen = open<InventoryScreen>(desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"pageEmptyLabel"_s) == u"لا توجد أصناف"_s; }));
    click(screen, u"newItemButton"_s);
    KitDialog* add = dialog(u"addItemDialog"_s);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return add->isVisible(); }));
    resizeTo(mobileSize);
    // The dialog's rectangle in the window's coordinates. A negative x or a right edge beyond the
    // window makes contains() fail, and the minimum width in the message tells whether the dialog
    // could have shrunk further.
    const QRect shown(add->mapTo(&window(), QPoint(0, 0)), add->size());
    EXPECT_TRUE(window().rect().contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in " << window().width()
        << " (minimum " << add->minimumWidth() << ")";
}

TEST_F(InventoryDialogsTest, theAddItemDialogPresetsTheDefaultRefusesBadNumbersAndStoresTheItem)
{
    // Branch is stored first and also sorts before Main by name, so Main at the top of the box
    // comes from neither of these orders.
    addWarehouse(u"WH2"_s, u"Branch"_s, false);
    const Warehouse main = addWarehouse(u"WH1"_s, u"Main"_s, true);
    const InventoryCategory oils = addCategory(u"زيوت"_s);
    auto* screen = open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"pageEmptyLabel"_s) == u"لا توجد أصناف"_s; }));
    click(screen, u"newItemButton"_s);
    KitDialog* add = dialog(u"addItemDialog"_s);
    ASSERT_NE(add, nullptr);
    auto* warehouseBox = add->findChild<QComboBox*>(u"warehouseComboBox"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return warehouseBox->currentData().toString() == main.id; }));
    EXPECT_EQ(warehouseBox->itemText(0), u"Main"_s) << "the default comes first";
    auto* categoryBox = add->findChild<QComboBox*>(u"categoryComboBox"_s);
    // Two entries: the one for no category at index 0 and the stored category at index 1, which is
    // chosen below.
    ASSERT_TRUE(testsupport::waitUntil([&] { return categoryBox->count() == 2; }));
    EXPECT_EQ(categoryBox->itemText(0), u"بدون فئة"_s);
    saveScreenshots(u"add-item-dialog"_s);
    categoryBox->setCurrentIndex(1);

    type(add, u"sku"_s, u"OIL-1"_s);
    type(add, u"nameAr"_s, u"زيت"_s);
    // Each price breaks a different rule, a text that is no number and a negative number, so each
    // field must show its own message in the same attempt.
    type(add, u"sellingPrice"_s, u"abc"_s);
    type(add, u"costPrice"_s, u"-2"_s);
    click(add, u"addItemDialogAcceptButton"_s);
    EXPECT_EQ(labelText(u"sellingPriceErrorLabel"_s), u"الرجاء إدخال رقم صحيح"_s);
    EXPECT_EQ(labelText(u"costPriceErrorLabel"_s), u"لا يمكن أن تكون القيمة سالبة"_s);
    EXPECT_TRUE(labelText(u"skuErrorLabel"_s).isEmpty());
    saveDialogScreenshots(add, u"inventory-add-item-dialog"_s);
    // Gives a write that was started in spite of the errors time to land before storage is read.
    QTest::qWait(50);
    EXPECT_TRUE(storedItems().isEmpty());

    // Only the two prices are typed again. SKU, name, warehouse and category must have survived
    // the refusal, as the stored item shows below.
    type(add, u"sellingPrice"_s, u"12.5"_s);
    type(add, u"costPrice"_s, u"9"_s);
    // The dialog may be deleted once the item is accepted. The guard turns null then, while the
    // plain pointer would dangle.
    const QPointer<KitDialog> guard(add);
    clickAndWait(add, u"addItemDialogAcceptButton"_s);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !guard || !guard->isVisible(); }));
    const QList<InventoryItem> items = storedItems();
    ASSERT_EQ(items.size(), 1);
    // Only the Arabic name was typed, so it is stored as the main name too.
    EXPECT_EQ(items.at(0).name, u"زيت"_s);
    EXPECT_EQ(items.at(0).sellingPrice, 12.5);
    EXPECT_EQ(items.at(0).unitCost, 9.0);
    // Nothing was entered for quantity or reorder level: the first is stored as zero, the second
    // stays unset.
    EXPECT_EQ(items.at(0).quantity, 0.0);
    EXPECT_FALSE(items.at(0).reorderLevel);
    EXPECT_EQ(items.at(0).warehouseId, std::optional(main.id));
    EXPECT_EQ(items.at(0).categoryId, std::optional(oils.id));
    EXPECT_EQ(messenger().currentText(), u"تمت إضافة الصنف"_s);
    EXPECT_TRUE(testsupport::waitUntil([&] { return shownNames() == QStringList {u"زيت"_s}; }));

    // The same SKU again: refused by the book, the dialog stays with its input.
    click(screen, u"newItemButton"_s);
    add = dialog(u"addItemDialog"_s);
    ASSERT_NE(add, nullptr);
    // A new dialog starts with an empty choice again, so the preset is awaited before the form is
    // sent. That leaves the repeated SKU as the reason for the refusal.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return add->findChild<QComboBox*>(u"warehouseComboBox"_s)->currentData().toString() == main.id; }));
    type(add, u"sku"_s, u"OIL-1"_s);
    type(add, u"nameAr"_s, u"زيت آخر"_s);
    type(add, u"sellingPrice"_s, u"3"_s);
    // A refusal leaves the dialog open, so here the wait ends with the button enabled again and
    // not with its disappearance.
    clickAndWait(add, u"addItemDialogAcceptButton"_s);
    EXPECT_TRUE(messenger().currentText().startsWith(u"خطأ: "_s));
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(storedItems().size(), 1);
}

TEST_F(InventoryDialogsTest, aDefaultChangedElsewhereIsNotPresetFromAnOlderRead)
{
    addWarehouse(u"WH1"_s, u"Main"_s, true);
    const Warehouse branch = addWarehouse(u"WH2"_s, u"Branch"_s, false);
    auto* screen = open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return find(u"warehouseMenuToolButton"_s)->isVisible(); }));
    // The old default must really have been read before it changes, or there would be no outdated
    // value to test against. The checks run in this order because the value exists only with data
    // and may hold no warehouse.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const AsyncValue<std::optional<Warehouse>> known = container().read(defaultWarehouseProvider);
        return known.hasData() && known.value() && known.value()->code == u"WH1"_s;
    }));
    // Made the default by another screen: the list follows, the value read earlier does not.
    const WarehouseUpdate update {.warehouseId = branch.id, .isDefault = true, .tenantId = tenantId()};
    // Written straight through the repository, past the screen and its dialogs, and finished
    // before the dialog opens.
    testsupport::waitForTask(repository()->updateWarehouse(update));

    click(screen, u"newItemButton"_s);
    KitDialog* add = dialog(u"addItemDialog"_s);
    ASSERT_NE(add, nullptr);
    auto* warehouseBox = add->findChild<QComboBox*>(u"warehouseComboBox"_s);
    // Branch moving to the top shows that the box holds the new list; only then does an empty
    // choice mean anything.
    ASSERT_TRUE(testsupport::waitUntil([&] { return warehouseBox->itemText(0) == u"Branch"_s; }));
    // Time for a late preset to arrive, which the check for -1 would otherwise miss.
    QTest::qWait(50);
    EXPECT_EQ(warehouseBox->currentIndex(), -1) << "nothing rather than the old default";
    click(add, u"addItemDialogCancelButton"_s);

    // A new stock screen reads the default afresh.
    auto* again = open<InventoryScreen>();
    click(again, u"newItemButton"_s);
    add = dialog(u"addItemDialog"_s);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return add->findChild<QComboBox*>(u"warehouseComboBox"_s)->currentData().toString() == branch.id; }));
}

TEST_F(InventoryDialogsTest, withoutAWarehouseTheAddItemDialogLeadsToTheWarehousesDialog)
{
    auto* screen = open<InventoryScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return find(u"addWarehouseToolButton"_s)->isVisible(); }));
    click(screen, u"newItemButton"_s);
    KitDialog* add = dialog(u"addItemDialog"_s);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return add->findChild<QWidget*>(u"addWarehouseFirstButton"_s)->isVisible(); }));
    // The choice of warehouse is hidden and the button that leads to adding one takes its place.
    EXPECT_FALSE(add->findChild<QWidget*>(u"warehouseField"_s)->isVisible());
    const QPointer<KitDialog> guard(add);
    click(add, u"addWarehouseFirstButton"_s);
    // Waits for the dialog to be deleted, not just hidden, before looking for the one that
    // replaces it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !guard; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return dialog(u"warehousesDialog"_s) != nullptr; }));
}

TEST_F(InventoryDialogsTest, theCategoriesDialogAddsCategoriesThatTheChipsShow)
{
    auto* screen = open<InventoryScreen>();
    click(screen, u"categoriesToolButton"_s);
    KitDialog* categories = dialog(u"categoriesDialog"_s);
    ASSERT_NE(categories, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(u"noCategoriesLabel"_s) == u"لا توجد فئات"_s; }));
    // Pressed with an empty name: refused with a message, without a write to wait for.
    click(categories, u"addCategoryButton"_s);
    EXPECT_EQ(messenger().currentText(), u"الرجاء إدخال اسم الفئة"_s);

    type(categories, u"categoryName"_s, u"زيوت"_s);
    clickAndWait(categories, u"addCategoryButton"_s);
    EXPECT_EQ(messenger().currentText(), u"تمت إضافة الفئة"_s);
    // The cleared field is what allows the next category to be typed straight away in the same
    // dialog.
    EXPECT_TRUE(categories->findChild<QLineEdit*>(u"categoryNameLineEdit"_s)->text().isEmpty());
    auto* rows = categories->findChild<QListWidget*>(u"categoriesListWidget"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return rows->count() == 1; }));
    EXPECT_EQ(rows->item(0)->text(), u"زيوت"_s);
    // The chips belong to the screen behind the dialog and follow the new category on their own,
    // so they are awaited separately. The stored categories start at chip 1.
    ASSERT_TRUE(testsupport::waitUntil([&] { return find<ChoiceChips>(u"categoryChoiceChips"_s) != nullptr; }));
    EXPECT_EQ(find<ChoiceChips>(u"categoryChoiceChips"_s)->chip(1)->text(), u"زيوت"_s);
    EXPECT_TRUE(categories->isVisible()) << "stays open for the next category";
}

} // namespace
} // namespace ledrovo
