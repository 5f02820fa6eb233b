/*
 * Runs the debts screen's dialogs as coroutines: each builds a KitDialog over the parent, then
 * suspends until the dialog is answered. In the three that store a record, the accept check reads
 * the fields, refuses a draft that does not pass, and otherwise starts the write as a detached
 * task and still returns false, leaving writeAndClose() to close the dialog once the write is
 * through. The other two write nothing: one returns the chosen report type, the other shows a debt
 * and can send a reminder. The container is held by reference across these waits, so it has to
 * outlive both the dialogs and the writes they start.
 */
#include "presentation/screens/debts/DebtDialogs.h"

#include "data/errors/ErrorMessages.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/FormDialog.h"
#include "kit/FormField.h"
#include "kit/KitDialog.h"
#include "kit/KitWidgets.h"
#include "kit/TextField.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/debts/DebtForm.h"
#include "providers/DatabaseProviders.h"
#include "providers/contacts/ContactWrites.h"
#include "providers/debts/DebtEntry.h"
#include "providers/debts/DebtForms.h"
#include "providers/debts/DebtWrites.h"
#include "providers/documents/Documents.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ledrovo::DebtDialogs
{

namespace
{

QString debtDialogsText(const char* text)
{
    return QCoreApplication::translate("DebtDialogs", text);
}

// The label is what the user reads and may be translated; the value is kept as item data and is
// what gets stored. Callers read currentData(), so a change of wording or language does not alter
// the records. The first pair is selected unless the caller picks another.
QComboBox* choices(const QString& objectName, const QList<std::pair<QString, QString>>& labelsAndValues)
{
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    for (const auto& [label, value] : labelsAndValues)
        box->addItem(label, value);
    return box;
}

// Sends the reminder and tells a failure on the window that asked: the details dialog has closed by then.
QCoro::Task<> sendReminder(QPointer<QWidget> anchor, DebtWithContact debt)
{
    const std::optional<QString> phone = debt.contact ? debt.contact->phone : std::nullopt;
    // The task runs detached, with no caller waiting for its result, so a failure has to be caught
    // and told here. The debt is a parameter by value and lives in the coroutine's frame, which
    // keeps it valid while the sending is suspended.
    try {
        QCoro::Task<> sending = Documents::shareDebtReminderViaWhatsApp(debt.contact, debt.debt, phone, debt.decimals);
        co_await std::move(sending);
    } catch (const std::exception& error) {
        const QString text = ErrorMessages::report(QStringLiteral("Error sending a debt reminder"), error);
        // Tested after the wait, since the window may have been destroyed while the message was
        // being sent; the error has been reported by then either way.
        if (anchor)
            SnackBarMessenger::of(anchor)->showMessage(debtDialogsText("خطأ: ") + text, Tone::Danger);
    }
}

} // namespace

// `debtType` is taken by value because a reference to a caller's temporary could dangle once the
// coroutine suspends.
QCoro::Task<bool> addDebt(ProviderContainer& container, QWidget* parent, QString debtType)
{
    // One moment serves both the date the form starts with and the reading at save. A dialog
    // opened at 23:58 and saved at 00:03 still passes on the evening it was opened, not the next
    // day.
    const QDateTime opened = Clock::now();
    auto* dialog = new KitDialog(
        QStringLiteral("addDebtDialog"), debtDialogsText("دين جديد"), IconName::Add, Tone::Normal, parent);
    const DebtForm form = DebtForm::create(container, debtType, opened.date());
    form.addTo(dialog);
    dialog->addButton(
        QStringLiteral("addDebtDialogCancelButton"), debtDialogsText("إلغاء"), KitDialog::ButtonRole::Cancel);
    QPushButton* save = dialog->addButton(
        QStringLiteral("addDebtDialogAcceptButton"), debtDialogsText("حفظ"), KitDialog::ButtonRole::Accept);

    // The detached write can outlast the dialog. The QPointer turns null when the dialog is
    // destroyed, where a plain pointer would dangle.
    QPointer<KitDialog> guard(dialog);
    // Runs when the accept button is pressed. The tenant is read at that moment, not when the
    // dialog opened, and the form is captured by copy because the local one belongs to the
    // coroutine.
    dialog->setAcceptCheck([&container, guard, save, form, opened] {
        const std::optional<NewDebt> debt = form.read(container.read(currentTenantIdProvider), opened);
        if (!debt)
            return false;
        // The lambda carries its own copy of the debt: the optional above is gone as soon as this
        // check returns, while the write goes on. Wrapping it in a function also means that
        // nothing is written until writeAndClose() calls it.
        std::function<QCoro::Task<>()> write
            = [&container, debt = *debt] { return DebtWrites::addDebt(container, debt); };
        startDetached(
            writeAndClose(
                guard, save, std::move(write), {{}, debtDialogsText("خطأ: "), QStringLiteral("Error saving debt")}),
            QStringLiteral("DebtDialogs::writeAndClose"));
        // False although the draft passed: true would accept the dialog before the write is known
        // to have succeeded, and a failure would then have no form left to correct and send again.
        return false;
    });
    co_return co_await dialog->answer();
}

QCoro::Task<bool> recordPayment(ProviderContainer& container, QWidget* parent, DebtWithContact debt)
{
    // The amount left as it stood when the dialog opened. It serves the text, the starting value
    // of the field and the check at save, so the payment is measured against the figure the user
    // saw.
    const double remaining = debt.debt.remainingAmount;
    auto* dialog = new KitDialog(
        QStringLiteral("recordPaymentDialog"), debtDialogsText("تسجيل سداد"), IconName::Wallet, Tone::Normal, parent);
    QWidget* left = dialog->addText(debtDialogsText("المبلغ المتبقي: ")
                                    + DebtEntry::amountWithCurrency(remaining, debt.debt.currency, debt.decimals));
    setTextStyle(left, TextStyle::TitleMedium);
    auto* amount
        = new TextField({QStringLiteral("paymentAmount"), debtDialogsText("مبلغ السداد"), {}, IconName::Wallet});
    // A hint for on-screen keyboards; it does not stop other characters from being typed or
    // pasted, so the text still has to go through DebtPaymentForm::read().
    amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Starts at the whole remaining amount, in the currency's number of decimals: saving at once
    // asks to settle the debt in full, and a part payment is typed over it.
    amount->setText(Formatters::fixed(remaining, debt.decimals));
    auto* method = choices(QStringLiteral("paymentMethodComboBox"),
                           {{debtDialogsText("نقدي"), QStringLiteral("cash")},
                            {debtDialogsText("تحويل بنكي"), QStringLiteral("bank")},
                            {debtDialogsText("موبايل موني"), QStringLiteral("mobile")}});
    auto* notes = new TextField({QStringLiteral("paymentNotes"), debtDialogsText("ملاحظات"), {}, IconName::Edit});
    dialog->addContent(amount);
    dialog->addContent(new FormField(QStringLiteral("paymentMethod"), debtDialogsText("طريقة الدفع"), method));
    dialog->addContent(notes);
    dialog->addButton(
        QStringLiteral("recordPaymentDialogCancelButton"), debtDialogsText("إلغاء"), KitDialog::ButtonRole::Cancel);
    QPushButton* save = dialog->addButton(
        QStringLiteral("recordPaymentDialogAcceptButton"), debtDialogsText("تسجيل"), KitDialog::ButtonRole::Accept);

    QPointer<KitDialog> guard(dialog);
    // The fields are captured as plain pointers, which holds because they are the dialog's content
    // and the check runs while it is open. From the debt just its id, its decimals and the
    // remaining amount are needed.
    dialog->setAcceptCheck(
        [&container, guard, save, amount, method, notes, remaining, decimals = debt.decimals, debtId = debt.debt.id] {
            const DebtPaymentDraft draft {
                .amount = amount->text(), .paymentMethod = method->currentData().toString(), .notes = notes->text()};
            // Unlike a new debt, a payment takes the time of the press, so each try after a
            // refused draft gets a fresh one.
            const DebtPaymentReading reading = DebtPaymentForm::read(draft, debtId, remaining, decimals, Clock::now());
            // Both errors are set on each press, before the result is tested, so a message from an
            // earlier try is replaced once its field has been corrected.
            amount->setError(reading.amountError);
            notes->setError(reading.notesError);
            if (!reading.payment)
                return false;
            std::function<QCoro::Task<>()> write
                = [&container, payment = *reading.payment] { return DebtWrites::recordPayment(container, payment); };
            startDetached(writeAndClose(guard,
                                        save,
                                        std::move(write),
                                        {debtDialogsText("تم تسجيل السداد"),
                                         debtDialogsText("خطأ: "),
                                         QStringLiteral("Error recording a debt payment")}),
                          QStringLiteral("Recording a debt payment"));
            // As for a new debt, the dialog stays open until the write itself closes it.
            return false;
        });
    co_return co_await dialog->answer();
}

QCoro::Task<bool> addContact(ProviderContainer& container, QWidget* parent)
{
    auto* dialog = new KitDialog(
        QStringLiteral("addContactDialog"), debtDialogsText("إضافة جهة اتصال"), IconName::Person, Tone::Normal, parent);
    auto* name = new TextField({QStringLiteral("quickContactName"), debtDialogsText("الاسم"), {}, IconName::Person});
    // The phone field is marked as Latin script, since digits and a leading plus would otherwise
    // be laid out among right-to-left text.
    auto* phone = new TextField({QStringLiteral("quickContactPhone"),
                                 debtDialogsText("رقم الهاتف"),
                                 {},
                                 IconName::Phone,
                                 TextField::Script::Latin});
    phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    auto* type = choices(QStringLiteral("quickContactTypeComboBox"),
                         {{debtDialogsText("عميل"), QStringLiteral("customer")},
                          {debtDialogsText("مورد"), QStringLiteral("vendor")},
                          {debtDialogsText("عميل ومورد"), QStringLiteral("both")}});
    // A contact added while entering a debt is most often someone the business owes.
    type->setCurrentIndex(type->findData(QStringLiteral("vendor")));
    dialog->addContent(name);
    dialog->addContent(phone);
    dialog->addContent(new FormField(QStringLiteral("quickContactType"), debtDialogsText("النوع"), type));
    dialog->addButton(
        QStringLiteral("addContactDialogCancelButton"), debtDialogsText("إلغاء"), KitDialog::ButtonRole::Cancel);
    QPushButton* save = dialog->addButton(
        QStringLiteral("addContactDialogAcceptButton"), debtDialogsText("حفظ"), KitDialog::ButtonRole::Accept);

    QPointer<KitDialog> guard(dialog);
    // The same course as for a payment: read the draft, show or clear the error under each field,
    // and start the write if a contact came out of it. The type has no error to show because it
    // comes from a fixed list.
    dialog->setAcceptCheck([&container, guard, save, name, phone, type] {
        const QuickContactDraft draft {
            .name = name->text(), .phone = phone->text(), .contactType = type->currentData().toString()};
        const QuickContactReading reading = QuickContactForm::read(draft, container.read(currentTenantIdProvider));
        name->setError(reading.nameError);
        phone->setError(reading.phoneError);
        if (!reading.contact)
            return false;
        // As the contacts screen adds one: its code, and queued in the same shape.
        std::function<QCoro::Task<>()> write
            = [&container, contact = *reading.contact] { return ContactWrites::create(container, contact); };
        // Detached because an accept check has to return a plain bool at once and cannot wait for
        // the database.
        startDetached(writeAndClose(guard,
                                    save,
                                    std::move(write),
                                    {{}, debtDialogsText("خطأ: "), QStringLiteral("Error adding a contact")}),
                      QStringLiteral("DebtDialogs::writeAndClose"));
        return false;
    });
    co_return co_await dialog->answer();
}

QCoro::Task<std::optional<QString>> chooseReportType(QWidget* parent)
{
    auto* dialog = new KitDialog(QStringLiteral("debtReportDialog"),
                                 debtDialogsText("تصدير تقرير الديون"),
                                 IconName::Print,
                                 Tone::Normal,
                                 parent);
    dialog->addText(debtDialogsText("اختر نوع التقرير للتصدير"));
    // Shared between this coroutine and the two button handlers, so the string stays valid for
    // whichever of them lives longest.
    auto chosen = std::make_shared<QString>();
    QPushButton* receivable = dialog->addButton(QStringLiteral("debtReportReceivableButton"),
                                                debtDialogsText("ديون لك (مدينون)"),
                                                KitDialog::ButtonRole::Accept);
    Tones::apply(receivable, Tone::Success);
    QPushButton* payable = dialog->addButton(QStringLiteral("debtReportPayableButton"),
                                             debtDialogsText("ديون عليك (دائنون)"),
                                             KitDialog::ButtonRole::Accept);
    Tones::apply(payable, Tone::Danger);
    dialog->addButton(
        QStringLiteral("debtReportCancelButton"), debtDialogsText("إلغاء"), KitDialog::ButtonRole::Cancel);
    // Both report buttons have the Accept role, so the answer says that one was pressed but not
    // which. `pressed` comes before `clicked`, so the choice is stored before a click can end the
    // dialog: pressing the payable button first stores "payable", then the answer is true and
    // "payable" is returned.
    QObject::connect(receivable, &QPushButton::pressed, dialog, [chosen] { *chosen = QStringLiteral("receivable"); });
    QObject::connect(payable, &QPushButton::pressed, dialog, [chosen] { *chosen = QStringLiteral("payable"); });
    const bool accepted = co_await dialog->answer();
    // The empty test covers a dialog accepted without a press on either report button: that counts
    // as no choice rather than as a report of an empty type.
    if (!accepted || chosen->isEmpty())
        co_return std::nullopt;
    co_return *chosen;
}

QCoro::Task<> showDetails(QWidget* parent, DebtWithContact debt)
{
    auto* dialog = new KitDialog(
        QStringLiteral("debtDetailsDialog"), debtDialogsText("تفاصيل الدين"), IconName::Info, Tone::Normal, parent);
    dialog->addText(debtDialogsText("جهة الاتصال: ") + DebtEntry::contactName(debt));
    dialog->addText(debtDialogsText("المبلغ الأصلي: ")
                    + DebtEntry::amountWithCurrency(debt.debt.originalAmount, debt.debt.currency, debt.decimals));
    QWidget* remaining = dialog->addText(
        debtDialogsText("المبلغ المتبقي: ")
            + DebtEntry::amountWithCurrency(debt.debt.remainingAmount, debt.debt.currency, debt.decimals),
        true);
    // The colours agree with the report buttons: red for what the business owes, green for what it
    // is owed.
    Tones::apply(remaining, DebtEntry::isPayable(debt.debt) ? Tone::Danger : Tone::Success);
    if (debt.debt.description)
        dialog->addText(debtDialogsText("الوصف: ") + *debt.debt.description);
    // The Cancel role lets the press close the dialog without a check, and the sending goes on
    // behind it. The answer is not used here, so it does not matter that sending a reminder counts
    // as a cancel.
    QPushButton* remind = dialog->addButton(
        QStringLiteral("debtReminderButton"), debtDialogsText("إرسال تذكير عبر واتساب"), KitDialog::ButtonRole::Cancel);
    Tones::apply(remind, Tone::Success);
    remind->setIcon(Icons::icon(IconName::Chat));
    // The lambda takes its own copy of the debt and a guarded pointer to the parent, and hands
    // both to the task, because the dialog and this coroutine may be finished before the reminder
    // is sent. The connection itself ends with the button.
    QObject::connect(remind, &QPushButton::clicked, [anchor = QPointer<QWidget>(parent), debt] {
        startDetached(sendReminder(anchor, debt), QStringLiteral("Sending a debt reminder"));
    });
    dialog->addButton(
        QStringLiteral("debtDetailsCloseButton"), debtDialogsText("إغلاق"), KitDialog::ButtonRole::Cancel);
    // Waiting keeps the caller suspended while the sheet is open; there is no result to pass on.
    co_await dialog->answer();
}

} // namespace ledrovo::DebtDialogs
