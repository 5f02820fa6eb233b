/*
 * Drives the products screen in a test window and checks the rows it lists, its counts and its
 * empty states. Products go in through the repository of the fixture's container, the screen reads
 * them on its own time, and the tests poll with waitUntil until the expected rows or words appear.
 * A product stored before the screen opens belongs to its first load; the last test stores one
 * afterwards to see the list follow. Widgets are found by object name, so renaming one in the
 * screen breaks these tests.
 */
#include "presentation/screens/products/ProductsScreen.h"

#include "kit/DataTableView.h"
#include "kit/MobileListView.h"
#include "providers/products/ProductProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

class ProductsScreenTest : public testsupport::ScreenFixture
{
protected:
    // Waits for the insert to finish, so the product is stored when this returns. Without a
    // reorder level the product has no threshold for low stock.
    void addProduct(const QString& type,
                    const QString& name,
                    const QString& code,
                    double stock = 0,
                    std::optional<double> reorderLevel = std::nullopt)
    {
        NewProduct product {.tenantId = tenantId(),
                            .productType = type,
                            .name = name,
                            .code = code,
                            .unitPrice = 12.5,
                            .trackInventory = type == u"product"_s,
                            .stockQuantity = stock,
                            .reorderLevel = reorderLevel};
        testsupport::waitForTask(container().read(productRepositoryProvider)->createProduct(product));
    }

    // Gives an empty string for a label that does not exist as well as for a hidden one, so a
    // match with real words also proves that the label is on show.
    static QString text(QWidget* screen, const QString& name)
    {
        // A state's words count only while the state is on the page.
        auto* label = screen->findChild<QLabel*>(name);
        return label && label->isVisibleTo(screen) ? label->text() : QString();
    }

    // Keeps the order of the screen, so comparing with a list checks the sorting as well as the
    // choice of rows.
    static QStringList shownNames(ProductsScreen* screen)
    {
        QStringList names;
        for (const Product& product : screen->shownProducts())
            names.append(product.name);
        return names;
    }
};

TEST_F(ProductsScreenTest, theTabsAndTheSearchNarrowTheTableAndTheStatusBarCountsBeforeTheSearch)
{
    // Soap has 5 in stock at a reorder level of 5 and counts as low, while Rice has 40 against 5
    // and does not, which makes the chip say 1.
    addProduct(u"product"_s, u"ABC Soap"_s, u"PRD-1"_s, 5, 5.0);
    addProduct(u"product"_s, u"Rice"_s, u"PRD-ABC1"_s, 40, 5.0);
    addProduct(u"service"_s, u"Repair"_s, u"SRV-1"_s);
    auto* screen = open<ProductsScreen>();
    auto* table = screen->findChild<DataTableView*>(u"productsTable"_s);
    // Goes on checking that the model keeps the item model rules while the tabs and the search
    // change its rows below.
    QAbstractItemModelTester tester(table->findChild<QAbstractItemView*>()->model());
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownProducts().size() == 3; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return text(screen, u"productCountLabel"_s) == u"3 عنصر"_s; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return text(screen, u"lowStockChipLabel"_s) == u"مخزون منخفض: 1"_s; }));

    screen->findChild<QTabBar*>(u"productTypeTabBar"_s)->setCurrentIndex(1);
    // Tab 1 holds the goods: Soap and Rice stay, the Repair service goes.
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownProducts().size() == 2; }));
    // Typed in small letters, "abc" finds ABC Soap by its name and Rice by its code PRD-ABC1.
    QTest::keyClicks(screen->findChild<QLineEdit*>(u"productsSearchLineEdit"_s), u"abc"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames(screen) == QStringList {u"ABC Soap"_s, u"Rice"_s}; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return text(screen, u"productCountLabel"_s) == u"2 عنصر"_s; }));
    EXPECT_EQ(text(screen, u"productViewLabel"_s), u"عرض: منتجات"_s);
    saveScreenshots(u"products"_s);

    // The search text survives a change of tab and of width.
    screen->findChild<QTabBar*>(u"productTypeTabBar"_s)->setCurrentIndex(2);
    // The filter is read without a wait because it changes with the tab itself; the rows come
    // later. The one service, Repair with code SRV-1, does not contain "abc", so the search leaves
    // the tab empty.
    EXPECT_EQ(screen->typeFilter(), u"service"_s);
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return text(screen, u"pageEmptyLabel"_s) == u"لا توجد منتجات أو خدمات"_s; }));
    EXPECT_TRUE(shownNames(screen).isEmpty());
    // The icon stands centred over the text, not at the edge of the page.
    const auto* icon = screen->findChild<QLabel*>(u"pageEmptyIconLabel"_s);
    const auto* label = screen->findChild<QLabel*>(u"pageEmptyLabel"_s);
    // Both centres are mapped to the screen's coordinates, since each label measures from its own
    // corner. Two pixels are allowed for rounding.
    EXPECT_NEAR(icon->mapTo(screen, icon->rect().center()).x(), label->mapTo(screen, label->rect().center()).x(), 2);
    EXPECT_EQ(screen->searchText(), u"abc"_s);
    resizeTo(mobileSize);
    // At the mobile width the empty state names the tab, "no services", instead of the shared
    // words of the wide layout.
    EXPECT_EQ(text(screen, u"pageEmptyLabel"_s), u"لا توجد خدمات"_s);
}

// The rows of a tab come from a read on the database worker. A layout pass while that read runs must not show the
// tab as empty because its rows have not arrived yet.
TEST_F(ProductsScreenTest, aLayoutPassWhileTheTabIsReadNeverShowsAFilledTabAsEmpty)
{
    // With Rice alone in the book the services tab is truly empty, so the test starts from the
    // empty words and then turns to a filled tab.
    addProduct(u"product"_s, u"Rice"_s, u"PRD-1"_s);
    auto* screen = open<ProductsScreen>();
    auto* tabs = screen->findChild<QTabBar*>(u"productTypeTabBar"_s);
    tabs->setCurrentIndex(2);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return text(screen, u"pageEmptyLabel"_s) == u"لا توجد منتجات أو خدمات"_s; }));

    QStringList textsWhileReading;
    int pass = 0;
    // The model is looked up once, so the two connections below depend on the table keeping the
    // same model across the change of tab.
    auto* rows = screen->findChild<DataTableView*>(u"productsTable"_s)->findChild<QAbstractItemView*>()->model();
    // Heard each time the rows change while the read of the tab runs, and once it has started.
    const auto layOutAndLook = [&] {
        // The width alternates between one pixel less and the full width (pass 1 subtracts 1, pass
        // 2 subtracts 0). A resize to the same size would cause no layout pass.
        window().resize(desktopSize.width() - ++pass % 2, desktopSize.height());
        QCoreApplication::processEvents();
        auto* state = screen->findChild<QLabel*>(u"pageEmptyLabel"_s);
        textsWhileReading.append(state->isVisibleTo(screen) ? state->text() : QString());
    };
    // Declared after the lambda and the list it fills, so it is destroyed first, and its
    // connections end before what they capture is gone.
    QObject listener;
    // Queued, so the look runs from the event loop once the model has finished its change, not in
    // the middle of the signal.
    QObject::connect(rows, &QAbstractItemModel::modelReset, &listener, layOutAndLook, Qt::QueuedConnection);
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, &listener, layOutAndLook, Qt::QueuedConnection);
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames(screen) == QStringList {u"Rice"_s}; }));
    // Runs a look that may still be queued from the last change of rows.
    QCoreApplication::processEvents();
    // Without at least one look the next check would pass with nothing seen.
    ASSERT_FALSE(textsWhileReading.isEmpty());
    EXPECT_FALSE(textsWhileReading.contains(u"لا توجد منتجات أو خدمات"_s));
}

TEST_F(ProductsScreenTest, aProductAddedElsewhereShowsUpWithoutARefresh)
{
    // Opened at mobile size, where the rows stand in a list instead of the table.
    auto* screen = open<ProductsScreen>(mobileSize);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return text(screen, u"pageEmptyLabel"_s) == u"لا توجد منتجات أو خدمات"_s; }));
    addProduct(u"product"_s, u"Sugar"_s, u"PRD-9"_s);
    // Nothing asks the screen to reload between the insert and this wait, so the row can show up
    // only if the screen follows the data.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames(screen) == QStringList {u"Sugar"_s}; }));
    auto* list = screen->findChild<MobileListView*>(u"productsList"_s);
    EXPECT_TRUE(list->isVisible());
}

} // namespace
} // namespace ledrovo
