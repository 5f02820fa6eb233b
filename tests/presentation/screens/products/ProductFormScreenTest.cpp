/*
 * Fills in the product form, saves it, and compares the messages, the field errors and the rows in
 * the products table. The usual path is openForm, type, save and then stored or storedProduct,
 * while addProduct prepares rows for the form to edit or collide with. Loading and saving are
 * followed through the form's notifier, whose state the helpers wait on. The kind of product and
 * the window width decide which fields are on show. Two parameterised suites reuse the fixture,
 * one for the tab order in both layouts and one for refused input.
 */
#include "presentation/screens/products/ProductFormScreen.h"

#include "data/database/AppDatabase.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/PickerItemModel.h"
#include "kit/RecordPicker.h"
#include "kit/TypeCard.h"
#include "presentation/screens/Keyboard.h"
#include "providers/products/ProductFormNotifier.h"
#include "providers/products/ProductProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <tuple>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

class ProductFormScreenTest : public testsupport::ScreenFixture
{
protected:
    std::shared_ptr<ProductRepository> products() { return container().read(productRepositoryProvider); }

    // Without an id the form is for a new product, with one it edits that product. It returns only
    // after loading has ended, so nothing typed afterwards is overwritten by values that arrive
    // late. An unknown id also ends the loading, and the form then opens with its defaults.
    ProductFormScreen* openForm(std::optional<QString> id = std::nullopt, QSize size = desktopSize)
    {
        auto* screen = new ProductFormScreen(container(), router(), std::move(id));
        show(screen, size);
        EXPECT_TRUE(testsupport::waitUntil([&] { return !screen->notifier()->state().isLoading; }));
        return screen;
    }

    // Writes past the form, straight to the repository, so a test can start from a row the form
    // did not make. An empty type becomes goods.
    Product addProduct(NewProduct product)
    {
        product.tenantId = tenantId();
        if (product.productType.isEmpty())
            product.productType = producttype::goods;
        return testsupport::waitForTask(products()->createProduct(product));
    }

    // Reads the table itself, with no filter on tenant or state, so a row stored by mistake shows
    // up in the count. Rows with the same creation time are ordered by name, which keeps the
    // result stable.
    QList<Product> stored()
    {
        std::shared_ptr<AppDatabase> db = database();
        return testsupport::waitForTask(db->get(sql::select(db->products()).orderBy(u"created_at ASC, name ASC"_s)));
    }

    // The id has to belong to a stored product, since the result is dereferenced unchecked.
    Product storedProduct(const QString& id) { return *testsupport::waitForTask(products()->getProduct(id)); }

    // Takes the field's name without its suffix: "productName" finds productNameLineEdit. setText
    // replaces the whole content and sends no key events, so tests about focus or pasting use
    // QTest instead. It also works on a field that is not on show.
    static void type(QWidget* screen, const QString& name, const QString& text)
    {
        auto* edit = screen->findChild<QLineEdit*>(name + u"LineEdit"_s);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setText(text);
    }

    // An empty result means that no error is shown, whether the label is hidden or does not exist.
    // isHidden asks about the label's own flag and not its parents', so an error counts even where
    // the surrounding field is not on show, as with a stock quantity typed while tracking is off.
    static QString errorOf(QWidget* screen, const QString& name)
    {
        auto* label = screen->findChild<QLabel*>(name + u"ErrorLabel"_s);
        return label && !label->isHidden() ? label->text() : QString();
    }

    // Presses the toolbar's save and waits until the write is over.
    static void save(ProductFormScreen* screen)
    {
        // The form may be destroyed once its save succeeds. QPointer then turns null, which the
        // wait takes as finished, where a plain pointer would dangle. The wait also relies on the
        // click having set isSaving before it returns; otherwise it would end at once.
        QPointer<ProductFormScreen> guard(screen);
        QTest::mouseClick(screen->findChild<QPushButton*>(u"saveButton"_s), Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return !guard || !guard->notifier()->state().isSaving; }));
    }

    // isVisibleTo takes hidden parents below the screen into account, so a field inside a hidden
    // section is not shown. That makes it stricter than the isHidden test in errorOf.
    static bool isShown(QWidget* screen, const QString& name)
    {
        auto* widget = screen->findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(screen);
    }
};

TEST_F(ProductFormScreenTest, theTypeCardsChooseTheKindAndWhatTheFormAsks)
{
    auto* screen = openForm();
    auto* goods = screen->findChild<TypeCard*>(u"goodsTypeCard"_s);
    auto* service = screen->findChild<TypeCard*>(u"serviceTypeCard"_s);
    auto* title = screen->findChild<QLabel*>(u"productFormTitleLabel"_s);
    EXPECT_TRUE(goods->isSelected());
    EXPECT_FALSE(service->isSelected());
    EXPECT_EQ(title->text(), u"إضافة منتج جديدة"_s);
    EXPECT_TRUE(isShown(screen, u"stockSection"_s));
    EXPECT_FALSE(isShown(screen, u"productStockField"_s)) << "quantities wait for tracking";
    // Tracking is what brings up the quantities, so it is switched on here to give the change of
    // kind below something to undo.
    screen->findChild<QAbstractButton*>(u"trackInventorySwitch"_s)->click();
    EXPECT_TRUE(isShown(screen, u"productStockField"_s));
    EXPECT_TRUE(isShown(screen, u"inventoryAccountField"_s));

    QTest::mouseClick(service, Qt::LeftButton);
    EXPECT_TRUE(service->isSelected());
    EXPECT_FALSE(goods->isSelected());
    EXPECT_EQ(title->text(), u"إضافة خدمة جديدة"_s);
    EXPECT_FALSE(isShown(screen, u"stockSection"_s));
    EXPECT_FALSE(isShown(screen, u"inventoryAccountField"_s));
    // Choosing a service resets tracking in the draft and does not merely hide the switch. That is
    // why the quantities stay away when goods are chosen again.
    EXPECT_FALSE(screen->notifier()->state().draft.trackInventory);

    QTest::mouseClick(goods, Qt::LeftButton);
    EXPECT_TRUE(goods->isSelected());
    EXPECT_TRUE(isShown(screen, u"stockSection"_s));
    EXPECT_FALSE(isShown(screen, u"productStockField"_s)) << "choosing goods again leaves tracking off";

    // The edit form offers no kind.
    const Product tea = addProduct({.name = u"Tea"_s});
    auto* edit = openForm(tea.id);
    EXPECT_FALSE(isShown(edit, u"productTypeSection"_s));
}

// One layout with the tab stops expected in it. The lists name landmarks and not every field: the
// cost price, for one, is left out. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct ReadingOrderCase
{
    const char* name;
    QSize size;
    QStringList order;
};

class ProductFormTabTest : public ProductFormScreenTest, public ::testing::WithParamInterface<ReadingOrderCase>
{
};

// Tab goes from the kind down through the fields in the order the form reads, in two columns or in one; the name
// in English is followed by the name in Arabic, so an Arabic name typed after Tab lands there and leaves the kind.
TEST_P(ProductFormTabTest, followsTheReadingOrderAndTypingKeepsTheKind)
{
    auto* screen = openForm(std::nullopt, GetParam().size);
    // Keyboard focus needs an active window. Without one, QApplication::focusWidget() could be
    // null and the Tab below would have no receiver.
    QApplication::setActiveWindow(&window());
    auto* goods = screen->findChild<TypeCard*>(u"goodsTypeCard"_s);
    goods->setFocus(Qt::TabFocusReason);
    const QStringList stops = testing::tabStops();
    EXPECT_TRUE(testing::comeInOrder(stops, GetParam().order)) << stops.join(u", "_s).toStdString();
    // The card that starts the walk must be listed once, neither missed nor visited again.
    EXPECT_EQ(stops.count(u"goodsTypeCard"_s), 1) << stops.join(u", "_s).toStdString();

    auto* english = screen->findChild<QLineEdit*>(u"productNameLineEdit"_s);
    english->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(english, u"Consulting"_s);
    // Tab goes to whichever widget has the focus, and the Arabic text after it does too. Nothing
    // here points at the Arabic field, so the text arrives there only if the tab order is right.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    testing::typeIntoFocus(u"استشارة فنية"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"productNameArLineEdit"_s)->text(), u"استشارة فنية"_s);
    EXPECT_TRUE(goods->isSelected());
    EXPECT_EQ(screen->notifier()->state().draft.productType, producttype::goods);
    if (GetParam().size == desktopSize) {
        EXPECT_EQ(screen->findChild<QLabel*>(u"productFormTitleLabel"_s)->text(), u"إضافة منتج جديدة"_s);
    }
}

// The two orders differ in more than length. In two columns the tracking switch comes before the
// unit price, in one column after it, and the single column expects no stop at the category or the
// description.
INSTANTIATE_TEST_SUITE_P(Widths,
                         ProductFormTabTest,
                         ::testing::Values(ReadingOrderCase {"twoColumns",
                                                             testsupport::ScreenFixture::desktopSize,
                                                             {u"goodsTypeCard"_s,
                                                              u"serviceTypeCard"_s,
                                                              u"productNameLineEdit"_s,
                                                              u"productNameArLineEdit"_s,
                                                              u"productCodeLineEdit"_s,
                                                              u"productCategoryLineEdit"_s,
                                                              u"productDescriptionPlainTextEdit"_s,
                                                              u"trackInventorySwitch"_s,
                                                              u"productUnitPriceLineEdit"_s,
                                                              u"productNotesPlainTextEdit"_s}},
                                           ReadingOrderCase {"oneColumn",
                                                             testsupport::ScreenFixture::mobileSize,
                                                             {u"goodsTypeCard"_s,
                                                              u"serviceTypeCard"_s,
                                                              u"productNameLineEdit"_s,
                                                              u"productNameArLineEdit"_s,
                                                              u"productCodeLineEdit"_s,
                                                              u"productUnitPriceLineEdit"_s,
                                                              u"trackInventorySwitch"_s,
                                                              u"productNotesPlainTextEdit"_s}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ProductFormScreenTest, aNewProductIsStoredWithItsFieldsAndAGeneratedCode)
{
    const testsupport::SeededBook book = seed({});
    auto* screen = openForm();
    auto* picker = screen->findChild<RecordPicker*>(u"revenueAccountPicker"_s);
    // The accounts arrive after the form itself, and an id can only be selected once its row is
    // there. A single row does not end the wait.
    ASSERT_TRUE(testsupport::waitUntil([&] { return picker->count() > 1; }));
    // Watches the picker's model until the end of the test and aborts on the first breach of the
    // item model rules, so the selection below is covered as well.
    QAbstractItemModelTester tester(picker->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The blanks around the name are there to be trimmed, and the comma in the price to be read as
    // a thousands separator: "1,250.5" is stored as 1250.5.
    type(screen, u"productName"_s, u"  Green tea "_s);
    type(screen, u"productNameAr"_s, u"شاي أخضر"_s);
    type(screen, u"productUnitPrice"_s, u"1,250.5"_s);
    type(screen, u"productCostPrice"_s, u"1000"_s);
    screen->findChild<QAbstractButton*>(u"trackInventorySwitch"_s)->click();
    type(screen, u"productStock"_s, u"12"_s);
    type(screen, u"productReorderLevel"_s, u"3"_s);
    type(screen, u"productBarcode"_s, u"6001234"_s);
    picker->setSelectedId(book.revenueAccountId);
    save(screen);

    ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().currentText() == u"تم إضافة المنتج بنجاح"_s; }));
    const QList<Product> rows = stored();
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(rows.size(), 1);
    const Product& tea = rows.first();
    EXPECT_EQ(tea.name, u"Green tea"_s);
    EXPECT_EQ(tea.nameAr, std::optional<QString>(u"شاي أخضر"_s));
    EXPECT_EQ(tea.code, std::optional<QString>(u"PRD0001"_s));
    EXPECT_EQ(tea.unitPrice, 1250.5);
    EXPECT_EQ(tea.costPrice, 1000.0);
    EXPECT_TRUE(tea.trackInventory);
    EXPECT_EQ(tea.stockQuantity, 12.0);
    EXPECT_EQ(tea.reorderLevel, std::optional<double>(3.0));
    EXPECT_EQ(tea.barcode, std::optional<QString>(u"6001234"_s));
    EXPECT_EQ(tea.revenueAccountId, std::optional<QString>(book.revenueAccountId));
    // A picker left alone stores no value at all, not an empty id.
    EXPECT_FALSE(tea.expenseAccountId.has_value());
    // Neither the currency nor the unit was typed, so these are the form's defaults.
    EXPECT_EQ(tea.currency, u"SDG"_s);
    EXPECT_EQ(tea.unit, u"piece"_s);
}

TEST_F(ProductFormScreenTest, saveIsDisabledEverywhereWhileItsWriteRuns)
{
    auto* screen = openForm(std::nullopt, mobileSize);
    type(screen, u"productName"_s, u"Tea"_s);
    type(screen, u"productUnitPrice"_s, u"10"_s);
    auto* bottom = screen->findChild<QPushButton*>(u"bottomSaveButton"_s);
    QTest::mouseClick(bottom, Qt::LeftButton);
    // Checked straight after the click, with no wait in between, so the write is still running.
    // Pressing one button has to disable all three, since each of them could start a save of its
    // own.
    for (const QString& name : {u"bottomSaveButton"_s, u"appBarSaveButton"_s, u"saveButton"_s})
        EXPECT_FALSE(screen->findChild<QPushButton*>(name)->isEnabled()) << name.toStdString();
    QTest::mouseClick(screen->findChild<QPushButton*>(u"appBarSaveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().currentText() == u"تم إضافة المنتج بنجاح"_s; }));
    EXPECT_EQ(stored().size(), 1) << "a second press while saving stores nothing more";
}

// ---- Refused input ------------------------------------------------------------------------

struct RefusalCase
{
    // The name labels the test. The field is given without a suffix, because type adds "LineEdit"
    // to it and errorOf adds "ErrorLabel".
    const char* name;
    const char* field;
    QString typed;
    QString message;
    // What the user then types to be let through.
    QString mended = {};
};

class ProductFormRefusal : public ProductFormScreenTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ProductFormRefusal, isShownUnderTheFieldAndStoresNothing)
{
    // This row gives the duplicate cases their code and barcode to collide with. It is also the
    // one row counted after the refusal; the mended form then brings the count to 2.
    addProduct({.name = u"Held"_s, .code = u"P-1"_s, .barcode = u"111"_s});
    auto* screen = openForm();
    // A valid name and price go in first, so that the field under test is the only thing wrong.
    // Where the case is about one of these two, its own text replaces the valid one.
    type(screen, u"productName"_s, u"Tea"_s);
    type(screen, u"productUnitPrice"_s, u"10"_s);
    const QString field = QString::fromLatin1(GetParam().field);
    type(screen, field, GetParam().typed);
    save(screen);

    EXPECT_EQ(errorOf(screen, field), GetParam().message);
    EXPECT_EQ(stored().size(), 1);
    EXPECT_NE(messenger().currentText(), u"تم إضافة المنتج بنجاح"_s);
    // Mended, the same form saves.
    type(screen, field, GetParam().mended);
    save(screen);
    EXPECT_EQ(errorOf(screen, field), QString());
    EXPECT_EQ(stored().size(), 2);
}

// A case without a mended text clears its field, which is enough for optional ones; the name and
// the price need a real value. A price of -5 is refused while 0 passes, so zero is allowed. The
// twenty digits are about 1.2e19, far over the limit of 1e12, and the mended price is 1234.5 in
// Arabic digits and separators. The last three cases expect codes to be compared after
// normalising: P-1 with an invisible space or in fullwidth letters is still P-1.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ProductFormRefusal,
    ::testing::Values(RefusalCase {"priceLetters", "productUnitPrice", u"abc"_s, u"رقم غير صالح"_s, u"10"_s},
                      RefusalCase {"priceNegative", "productUnitPrice", u"-5"_s, u"لا يمكن أن يكون سالباً"_s, u"0"_s},
                      RefusalCase {"costLetters", "productCostPrice", u"ten"_s, u"رقم غير صالح"_s},
                      RefusalCase {"costNegative", "productCostPrice", u"-1"_s, u"لا يمكن أن يكون سالباً"_s},
                      RefusalCase {"taxLetters",
                                   "productTaxRate",
                                   u"x"_s,
                                   u"نسبة الضريبة: رقم غير مقروء، اكتبه بالأرقام و\".\" للكسور (مثل 12.5)"_s},
                      RefusalCase {"taxNegative", "productTaxRate", u"-5"_s, u"نسبة الضريبة لا تكون سالبة"_s, u"15"_s},
                      RefusalCase {"stockLetters", "productStock", u"many"_s, u"رقم غير صالح"_s},
                      RefusalCase {"reorderLetters", "productReorderLevel", u"low"_s, u"رقم غير صالح"_s},
                      RefusalCase {"nameOfBlanks", "productName", u"   "_s, u"مطلوب"_s, u"Tea"_s},
                      RefusalCase {"priceOfTwentyDigits",
                                   "productUnitPrice",
                                   u"12345678901234567890"_s,
                                   u"المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"_s,
                                   u"١٬٢٣٤٫٥"_s},
                      RefusalCase {"duplicateCode", "productCode", u"P-1"_s, u"الكود مستخدم بالفعل"_s},
                      RefusalCase {"duplicateBarcode", "productBarcode", u"111"_s, u"الباركود مستخدم بالفعل"_s},
                      // The same code typed so that it looks alike, or in other digits.
                      RefusalCase {"codeWithAZeroWidthSpace", "productCode", u"P-\u200b1"_s, u"الكود مستخدم بالفعل"_s},
                      RefusalCase {"fullwidthCode", "productCode", u"Ｐ－１"_s, u"الكود مستخدم بالفعل"_s},
                      RefusalCase {"barcodeInArabicDigits", "productBarcode", u"١١١"_s, u"الباركود مستخدم بالفعل"_s}),
    [](const auto& row) { return std::string(row.param.name); });

// The Arabic name and the code keep their columns' limits while pasting, and say so naming the field.
TEST_F(ProductFormScreenTest, pastedTextKeepsEachFieldsLimit)
{
    auto* screen = openForm();
    for (const auto& [field, label, limit] :
         {std::tuple {u"productNameAr"_s, u"الاسم (عربي)"_s, 255}, std::tuple {u"productCode"_s, u"الكود"_s, 50}}) {
        auto* edit = screen->findChild<QLineEdit*>(field + u"LineEdit"_s);
        ASSERT_TRUE(edit);
        edit->setFocus();
        // Forty characters too many: 295 for the name and 90 for the code, of which 255 and 50 may
        // stay. The letter takes a single UTF-16 unit, so size() counts letters.
        QGuiApplication::clipboard()->setText(QString(limit + 40, QChar(0x0634)));
        // A real Ctrl+V, because setText would not go through the field's paste handling.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text().size(), limit) << field.toStdString();
        EXPECT_EQ(messenger().currentText(),
                  u"«%1» يتسع لـ %2 حرفاً على الأكثر، ولم يُضف ما زاد عن ذلك."_s.arg(label).arg(limit));
    }
}

// ---- Editing ------------------------------------------------------------------------------

TEST_F(ProductFormScreenTest, anEditKeepsAStockQuantityThatMovedMeanwhile)
{
    const Product tea = addProduct({.name = u"Tea"_s,
                                    .unitPrice = 10,
                                    .unit = u"kg"_s,
                                    .trackInventory = true,
                                    .stockQuantity = 5,
                                    .reorderLevel = 2.0});
    auto* screen = openForm(tea.id);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"productUnitPriceLineEdit"_s)->text(), u"10.0"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"productStockLineEdit"_s)->text(), u"5.0"_s);

    // A sale takes three while the form is open.
    ProductUpdate sold;
    // The stock drops from 5 to 2 behind the form's back, while its field still reads 5.0.
    sold.productId = tea.id;
    sold.stockQuantity = 2.0;
    testsupport::waitForTask(products()->updateProduct(sold));
    type(screen, u"productUnitPrice"_s, u"12"_s);
    save(screen);
    ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().currentText() == u"تم تحديث المنتج بنجاح"_s; }));
    // Only the price was touched, so only the price may change. Writing back the 5 the form had
    // loaded would undo the sale.
    EXPECT_EQ(storedProduct(tea.id).unitPrice, 12.0);
    EXPECT_EQ(storedProduct(tea.id).stockQuantity, 2.0);
    EXPECT_EQ(storedProduct(tea.id).unit, u"kg"_s);

    // A quantity the user typed is written.
    auto* again = openForm(tea.id);
    type(again, u"productStock"_s, u"7"_s);
    save(again);
    EXPECT_EQ(storedProduct(tea.id).stockQuantity, 7.0);
}

TEST_F(ProductFormScreenTest, editingAnUnknownProductKeepsTheFormAndTellsTheFailure)
{
    auto* screen = openForm(u"no-such-product"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"productUnitPriceLineEdit"_s)->text(), u"0"_s);
    type(screen, u"productName"_s, u"Tea"_s);
    save(screen);
    // Only the start of the message is compared, as the rest comes from the error itself. The
    // empty table shows that a failed edit does not turn into a new product.
    EXPECT_EQ(messenger().currentTone(), Tone::Danger);
    EXPECT_TRUE(messenger().currentText().startsWith(u"خطأ: "_s)) << messenger().currentText().toStdString();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"productNameLineEdit"_s)->text(), u"Tea"_s) << "what was typed stays";
}

TEST_F(ProductFormScreenTest, aResizeKeepsWhatWasTypedAndTheNarrowFormHidesTheWideFields)
{
    auto* screen = openForm();
    type(screen, u"productName"_s, u"Tea"_s);
    // Typed in the wide layout and then hidden by the narrow one. The last expectation proves that
    // hidden fields are still saved, so the layouts must share one set of values.
    screen->findChild<QPlainTextEdit*>(u"productDescriptionPlainTextEdit"_s)->setPlainText(u"Loose leaf"_s);
    resizeTo(mobileSize);
    EXPECT_FALSE(isShown(screen, u"productCurrencyField"_s));
    EXPECT_FALSE(isShown(screen, u"accountsSection"_s));
    EXPECT_FALSE(isShown(screen, u"productDescriptionField"_s));
    EXPECT_TRUE(isShown(screen, u"bottomSaveButton"_s));
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"productNameLineEdit"_s)->text(), u"Tea"_s);
    type(screen, u"productUnitPrice"_s, u"3"_s);
    QTest::mouseClick(screen->findChild<QPushButton*>(u"bottomSaveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().currentText() == u"تم إضافة المنتج بنجاح"_s; }));
    // value(0) gives a default product when the list is empty, so a lost row fails the comparison
    // instead of crashing.
    EXPECT_EQ(stored().value(0).description, std::optional<QString>(u"Loose leaf"_s));
}

TEST_F(ProductFormScreenTest, screenshotOfANewProductWithARefusedPrice)
{
    seed({});
    auto* screen = openForm();
    type(screen, u"productName"_s, u"Green tea"_s);
    type(screen, u"productUnitPrice"_s, u"abc"_s);
    screen->findChild<QAbstractButton*>(u"trackInventorySwitch"_s)->click();
    // The refused price keeps the form open with its error on show, which is the state the picture
    // is meant to hold.
    save(screen);
    saveScreenshots(u"product-form-new"_s);
}

TEST_F(ProductFormScreenTest, screenshotOfAnEditedService)
{
    seed({});
    const Product delivery = addProduct({.productType = producttype::service,
                                         .name = u"Delivery"_s,
                                         .nameAr = u"توصيل"_s,
                                         .unitPrice = 25,
                                         .taxRate = 15});
    openForm(delivery.id);
    saveScreenshots(u"product-form-edit-service"_s);
}

} // namespace
} // namespace ledrovo
