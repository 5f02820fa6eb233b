/*
 * Works the warehouse form, list and detail screens over the fixture's database and checks both
 * what they show and what ends up stored. Rows are seeded through the inventory repository, child
 * widgets are found by object name, and results are read back from the repository or by a direct
 * query. Repository calls return tasks, so waitForTask finishes each one before the next step.
 * What a screen changes by itself afterwards, such as a filled form or a new list row, has to be
 * awaited with waitUntil before it is compared.
 */
#include "data/database/AppDatabase.h"
#include "kit/ListTile.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "platform/text/BidiText.h"
#include "presentation/screens/warehouses/WarehouseDetailScreen.h"
#include "presentation/screens/warehouses/WarehouseFormScreen.h"
#include "presentation/screens/warehouses/WarehousesScreen.h"
#include "providers/inventory/InventoryProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

class WarehouseScreensTest : public testsupport::ScreenFixture
{
protected:
    std::shared_ptr<InventoryRepository> repository() { return container().read(inventoryRepositoryProvider); }

    // Leaves nameAr and address unset. The returned row carries the id that later reads, the edit
    // form and the items need.
    Warehouse addWarehouse(const QString& code, const QString& name, bool isDefault)
    {
        NewWarehouse warehouse {.tenantId = tenantId(), .code = code, .name = name, .isDefault = isDefault};
        return testsupport::waitForTask(repository()->createWarehouse(warehouse));
    }

    // ASSERT_TRUE cannot be used in a helper that returns a value, so a missing row is recorded as
    // a failure and the test carries on with an empty Warehouse.
    Warehouse stored(const QString& id)
    {
        std::optional<Warehouse> row = testsupport::waitForTask(repository()->getWarehouse(id));
        EXPECT_TRUE(row.has_value());
        return row.value_or(Warehouse {});
    }

    // The tenant's active warehouses as the list orders them, read once (no watch is left running).
    QList<Warehouse> storedWarehouses()
    {
        std::shared_ptr<AppDatabase> db = database();
        auto query = sql::select(db->warehouses());
        // A default warehouse comes before the others and names decide the rest, which is what
        // lets the tests address rows by position.
        query.where(QStringLiteral("tenant_id = ? AND is_active = 1"), tenantId())
            .orderBy(QStringLiteral("is_default DESC, name ASC"));
        return testsupport::waitForTask(db->get(query));
    }

    // The name is the field's prefix: "code" finds "codeLineEdit". ASSERT_NE leaves only this
    // helper, so after a missing field the calling test still runs on.
    static void type(QWidget* screen, const QString& name, const QString& text)
    {
        auto* edit = screen->findChild<QLineEdit*>(name + u"LineEdit"_s);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        // setText replaces the whole text and emits textChanged, but not textEdited as real key
        // presses would.
        edit->setText(text);
    }

    // Presses save and waits until the write is over (the button is enabled again, or the page has gone).
    static void save(QWidget* screen)
    {
        auto* button = screen->findChild<QPushButton*>(u"saveButton"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        // The pointer turns null if the button is deleted during the wait, so the condition does
        // not read a widget that is gone.
        QPointer<QPushButton> guard(button);
        // A refused write ends the wait as well, so the caller has to look at the stored rows to
        // learn whether the save went through.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !guard || guard->isEnabled(); }));
    }

    // A label that is not there reads as an empty string, so this can be polled while a page is
    // still filling. Only a match with non-empty text shows that the label exists.
    static QString labelText(QWidget* screen, const QString& name)
    {
        auto* label = screen->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }
};

TEST_F(WarehouseScreensTest, aNewDefaultWarehouseTakesTheMarkFromTheOldOne)
{
    const Warehouse old = addWarehouse(u"WH1"_s, u"Main"_s, true);
    auto* screen = new WarehouseFormScreen(container(), router());
    show(screen);
    // The spaces are deliberate: the row is expected to hold "WH2", so the form has to trim the
    // code before storing it.
    type(screen, u"code"_s, u" WH2 "_s);
    type(screen, u"name"_s, u"Branch"_s);
    type(screen, u"nameAr"_s, u"الفرع"_s);
    screen->findChild<QCheckBox*>(u"defaultCheckBox"_s)->setChecked(true);
    save(screen);

    const QList<Warehouse> rows = storedWarehouses();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).code, u"WH2"_s);
    EXPECT_TRUE(rows.at(0).isDefault);
    EXPECT_EQ(rows.at(0).nameAr, std::optional<QString>(u"الفرع"_s));
    // A field left blank is stored as no value, not as an empty string.
    EXPECT_FALSE(rows.at(0).address);
    // The row order alone would not show this, since "Branch" sorts before "Main" even if both
    // were marked as default.
    EXPECT_FALSE(stored(old.id).isDefault);
}

TEST_F(WarehouseScreensTest, anEmptyCodeIsRefusedNextToTheFieldAndNothingIsStored)
{
    auto* screen = new WarehouseFormScreen(container(), router());
    show(screen);
    type(screen, u"name"_s, u"Main"_s);
    // Clicked directly instead of through save(): nothing is awaited, so the message has to be
    // there as soon as the click returns.
    QTest::mouseClick(screen->findChild<QPushButton*>(u"saveButton"_s), Qt::LeftButton);

    EXPECT_EQ(labelText(screen, u"codeErrorLabel"_s), u"أدخل رمز المستودع"_s);
    // The name was filled in, so only the field at fault gets a message.
    EXPECT_TRUE(labelText(screen, u"nameErrorLabel"_s).isEmpty());
    EXPECT_TRUE(storedWarehouses().isEmpty());
}

TEST_F(WarehouseScreensTest, editingFillsTheFormOnceAndADuplicateCodeLeavesTheRowAsItWas)
{
    addWarehouse(u"WH1"_s, u"Main"_s, true);
    const Warehouse branch = addWarehouse(u"WH2"_s, u"Branch"_s, false);
    auto* screen = new WarehouseFormScreen(container(), router(), branch.id);
    show(screen);
    auto* code = screen->findChild<QLineEdit*>(u"codeLineEdit"_s);
    // The stored row reaches the form some time after it is shown. Typing waits for it, because a
    // fill arriving later could replace the typed text.
    ASSERT_TRUE(testsupport::waitUntil([&] { return code->text() == u"WH2"_s; }));

    // WH1 already belongs to the other warehouse, so this write has to fail.
    type(screen, u"code"_s, u"WH1"_s);
    save(screen);
    EXPECT_EQ(stored(branch.id).code, u"WH2"_s);
    EXPECT_EQ(code->text(), u"WH1"_s) << "the typed code stays for the user to mend";

    // Made the default through the form: the tenant keeps one default warehouse.
    type(screen, u"code"_s, u"WH3"_s);
    screen->findChild<QCheckBox*>(u"defaultCheckBox"_s)->setChecked(true);
    // The same form saves again after the refusal, this time with a free code, so a failed write
    // must leave it usable.
    save(screen);
    const QList<Warehouse> rows = storedWarehouses();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).id, branch.id);
    EXPECT_EQ(rows.at(0).code, u"WH3"_s);
    EXPECT_TRUE(rows.at(0).isDefault);
    EXPECT_FALSE(rows.at(1).isDefault);
}

TEST_F(WarehouseScreensTest, theListShowsTheDefaultFirstAndFollowsNewWarehouses)
{
    auto* screen = open<WarehousesScreen>();
    auto* page = screen->findChild<PageScaffold*>();
    // Waiting for the empty state first proves that the tiles seen below come from the rows added
    // afterwards, not from the first load.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->state() == PageScaffold::State::Empty; }));

    // Alpha comes first both by name and by time of storing, so Zulu can lead the list only
    // because of its default mark.
    addWarehouse(u"A1"_s, u"Alpha"_s, false);
    addWarehouse(u"Z9"_s, u"Zulu"_s, true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->findChildren<ListTile*>().size() == 2; }));
    const QList<ListTile*> tiles = screen->findChildren<ListTile*>();
    EXPECT_EQ(tiles.at(0)->title(), u"Zulu"_s);
    EXPECT_EQ(tiles.at(1)->title(), u"Alpha"_s);
    EXPECT_EQ(tiles.at(0)->subtitle(), u"رمز: "_s + BidiText::isolate(u"Z9"_s));
    saveScreenshots(u"warehouses"_s);
}

TEST_F(WarehouseScreensTest, theDetailCountsAndValuesTheItemsKeptInTheWarehouse)
{
    const Warehouse main = addWarehouse(u"WH1"_s, u"Main"_s, true);
    const Warehouse other = addWarehouse(u"WH2"_s, u"Other"_s, false);
    for (const NewInventoryItem& item : {NewInventoryItem {.tenantId = tenantId(),
                                                          .sku = u"S1"_s,
                                                          .name = u"Rice"_s,
                                                          .warehouseId = main.id,
                                                          .quantity = 2.7,
                                                          .unitCost = 10.0,
                                                          .sellingPrice = 12.0},
                                         NewInventoryItem {.tenantId = tenantId(),
                                                          .sku = u"S2"_s,
                                                          .name = u"Salt"_s,
                                                          .warehouseId = main.id,
                                                          .quantity = 1.0,
                                                          .unitCost = 0.5,
                                                          .sellingPrice = 1.0},
                                         NewInventoryItem {.tenantId = tenantId(),
                                                          .sku = u"S3"_s,
                                                          .name = u"Tea"_s,
                                                          .warehouseId = other.id,
                                                          .quantity = 50.0,
                                                          .unitCost = 3.0}})
        testsupport::waitForTask(repository()->createItem(item));

    auto* screen = new WarehouseDetailScreen(container(), router(), main.id);
    show(screen);
    // The label counts item rows, not units: Rice and Salt make 2, though their quantities add up
    // to 3.7.
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(screen, u"itemCountLabel"_s) == u"2"_s; }));
    // Quantity times unit cost: 2.7 * 10 + 1 * 0.5 = 27.50. Selling prices would give 33.40, and
    // the Tea in the other warehouse would add 150.
    EXPECT_EQ(labelText(screen, u"stockValueLabel"_s), u"27.50 ج.س"_s);
    EXPECT_EQ(labelText(screen, u"nameArValueLabel"_s), u"-"_s);
    EXPECT_EQ(labelText(screen, u"isDefaultValueLabel"_s), u"نعم"_s);
    auto* list = screen->findChild<MobileListView*>(u"warehouseItemsList"_s);
    ASSERT_EQ(list->model()->rowCount(), 2);
    // Rice's quantity of 2.7 is listed cut down to 2, not rounded to 3, while the stock value
    // above still uses the full 2.7.
    EXPECT_TRUE(list->model()->index(0, 0).data().toString().startsWith(u"2 "_s));
    saveScreenshots(u"warehouse-detail"_s);

    // An item stored later is counted, valued and listed without opening the screen again.
    testsupport::waitForTask(repository()->createItem(NewInventoryItem {.tenantId = tenantId(),
                                                                        .sku = u"S4"_s,
                                                                        .name = u"Beans"_s,
                                                                        .warehouseId = main.id,
                                                                        .quantity = 4.0,
                                                                        .unitCost = 2.0}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(screen, u"itemCountLabel"_s) == u"3"_s; }));
    // The Beans add 4 * 2 = 8 to the earlier 27.50.
    EXPECT_EQ(labelText(screen, u"stockValueLabel"_s), u"35.50 ج.س"_s);
    // Awaited on its own, since the list need not change in the same moment as the labels.
    EXPECT_TRUE(testsupport::waitUntil([&] { return list->model()->rowCount() == 3; }));

    // An unknown id must bring the page to its empty state instead of leaving it loading.
    auto* missing = new WarehouseDetailScreen(container(), router(), u"no-such-id"_s);
    show(missing);
    auto* page = missing->findChild<PageScaffold*>();
    EXPECT_TRUE(testsupport::waitUntil([&] { return page->state() == PageScaffold::State::Empty; }));
}

TEST_F(WarehouseScreensTest, newWarehouseFormScreenshots)
{
    auto* screen = open<WarehouseFormScreen>();
    // Saving the untouched form brings out its error messages, so the screenshots include them.
    QTest::mouseClick(screen->findChild<QPushButton*>(u"saveButton"_s), Qt::LeftButton);
    saveScreenshots(u"warehouse-new"_s);
}

} // namespace
} // namespace ledrovo
