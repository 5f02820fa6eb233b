/*
 * Checks a typed amount and stores it as a payment without letting the accept button close the
 * dialog itself. The accept check validates the text, starts `payAndAccept` detached and returns
 * false; that coroutine runs the write and calls `accept()` after a successful one. The dialog may
 * be gone by then, so it is held in a `QPointer`.
 */
#include "presentation/screens/invoices/InvoicePaymentDialog.h"

#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"
#include "providers/invoices/InvoiceList.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ledrovo
{

namespace
{

// Takes `actions` by value, so the copy stays in this coroutine's frame while the payment is being
// recorded.
QCoro::Task<> storePayment(InvoiceDetailsActions actions, double amount)
{
    co_await actions.recordPayment(amount);
}

QCoro::Task<>
payAndAccept(QPointer<KitDialog> dialog, QPushButton* button, InvoiceDetailsActions actions, double amount)
{
    std::function<QCoro::Task<>()> write = [actions, amount] { return storePayment(actions, amount); };
    WriteMessages messages {InvoicePaymentDialog::tr("تم تسجيل الدفعة"),
                            InvoicePaymentDialog::tr("خطأ: "),
                            QStringLiteral("Error recording an invoice payment")};
    // A false result leaves the dialog as it is, ready for another try.
    const bool saved = co_await runWrite(button, std::move(write), std::move(messages));
    if (saved && dialog)
        dialog->accept();
}

} // namespace

InvoicePaymentDialog::InvoicePaymentDialog(const Invoice& invoice,
                                           int decimals,
                                           InvoiceDetailsActions actions,
                                           QWidget* parent)
    : KitDialog(QStringLiteral("invoicePaymentDialog"), tr("تسجيل دفعة"), IconName::Wallet, Tone::Normal, parent)
{
    addText(tr("المتبقي: ")
            + Formatters::money(InvoiceDetailsActions::remaining(invoice, decimals), invoice.currency, decimals));
    auto* amount = new TextField(
        {QStringLiteral("paymentAmount"), tr("مبلغ الدفعة"), {}, IconName::Wallet, TextField::Script::Latin});
    // Only a hint to on-screen keyboards; it doesn't restrict what is typed, so the text is still
    // checked on accept.
    amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addContent(amount);
    addButton(QStringLiteral("invoicePaymentCancelButton"), tr("إلغاء"), ButtonRole::Cancel);
    QPushButton* confirm = addButton(QStringLiteral("invoicePaymentConfirmButton"), tr("تأكيد"), ButtonRole::Accept);
    // The check starts the write and keeps the dialog open; the write accepts it once the payment is stored.
    setAcceptCheck([this, confirm, amount, decimals, actions = std::move(actions)] {
        const InvoiceDetailsActions::PaymentAmount typed
            = InvoiceDetailsActions::checkPaymentAmount(amount->text(), decimals);
        // Set on each attempt, a valid one included, so the message of an earlier refusal is
        // replaced.
        amount->setError(typed.error);
        if (typed.amount)
            startDetached(payAndAccept(QPointer<KitDialog>(this), confirm, actions, *typed.amount),
                          QStringLiteral("InvoicePaymentDialog::payAndAccept"));
        return false;
    });
}

} // namespace ledrovo
