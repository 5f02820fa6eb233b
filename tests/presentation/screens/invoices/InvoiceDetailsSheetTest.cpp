/*
 * Drives the invoice details sheet the way a user would, by clicking its named buttons and typing
 * into its dialogs, then compares the labels on screen with the rows stored in the book. A test
 * first saves an invoice through the posting service or the repository, then opens the sheet and
 * waits until it has loaded. Writes finish some time after the click that starts them, so results
 * are polled with waitUntil and the figures are read again from the database. The sheet reports
 * that it is done through closeRequested, which has to be spied on before the action that causes
 * it.
 */
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"

#include "InvoiceScreenFixture.h"
#include "data/repositories/InvoiceRepository.h"
#include "documents/DocumentReaders.h"
#include "documents/PdfService.h"
#include "gui/router/Router.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitDialog.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/invoices/InvoicesScreen.h"
#include "providers/invoices/InvoiceDetailsActions.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// A missing label gives an empty string and not a crash. That is why the tax check below can use
// isEmpty() to show that no tax row was made, while a comparison with expected text simply fails.
QString sheetText(QWidget* shown, const QString& name)
{
    auto* label = shown->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Dialogs are windows of their own, so the search goes through the widgets of the whole
// application and not through the children of a sheet. The visibility test skips a dialog that has
// closed but still waits for its deletion; without it, waiting for a dialog to go away could hang
// on a hidden one.
KitDialog* openDialog(const QString& name)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<KitDialog*>(widget);
            found && widget->objectName() == name && widget->isVisible())
            return found;
    }
    return nullptr;
}

// A closed sheet hands its result over, then deletes itself later; the test's own waits run outside the loop
// that would delete it.
bool deletedLater(const QPointer<BottomSheet>& sheet)
{
    // The first pass delivers ordinary queued events, among them those that lead to the deletion.
    // A deferred delete stays queued in such a pass, so the second call asks for that event type
    // by name.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return sheet.isNull();
}

// Adds to the invoice fixture the steps these tests share: opening a sheet that has finished
// loading, finding a button, and answering the question asked before an invoice is marked as paid.
class InvoiceDetailsSheetTest : public InvoiceScreenFixture
{
protected:
    // Returns once shown() holds an invoice, so callers can read labels and press buttons at once.
    // The wait is an EXPECT because the ASSERT macros return without a value and cannot stand in a
    // function that returns a pointer.
    InvoiceDetailsSheet* openSheet(const QString& invoiceId)
    {
        auto* sheet = new InvoiceDetailsSheet(container(), router(), &window(), invoiceId);
        show(sheet, desktopSize);
        EXPECT_TRUE(testsupport::waitUntil([&] { return sheet->shown().has_value(); }));
        return sheet;
    }

    // Gives null when the sheet has no such button, and the tests use that null to prove that an
    // action is not offered.
    QPushButton* button(QWidget* shown, const QString& name) { return shown->findChild<QPushButton*>(name); }

    // "تم الدفع" asks before it settles the whole invoice; answers the question with the named button.
    void answerMarkPaid(const QString& buttonName)
    {
        // The lambda assigns and tests in one step, so the pointer is set when the wait succeeds.
        // A failed ASSERT leaves just this helper: the calling test goes on, and its own next
        // check has to catch the failure.
        KitDialog* question = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] { return (question = openDialog(u"markPaidDialog"_s)); }));
        QTest::mouseClick(button(question, buttonName), Qt::LeftButton);
    }
};

// Walks one invoice of 100 from partial to paid: 30 is paid beforehand, three unusable amounts and
// one that is too large are refused, then 70 settles it. After the refusals the stored amount is
// read again, to show that nothing was written.
TEST_F(InvoiceDetailsSheetTest, aHandPaymentMovesPartialToPaidWithItsEntryAndItsDebt)
{
    const QString customer = addContact(u"Ahmed Traders"_s, u"0912345678"_s);
    InvoicePostingRequest sale = request(customer, 100);
    sale.lines.first().discountPercent = 10; // 100 less 10 % = 90 ...
    // 100 / 0.9 is about 111.11. Ten percent of that is about 11.11, the figure expected in the
    // discount label, and 100.00 remains.
    sale.lines.first().unitPrice = 100.0 / 0.9; // ... so that the total stays 100 after the discount
    const Invoice invoice
        = testsupport::waitForTask(container().read(invoiceServiceProvider)->createSalesInvoice(sale));
    // 30 of 100 is paid before the sheet opens, which gives the partial status and the 70.00
    // expected in the remaining label.
    const InvoicePaymentRequest earlier {
        .invoiceId = invoice.id, .amount = 30, .paymentMethod = u"cash"_s, .reference = u"R-1"_s};
    testsupport::waitForTask(container().read(invoiceServiceProvider)->recordPayment(earlier));
    // Counted after the sale and the first payment have made their own entries, so the difference
    // at the end belongs to the payment typed into the dialog.
    const qsizetype entriesBefore = rowsOf(database()->transactions());

    InvoiceDetailsSheet* sheet = openSheet(invoice.id);
    EXPECT_EQ(sheetText(sheet, u"invoiceStatusLabel"_s), u"جزئي"_s);
    EXPECT_EQ(sheetText(sheet, u"invoiceKindLabel"_s), u"فاتورة مبيعات"_s);
    EXPECT_EQ(sheetText(sheet, u"remainingLabel"_s), u"70.00 ج.س"_s);
    EXPECT_EQ(sheetText(sheet, u"paidLabel"_s), u"30.00 ج.س"_s);
    EXPECT_EQ(sheetText(sheet, u"discountLabel"_s), u"-11.11 ج.س"_s);
    EXPECT_TRUE(sheetText(sheet, u"taxLabel"_s).isEmpty()) << "no tax row for a tax of 0";
    // With money still owed, the sheet offers both the payment actions and the document actions.
    // The test that marks an invoice as paid shows which of them go away.
    for (const QString& name : {u"verifyTransferButton"_s,
                                u"recordPaymentButton"_s,
                                u"markPaidButton"_s,
                                u"shareInvoiceButton"_s,
                                u"exportPdfButton"_s})
        EXPECT_NE(button(sheet, name), nullptr) << name.toStdString();
    saveScreenshots(u"invoice-sheet"_s);

    // Attached before the payment starts, because a spy does not see signals sent before it
    // existed.
    QSignalSpy closing(sheet, &InvoiceDetailsSheet::closeRequested);
    QTest::mouseClick(button(sheet, u"recordPaymentButton"_s), Qt::LeftButton);
    KitDialog* dialog = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (dialog = openDialog(u"invoicePaymentDialog"_s)); }));
    auto* amount = dialog->findChild<QLineEdit*>(u"paymentAmountLineEdit"_s);
    auto* confirm = button(dialog, u"invoicePaymentConfirmButton"_s);
    // Covers text that is no number, zero and a negative amount. Comparing the pointer shows that
    // the same dialog stayed open, not that a new one replaced it.
    for (const QString& bad : {u"abc"_s, u"0"_s, u"-5"_s}) {
        amount->clear();
        QTest::keyClicks(amount, bad);
        QTest::mouseClick(confirm, Qt::LeftButton);
        EXPECT_EQ(sheetText(dialog, u"paymentAmountErrorLabel"_s), u"الرجاء إدخال مبلغ صحيح"_s) << bad.toStdString();
        EXPECT_EQ(openDialog(u"invoicePaymentDialog"_s), dialog);
    }
    // Still the 30 paid beforehand: none of the three bad amounts reached the book.
    EXPECT_EQ(storedInvoice(invoice.id).paidAmount, 30.0);
    saveWindowShot(dialog, u"invoice-payment-dialog"_s);

    // More than is left is refused, in words the trader reads, and the dialog stays.
    amount->clear();
    // 80 is a well-formed amount, so the dialog's own check lets it through. The refusal comes
    // back as a message because only 70 is left.
    QTest::keyClicks(amount, u"80"_s);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return messenger().currentText() == u"خطأ: المبلغ أكبر من المتبقي على الفاتورة: 70.00 ج.س"_s;
    })) << messenger().currentText().toStdString();
    EXPECT_EQ(openDialog(u"invoicePaymentDialog"_s), dialog);
    EXPECT_EQ(storedInvoice(invoice.id).paidAmount, 30.0);

    amount->clear();
    QTest::keyClicks(amount, u"70"_s);
    QTest::mouseClick(confirm, Qt::LeftButton);
    // A second press with no wait after the first. The checks below show that it has no effect: 30
    // + 70 = 100 is paid, and one transaction row is added, not two.
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return closing.count() == 1; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !openDialog(u"invoicePaymentDialog"_s); }));
    // Read from the repository again, since the invoice returned by createSalesInvoice is a copy
    // that is older than both payments.
    const Invoice paid = storedInvoice(invoice.id);
    EXPECT_EQ(paid.status, u"paid"_s);
    EXPECT_DOUBLE_EQ(paid.paidAmount, 100.0) << "a double press pays once";
    EXPECT_FALSE(paid.isSynced);
    EXPECT_EQ(rowsOf(database()->transactions()), entriesBefore + 1) << "the cash entry, once";
    auto db = database();
    // The debt id comes from that older copy, but the status and the remaining amount come from
    // this new read, so they show what both payments did to the debt.
    const Debt debt = testsupport::waitForTask(
        db->getSingle(sql::select(db->debts()).where(u"id = ?"_s, invoice.debtId.value_or(QString()))));
    EXPECT_EQ(debt.status, u"paid"_s);
    EXPECT_EQ(debt.remainingAmount, 0.0);
}

// Follows a draft through its sheet: a payment is refused and leaves no trace, then posting from
// the same sheet makes the one accounting entry and turns the status into unpaid.
TEST_F(InvoiceDetailsSheetTest, aDraftRefusesAPaymentUntilItIsPostedFromItsSheet)
{
    InvoicePostingRequest draft = request(addContact(u"Ahmed Traders"_s), 250);
    // Without an accounting entry the service stores the invoice as a draft, which the status
    // label and the count of 0 transactions below confirm.
    draft.createAccountingEntry = false;
    const Invoice invoice
        = testsupport::waitForTask(container().read(invoiceServiceProvider)->createSalesInvoice(draft));
    InvoiceDetailsSheet* sheet = openSheet(invoice.id);
    EXPECT_EQ(sheetText(sheet, u"invoiceStatusLabel"_s), u"مسودة"_s);
    ASSERT_NE(button(sheet, u"postDraftButton"_s), nullptr);

    // A payment on the draft is refused by the posting service, in one sentence, and nothing is stored.
    QTest::mouseClick(button(sheet, u"recordPaymentButton"_s), Qt::LeftButton);
    KitDialog* dialog = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (dialog = openDialog(u"invoicePaymentDialog"_s)); }));
    // 100 is less than the total of 250, so the refusal cannot be about the size of the amount: it
    // is about the draft status.
    QTest::keyClicks(dialog->findChild<QLineEdit*>(u"paymentAmountLineEdit"_s), u"100"_s);
    QTest::mouseClick(button(dialog, u"invoicePaymentConfirmButton"_s), Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return messenger().currentText() == u"خطأ: الفاتورة مسودة لم تُرحَّل بعد: رحّلها أولاً ثم سجّل الدفعة."_s;
    })) << messenger().currentText().toStdString();
    EXPECT_EQ(storedInvoice(invoice.id).paidAmount, 0.0);
    // Neither saving the draft nor the refused payment has made an entry. This zero is also the
    // base for the count of 1 after posting.
    EXPECT_EQ(rowsOf(database()->transactions()), 0);
    // A refused payment leaves its dialog open, so it is closed by hand before the test goes back
    // to the sheet's own buttons.
    QTest::mouseClick(button(dialog, u"invoicePaymentCancelButton"_s), Qt::LeftButton);

    // Posted from its sheet: the entry is made once, and the sheet shows it posted and taking payments.
    QTest::mouseClick(button(sheet, u"postDraftButton"_s), Qt::LeftButton);
    // Pressed again at once. The single transaction row counted below shows that the second press
    // did not post the draft twice.
    QTest::mouseClick(button(sheet, u"postDraftButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sheetText(sheet, u"invoiceStatusLabel"_s) == u"غير مدفوعة"_s; }))
        << sheetText(sheet, u"invoiceStatusLabel"_s).toStdString();
    // The sheet has rebuilt its actions for the posted invoice, so the lookup now finds no button.
    EXPECT_EQ(button(sheet, u"postDraftButton"_s), nullptr);
    EXPECT_TRUE(storedInvoice(invoice.id).transactionId.has_value());
    EXPECT_EQ(rowsOf(database()->transactions()), 1);
    EXPECT_EQ(messenger().currentText(), u"تم ترحيل الفاتورة وإنشاء القيد المحاسبي"_s);
}

// Settles a walk-in sale through the confirmation question and checks both the stored invoice and
// what the sheet offers afterwards.
TEST_F(InvoiceDetailsSheetTest, markingPaidPaysWhatIsLeftAndLeavesOnlyTheDocumentActions)
{
    // A sale to this contact id is shown as having no customer, as the contact label below
    // confirms.
    const Invoice invoice = sell(u"walk-in-customer"_s, 100);
    InvoiceDetailsSheet* sheet = openSheet(invoice.id);
    EXPECT_EQ(sheetText(sheet, u"invoiceContactLabel"_s), u"بدون عميل"_s);
    QSignalSpy closing(sheet, &InvoiceDetailsSheet::closeRequested);
    // Kept in a variable because the wait below watches this very button go from enabled to
    // disabled while the payment is written.
    auto* markPaid = button(sheet, u"markPaidButton"_s);
    QTest::mouseClick(markPaid, Qt::LeftButton);
    answerMarkPaid(u"markPaidConfirmButton"_s);
    // The answer arrives queued; the write starts with it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !markPaid->isEnabled(); })) << "disabled while its write runs";
    ASSERT_TRUE(testsupport::waitUntil([&] { return closing.count() == 1; }));
    EXPECT_EQ(storedInvoice(invoice.id).status, u"paid"_s);
    EXPECT_EQ(storedInvoice(invoice.id).paidAmount, 100.0);

    // closeRequested just asks the holder to close. Here the sheet stands in the test window with
    // no holder acting on it, so it is still alive and can be reloaded to show the paid state.
    testsupport::waitForTask(sheet->reload());
    EXPECT_EQ(sheetText(sheet, u"remainingLabel"_s), u"0.00 ج.س"_s);
    // With 0.00 left there is nothing to pay, so the two payment buttons are gone, while sharing
    // and exporting stay.
    EXPECT_EQ(button(sheet, u"recordPaymentButton"_s), nullptr);
    EXPECT_EQ(button(sheet, u"verifyTransferButton"_s), nullptr);
    EXPECT_NE(button(sheet, u"shareInvoiceButton"_s), nullptr);
    EXPECT_NE(button(sheet, u"exportPdfButton"_s), nullptr);
}

// Checks the path through the router: the sheet pushes the verifier route and closes, and the
// transfer that the verifier later pops is still recorded, although the dialog is no longer on
// screen.
TEST_F(InvoiceDetailsSheetTest, aVerifiedTransferFromTheVerifierIsRecordedAfterTheSheetClosed)
{
    const Invoice invoice = sell(u"walk-in-customer"_s, 100);
    const InvoicePaymentRequest earlier {.invoiceId = invoice.id, .amount = 30, .paymentMethod = u"cash"_s};
    testsupport::waitForTask(container().read(invoiceServiceProvider)->recordPayment(earlier));
    // Gives the router a page to stand on, so that the verifier is pushed above it and pop() has
    // somewhere to return to.
    router().go(u"/"_s);
    auto* screen = new QWidget;
    show(screen, desktopSize);
    InvoiceDetailsSheet::showDialog(container(), router(), screen, invoice.id);
    QWidget* dialog = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // openDialog() would match only a KitDialog, while this loop accepts any visible widget of
        // that name. The wait also asks for the button, which shows that the invoice has been
        // loaded into the dialog.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() == u"invoiceDetailsDialog"_s && widget->isVisible())
                dialog = widget;
        }
        return dialog && dialog->findChild<QPushButton*>(u"verifyTransferButton"_s);
    }));
    saveScreenshots(u"invoice-details-dialog"_s);
    // The dialog may be hidden or already deleted by the time it is checked, so it is watched
    // through a guarded pointer, and either outcome counts as closed.
    QPointer<QWidget> dialogGuard(dialog);
    QSignalSpy pushed(&router(), &Router::pushed);
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"verifyTransferButton"_s), Qt::LeftButton);
    // Checked without a wait: the route has to be pushed by the time the click returns.
    ASSERT_EQ(pushed.count(), 1);
    // The signal's first argument is the route. Its extra map tells the verifier which invoice is
    // being paid and how much to expect, 100 - 30 = 70.
    const RouteState verifier = pushed.first().first().value<RouteState>();
    EXPECT_EQ(verifier.path, u"/verify-transfer"_s);
    EXPECT_EQ(verifier.extra.toMap().value(u"invoiceId"_s).toString(), invoice.id);
    EXPECT_EQ(verifier.extra.toMap().value(u"expectedAmount"_s).toDouble(), 70.0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !dialogGuard || !dialogGuard->isVisible(); }))
        << "the sheet closes before the verifier opens";

    // The transfer is 50 and not the expected 70, so that a smaller sum is seen to be taken as it
    // is: 30 + 50 = 80, and the invoice stays partial.
    BankTransaction transfer {};
    transfer.amount = 50;
    transfer.referenceNumber = u"TRX-778"_s;
    // The popped value is the answer the verification has been waiting for since the route was
    // pushed.
    router().pop(QVariant::fromValue(transfer));
    ASSERT_TRUE(testsupport::waitUntil([&] { return storedInvoice(invoice.id).paidAmount == 80.0; }));
    EXPECT_EQ(storedInvoice(invoice.id).status, u"partial"_s);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return messenger().currentText() == u"تم تسجيل دفعة 50.00 ج.س من تحويل بنكك"_s; }));
    // The money went into the bank under the transfer's reference.
    auto db = database();
    // Finds the entry by the transfer's reference and keeps its debit side, which names the
    // account the money went into. Exactly one such line of 50 is expected, so a payment recorded
    // twice would fail here as well.
    const QList<sql::SqlRow> banked = testsupport::waitForTask(db->run([](sql::Executor& executor) {
        return executor.select(
            u"SELECT a.code AS code, l.debit AS debit FROM transactions t "
            "JOIN transaction_lines l ON l.transaction_id = t.id "
            "JOIN accounts a ON a.id = l.account_id WHERE t.reference = 'TRX-778' AND l.debit > 0"_s);
    }));
    ASSERT_EQ(banked.size(), 1);
    EXPECT_EQ(banked.first().read<QString>(u"code"_s), u"1110"_s);
    EXPECT_EQ(banked.first().read<double>(u"debit"_s), 50.0);

    // Closing the verifier without a transfer writes nothing.
    InvoiceDetailsSheet* sheet = openSheet(invoice.id);
    // Started detached because the task cannot finish until the router pops. Waiting for it here
    // would block before the next line could let it go on.
    startDetached(sheet->verifyTransfer(), QStringLiteral("InvoiceDetailsSheetTest::verifyTransfer"));
    // Popped with no value, which stands for a user who leaves the verifier without choosing a
    // transfer.
    router().pop();
    QCoreApplication::processEvents();
    EXPECT_EQ(storedInvoice(invoice.id).paidAmount, 80.0);
}

// The document prints the figures the book stored, which are rounded line by line: three lines of half a cent are
// a cent each and 0.03 in all, and 10 % off 123.45 leaves 111.10 (not 0.01 in all, nor 111.11).
TEST_F(InvoiceDetailsSheetTest, theDocumentPrintsTheLinesAndTotalsTheBookStored)
{
    QList<InvoiceLineInput> lines;
    for (const QString& name : {u"Pin A"_s, u"Pin B"_s, u"Pin C"_s})
        lines.append(InvoiceLineInput {.description = name, .quantity = 1, .unitPrice = 0.005});
    lines.append(
        InvoiceLineInput {.description = u"Lamp"_s, .quantity = 1, .unitPrice = 123.45, .discountPercent = 10});
    const NewInvoice typed {.tenantId = tenantId(), .invoiceType = u"sales"_s, .invoiceDate = now(), .lines = lines};
    // Saved through the repository, without the posting service, so the test deals with rounding
    // and printing alone.
    std::shared_ptr<InvoiceRepository> invoices = container().read(invoiceRepositoryProvider);
    const Invoice stored = testsupport::waitForTask(invoices->createInvoice(typed));
    // The rounded lines add up to 0.03 + 111.10 = 111.13. Adding first and rounding last would
    // give 0.015 + 111.105 = 111.12.
    EXPECT_DOUBLE_EQ(stored.totalAmount, 111.13);
    const std::optional<InvoiceWithLines> shown = testsupport::waitForTask(invoices->getInvoiceWithLines(stored.id));
    ASSERT_TRUE(shown);

    const QByteArray bytes = testsupport::waitForTask(
        PdfService::generateInvoicePdf(InvoiceDetailsActions::pdfData(*shown, std::nullopt)));
    // The bytes are written to a temporary file and read back as text, so the checks see what a
    // reader of the document would see.
    const QString text
        = documentreaders::pdfText(documentreaders::writtenFile(QDir::temp().filePath(u"rounded-lines.pdf"_s), bytes));
    // A lower bound, one for each pin line, because a pin's price may print as the same figure.
    EXPECT_GE(text.count(u"0.01"_s), 3) << text.toStdString();
    // 123.48 is the sum before the discount, 0.03 + 123.45. The discount of 12.345 is rounded to
    // 12.35, which leaves 111.10 for the lamp and 111.13 in all.
    for (const QString& figure : {u"111.10"_s, u"123.48"_s, u"12.35"_s, u"111.13"_s})
        EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"111.11"_s)) << text.toStdString();
}

// An invoice with neither lines nor a contact must still pass through both document actions,
// export and share.
TEST_F(InvoiceDetailsSheetTest, anInvoiceWithoutLinesStillMakesADocumentAndSharesWithoutANumber)
{
    const NewInvoice empty {.tenantId = tenantId(), .invoiceType = u"sales"_s, .invoiceDate = now()};
    const Invoice invoice = testsupport::waitForTask(container().read(invoiceRepositoryProvider)->createInvoice(empty));
    InvoiceDetailsSheet* sheet = openSheet(invoice.id);
    EXPECT_EQ(sheetText(sheet, u"invoiceNoLinesLabel"_s), u"لا توجد بنود"_s);

    QTest::mouseClick(button(sheet, u"exportPdfButton"_s), Qt::LeftButton);
    // This wait is given a limit of its own, because the actions sheet does not appear until the
    // document has been made.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return window().findChild<QWidget*>(u"pdfActionsSheet"_s) != nullptr; }, 20000))
        << messenger().currentText().toStdString();
    EXPECT_EQ(openDialog(u"invoicePdfProgressDialog"_s), nullptr) << "the progress dialog closed first";
    // close() leads to a deletion later on, so a guarded pointer is needed to see it happen. The
    // wait lets the first sheet go before the share button is pressed.
    QPointer<BottomSheet> actions = BottomSheet::of(window().findChild<QWidget*>(u"pdfActionsSheet"_s));
    actions->close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return deletedLater(actions); }));

    QTest::mouseClick(button(sheet, u"shareInvoiceButton"_s), Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return window().findChild<QWidget*>(u"shareOptionsSheet"_s) != nullptr; }));
    QPointer<BottomSheet> share = BottomSheet::of(window().findChild<QWidget*>(u"shareOptionsSheet"_s));
    // The invoice has no contact and so no phone number, yet the WhatsApp choice has to be
    // offered.
    EXPECT_NE(share->findChild<QPushButton*>(u"shareWhatsAppButton"_s), nullptr);
    share->close();
    EXPECT_TRUE(testsupport::waitUntil([&] { return deletedLater(share); }));
}

// Covers the narrow layout, where the sheet sits inside a BottomSheet opened by the list screen,
// so the holder must close and the list must catch up.
TEST_F(InvoiceDetailsSheetTest, onANarrowWindowMarkingPaidClosesTheSheetAndTheCardFollows)
{
    const Invoice invoice = sell(u"walk-in-customer"_s, 75);
    auto* screen = new InvoicesScreen(container(), router());
    show(screen, mobileSize);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == 1; }));
    screen->openInvoice(invoice.id);
    InvoiceDetailsSheet* sheet = nullptr;
    // The sheet exists before its invoice has been read, so the wait goes on until the button is
    // there too.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        sheet = window().findChild<InvoiceDetailsSheet*>();
        return sheet && button(sheet, u"markPaidButton"_s);
    }));
    QPointer<BottomSheet> holder = BottomSheet::of(sheet);
    ASSERT_TRUE(holder);
    QTest::mouseClick(button(sheet, u"markPaidButton"_s), Qt::LeftButton);
    answerMarkPaid(u"markPaidConfirmButton"_s);
    // A holder that is hidden and one that is already deleted both count as closed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !holder || !holder->isVisible(); }));
    // The test asks for no refresh: the list has to pick up the new status by itself.
    EXPECT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().first().invoice.status == u"paid"_s; }));
    EXPECT_EQ(messenger().currentText(), u"تم تحديث حالة الفاتورة"_s);
}

// Checks that a dollar invoice keeps its own currency on the sheet and in the question, and that
// cancelling the question changes nothing.
TEST_F(InvoiceDetailsSheetTest, aDollarInvoiceShowsItsTotalsInDollarsAndMarkingItPaidAsksFirst)
{
    // The rate is in the book before the dollar sale is posted. At 2600 the sale is worth 26000
    // pounds, but the sheet has to show 10.00 USD.
    recordRate(u"USD"_s, u"SDG"_s, 2600, now());
    InvoicePostingRequest sale = request(addContact(u"Khalid"_s), 10);
    sale.currency = u"USD"_s;
    const Invoice invoice
        = testsupport::waitForTask(container().read(invoiceServiceProvider)->createSalesInvoice(sale));
    InvoiceDetailsSheet* sheet = openSheet(invoice.id);
    for (const QString& name : {u"subtotalLabel"_s, u"totalLabel"_s, u"remainingLabel"_s})
        EXPECT_EQ(sheetText(sheet, name), u"10.00 USD"_s) << name.toStdString();
    EXPECT_EQ(sheetText(sheet, u"paidLabel"_s), u"0.00 USD"_s);
    saveScreenshots(u"invoice-sheet-usd"_s);

    // One click does not settle the invoice: the question comes first, and "إلغاء" leaves it as it was.
    QSignalSpy closing(sheet, &InvoiceDetailsSheet::closeRequested);
    QTest::mouseClick(button(sheet, u"markPaidButton"_s), Qt::LeftButton);
    // The question is opened by hand here and not through answerMarkPaid(), because its text is
    // read before it is answered.
    KitDialog* question = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (question = openDialog(u"markPaidDialog"_s)); }));
    EXPECT_TRUE(question->findChildren<QLabel*>().size() > 0);
    bool tellsWhatIsLeft = false;
    // The amount may stand in whichever label of the question, so the labels are searched until
    // one of them contains it.
    for (QLabel* line : question->findChildren<QLabel*>())
        tellsWhatIsLeft = tellsWhatIsLeft || line->text().contains(u"10.00 USD"_s);
    EXPECT_TRUE(tellsWhatIsLeft);
    saveWindowShot(&window(), u"invoice-mark-paid-question"_s);
    EXPECT_NE(storedInvoice(invoice.id).status, u"paid"_s);
    QTest::mouseClick(button(question, u"markPaidCancelButton"_s), Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !openDialog(u"markPaidDialog"_s); }));
    EXPECT_NE(storedInvoice(invoice.id).status, u"paid"_s);
    EXPECT_EQ(closing.count(), 0);

    // Pressed a second time to show that cancelling left the button working, and that confirming
    // now settles the invoice and asks to close.
    QTest::mouseClick(button(sheet, u"markPaidButton"_s), Qt::LeftButton);
    answerMarkPaid(u"markPaidConfirmButton"_s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return closing.count() == 1; }));
    EXPECT_EQ(storedInvoice(invoice.id).status, u"paid"_s);
}

// openSheet() is no use here, since it waits for an invoice to be shown. The end of loading is
// taken from the loaded signal, spied on before the sheet is shown.
TEST_F(InvoiceDetailsSheetTest, anUnknownInvoiceSaysItWasNotFound)
{
    auto* sheet = new InvoiceDetailsSheet(container(), router(), &window(), u"no-such-invoice"_s);
    QSignalSpy loaded(sheet, &InvoiceDetailsSheet::loaded);
    show(sheet, mobileSize);
    ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_TRUE(sheet->findChild<QLabel*>(u"invoiceMissingLabel"_s)->isVisible());
    EXPECT_EQ(sheetText(sheet, u"invoiceMissingLabel"_s), u"لم يتم العثور على الفاتورة"_s);
}

} // namespace
} // namespace ledrovo
