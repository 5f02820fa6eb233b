/*
 * Opens the product detail page on products stored through the repository and checks the Arabic
 * texts, tones and child widgets it builds from them. Each test stores its product first, opens
 * the page by id and waits for the load before it looks up widgets by object name, so those names
 * matter as much as the texts. The wide and narrow layouts use different names and wording for the
 * same value. Loads and writes run as tasks, so what depends on them sits behind waitUntil or
 * waitForTask.
 */
#include "presentation/screens/products/ProductDetailScreen.h"

#include "data/repositories/ProductRepository.h"
#include "gui/ui/Tone.h"
#include "kit/AppBar.h"
#include "kit/TintedBox.h"
#include "providers/products/ProductProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

class ProductDetailScreenTest : public testsupport::ScreenFixture
{
protected:
    std::shared_ptr<ProductRepository> products() { return container().read(productRepositoryProvider); }

    // Takes its argument by value because it fills in the fixture's tenant and, where no type was
    // given, goods. Callers need the returned row for its id.
    Product addProduct(NewProduct product)
    {
        product.tenantId = tenantId();
        if (product.productType.isEmpty())
            product.productType = producttype::goods;
        return testsupport::waitForTask(products()->createProduct(product));
    }

    // Low on stock, with a margin and a tax rate: the goods most of the page has something to say about.
    Product addTea()
    {
        return addProduct({.name = u"Green tea"_s,
                           .nameAr = u"شاي أخضر"_s,
                           .category = u"مشروبات"_s,
                           .unitPrice = 150,
                           .costPrice = 100,
                           .unit = u"kg"_s,
                           .taxRate = 15,
                           .trackInventory = true,
                           .stockQuantity = 5,
                           .reorderLevel = 5.0,
                           .barcode = u"6001"_s,
                           .notes = u"يحفظ في مكان جاف"_s});
    }

    // The returned page already has its product. The wait is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    ProductDetailScreen* openDetail(const QString& id, QSize size = desktopSize)
    {
        auto* screen = new ProductDetailScreen(container(), router(), id);
        show(screen, size);
        EXPECT_TRUE(testsupport::waitUntil([&] { return screen->product().has_value(); }));
        return screen;
    }

    // Finds hidden labels too, since findChild ignores visibility. A missing one fails the test by
    // name, but null still goes back to the caller.
    static QLabel* label(QWidget* screen, const QString& name)
    {
        auto* found = screen->findChild<QLabel*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    static bool isShown(QWidget* screen, const QString& name)
    {
        auto* widget = screen->findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(screen);
    }

    // A widget without the property gives an empty string, which matches no tone.
    static QString tone(QWidget* widget) { return widget->property("tone").toString(); }
};

TEST_F(ProductDetailScreenTest, theWidePanelShowsPricesMarginAndLowStock)
{
    const Product tea = addTea();
    auto* screen = openDetail(tea.id);
    EXPECT_EQ(label(screen, u"productTitleLabel"_s)->text(), u"شاي أخضر"_s);
    EXPECT_EQ(label(screen, u"productCodeBadge"_s)->text(), u"PRD0001"_s);
    EXPECT_EQ(label(screen, u"panelEnglishNameLabel"_s)->text(), u"Green tea"_s);
    EXPECT_EQ(label(screen, u"panelPriceLabel"_s)->text(), u"150.00 ج.س"_s);
    EXPECT_EQ(label(screen, u"panelCostLabel"_s)->text(), u"100.00"_s);
    // The margin is measured against the cost: (150 - 100) / 100 = 50.0%. Against the price it
    // would be 33.3%.
    EXPECT_EQ(label(screen, u"panelMarginLabel"_s)->text(), u"50.0%"_s);
    EXPECT_EQ(tone(label(screen, u"panelMarginLabel"_s)), u"success"_s);
    EXPECT_EQ(label(screen, u"panelUnitValueLabel"_s)->text(), u"كيلوجرام"_s) << "the panel names the unit in Arabic";
    EXPECT_EQ(label(screen, u"panelTaxValueLabel"_s)->text(), u"15.0%"_s);
    EXPECT_EQ(label(screen, u"panelStockLabel"_s)->text(), u"5"_s);
    // A stock of 5 with a reorder level of 5 already counts as low: the limit itself is included.
    EXPECT_EQ(tone(label(screen, u"panelStockLabel"_s)), u"warning"_s);
    EXPECT_EQ(label(screen, u"lowStockLabel"_s)->text(), u"المخزون منخفض!"_s);
    for (const QString& link :
         {u"revenueAccountNoneLabel"_s, u"expenseAccountNoneLabel"_s, u"inventoryAccountNoneLabel"_s})
        EXPECT_EQ(label(screen, link)->text(), u"غير محدد"_s);
    EXPECT_EQ(label(screen, u"productStatusLabel"_s)->text(), u"نشط"_s);
    // The date sits in a left-to-right isolate (U+2066 to U+2069), which keeps its parts in order
    // inside the right-to-left sentence.
    EXPECT_EQ(label(screen, u"productUpdatedLabel"_s)->text(), u"آخر تحديث: \u20662025/07/03 09:05\u2069"_s);
    EXPECT_EQ(label(screen, u"updatedAtValueLabel"_s)->text(), u"2025/07/03"_s);
    EXPECT_EQ(label(screen, u"syncStateValueLabel"_s)->text(), u"في انتظار المزامنة"_s);
    saveScreenshots(u"product-detail-goods"_s);
}

TEST_F(ProductDetailScreenTest, theNarrowCardsNameTheUnitAndColourAnEvenMarginRed)
{
    Product tea = addTea();
    // Only the price is set, so the cost of 100 and the stock of 5 stay as stored. The margin
    // becomes (100 - 100) / 100 = 0.0%, and selling at cost already counts as danger.
    ProductUpdate even;
    even.productId = tea.id;
    even.unitPrice = 100.0;
    testsupport::waitForTask(products()->updateProduct(even));
    auto* screen = openDetail(tea.id, mobileSize);
    EXPECT_EQ(screen->findChild<AppBar*>()->title(), u"شاي أخضر"_s);
    EXPECT_EQ(label(screen, u"kindLabel"_s)->text(), u"منتج"_s);
    EXPECT_EQ(label(screen, u"marginValueLabel"_s)->text(), u"0.0%"_s);
    EXPECT_EQ(tone(label(screen, u"marginValueLabel"_s)), u"danger"_s);
    EXPECT_EQ(label(screen, u"stockQuantityValueLabel"_s)->text(), u"5 كيلوجرام"_s);
    EXPECT_EQ(label(screen, u"reorderLevelValueLabel"_s)->text(), u"5 كيلوجرام"_s);
    EXPECT_EQ(label(screen, u"unitValueLabel"_s)->text(), u"كيلوجرام"_s);
    EXPECT_EQ(label(screen, u"lowStockLabel"_s)->text(), u"المخزون منخفض - يجب إعادة الطلب"_s);
    EXPECT_EQ(label(screen, u"taxRateValueLabel"_s)->text(), u"15.0%"_s);

    // One above the reorder level: blue and no warning.
    ProductUpdate restocked;
    restocked.productId = tea.id;
    restocked.stockQuantity = 6.0;
    testsupport::waitForTask(products()->updateProduct(restocked));
    // The update went straight to the repository, so the provider is invalidated to make the open
    // page read the product again.
    container().invalidate(productProvider(tea.id));
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->product() && screen->product()->stockQuantity == 6.0; }));
    // Waits for the label to leave the widget tree, as a hidden one would still be found. Having
    // the new product does not yet prove that the old cards are gone.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->findChild<QLabel*>(u"lowStockLabel"_s); }));
    EXPECT_EQ(label(screen, u"stockQuantityValueLabel"_s)->property("textColor").toString(), u"primary"_s);
    saveScreenshots(u"product-detail-goods-even"_s);
}

TEST_F(ProductDetailScreenTest, aServiceHasNoStockAndTwoAccountLinks)
{
    // The product carries a quantity of 9 and still gets no stock box: the type decides, not the
    // number.
    const Product delivery
        = addProduct({.productType = producttype::service, .name = u"Delivery"_s, .unitPrice = 25, .stockQuantity = 9});
    auto* screen = openDetail(delivery.id);
    EXPECT_EQ(label(screen, u"productTitleLabel"_s)->text(), u"Delivery"_s);
    EXPECT_EQ(screen->findChild<TintedBox*>(u"stockBox"_s), nullptr);
    EXPECT_EQ(screen->findChild<TintedBox*>(u"costBox"_s), nullptr) << "no cost, no margin";
    EXPECT_NE(screen->findChild<QWidget*>(u"expenseAccountLinkRow"_s), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(u"inventoryAccountLinkRow"_s), nullptr);
    saveScreenshots(u"product-detail-service"_s);

    resizeTo(mobileSize);
    EXPECT_EQ(label(screen, u"kindLabel"_s)->text(), u"خدمة"_s);
    EXPECT_EQ(screen->findChild<QWidget*>(u"stockCard"_s), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(u"nameArRow"_s), nullptr);
}

TEST_F(ProductDetailScreenTest, aLinkedAccountShowsItsNameAndAMissingProductSaysSo)
{
    const testsupport::SeededBook book = seed({});
    const Product tea = addProduct({.name = u"Tea"_s, .revenueAccountId = book.revenueAccountId});
    auto* screen = openDetail(tea.id);
    QPushButton* link = nullptr;
    // openDetail waits only for the product, so the account link gets a wait of its own. The
    // condition also stores the pointer, which is therefore set once the ASSERT has passed.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return (link = screen->findChild<QPushButton*>(u"revenueAccountLinkButton"_s)) != nullptr; }));
    EXPECT_EQ(link->text(), u"المبيعات"_s);

    // Built by hand because openDetail would wait for a product that never comes. The condition
    // below reads pageErrorLabel on every poll, so the label has to exist before there is an error
    // to show.
    auto* missing = new ProductDetailScreen(container(), router(), u"no-such-product"_s);
    show(missing);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return missing->findChild<QLabel*>(u"pageErrorLabel"_s)->text() == u"المنتج أو الخدمة غير موجودة"_s; }));
    EXPECT_EQ(missing->findChild<AppBar*>()->title(), u"المنتج غير موجود"_s);
}

TEST_F(ProductDetailScreenTest, theToggleFlipsTheStateAndDeleteAsksFirst)
{
    const Product tea = addTea();
    auto* screen = openDetail(tea.id);
    QTest::mouseClick(screen->findChild<QToolButton*>(u"toggleToolButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return label(screen, u"productStatusLabel"_s)->text() == u"غير نشط"_s; }));
    EXPECT_FALSE(testsupport::waitForTask(products()->getProduct(tea.id))->isActive);
    EXPECT_EQ(screen->findChild<QToolButton*>(u"toggleToolButton"_s)->text(), u"تفعيل"_s);

    // Opens the delete dialog, checks its question and presses the named button. A failed ASSERT
    // in here leaves only the lambda, not the test.
    const auto answer = [&](const QString& button) {
        QTest::mouseClick(screen->findChild<QToolButton*>(u"deleteToolButton"_s), Qt::LeftButton);
        QDialog* dialog = nullptr;
        // Visibility is part of the condition because a dialog from an earlier round may still be
        // in the window's tree, closed but not yet deleted.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return (dialog = screen->window()->findChild<QDialog*>(u"deleteProductDialog"_s)) && dialog->isVisible();
        }));
        const QStringList texts = [&] {
            QStringList all;
            for (QLabel* line : dialog->findChildren<QLabel*>())
                all.append(line->text());
            return all;
        }();
        // The name in an isolate of its own inside the question.
        EXPECT_TRUE(texts.contains(u"هل أنت متأكد من حذف \"\u2068شاي أخضر\u2069\"؟"_s))
            << texts.join(u'|').toStdString();
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    };
    answer(u"deleteProductCancelButton"_s);
    // The first dialog has to be hidden or gone before the second round, or the next search could
    // find it again.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        auto* dialog = screen->window()->findChild<QDialog*>(u"deleteProductDialog"_s);
        return !dialog || !dialog->isVisible();
    }));
    EXPECT_FALSE(testsupport::waitForTask(products()->getProduct(tea.id))->deletedAt.has_value());
    answer(u"deleteProductConfirmButton"_s);
    // Deleting marks the row instead of removing it: getProduct still returns the product, now
    // with deletedAt set.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::waitForTask(products()->getProduct(tea.id))->deletedAt.has_value(); }));
}

} // namespace
} // namespace ledrovo
