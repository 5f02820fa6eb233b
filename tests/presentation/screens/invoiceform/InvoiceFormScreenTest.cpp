// The invoice form as a user drives it: a sales invoice saved and posted (its entry, its open receivable, the
// list), a purchase on the narrow layout, a double press that stores one invoice, refusals shown under their
// fields, the contact choice across a change of type, and a resize that keeps what was typed. The screenshots
// of both widths and the PDF of the saved invoice land in LEDROVO_SCREENSHOT_DIR when it is set.

#include "presentation/screens/invoiceform/InvoiceFormScreen.h"

#include "InvoiceFormFixture.h"
#include "documents/PdfService.h"
#include "gui/ui/DatePickerDialog.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Tone.h"
#include "kit/ListTile.h"
#include "kit/PickerItemModel.h"
#include "kit/RecordPicker.h"
#include "platform/services/DetachedTask.h"
#include "providers/contacts/ContactProviders.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace ledrovo::testing
{
namespace
{

// Drives the form by its widgets' object names: a field's name ends in the number of its line,
// counted from 1, as in quantityLineEdit1. The helpers look a widget up afresh on each call,
// because a resize across the desktop width replaces the layout and the widgets in it. Clicks and
// keys act at once, while reads and writes of the book finish later, so a test waits for their
// visible result before it checks the book.
class InvoiceFormScreenTest : public InvoiceFormFixture
{
protected:
    // The search goes through the whole tree below the screen and finds hidden widgets too, so
    // tests that care about visibility ask for it separately. A widget that is not there is
    // recorded as a failure and null is returned; the test itself goes on. Where absence is the
    // expected result, call findChild directly instead.
    template <typename W>
    static W* child(QWidget* screen, const QString& name)
    {
        W* found = screen->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Chooses by the record's id, so a test does not depend on the row's position or its displayed
    // text. The row is set from code without opening the list: QComboBox reports that through
    // currentIndexChanged, not through activated. An ASSERT in here leaves this helper, not the
    // test that called it.
    static void choose(QWidget* screen, const QString& pickerName, const QString& id)
    {
        auto* picker = child<QComboBox>(screen, pickerName);
        ASSERT_TRUE(picker);
        // The choices arrive a page at a time from the database worker, later on a busy machine.
        ASSERT_TRUE(testsupport::waitUntil([picker, &id] {
            return picker->findData(id, PickerItemModel::IdRole) >= 0;
        })) << pickerName.toStdString();
        // The wait gives back just a yes or no, so the row is looked up again. No events run
        // between the two lookups, so the row found is the one waited for.
        const int row = picker->findData(id, PickerItemModel::IdRole);
        picker->setCurrentIndex(row);
    }

    // Replaces what the field holds: the old text is selected and removed by Backspace, otherwise
    // the new text would be joined to a value already there. The keys arrive one at a time, so the
    // form sees each step on the way: "2.5" passes through "2" and "2.". An empty text just leaves
    // the field cleared.
    static void typeInto(QWidget* screen, const QString& name, const QString& text)
    {
        auto* edit = child<QLineEdit>(screen, name);
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // One character outside ASCII sends the whole text through insert. The limit of 0x80 is
        // narrower than Latin-1, so an accented letter takes that way too.
        bool isLatin = true;
        for (QChar character : text)
            isLatin = isLatin && character.unicode() < 0x80;
        // Key events carry Latin-1 only; Arabic text arrives as an input method would hand it over.
        if (isLatin)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    // The click goes straight to the button's centre, so a button scrolled out of view needs no
    // scrolling first. A disabled button ignores it, as it would a user's press, and no failure is
    // reported for that.
    static void click(QWidget* screen, const QString& name)
    {
        auto* button = child<QAbstractButton>(screen, name);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A label that is not there gives an empty text besides the failure from child, so the
    // comparison in the test fails instead of crashing. The text of a hidden label is returned as
    // well.
    static QString labelText(QWidget* screen, const QString& name)
    {
        auto* label = child<QLabel>(screen, name);
        return label ? label->text() : QString();
    }

    // openForm leaves two pages on the router's stack, the one it goes to and the one it pushes. A
    // save that succeeds takes one off, so a size of 1 means that the form has closed. A test that
    // builds the screen itself must set up the same two pages before it relies on this.
    bool formClosed() { return router().stack().size() == 1; }

    // The picker a click opened; one closed before may still wait for its deletion.
    static DatePickerDialog* openPicker(QWidget* screen)
    {
        // Searched from the window, so the dialog is found whether it hangs under the screen or
        // beside it. A dialog that is closed but not yet deleted is passed over because it is not
        // visible. If the wait runs out, the pointer stays null, which is reported here and must
        // be checked by the caller before use.
        DatePickerDialog* shown = nullptr;
        testsupport::waitUntil([&] {
            for (DatePickerDialog* dialog : screen->window()->findChildren<DatePickerDialog*>())
                shown = dialog->isVisible() ? dialog : shown;
            return shown != nullptr;
        });
        EXPECT_NE(shown, nullptr);
        return shown;
    }

    // The lower half of a long form: both widths scrolled to the end, as <name>-<width>x<height>.png.
    void saveScrolledScreenshots(QWidget* screen, const QString& name)
    {
        // Without a folder the method returns before it touches the window, so the window's size
        // after the call depends on the variable. A test that needs a certain width afterwards
        // sets it again.
        const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        for (const QSize size : {desktopSize, mobileSize}) {
            // The resize comes before the search for scroll areas, since crossing the desktop
            // width builds new ones.
            resizeTo(size);
            for (QScrollArea* area : screen->findChildren<QScrollArea*>())
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            // Lets pending layout and paint events run, so that the picture shows the scrolled
            // position.
            QCoreApplication::processEvents();
            const QString file = QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height());
            // Saving fails when the folder does not exist, and that fails the test: the folder has
            // to be created beforehand.
            EXPECT_TRUE(window().grab().save(QDir(folder).filePath(file)));
        }
        // Ends at the desktop width, whatever width the test was using before.
        resizeTo(desktopSize);
    }

    // The saved invoice's document, as the details sheet would print it, written beside the screenshots.
    void writeInvoicePdf(const InvoiceWithLines& saved, const QString& name)
    {
        // The Arabic name is preferred, then the plain name, and a general word for a customer
        // stands in when the invoice has no contact. The amounts are taken as stored, not worked
        // out again from the lines.
        InvoicePdfData data {.invoiceNumber = saved.invoice.invoiceNumber,
                             .invoiceDate = saved.invoice.invoiceDate,
                             .customerName = saved.contact ? saved.contact->nameAr.value_or(saved.contact->name)
                                                           : QStringLiteral("عميل"),
                             .customerPhone = saved.contact ? saved.contact->phone : std::nullopt,
                             .currency = saved.invoice.currency,
                             .subtotal = saved.invoice.subtotal,
                             .discount = saved.invoice.discountAmount,
                             .tax = saved.invoice.taxAmount,
                             .total = saved.invoice.totalAmount,
                             .notes = saved.invoice.notes};
        data.companyNameAr = QStringLiteral("مكتبة الخرطوم");
        for (const InvoiceLine& line : saved.lines)
            data.items.append({line.description, line.quantity, line.unitPrice, line.lineTotal});
        // The document is generated and its header checked on each call, with or without a
        // screenshot folder; just the writing of the file depends on the folder.
        const QByteArray bytes = testsupport::waitForTask(PdfService::generateInvoicePdf(data));
        ASSERT_TRUE(bytes.startsWith("%PDF"));
        const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QFile file(QDir(folder).filePath(name + QStringLiteral(".pdf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Follows one invoice the whole way: what the form shows while it is filled in, what the book
// stores after the save, and then the entry and the debt that the stored invoice points to by
// their ids.
TEST_F(InvoiceFormScreenTest, aSalesInvoiceSavedAndPostedIsListedWithItsEntryAndItsOpenDebt)
{
    // The book is filled before the form opens, because openForm returns once the form's first
    // reads of contacts and products have come back.
    const Book book = createBook();
    auto* screen = openForm(desktopSize);
    EXPECT_EQ(labelText(screen, QStringLiteral("formTitleLabel")), QStringLiteral("فاتورة بيع جديدة"));
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    EXPECT_EQ(labelText(screen, QStringLiteral("contactNameLabel")), QStringLiteral("شركة النيل التجارية"));
    // The number keeps its typed order in the right-to-left card, and no emoji (which no font here draws).
    EXPECT_EQ(labelText(screen, QStringLiteral("contactPhoneLabel")),
              QStringLiteral("هاتف: ") + QChar(0x2066) + QStringLiteral("+249 912 345 678") + QChar(0x2069));
    choose(screen, QStringLiteral("productPicker1"), book.pensId);
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("unitPriceLineEdit1"))->text(), QStringLiteral("12.50"));
    typeInto(screen, QStringLiteral("quantityLineEdit1"), QStringLiteral("2.5"));
    click(screen, QStringLiteral("addLineButton"));
    // The second line has no product behind it, so its description, price, discount and tax are
    // all typed by hand.
    typeInto(screen, QStringLiteral("descriptionLineEdit2"), QStringLiteral("تغليف هدايا"));
    typeInto(screen, QStringLiteral("quantityLineEdit2"), QStringLiteral("2"));
    typeInto(screen, QStringLiteral("unitPriceLineEdit2"), QStringLiteral("50"));
    typeInto(screen, QStringLiteral("discountLineEdit2"), QStringLiteral("10"));
    typeInto(screen, QStringLiteral("taxLineEdit2"), QStringLiteral("15"));
    // The spaces at both ends are there on purpose: the stored notes are compared below without
    // them.
    child<QPlainTextEdit>(screen, QStringLiteral("notesPlainTextEdit"))
        ->setPlainText(QStringLiteral("  تسليم خلال أسبوع "));

    // 2.5 × 12.50 = 31.25 with 15 % tax, and the 103.50 line of 2 × 50 less 10 % plus 15 %.
    EXPECT_EQ(labelText(screen, QStringLiteral("lineTotalLabel1")), QStringLiteral("35.94"));
    // The tax is taken after the discount: 2 × 50 = 100, less 10 is 90, plus 15 % of 90 (13.50) is
    // 103.50. Taxed on the full 100, the line would come to 105.00.
    EXPECT_EQ(labelText(screen, QStringLiteral("lineTotalLabel2")), QStringLiteral("103.50"));
    // The subtotal is counted before discount and tax: 31.25 + 100.00.
    EXPECT_EQ(labelText(screen, QStringLiteral("subtotalLabel")), QStringLiteral("131.25 ج.س"));
    EXPECT_EQ(labelText(screen, QStringLiteral("discountTotalLabel")), QStringLiteral("-10.00 ج.س"));
    // 4.6875 on the first line and 13.50 on the second make 18.1875, shown rounded to the cent.
    EXPECT_EQ(labelText(screen, QStringLiteral("taxTotalLabel")), QStringLiteral("18.19 ج.س"));
    // 131.25 − 10.00 + 18.1875 = 139.4375, shown as 139.44.
    EXPECT_EQ(labelText(screen, QStringLiteral("totalLabel")), QStringLiteral("139.44 ج.س"));
    saveScreenshots(QStringLiteral("invoice-form-sales"));
    saveScrolledScreenshots(screen, QStringLiteral("invoice-form-sales-end"));

    click(screen, QStringLiteral("savePostButton"));
    // The write runs on after the click returns. The form closes when it has succeeded, so this
    // wait has to come before the book is read.
    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("تم حفظ الفاتورة وإنشاء القيد المحاسبي"));

    const QList<InvoiceWithDetails> listed = listedInvoices();
    ASSERT_EQ(listed.size(), 1);
    const InvoiceWithLines saved = storedInvoice(listed.first().invoice.id);
    EXPECT_EQ(saved.invoice.invoiceType, QStringLiteral("sales"));
    EXPECT_EQ(saved.invoice.contactId, book.customerId);
    EXPECT_EQ(saved.invoice.notes, QStringLiteral("تسليم خلال أسبوع"));
    // 31.25 × 1.15 + 103.5 = 139.4375, stored to the cent.
    EXPECT_NEAR(saved.invoice.totalAmount, 139.44, 1e-9);
    ASSERT_EQ(saved.lines.size(), 2);
    EXPECT_DOUBLE_EQ(saved.lines.at(0).quantity, 2.5);
    // The line keeps the link to its product, and the lines come back in the order they had on the
    // form.
    EXPECT_EQ(saved.lines.at(0).itemId, book.pensId);
    EXPECT_EQ(saved.lines.at(1).description, QStringLiteral("تغليف هدايا"));

    ASSERT_TRUE(saved.invoice.transactionId.has_value());
    const std::optional<TransactionWithLines> entry = storedEntry(*saved.invoice.transactionId);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->transaction.status, QStringLiteral("posted"));
    // Both sides are summed over the lines, so the check does not depend on how many accounts the
    // entry is spread over. Each side must reach the invoice's total, which also shows that the
    // entry balances.
    double debit = 0.0;
    double credit = 0.0;
    for (const TransactionLine& line : entry->lines) {
        debit += line.debit;
        credit += line.credit;
    }
    EXPECT_NEAR(debit, saved.invoice.totalAmount, 1e-9);
    EXPECT_NEAR(credit, saved.invoice.totalAmount, 1e-9);

    ASSERT_TRUE(saved.invoice.debtId.has_value());
    const std::optional<Debt> debt = storedDebt(*saved.invoice.debtId);
    ASSERT_TRUE(debt.has_value());
    EXPECT_EQ(debt->debtType, QStringLiteral("receivable"));
    EXPECT_EQ(debt->status, QStringLiteral("open"));
    // Nothing has been paid yet, so the whole total is still open.
    EXPECT_NEAR(debt->remainingAmount, saved.invoice.totalAmount, 1e-9);

    writeInvoicePdf(saved, QStringLiteral("invoice-form-sales-document"));
}

// A priced line left without a description is not kept by the save, so the total the user reads leaves it out too:
// what the card shows is what the book stores.
TEST_F(InvoiceFormScreenTest, theTotalShownIsTheTotalStoredWhenALineHasNoDescription)
{
    const Book book = createBook();
    auto* screen = openForm(desktopSize);
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("صيانة"));
    // The quantity is left as the form starts it. The total of 100.00 below shows that a new line
    // counts one.
    typeInto(screen, QStringLiteral("unitPriceLineEdit1"), QStringLiteral("100"));
    click(screen, QStringLiteral("addLineButton"));
    // Gives the second line a price but no description. If it were counted, the total would read
    // 105.00.
    typeInto(screen, QStringLiteral("unitPriceLineEdit2"), QStringLiteral("5"));
    EXPECT_EQ(labelText(screen, QStringLiteral("totalLabel")), QStringLiteral("100.00 ج.س"));

    click(screen, QStringLiteral("savePostButton"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));
    const QList<InvoiceWithDetails> listed = listedInvoices();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_NEAR(listed.first().invoice.totalAmount, 100.0, 1e-9);
}

// Takes one product priced in pounds through three states of a dollar invoice: no rate recorded, a
// rate recorded while the form is open, and the currency switched to pounds and back. The price
// field follows each time, but after a read of the rate, so the test waits for its text.
TEST_F(InvoiceFormScreenTest, aPoundPriceOnADollarInvoiceIsConvertedAtTheDaysRateOrTheUserIsTold)
{
    const Book book = createBook();
    ProductRepository products(*database());
    NewProduct sugar {.tenantId = tenantId(),
                      .productType = producttype::goods,
                      .name = QStringLiteral("Sugar"),
                      .unitPrice = 2500.0};
    // Stored before the form opens, so that the form's first read of products can already include
    // it.
    const QString sugarId = testsupport::waitForTask(products.createProduct(sugar)).id;
    auto* screen = openForm(desktopSize);
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    const auto currency = [screen] { return child<QComboBox>(screen, QStringLiteral("currencyComboBox")); };
    currency()->setFocus();
    // One step down from the pound must land on the dollar, and one step up must lead back, so the
    // test depends on the order of the currencies in the list. The check that follows stops the
    // test if that order changes.
    QTest::keyClick(currency(), Qt::Key_Down);
    ASSERT_EQ(screen->notifier()->state().currency, QStringLiteral("USD"));

    // No rate of the day: the pounds are not taken as dollars, and the user is told why the price is empty.
    choose(screen, QStringLiteral("productPicker1"), sugarId);
    // Looked up each time: the window's layouts are built again when it is resized for its pictures.
    const auto price = [screen] { return child<QLineEdit>(screen, QStringLiteral("unitPriceLineEdit1")); };
    const auto priceError = [screen] { return child<QLabel>(screen, QStringLiteral("unitPrice1ErrorLabel")); };
    // The rate is looked up after the choice returns, so the message appears some time later. Its
    // current text is printed if the wait runs out.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return priceError()->text().startsWith(QStringLiteral("لا يوجد سعر صرف"));
    })) << priceError()->text().toStdString();
    EXPECT_EQ(price()->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(priceError()->isVisible());
    saveScreenshots(QStringLiteral("invoice-form-no-rate"));
    click(screen, QStringLiteral("savePostButton"));
    EXPECT_TRUE(listedInvoices().isEmpty()) << "a line waiting for its price is not saved";

    // With the day's rate (one dollar, 2600 pounds) the price is converted: 2500 pounds are 0.96 dollars.
    CurrencyRepository rates(*database());
    // The rate is recorded from dollars to pounds while the price goes the other way, so the form
    // has to divide: 2500 / 2600 = 0.9615, shown as 0.96.
    testsupport::waitForTask(rates.recordRate({.tenantId = tenantId(),
                                               .fromCurrency = QStringLiteral("USD"),
                                               .toCurrency = QStringLiteral("SDG"),
                                               .rate = 2600,
                                               .effectiveDate = now()}));
    // Setting a combo box to the row it already has signals no change, so another product is
    // chosen first to make the form price the sugar again, now with the rate in the book.
    choose(screen, QStringLiteral("productPicker1"), book.repairId);
    choose(screen, QStringLiteral("productPicker1"), sugarId);
    ASSERT_TRUE(testsupport::waitUntil([&] { return price()->text() == QStringLiteral("0.96"); }))
        << price()->text().toStdString();
    EXPECT_FALSE(priceError()->isVisible());
    EXPECT_EQ(labelText(screen, QStringLiteral("totalLabel")), QStringLiteral("0.96 USD"));

    // Back to pounds: the product's own price again.
    currency()->setFocus();
    QTest::keyClick(currency(), Qt::Key_Up);
    // The pound price comes from the product and not from the field: 0.96 × 2600 would give back
    // 2496.00.
    ASSERT_TRUE(testsupport::waitUntil([&] { return price()->text() == QStringLiteral("2500.00"); }))
        << price()->text().toStdString();
    QTest::keyClick(currency(), Qt::Key_Down);
    // Waits for the dollar price to return before the save, otherwise the line could still be
    // holding its pound price or be waiting for a new one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return price()->text() == QStringLiteral("0.96"); }));
    click(screen, QStringLiteral("savePostButton"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));
    const InvoiceWithLines saved = storedInvoice(listedInvoices().first().invoice.id);
    EXPECT_EQ(saved.invoice.currency, QStringLiteral("USD"));
    // The converted price is kept at the cent the form showed, not at 2500 / 2600.
    EXPECT_DOUBLE_EQ(saved.lines.first().unitPrice, 0.96);
}

// The price is typed here, so it is in dollars from the start and needs no conversion on the form.
// The rate matters when the invoice is posted, because its entry is kept in pounds. The same form
// is saved twice, first without a rate and then with one.
TEST_F(InvoiceFormScreenTest, aDollarInvoiceIsRefusedWithoutTheDaysRateAndThenPostsItsEntryInPounds)
{
    const Book book = createBook();
    auto* screen = openForm(desktopSize);
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    auto* currency = child<QComboBox>(screen, QStringLiteral("currencyComboBox"));
    currency->setFocus();
    QTest::keyClick(currency, Qt::Key_Down);
    ASSERT_EQ(screen->notifier()->state().currency, QStringLiteral("USD"));
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("توريد"));
    typeInto(screen, QStringLiteral("unitPriceLineEdit1"), QStringLiteral("10"));

    // No rate of the day: the user is told which pair and which day, and keeps the form as typed.
    click(screen, QStringLiteral("savePostButton"));
    // The refusal comes back from the save after the click has returned, so it is waited for and
    // not read at once.
    ASSERT_TRUE(testsupport::waitUntil([this] { return messenger().currentText().startsWith(u"خطأ: "); }));
    // The expected text names a fixed day, so the test relies on the fixture's now() giving
    // 2025/07/03 and not the machine's date.
    EXPECT_EQ(messenger().currentText(),
              QStringLiteral("خطأ: لا يوجد سعر صرف ليوم 2025/07/03 (USD إلى ج.س): سجّل سعر ذلك اليوم في أسعار "
                             "الصرف ثم أعد المحاولة؛ لم يُحفظ شيء."));
    EXPECT_EQ(messenger().currentTone(), Tone::Danger);
    EXPECT_FALSE(formClosed());
    // The field still holds "10" as it was typed; it has not been rewritten as "10.00".
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("unitPriceLineEdit1"))->text(), QStringLiteral("10"));
    EXPECT_TRUE(listedInvoices().isEmpty());
    // The buttons may come back a little after the message. A click on a button that is still
    // disabled would be ignored, and the second save would never start.
    ASSERT_TRUE(testsupport::waitUntil(
        [screen] { return screen->findChild<QPushButton*>(QStringLiteral("savePostButton"))->isEnabled(); }));
    saveScreenshots(QStringLiteral("invoice-form-no-rate-refused"));

    // With the day's rate the invoice keeps its ten dollars and its entry carries 26,000 pounds.
    recordRate(QStringLiteral("USD"), QStringLiteral("SDG"), 2600, now());
    // The same form is saved again with nothing typed anew: just the rate in the book has changed.
    click(screen, QStringLiteral("savePostButton"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));
    const InvoiceWithLines saved = storedInvoice(listedInvoices().first().invoice.id);
    EXPECT_EQ(saved.invoice.currency, QStringLiteral("USD"));
    EXPECT_NEAR(saved.invoice.totalAmount, 10.0, 1e-9);
    ASSERT_TRUE(saved.invoice.transactionId.has_value());
    const std::optional<TransactionWithLines> entry = storedEntry(*saved.invoice.transactionId);
    ASSERT_TRUE(entry.has_value());
    ASSERT_EQ(entry->lines.size(), 2);
    // 10 × 2600 = 26,000 on each side. With no discount or tax on the invoice, the entry has two
    // lines, the debit first.
    EXPECT_NEAR(entry->lines.at(0).debit, 26000.0, 1e-9);
    EXPECT_NEAR(entry->lines.at(1).credit, 26000.0, 1e-9);
    // The debt stays in the invoice's currency: ten dollars are owed, not 26,000 pounds.
    EXPECT_NEAR(storedDebt(*saved.invoice.debtId)->remainingAmount, 10.0, 1e-9);
}

// Runs the narrow layout from the choice of a supplier to the stored debt. It uses that layout's
// own save button and checks the other side of the book: a payable instead of a receivable.
TEST_F(InvoiceFormScreenTest, aPurchaseOnTheNarrowLayoutPostsToPayables)
{
    const Book book = createBook();
    auto* screen = openForm(mobileSize, QStringLiteral("purchase"));
    EXPECT_EQ(child<QWidget>(screen, QStringLiteral("contactPicker"))->isVisibleTo(screen), true);
    // The narrow card has neither a discount field nor a due date. They are searched with
    // findChild because child would report their absence as a failure.
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("discountLineEdit1")), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("dueDateTile")), nullptr);
    choose(screen, QStringLiteral("contactPicker"), book.vendorId);
    choose(screen, QStringLiteral("productPicker1"), book.repairId);
    typeInto(screen, QStringLiteral("quantityLineEdit1"), QStringLiteral("1.5"));
    // The product's price is 200, so 1.5 × 200 = 300.00, and no tax is added for this one.
    EXPECT_EQ(labelText(screen, QStringLiteral("lineTotalLabel1")), QStringLiteral("300.00 ج.س"));
    // One line: no delete button on its card.
    EXPECT_FALSE(child<QWidget>(screen, QStringLiteral("removeLineButton1"))->isVisibleTo(screen));
    saveScreenshots(QStringLiteral("invoice-form-purchase"));
    saveScrolledScreenshots(screen, QStringLiteral("invoice-form-purchase-end"));
    // The scrolled pictures may have left the window at the desktop width, and the button clicked
    // next belongs to the narrow layout.
    resizeTo(mobileSize);

    // The buttons are read straight after this click, before any wait gives the write a chance to
    // finish, so they must already be disabled when the click returns.
    click(screen, QStringLiteral("saveInvoiceButton"));
    // Both saves of the narrow layout wait while the write runs.
    EXPECT_FALSE(child<QPushButton>(screen, QStringLiteral("saveInvoiceButton"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(screen, QStringLiteral("appBarSaveButton"))->isEnabled());
    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));

    const QList<InvoiceWithDetails> listed = listedInvoices();
    ASSERT_EQ(listed.size(), 1);
    const InvoiceWithLines saved = storedInvoice(listed.first().invoice.id);
    EXPECT_EQ(saved.invoice.invoiceType, QStringLiteral("purchase"));
    ASSERT_EQ(saved.lines.size(), 1);
    // Chosen on a card without a description field, the product's name is the line's description.
    EXPECT_EQ(saved.lines.first().description, QStringLiteral("Printer repair"));
    EXPECT_DOUBLE_EQ(saved.lines.first().quantity, 1.5);
    // Both ids are optional, and they are read through the pointer below, so the test stops here
    // if either is empty.
    ASSERT_TRUE(saved.invoice.transactionId && saved.invoice.debtId);
    EXPECT_EQ(storedEntry(*saved.invoice.transactionId)->transaction.status, QStringLiteral("posted"));
    const std::optional<Debt> debt = storedDebt(*saved.invoice.debtId);
    ASSERT_TRUE(debt.has_value());
    EXPECT_EQ(debt->debtType, QStringLiteral("payable"));
    EXPECT_NEAR(debt->remainingAmount, 300.0, 1e-9);
}

// Presses the two save buttons again while the first save is still running. The buttons are
// disabled within the first click, so the later presses have no effect.
TEST_F(InvoiceFormScreenTest, pressingBothSavesWhileOneRunsStoresOneInvoice)
{
    const Book book = createBook();
    auto* screen = openForm(desktopSize);
    choose(screen, QStringLiteral("contactPicker"), book.bothId);
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("توريد"));
    typeInto(screen, QStringLiteral("unitPriceLineEdit1"), QStringLiteral("40"));

    click(screen, QStringLiteral("savePostButton"));
    EXPECT_FALSE(child<QPushButton>(screen, QStringLiteral("savePostButton"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(screen, QStringLiteral("saveDraftButton"))->isEnabled());
    click(screen, QStringLiteral("savePostButton"));
    click(screen, QStringLiteral("saveDraftButton"));

    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));
    // Counted after the form has closed, when the first save has been written.
    EXPECT_EQ(listedInvoices().size(), 1);
}

// Makes the database itself refuse the invoice, so the failure comes from the write and not from
// the form's own checks. The same form, with its values untouched, is then saved again.
TEST_F(InvoiceFormScreenTest, aFailedSaveIsToldAndTheFormKeepsItsValuesForTheNextTry)
{
    const Book book = createBook();
    auto* screen = openForm(desktopSize);
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("توريد"));
    typeInto(screen, QStringLiteral("quantityLineEdit1"), QStringLiteral("2.5"));
    typeInto(screen, QStringLiteral("unitPriceLineEdit1"), QStringLiteral("40"));
    // RAISE(ABORT) makes the insert fail with an error. A temporary trigger belongs to the
    // connection that created it, so this works as long as the form's writes use the same
    // connection as runSql.
    runSql(QStringLiteral("CREATE TEMP TRIGGER refuseInvoices BEFORE INSERT ON invoices "
                          "BEGIN SELECT RAISE(ABORT, 'invoice refused'); END"));

    click(screen, QStringLiteral("savePostButton"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return messenger().currentText().startsWith(u"خطأ: "); }));
    EXPECT_EQ(messenger().currentTone(), Tone::Danger);
    EXPECT_FALSE(formClosed());
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("quantityLineEdit1"))->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(listedInvoices().isEmpty());
    // The second try needs a button that is enabled again; the message alone does not prove that.
    ASSERT_TRUE(testsupport::waitUntil(
        [screen] { return screen->findChild<QPushButton*>(QStringLiteral("savePostButton"))->isEnabled(); }));

    // Removes the cause before the second try, which must then go through with the values still in
    // the form.
    runSql(QStringLiteral("DROP TRIGGER refuseInvoices"));
    click(screen, QStringLiteral("savePostButton"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));
    const QList<InvoiceWithDetails> listed = listedInvoices();
    ASSERT_EQ(listed.size(), 1);
    // 2.5 × 40 = 100. With a single invoice listed, the refused attempt has left none behind.
    EXPECT_DOUBLE_EQ(listed.first().invoice.totalAmount, 100.0);
}

// One value that a line's field must refuse, with the message expected under it.
struct FieldRefusalCase
{
    // Becomes the end of the test's name, so it has to be unique among the cases and made of
    // letters, digits and underscores.
    const char* name;
    // The common start of two object names: "unitPrice" gives unitPriceLineEdit1 for the field and
    // unitPrice1ErrorLabel for its message. The line's number stands in a different place in each.
    const char* field;
    const char* typed;
    // Compared as a whole, and read as UTF-8 because it is Arabic.
    const char* message;
};

// Adds the parameter to the form's fixture, so the cases run with the same helpers but under a
// suite name of their own.
class InvoiceFormFieldRefusals : public InvoiceFormScreenTest, public ::testing::WithParamInterface<FieldRefusalCase>
{
};

// Fills in a line that could be saved, then spoils one field. The message has to appear while
// typing, before any save is asked for, and neither kind of save may store the line.
TEST_P(InvoiceFormFieldRefusals, showUnderTheFieldAndStoreNothing)
{
    const FieldRefusalCase& row = GetParam();
    const Book book = createBook();
    auto* screen = openForm(desktopSize);
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("بند"));
    typeInto(screen, QStringLiteral("unitPriceLineEdit1"), QStringLiteral("10"));
    const QString field = QString::fromLatin1(row.field);
    // For the two price cases this replaces the 10 typed just above; in the others the price stays
    // valid and the field under test is the sole cause of the refusal.
    typeInto(screen, field + QStringLiteral("LineEdit1"), QString::fromUtf8(row.typed));

    auto* error = child<QLabel>(screen, field + QStringLiteral("1ErrorLabel"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisibleTo(screen));
    EXPECT_EQ(error->text(), QString::fromUtf8(row.message));
    // The refused text stays in the field as typed, so the user can correct it.
    EXPECT_EQ(child<QLineEdit>(screen, field + QStringLiteral("LineEdit1"))->text(), QString::fromUtf8(row.typed));

    click(screen, QStringLiteral("savePostButton"));
    click(screen, QStringLiteral("saveDraftButton"));
    // If one of the clicks had started a save, it would have to end before the list is read; an
    // empty list too early would prove nothing.
    ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->notifier()->state().isSaving; }));
    EXPECT_FALSE(formClosed());
    EXPECT_TRUE(listedInvoices().isEmpty());
}

// Each case goes past one limit, and the last is a text that many number parsers accept: "1e15"
// counts as unreadable here, because the form does not take the exponent notation. The function at
// the end turns a case's name into the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceFormFieldRefusals,
    ::testing::Values(FieldRefusalCase {"negativeQuantity", "quantity", "-1", "الكمية لا تكون سالبة"},
                      FieldRefusalCase {"negativePrice", "unitPrice", "-20", "السعر لا يكون سالباً"},
                      FieldRefusalCase {"discountOver100", "discount", "120", "الخصم بين 0 و 100 %"},
                      FieldRefusalCase {"negativeTax", "tax", "-5", "الضريبة لا تكون سالبة"},
                      FieldRefusalCase {"unreadablePrice",
                                        "unitPrice",
                                        "1e15",
                                        "السعر: رقم غير مقروء، اكتبه بالأرقام و\".\" للكسور (مثل 12.5)"}),
    [](const auto& row) { return std::string(row.param.name); });

// Switches a sales invoice with a chosen customer to a purchase and back. The customer must
// disappear from the choice and from the save, but is remembered for the return to sales.
TEST_F(InvoiceFormScreenTest, aCustomerIsNotShownChosenOnAPurchaseAndNoneIsSaved)
{
    const Book book = createBook();
    auto* screen = openForm(desktopSize);
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("ورق"));
    // Kept across the change of type: the chips change what this picker offers and do not replace
    // it.
    auto* picker = child<QComboBox>(screen, QStringLiteral("contactPicker"));

    click(screen, QStringLiteral("purchaseTypeChip"));
    EXPECT_EQ(labelText(screen, QStringLiteral("formTitleLabel")), QStringLiteral("فاتورة شراء جديدة"));
    EXPECT_EQ(labelText(screen, QStringLiteral("contactLabel")), QStringLiteral("اختر المورد"));
    EXPECT_EQ(child<QPushButton>(screen, QStringLiteral("addContactButton"))->text(),
              QStringLiteral("إضافة مورد جديد"));
    EXPECT_EQ(picker->currentText(), QStringLiteral("-- اختر --"));
    // The suppliers are read from the book.
    ASSERT_TRUE(testsupport::waitUntil([&] { return picker->findData(book.vendorId, PickerItemModel::IdRole) >= 0; }));
    // Checked after a supplier has arrived; before that, the customer's absence could just mean
    // that the new list was still being read.
    EXPECT_EQ(picker->findData(book.customerId, PickerItemModel::IdRole), -1);
    EXPECT_FALSE(child<QWidget>(screen, QStringLiteral("contactBoxFrame"))->isVisibleTo(screen));

    // A contact is required even for a draft. The message is there when the click returns, since
    // this refusal needs no answer from the book.
    click(screen, QStringLiteral("saveDraftButton"));
    EXPECT_EQ(labelText(screen, QStringLiteral("contactErrorLabel")), QStringLiteral("مطلوب"));
    EXPECT_TRUE(listedInvoices().isEmpty());

    click(screen, QStringLiteral("salesTypeChip"));
    // The customer is shown again without being chosen a second time.
    EXPECT_EQ(picker->currentText(), QStringLiteral("شركة النيل التجارية"));
}

// Stores more records than a picker reads at once, then reaches the last of them by typing. The
// ids in the saved draft prove that the right records were chosen, not just similar names.
TEST_F(InvoiceFormScreenTest, aShopsContactsAndProductsAreReadAPageAtATimeAndFoundByTyping)
{
    createBook();
    ContactRepository contacts(*database());
    ProductRepository products(*database());
    QString lastBuyerId;
    QString lastGoodId;
    for (int number = 1; number <= 120; ++number) {
        // Padded to three digits so that order by name is also order by number: "Buyer 120" comes
        // last, where without padding "Buyer 99" would follow it.
        const QString suffix = QString::number(number).rightJustified(3, QLatin1Char('0'));
        NewContact buyer {.tenantId = tenantId(),
                          .contactType = QStringLiteral("customer"),
                          .name = QStringLiteral("Buyer ") + suffix};
        lastBuyerId = testsupport::waitForTask(contacts.createContact(buyer)).id;
        NewProduct good {.tenantId = tenantId(),
                         .productType = producttype::goods,
                         .name = QStringLiteral("Good ") + suffix,
                         .unitPrice = double(number)};
        // The price equals the number, so the 120.00 expected below identifies the product. After
        // the loop the two ids belong to number 120.
        lastGoodId = testsupport::waitForTask(products.createProduct(good)).id;
    }
    auto* screen = openForm(desktopSize);
    // Typed into a picker, the text is searched in the book and Enter on the list under it chooses the first found.
    const auto typeAndChoose = [screen](const QString& name, const QString& typed) {
        auto* picker = child<RecordPicker>(screen, name);
        // Exactly one page shows that the first read has arrived and that the rest has not been
        // fetched along with it.
        ASSERT_TRUE(testsupport::waitUntil([&] { return picker->count() == RecordPicker::pageSize; }))
            << name.toStdString() << " shows one page";
        picker->lineEdit()->setFocus();
        picker->lineEdit()->selectAll();
        QTest::keyClicks(picker->lineEdit(), typed);
        // The search follows the typing, so a shorter text such as "Buyer 1" may be answered on
        // the way. The wait ends when the picker has taken the full text, its reading is over, one
        // record is left and the list is open; keys sent earlier could choose from an older
        // result.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return picker->searchText() == typed && !picker->isLoading() && picker->count() == 1
                && picker->completer()->popup()->isVisible();
        })) << name.toStdString();
        // The open list takes the keys, so they are sent to it and not to the edit: Down marks the
        // first row and Return chooses it.
        QTest::keyClick(picker->completer()->popup(), Qt::Key_Down);
        QTest::keyClick(picker->completer()->popup(), Qt::Key_Return);
    };
    EXPECT_EQ(child<QComboBox>(screen, QStringLiteral("contactPicker"))->findData(lastBuyerId, PickerItemModel::IdRole),
              -1)
        << "the last customer is read only when asked for";
    typeAndChoose(QStringLiteral("contactPicker"), QStringLiteral("Buyer 120"));
    EXPECT_EQ(labelText(screen, QStringLiteral("contactNameLabel")), QStringLiteral("Buyer 120"));
    typeAndChoose(QStringLiteral("productPicker1"), QStringLiteral("Good 120"));
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("unitPriceLineEdit1"))->text(), QStringLiteral("120.00"));

    click(screen, QStringLiteral("saveDraftButton"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));
    const InvoiceWithLines saved = storedInvoice(listedInvoices().first().invoice.id);
    EXPECT_EQ(saved.invoice.contactId, lastBuyerId);
    ASSERT_EQ(saved.lines.size(), 1);
    EXPECT_EQ(saved.lines.first().itemId, lastGoodId);
}

// 1200 is the narrowest desktop width and 1199 the widest narrow one. The test crosses that limit
// in both directions and looks at the values after each crossing, when the fields are new widgets
// filled from what the form remembers.
TEST_F(InvoiceFormScreenTest, aResizeAcrossTheDesktopWidthKeepsWhatWasTyped)
{
    const Book book = createBook();
    auto* screen = openForm(QSize(1200, 720));
    ASSERT_TRUE(screen->findChild<QWidget*>(QStringLiteral("invoiceFormDesktopLayout")));
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("طباعة"));
    typeInto(screen, QStringLiteral("quantityLineEdit1"), QStringLiteral("2.5"));
    typeInto(screen, QStringLiteral("taxLineEdit1"), QStringLiteral("10"));
    click(screen, QStringLiteral("addLineButton"));
    EXPECT_TRUE(child<QWidget>(screen, QStringLiteral("removeLineButton1"))->isEnabled());

    resizeTo(QSize(1199, 720));
    ASSERT_TRUE(screen->findChild<QWidget*>(QStringLiteral("invoiceFormMobileLayout")));
    // The old layout has to be gone, not just hidden: two layouts at once would give two widgets
    // with the same object name, and the lookups could return the wrong one.
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("invoiceFormDesktopLayout")), nullptr);
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("quantityLineEdit1"))->text(), QStringLiteral("2.5"));
    EXPECT_EQ(child<QComboBox>(screen, QStringLiteral("contactPicker"))->currentText(),
              QStringLiteral("شركة النيل التجارية"));
    EXPECT_TRUE(child<QWidget>(screen, QStringLiteral("removeLineButton2"))->isVisibleTo(screen));
    QTest::mouseClick(child<QWidget>(screen, QStringLiteral("removeLineButton2")), Qt::LeftButton);
    // With one line left the narrow card hides its delete button, while the desktop row below
    // keeps the button and disables it.
    EXPECT_FALSE(child<QWidget>(screen, QStringLiteral("removeLineButton1"))->isVisibleTo(screen));

    resizeTo(QSize(1200, 720));
    // The narrow card has no field for the description, so this text has come through the time in
    // which no widget showed it.
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("descriptionLineEdit1"))->text(), QStringLiteral("طباعة"));
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("taxLineEdit1"))->text(), QStringLiteral("10"));
    EXPECT_FALSE(child<QWidget>(screen, QStringLiteral("removeLineButton1"))->isEnabled());

    // Straight from the desktop width to a telephone's: the wide toolbar holds the window no wider.
    resizeTo(mobileSize);
    EXPECT_EQ(window().width(), mobileSize.width());
}

// Opens an invoice that is already in the book, once in each layout. The missing save buttons are
// checked first; then the notifier is asked to save directly, so the refusal is shown to hold
// without the buttons as well.
TEST_F(InvoiceFormScreenTest, aStoredInvoiceOpensWithItsLinesWithoutATypeChoiceAndIsNeverStoredAgain)
{
    const Book book = createBook();
    InvoiceRepository invoices(*database());
    NewInvoice created {.tenantId = tenantId(),
                        .invoiceType = QStringLiteral("purchase"),
                        .invoiceDate = QDateTime(QDate(2025, 6, 1), QTime(0, 0)),
                        .lines = {InvoiceLineInput {.description = QStringLiteral("ورق A4"),
                                                    .quantity = 12.5,
                                                    .unitPrice = 8,
                                                    .discountPercent = 0,
                                                    .taxPercent = 0}},
                        .notes = QStringLiteral("دفعة يونيو"),
                        .contactId = book.vendorId};
    // Stored through the repository and not through the form: the book then holds one invoice with
    // no entry and no debt, which is the state the loop must find unchanged.
    const Invoice invoice = testsupport::waitForTask(invoices.createInvoice(created));

    for (const QSize size : {desktopSize, mobileSize}) {
        // Built here because openForm opens a new invoice and takes no id. It also does without
        // the router's pages, as no save here is meant to close the form.
        auto* screen = new InvoiceFormScreen(container(), router(), invoice.id);
        show(screen, size);
        ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->notifier()->state().isLoading; }));
        EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("invoiceTypeChips")), nullptr);
        EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("quantityLineEdit1"))->text(), QStringLiteral("12.5"));
        EXPECT_EQ(child<QPlainTextEdit>(screen, QStringLiteral("notesPlainTextEdit"))->toPlainText(),
                  QStringLiteral("دفعة يونيو"));
        const QString title = size == desktopSize ? labelText(screen, QStringLiteral("formTitleLabel"))
                                                  : labelText(screen, QStringLiteral("appBarTitleLabel"));
        EXPECT_EQ(title, QStringLiteral("تعديل الفاتورة"));
        // The contact's name may arrive after the invoice itself, so it is waited for separately.
        ASSERT_TRUE(testsupport::waitUntil([screen] {
            return screen->findChild<QComboBox*>(QStringLiteral("contactPicker"))->currentText()
                == QStringLiteral("ورق أم درمان");
        }));
        // The book changes no stored invoice: no save is offered, and a save asked for stores nothing.
        for (const QString& name : {QStringLiteral("savePostButton"),
                                    QStringLiteral("saveDraftButton"),
                                    QStringLiteral("saveInvoiceButton"),
                                    QStringLiteral("appBarSaveButton")}) {
            // Each layout has just some of these buttons, so one that does not exist passes as
            // well as one that is hidden.
            const auto* offered = screen->findChild<QPushButton*>(name);
            EXPECT_TRUE(!offered || !offered->isVisibleTo(screen)) << name.toStdString();
        }
        // Goes past the screen to the notifier, as a draft and as a posting, and expects the same
        // refusal for both.
        for (const bool asDraft : {true, false}) {
            const InvoiceSaveOutcome outcome = testsupport::waitForTask(screen->notifier()->save(asDraft));
            EXPECT_FALSE(outcome.isSaved());
            EXPECT_EQ(outcome.refusal, InvoiceFormNotifier::storedInvoiceRefusal());
        }
        // Still the one invoice created above, with no transaction and no debt beside it.
        EXPECT_EQ(listedInvoices().size(), 1);
        auto db = database();
        EXPECT_EQ(testsupport::waitForTask(db->get(sql::select(db->transactions()))).size(), 0);
        EXPECT_EQ(testsupport::waitForTask(db->get(sql::select(db->debts()))).size(), 0);
        // Ends this pass's form before the next one is built for the other width.
        delete screen;
    }
}

TEST_F(InvoiceFormScreenTest, contactsThatCannotBeReadLeaveTheChoiceOutAndTheSaveAsksForOne)
{
    // The contacts' table is out of reach while the form reads its choices.
    runSql(QStringLiteral("ALTER TABLE contacts RENAME TO contacts_unreadable"));
    // The same two pages as in openForm, which cannot be used here: it waits for contacts that
    // have been read, and that read fails in this test.
    router().go(QStringLiteral("/"));
    startDetached(router().push(QStringLiteral("/")), QStringLiteral("Opening a page"));
    auto* screen = new InvoiceFormScreen(container(), router());
    show(screen, desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([screen] { return screen->notifier()->state().contactsRead.hasError(); }));
    EXPECT_EQ(labelText(screen, QStringLiteral("contactsStatusLabel")), QStringLiteral("خطأ في تحميل جهات الاتصال"));
    EXPECT_FALSE(child<QWidget>(screen, QStringLiteral("contactPicker"))->isVisibleTo(screen));
    // Describes the line, so that the contact is what the save asks for.
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("صيانة"));

    click(screen, QStringLiteral("savePostButton"));
    ASSERT_TRUE(
        testsupport::waitUntil([this] { return messenger().currentText() == QStringLiteral("الرجاء اختيار العميل"); }));
    EXPECT_FALSE(formClosed());
    // The table gets its name back before the list is read, so that an empty list means nothing
    // was stored and not that the read failed.
    runSql(QStringLiteral("ALTER TABLE contacts_unreadable RENAME TO contacts"));
    EXPECT_TRUE(listedInvoices().isEmpty());
}

// Picks a due date, clears it, picks another and saves a draft. After each step both the tile's
// text and the form's state or the stored invoice are checked, since the tile alone would not show
// what is saved.
TEST_F(InvoiceFormScreenTest, theDueDatePickerStartsThirtyDaysOnAndTheDueDateCanBeCleared)
{
    const Book book = createBook();
    auto* screen = openForm(desktopSize);
    auto* dueDate = child<ListTile>(screen, QStringLiteral("dueDateTile"));
    EXPECT_EQ(dueDate->subtitle(), QStringLiteral("غير محدد"));
    EXPECT_FALSE(child<QWidget>(screen, QStringLiteral("clearDueDateButton"))->isVisibleTo(screen));

    QTest::mouseClick(dueDate, Qt::LeftButton);
    DatePickerDialog* picker = openPicker(screen);
    ASSERT_TRUE(picker);
    // The picker's proposal does not set anything yet: the tile showed no date before the click.
    // Counted from 2025/07/03, thirty days on is 2025/08/02.
    EXPECT_EQ(picker->selectedDate(), now().date().addDays(30));
    // A day other than the proposed one, so the tile's new text must come from this choice.
    picker->calendar()->setSelectedDate(QDate(2025, 8, 15));
    picker->findChild<QPushButton*>(QStringLiteral("datePickerOkButton"))->click();
    ASSERT_TRUE(testsupport::waitUntil([dueDate] { return dueDate->subtitle() == QStringLiteral("2025/08/15"); }));
    // The date is kept as midnight at the start of the chosen day.
    EXPECT_EQ(screen->notifier()->state().dueDate, QDateTime(QDate(2025, 8, 15), QTime(0, 0)));

    click(screen, QStringLiteral("clearDueDateButton"));
    EXPECT_EQ(dueDate->subtitle(), QStringLiteral("غير محدد"));
    EXPECT_FALSE(screen->notifier()->state().dueDate.has_value());

    // A due date picked again is what the saved invoice carries.
    QTest::mouseClick(dueDate, Qt::LeftButton);
    // The first dialog may still be waiting for its deletion, so the new one is fetched again and
    // the old pointer is not used any more.
    picker = openPicker(screen);
    ASSERT_TRUE(picker);
    picker->calendar()->setSelectedDate(QDate(2025, 9, 1));
    picker->findChild<QPushButton*>(QStringLiteral("datePickerOkButton"))->click();
    ASSERT_TRUE(testsupport::waitUntil([dueDate] { return dueDate->subtitle() == QStringLiteral("2025/09/01"); }));
    choose(screen, QStringLiteral("contactPicker"), book.customerId);
    typeInto(screen, QStringLiteral("descriptionLineEdit1"), QStringLiteral("صيانة"));
    click(screen, QStringLiteral("saveDraftButton"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return formClosed(); }));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("تم حفظ الفاتورة كمسودة"));
    const QList<InvoiceWithDetails> listed = listedInvoices();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().invoice.dueDate, QDateTime(QDate(2025, 9, 1), QTime(0, 0)));
    // A draft is listed like any other invoice but has no entry in the ledger.
    EXPECT_FALSE(listed.first().invoice.transactionId.has_value());
}

} // namespace
} // namespace ledrovo::testing
