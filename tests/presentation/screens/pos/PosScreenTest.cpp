/*
 * Drives the point-of-sale screen through real widget events and compares what it shows with the
 * cart state and the rows stored in the book. A test adds its products first, opens the screen,
 * and then acts by clicking cards, chips and buttons. The clicks change the cart held by
 * posCartProvider, which the screen, the checkout sheet and the tests all read from the same
 * container. Loading, searching and saving finish later on the event loop, so the checks that
 * depend on them sit behind waitUntil or waitForTask.
 */
#include "presentation/screens/pos/PosScreen.h"

#include "data/database/AppDatabase.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/BusyButton.h"
#include "kit/MobileListView.h"
#include "kit/RecordTableModelBase.h"
#include "platform/text/BidiText.h"
#include "presentation/screens/pos/PosCheckoutSheet.h"
#include "presentation/screens/pos/PosProductGrid.h"
#include "providers/RepositoryProviders.h"
#include "providers/pos/PosProviders.h"
#include "providers/products/ProductProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// Googletest builds a new fixture object for each test, so carts and products do not pass between
// tests through its members. The helpers reach widgets by object name, so renaming a widget in the
// screen breaks the lookups here.
class PosScreenTest : public testsupport::ScreenFixture
{
protected:
    // taxRate is a percentage: 15 on a net 1800 gives 270. The stored product is returned because
    // its id exists only after the insert, and a later update needs it.
    Product addProduct(const QString& name,
                       const QString& code,
                       double price,
                       double taxRate = 0,
                       std::optional<QString> category = std::nullopt,
                       std::optional<QString> barcode = std::nullopt)
    {
        NewProduct product {.tenantId = tenantId(),
                            .productType = u"product"_s,
                            .name = name,
                            .code = code,
                            .category = category,
                            .unitPrice = price,
                            .taxRate = taxRate,
                            .barcode = barcode};
        return testsupport::waitForTask(container().read(productRepositoryProvider)->createProduct(product));
    }

    // Needs at least one product in the book that the grid will show, since it waits for a
    // non-empty list. With none the wait fails, though the screen is still returned.
    PosScreen* openWith(QSize size = desktopSize)
    {
        auto* screen = open<PosScreen>(size);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !screen->shownProducts().isEmpty(); }));
        return screen;
    }

    // Names come in the order of shownProducts, which clickCard relies on to turn a name into a
    // grid row.
    static QStringList shownNames(PosScreen* screen)
    {
        QStringList names;
        for (const Product& product : screen->shownProducts())
            names << product.name;
        return names;
    }

    // Clicks the middle of the card as laid out now and does not scroll to it, so the card must
    // already lie within the viewport. With two products of the same name the first one is
    // clicked.
    void clickCard(PosScreen* screen, const QString& name)
    {
        auto* grid = screen->findChild<PosProductGrid*>(u"productGrid"_s);
        const qsizetype row = shownNames(screen).indexOf(name);
        // indexOf gives -1 for a name that is not shown, which would make an invalid model index.
        // The ASSERT leaves this helper only; the calling test runs on, with the failure recorded.
        ASSERT_GE(row, 0) << name.toStdString();
        const QRect tile = grid->visualRect(grid->model()->index(static_cast<int>(row), 0));
        // The click goes to the viewport because visualRect is in viewport coordinates and an item
        // view takes its mouse input there.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());
    }

    // A missing label reads as an empty string, so a comparison with the expected text fails
    // instead of dereferencing null.
    static QString labelText(QWidget* parent, const QString& name)
    {
        auto* label = parent->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }

    // Presses the pay button found under the screen, which must be visible, so this suits the wide
    // layout where the cart stands beside the grid. The result is null if no sheet appears;
    // callers assert on it before use.
    PosCheckoutSheet* checkout(PosScreen* screen)
    {
        QPushButton* pay = screen->findChild<QPushButton*>(u"payButton"_s);
        EXPECT_TRUE(pay && pay->isVisible());
        if (pay)
            QTest::mouseClick(pay, Qt::LeftButton);
        PosCheckoutSheet* sheet = nullptr;
        // The predicate assigns as it tests, so the pointer that ends the wait is the one
        // returned.
        EXPECT_TRUE(testsupport::waitUntil([&] { return (sheet = window().findChild<PosCheckoutSheet*>()); }));
        return sheet;
    }

    // The 2070 cart: 2 × tea at 1000, 10 % off, 15 % tax.
    void fillTeaCart(PosScreen* screen)
    {
        // Two clicks on the same card raise one line to quantity 2 rather than adding a second
        // line.
        clickCard(screen, u"Tea"_s);
        clickCard(screen, u"Tea"_s);
        // Takes the first line as the tea, so the cart must be empty when this helper starts. Net
        // is 2000 - 200 = 1800, tax is 270, and the total is 2070.
        const QString teaId = container().read(posCartProvider).items.first().product.id;
        container().notifier(posCartProvider).updateItemDiscount(teaId, 10);
    }

    // Reads the invoices from the database itself, so the checks rest on what was stored and not
    // on what the screen reports.
    QList<Invoice> invoices()
    {
        std::shared_ptr<AppDatabase> book = database();
        return testsupport::waitForTask(book->get(sql::select(book->invoices())));
    }

    // Returns a snapshot by value. Wait predicates must call it again on each poll, as a copy kept
    // outside the lambda would not change.
    PosCartState cart() { return container().read(posCartProvider); }
};

// Both filters must hold at once: a product is shown if it matches the search and belongs to the
// chosen category.
TEST_F(PosScreenTest, theSearchAndTheCategoryNarrowTheGridTogether)
{
    addProduct(u"Sugar"_s, u"PRD0001"_s, 250, 0, u"Food"_s);
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15, u"Drinks"_s);
    PosScreen* screen = openWith();
    // The tester stays attached until the test ends, so it checks the model's signals and indexes
    // through every filter change below.
    QAbstractItemModelTester tester(screen->findChild<PosProductGrid*>(u"productGrid"_s)->model());
    EXPECT_EQ(shownNames(screen), (QStringList {u"Sugar"_s, u"Tea"_s}));

    auto* search = screen->findChild<QLineEdit*>(u"searchLineEdit"_s);
    // The digits occur in Sugar's code but not in its name, which shows that the search covers
    // codes too.
    QTest::keyClicks(search, u"0001"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames(screen) == QStringList {u"Sugar"_s}; }));
    search->clear();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames(screen).size() == 2; }));

    // The chips arrive separately from the products, so a filled grid does not mean that they
    // exist yet.
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->findChild<QWidget*>(u"categoryChips"_s); }));
    QList<QPushButton*> chips = screen->findChild<QWidget*>(u"categoryChips"_s)->findChildren<QPushButton*>();
    // One chip for all products plus one for each of the two categories, Drinks and Food.
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips.at(0)->text(), u"الكل"_s);
    QTest::mouseClick(chips.at(1), Qt::LeftButton); // "Drinks": the categories come sorted
    EXPECT_EQ(screen->selectedCategory(), u"Drinks"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownNames(screen) == QStringList {u"Tea"_s}; }))
        << shownNames(screen).join(u", "_s).toStdString();

    // The text is the start of Sugar, a Food product, while Drinks is still chosen. The grid must
    // therefore be empty; a search that dropped the category could bring Sugar back.
    QTest::keyClicks(search, u"sug"_s);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return labelText(screen, u"productsStateLabel"_s) == u"لا توجد نتائج للبحث"_s; }));
    resizeTo(mobileSize);
    EXPECT_EQ(screen->searchText(), u"sug"_s) << "a change of width keeps the search";
    EXPECT_EQ(screen->selectedCategory(), u"Drinks"_s);
}

// Covers paging and search together: a product outside the loaded page must still be found, so the
// search cannot be a filter over the loaded rows.
TEST_F(PosScreenTest, aLongCatalogueIsReadAPageAtATimeAndSearchedInTheBook)
{
    const int page = RecordTableModelBase::defaultPageSize;
    // Thirty goods more than a page force a second, partial read. The names are padded to three
    // digits so that text order equals number order and Good 230 falls on the last page.
    for (int number = 1; number <= page + 30; ++number)
        addProduct(u"Good %1"_s.arg(number, 3, 10, QLatin1Char('0')), u"G%1"_s.arg(number), number);
    PosScreen* screen = openWith();
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownProducts().size() == page; }));
    EXPECT_FALSE(shownNames(screen).contains(u"Good 230"_s)) << "the last page is read only when scrolled to";

    auto* grid = screen->findChild<PosProductGrid*>(u"productGrid"_s);
    // Reaching the end of the list is what makes the grid ask for the next page.
    grid->scrollToBottom();
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownProducts().size() == page + 30; }));

    auto* search = screen->findChild<QLineEdit*>(u"searchLineEdit"_s);
    // With 230 goods only the codes G23 and G230 contain this text, so two rows are expected, in
    // name order.
    QTest::keyClicks(search, u"G23"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return shownNames(screen) == QStringList {u"Good 023"_s, u"Good 230"_s};
    })) << shownNames(screen).join(u", "_s).toStdString();
    // The search has cut the grid to two cards, so this one is in view for the click.
    clickCard(screen, u"Good 230"_s);
    ASSERT_EQ(cart().items.size(), 1);
    EXPECT_EQ(cart().items.first().product.name, u"Good 230"_s);
}

// Follows one cash sale from cart to stored invoice, with 2070 as the total that the panel, the
// checkout and the invoice must agree on.
TEST_F(PosScreenTest, aFullCartShowsItsTotalsAndACashSaleStoresAPaidInvoice)
{
    seed({.products = 10, .salesAccount = true});
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15);
    addProduct(u"Sugar"_s, u"PRD0001"_s, 250);
    PosScreen* screen = openWith();
    fillTeaCart(screen);
    // Sugar goes in and out twice, first with quantity 2 and then with 1. The totals below must
    // come back to those of the tea alone, so a removed line may leave nothing behind in the sums.
    clickCard(screen, u"Sugar"_s);
    clickCard(screen, u"Sugar"_s);
    container().notifier(posCartProvider).removeProduct(cart().items.last().product.id);
    clickCard(screen, u"Sugar"_s);
    container().notifier(posCartProvider).removeProduct(cart().items.last().product.id);

    EXPECT_EQ(labelText(screen, u"subtotalLabel"_s), u"2000 ج.س"_s);
    EXPECT_EQ(labelText(screen, u"discountsLabel"_s), u"-200 ج.س"_s);
    EXPECT_EQ(labelText(screen, u"taxLabel"_s), u"270 ج.س"_s);
    EXPECT_EQ(labelText(screen, u"grandTotalLabel"_s), u"2070 ج.س"_s);
    EXPECT_EQ(screen->findChild<BusyButton*>(u"payButton"_s)->shownText(), u"الدفع (2070)"_s);
    EXPECT_EQ(labelText(screen, u"cartLineDetailLabel"_s), u"1000 × 2"_s);
    // The line total is after discount and before tax: 2000 less 10 % is 1800.
    EXPECT_EQ(labelText(screen, u"cartLineTotalLabel"_s), u"1800"_s);
    // Sugar returns so that the picture has a cart of two lines. The message raised by adding it
    // is hidden first, and the line is removed again before the checkout so that 2070 still holds.
    clickCard(screen, u"Sugar"_s);
    messenger().hideMessage();
    saveScreenshots(u"pos-full-cart"_s);

    container().notifier(posCartProvider).removeProduct(cart().items.last().product.id);
    PosCheckoutSheet* sheet = checkout(screen);
    ASSERT_TRUE(sheet);
    auto* received = sheet->findChild<QLineEdit*>(u"amountReceivedLineEdit"_s);
    auto* complete = sheet->findChild<QPushButton*>(u"completeSaleButton"_s);
    // The field opens with the exact total, so a customer who pays the exact sum needs no typing.
    EXPECT_EQ(received->text(), u"2070"_s);
    EXPECT_TRUE(complete->isEnabled());
    // 2000 is 70 short of the total, so the sale cannot be completed; 2100 covers it and leaves 30
    // in change.
    received->setText(u"2000"_s);
    EXPECT_FALSE(complete->isEnabled());
    received->setText(u"2100"_s);
    EXPECT_TRUE(complete->isEnabled());
    EXPECT_EQ(labelText(sheet, u"changeLabel"_s), u"30 ج.س"_s);
    // The chip replaces the amount rather than adding to it: 5000 - 2070 = 2930.
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"quickAmount5000Chip"_s), Qt::LeftButton);
    EXPECT_EQ(labelText(sheet, u"changeLabel"_s), u"2930 ج.س"_s);
    saveScreenshots(u"pos-checkout"_s);

    QTest::mouseClick(complete, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window().findChild<QWidget*>(u"saleSuccessDialog"_s); }));
    QWidget* dialog = window().findChild<QWidget*>(u"saleSuccessDialog"_s);
    EXPECT_EQ(labelText(dialog, u"saleInvoiceNumberLabel"_s), u"رقم الفاتورة: INV-2025-00001"_s);
    const QList<Invoice> stored = invoices();
    // Asserted rather than expected, because first() on an empty list is invalid.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().status, u"paid"_s);
    // The invoice records the 2070 that was due, not the 5000 handed over. The sum received is
    // kept in the notes.
    EXPECT_DOUBLE_EQ(stored.first().paidAmount, 2070);
    EXPECT_TRUE(stored.first().notes->contains(u"المبلغ المستلم: 5000.00"_s));
    EXPECT_TRUE(cart().isEmpty());
    EXPECT_FALSE(window().findChild<PosCheckoutSheet*>()) << "the checkout closes after the sale";
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window().findChild<PosCheckoutSheet*>(); }));
    saveScreenshots(u"pos-success-dialog"_s);
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"printReceiptButton"_s), Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return messenger().currentText() == u"جاري إعداد الإيصال..."_s; }));
}

// The total must reach the invoice with its fraction, neither rounded nor replaced by the figure
// typed for cash.
TEST_F(PosScreenTest, aCardPaymentTakesAFractionalTotalExactly)
{
    addProduct(u"Oil"_s, u"PRD0003"_s, 118.17);
    PosScreen* screen = openWith();
    clickCard(screen, u"Oil"_s);
    PosCheckoutSheet* sheet = checkout(screen);
    ASSERT_TRUE(sheet);
    auto* complete = sheet->findChild<QPushButton*>(u"completeSaleButton"_s);
    // 118 is 0.17 below the price, so a comparison on whole units would wrongly accept it.
    sheet->findChild<QLineEdit*>(u"amountReceivedLineEdit"_s)->setText(u"118"_s);
    EXPECT_FALSE(complete->isEnabled()) << "cash short of the total";

    // The amount stays at 118 from the cash step, so the button can become enabled only if the
    // card method leaves that field out of the check.
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"cardMethodChip"_s), Qt::LeftButton);
    EXPECT_EQ(cart().paymentMethod, u"card"_s);
    EXPECT_TRUE(complete->isEnabled()) << "a card pays the exact total whatever the hidden field holds";
    QTest::mouseClick(complete, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window().findChild<QWidget*>(u"saleSuccessDialog"_s); }));
    const Invoice invoice = invoices().first();
    // Reads 118.17 and not 118, so the leftover cash amount did not reach the invoice.
    EXPECT_DOUBLE_EQ(invoice.paidAmount, 118.17);
    EXPECT_EQ(invoice.status, u"paid"_s);
}

// A failed save must leave the book without an invoice and the cart as it was, ready for another
// try.
TEST_F(PosScreenTest, aSaleThatFailsKeepsTheCartAndSaysWhy)
{
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15);
    PosScreen* screen = openWith();
    fillTeaCart(screen);
    // The trigger makes SQLite abort the insert of an invoice line, which fails the sale inside
    // the database rather than at an earlier check.
    testsupport::waitForTask(database()->customStatement(
        u"CREATE TRIGGER refuse BEFORE INSERT ON invoice_lines BEGIN SELECT RAISE(ABORT, 'lines refused'); END"_s));
    PosCheckoutSheet* sheet = checkout(screen);
    ASSERT_TRUE(sheet);
    auto* complete = sheet->findChild<QPushButton*>(u"completeSaleButton"_s);
    QTest::mouseClick(complete, Qt::LeftButton);
    // The second press comes while the first sale is still under way and must not disturb how the
    // failure is handled.
    QTest::mouseClick(complete, Qt::LeftButton);

    ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().currentTone() == Tone::Danger; }));
    // The user's sentence, never SQLite's text.
    EXPECT_EQ(messenger().currentText(), u"فشل إتمام البيع: تعذّر حفظ البيانات: قيمة مكررة أو غير مقبولة"_s);
    // An empty list shows that no invoice is left behind without its lines.
    EXPECT_TRUE(invoices().isEmpty());
    EXPECT_EQ(cart().items.size(), 1);
    EXPECT_DOUBLE_EQ(cart().items.first().quantity, 2);
    // If the flag stayed set after a failure, the cart would still count as being sold.
    EXPECT_FALSE(cart().isProcessing);
}

// A book whose cash code 1100 holds a loan: a cash sale at the counter is refused with that account named, and
// nothing is posted.
TEST_F(PosScreenTest, aSaleIntoACashCodeOfAnotherTypeNamesItAndPostsNothing)
{
    const std::shared_ptr<AccountRepository> accounts = container().read(accountRepositoryProvider);
    // Stays 0 if no type has the code, and the account would then be created with an id that was
    // not looked up.
    qint64 liabilityTypeId = 0;
    // The id is found through the type's code, so the test does not depend on the order in which
    // the types were inserted.
    for (const AccountType& type : testsupport::waitForTask(accounts->getAccountTypes())) {
        if (type.code == u"liability"_s)
            liabilityTypeId = type.id;
    }
    testsupport::waitForTask(accounts->createAccount(NewAccount {.tenantId = tenantId(),
                                                                 .accountTypeId = liabilityTypeId,
                                                                 .code = u"1100"_s,
                                                                 .nameEn = u"Loan"_s,
                                                                 .nameAr = u"قرض"_s}));
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000);
    PosScreen* screen = openWith();
    clickCard(screen, u"Tea"_s);
    PosCheckoutSheet* sheet = checkout(screen);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"completeSaleButton"_s), Qt::LeftButton);

    ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().currentTone() == Tone::Danger; }));
    const QString said = messenger().currentText();
    // Only the parts that matter are compared: the account code with its type, liabilities, and
    // the statement that nothing was posted. The rest of the sentence may change freely.
    for (const QString& part : {u"الحساب 1100 من نوع «الخصوم»"_s, u"لم يُرحَّل شيء"_s})
        EXPECT_TRUE(said.contains(part)) << said.toStdString();
    EXPECT_TRUE(invoices().isEmpty());
    std::shared_ptr<AppDatabase> book = database();
    EXPECT_TRUE(testsupport::waitForTask(book->get(sql::select(book->transactions()))).isEmpty());
    // The one account is the loan created above, so the refused sale did not add accounts of its
    // own to the chart.
    EXPECT_EQ(testsupport::waitForTask(book->get(sql::select(book->accounts()))).size(), 1);
    EXPECT_EQ(cart().items.size(), 1) << "the cart waits for the chart to be put right";
    saveScreenshots(u"pos-refused-for-missing-accounts"_s);
}

// Tries both ways to start a second sale while the first is running: the complete button again,
// and the checkout opened anew.
TEST_F(PosScreenTest, aSecondPressDuringASaleMakesNoSecondSale)
{
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15);
    PosScreen* screen = openWith();
    fillTeaCart(screen);
    PosCheckoutSheet* sheet = checkout(screen);
    ASSERT_TRUE(sheet);
    auto* complete = sheet->findChild<QPushButton*>(u"completeSaleButton"_s);
    QTest::mouseClick(complete, Qt::LeftButton);
    // Checked straight after the click with no wait, so the button must be disabled within the
    // click itself, before the save has finished.
    EXPECT_FALSE(complete->isEnabled());
    QTest::mouseClick(complete, Qt::LeftButton);
    (void)screen->openCheckout(); // the pay button's way in, while the cart is processing
    ASSERT_TRUE(testsupport::waitUntil([&] { return window().findChild<QWidget*>(u"saleSuccessDialog"_s); }));
    // Counted after the success dialog has appeared, when the first sale is stored; a second one
    // would make it 2.
    EXPECT_EQ(invoices().size(), 1);
}

// Return in the search field looks the text up as a barcode, which is separate from the search
// that filters the grid.
TEST_F(PosScreenTest, barcodesAddTheirProductAndAnUnknownOneIsReported)
{
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15);
    const Product hidden = addProduct(u"Salt"_s, u"PRD0004"_s, 50, 0, std::nullopt, u"6200001"_s);
    // The product is made inactive before the screen opens, so finding it later does not depend on
    // a card in the grid.
    testsupport::waitForTask(container()
                                 .read(productRepositoryProvider)
                                 ->updateProduct(ProductUpdate {.productId = hidden.id, .isActive = false}));
    PosScreen* screen = openWith();
    auto* search = screen->findChild<QLineEdit*>(u"searchLineEdit"_s);
    // Tea is a product's name but not a barcode. Return must not fall back to the name, even
    // though the grid search could match it.
    QTest::keyClicks(search, u"Tea"_s);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().isShowingMessage(); }));
    // The expected text passes through the same isolate call as the message, since a Latin name
    // inside an Arabic sentence is wrapped to keep its direction.
    EXPECT_EQ(messenger().currentText(), u"لم يتم العثور على منتج بالباركود: "_s + BidiText::isolate(u"Tea"_s));
    EXPECT_EQ(messenger().currentTone(), Tone::Warning);
    EXPECT_TRUE(cart().isEmpty());
    // A failed lookup leaves the text in place to be corrected, while a successful one clears the
    // field for the next scan, as checked at the end.
    EXPECT_EQ(search->text(), u"Tea"_s);

    // Calls the lookup directly and waits for its task, so the cart can be checked at once without
    // polling.
    testsupport::waitForTask(screen->lookUpBarcode(u"6200001"_s));
    ASSERT_EQ(cart().items.size(), 1) << "an inactive product is still found by its barcode";
    EXPECT_EQ(cart().items.first().product.name, u"Salt"_s);
    EXPECT_TRUE(search->text().isEmpty());
}

// Undo belongs to the line, not to the last press: after three presses it removes all 3 and does
// not step back to 2.
TEST_F(PosScreenTest, undoTakesTheWholeLineAndTheCardShowsTheQuantity)
{
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15);
    PosScreen* screen = openWith();
    for (int press = 0; press < 3; ++press)
        clickCard(screen, u"Tea"_s);
    auto* grid = screen->findChild<PosProductGrid*>(u"productGrid"_s);
    // The quantity is read from the model with no wait, so a cart change must reach the card's
    // data at once.
    EXPECT_EQ(grid->model()->index(0, 0).data(PosProductModel::CartQuantityRole).toDouble(), 3.0);
    EXPECT_EQ(messenger().currentText(), u"تمت إضافة "_s + BidiText::isolate(u"Tea"_s));
    // Takes the first button under the messenger, which must be undo; another button placed before
    // it would be pressed instead.
    auto* undo = messenger().findChild<QPushButton*>();
    ASSERT_TRUE(undo);
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_TRUE(cart().isEmpty());
}

// Edits a quantity by way of the line's context menu and checks that 2.5 survives the dialog, the
// cart and the label.
TEST_F(PosScreenTest, theQuantityDialogKeepsDecimals)
{
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15);
    PosScreen* screen = openWith();
    clickCard(screen, u"Tea"_s);
    QWidget* line = nullptr;
    // A cart line's widget carries the product id in its name, so it can be told from the lines of
    // other products.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return (line = screen->findChild<QWidget*>(u"cartLine_"_s + cart().items.first().product.id)); }));
    // The event takes both the local and the global position, and both must mean the same point.
    // It lives on the stack, so it goes through sendEvent; postEvent would take ownership and
    // delete it.
    QContextMenuEvent hold(QContextMenuEvent::Mouse, QPoint(5, 5), line->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(line, &hold);
    QWidget* editQuantity = nullptr;
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return (editQuantity = window().findChild<QWidget*>(u"editQuantityTile"_s)); }));
    QTest::mouseClick(editQuantity, Qt::LeftButton);
    QLineEdit* quantity = nullptr;
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return (quantity = window().findChild<QLineEdit*>(u"quantityLineEdit"_s)); }));
    EXPECT_EQ(quantity->text(), u"1"_s);
    quantity->setText(u"2.5"_s);
    QTest::mouseClick(window().findChild<QPushButton*>(u"quantityAcceptButton"_s), Qt::LeftButton);
    // Waits for any change from 1 and not for 2.5 itself, so a value rounded to 2 or 3 fails the
    // next check with its number shown instead of timing out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return cart().items.first().quantity != 1.0; }));
    EXPECT_DOUBLE_EQ(cart().items.first().quantity, 2.5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return labelText(screen, u"cartLineQuantityLabel"_s) == u"2.5"_s; }));
}

// Below the desktop width the cart panel gives way to a bar, which stays hidden while the cart is
// empty.
TEST_F(PosScreenTest, aWindowBelowTheDesktopWidthShowsTheSummaryBarWhileTheCartHasLines)
{
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15);
    PosScreen* screen = openWith(QSize(1000, 720));
    auto* bar = screen->findChild<QWidget*>(u"cartSummaryBar"_s);
    EXPECT_FALSE(bar->isVisible());
    clickCard(screen, u"Tea"_s);
    clickCard(screen, u"Tea"_s);
    EXPECT_TRUE(bar->isVisible());
    // Counts quantity and not lines: two presses on Tea make one line but show 2.
    EXPECT_EQ(labelText(screen, u"cartCountLabel"_s), u"2"_s);
    // 2 × 1000 plus 15 % tax is 2300; unlike the tea cart used elsewhere, there is no discount.
    EXPECT_EQ(labelText(screen, u"cartSummaryTotalLabel"_s), u"2300 ج.س"_s);
    EXPECT_FALSE(screen->findChild<QWidget*>(u"posCartPanel"_s)->isVisible());

    // The cart opens in a sheet, and its pay button leads on to the checkout.
    QTest::mouseClick(screen->findChild<QPushButton*>(u"showCartButton"_s), Qt::LeftButton);
    BottomSheet* cartSheet = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (cartSheet = window().findChild<BottomSheet*>()); }));
    // Looked up inside the sheet and not the screen, whose own cart panel is hidden at this width.
    auto* pay = cartSheet->findChild<QPushButton*>(u"payButton"_s);
    ASSERT_TRUE(pay);
    QTest::mouseClick(pay, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return window().findChild<PosCheckoutSheet*>(); }));
}

// Checks that the contact chosen in the picker is carried through the cart to the stored invoice.
TEST_F(PosScreenTest, aCustomerPickedFromTheSheetIsTheContactOfTheSale)
{
    seed({.contacts = 3, .salesAccount = true});
    addProduct(u"Tea"_s, u"PRD0002"_s, 1000, 15);
    PosScreen* screen = openWith();
    clickCard(screen, u"Tea"_s);
    QTest::mouseClick(screen->findChild<QWidget*>(u"customerTile"_s), Qt::LeftButton);
    MobileListView* list = nullptr;
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return (list = window().findChild<MobileListView*>(u"customerPickerList"_s)); }));
    // A sale is to a customer: the seeded supplier is not offered.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->model()->rowCount() == 2; })) << "customers only";
    // The seeder makes the odd contacts suppliers: 000001 and 000003 are customers, 000002 is not offered.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    // The choice reaches the cart after the click, so the name and id are read only once an id is
    // present.
    ASSERT_TRUE(testsupport::waitUntil([&] { return cart().customerId.has_value(); }));
    EXPECT_EQ(cart().customerName, u"عميل 000003"_s);
    EXPECT_TRUE(screen->findChild<QWidget*>(u"clearCustomerButton"_s)->isVisible());
    // Kept before the sale, because a completed sale empties the cart and the id could not be
    // compared afterwards.
    const QString picked = *cart().customerId;

    PosCheckoutSheet* sheet = checkout(screen);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"creditMethodChip"_s), Qt::LeftButton);
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"completeSaleButton"_s), Qt::LeftButton);
    // Each poll queries the book again, so the wait ends when the invoice is stored, whatever the
    // screen shows.
    ASSERT_TRUE(testsupport::waitUntil([&] { return invoices().size() == 1; }));
    EXPECT_EQ(invoices().first().contactId, picked);
    // A credit sale brings in no money at the counter, so its invoice is stored as a draft, where
    // the cash and card sales are stored as paid.
    EXPECT_EQ(invoices().first().status, u"draft"_s);
}

} // namespace
} // namespace ledrovo
