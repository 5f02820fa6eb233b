/*
 * Reads one invoice, shows it above its action buttons and runs the coroutine behind each button.
 * reload() fills _shown and calls _showInvoice(), which replaces the content page and wires a new
 * footer to the action methods. An action that is finished with the sheet emits closeRequested and
 * leaves it to the holder to close or to read again. The sheet may be deleted while a coroutine
 * waits, so code that goes on after a wait checks a QPointer first or works on copies taken before
 * it.
 */
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/DialogOverlay.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/ConfirmDialog.h"
#include "kit/KitWidgets.h"
#include "kit/WriteAction.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/invoices/InvoiceActionsFooter.h"
#include "presentation/screens/invoices/InvoiceDetailsContent.h"
#include "presentation/screens/invoices/InvoiceDocumentFlows.h"
#include "presentation/screens/invoices/InvoicePaymentDialog.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// The parameter is a copy that lives in the coroutine's own frame. A lambda that was itself the
// coroutine would lose its captures if the lambda object went away during the wait.
QCoro::Task<> storePaidStatus(InvoiceDetailsActions actions)
{
    co_await actions.markAsPaid();
}

// Takes its own copy for the same reason as storePaidStatus().
QCoro::Task<> storePosting(InvoiceDetailsActions actions)
{
    co_await actions.postDraft();
}

} // namespace

InvoiceDetailsSheet::InvoiceDetailsSheet(
    ProviderContainer& container, Router& router, QWidget* anchor, QString invoiceId, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _anchor(anchor)
    , _actions(container, std::move(invoiceId))
{
    setObjectName(QStringLiteral("invoiceDetailsSheet"));
    _pages = InvoiceDetailsContent::waitingPages();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_pages);
    // The pages have to exist by now: a QCoro task starts running as soon as it is called, and
    // reload() switches the page before its first wait.
    startDetached(reload(), QStringLiteral("InvoiceDetailsSheet::reload"));
}

void InvoiceDetailsSheet::showDialog(ProviderContainer& container,
                                     Router& router,
                                     QWidget* anchor,
                                     const QString& invoiceId)
{
    auto* dialog = new QDialog(anchor);
    dialog->setObjectName(QStringLiteral("invoiceDetailsDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMaximumSize(800, 600);
    dialog->resize(800, 600);
    // The sheet gets the outer anchor and not the dialog, because a message after a bank transfer
    // may be shown once the dialog, and the sheet with it, has been deleted.
    auto* sheet = new InvoiceDetailsSheet(container, router, anchor, invoiceId);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet);
    connect(sheet, &InvoiceDetailsSheet::closeRequested, dialog, &QDialog::close);
    DialogOverlay::present(dialog);
    dialog->show();
}

void InvoiceDetailsSheet::showBottomSheet(ProviderContainer& container,
                                          Router& router,
                                          QWidget* anchor,
                                          const QString& invoiceId)
{
    // The height is cut to whole pixels: a window 1001 high gives 700.
    auto* sheet = new InvoiceDetailsSheet(container, router, anchor, invoiceId);
    // Opens at about seven tenths of the window's height.
    sheet->setMinimumHeight(static_cast<int>(anchor->window()->height() * 0.7));
    // The holder is looked up when closing is asked for, as the sheet is not inside one yet. With
    // the sheet as context, the connection ends when the sheet is deleted.
    connect(sheet, &InvoiceDetailsSheet::closeRequested, sheet, [sheet] {
        if (BottomSheet* holder = BottomSheet::of(sheet))
            holder->close();
    });
    startDetached(BottomSheet::show(anchor, sheet), QStringLiteral("BottomSheet::show"));
}

QCoro::Task<> InvoiceDetailsSheet::reload()
{
    QPointer<InvoiceDetailsSheet> self(this);
    // The spinner covers the old content, which stays in the stack until the read has ended.
    _pages->setCurrentIndex(0);
    std::optional<InvoiceWithLines> read;
    QString failure;
    try {
        read = co_await _actions.load();
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Error reading an invoice"), error);
    }
    // No member may be touched before this check, as the sheet can be gone by the time the read
    // ends.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        // Page 1 is the label made by waitingPages(); its "not found" text gives way to the
        // failure.
        auto* missing = qobject_cast<QLabel*>(_pages->widget(1));
        missing->setText(tr("خطأ: ") + failure);
    }
    // After a failed read this is empty, so an invoice shown earlier is dropped and _showInvoice()
    // turns to the message page.
    _shown = read;
    _showInvoice();
    // Sent after a failed or empty read too, so it means that the read has ended, not that an
    // invoice is shown.
    emit loaded();
}

void InvoiceDetailsSheet::_showInvoice()
{
    if (_content) {
        // Runs after a read, never inside a click of the content's own buttons.
        _pages->removeWidget(_content);
        delete _content;
        _content = nullptr;
        // Both buttons were deleted with the content. Null is also what markAsPaid() and
        // postDraft() test before they start.
        _markPaidButton = nullptr;
        _postButton = nullptr;
    }
    if (!_shown) {
        _pages->setCurrentIndex(1);
        return;
    }
    QScrollArea* scroll = scrollingPage(InvoiceDetailsContent::build(*_shown));
    scroll->setObjectName(QStringLiteral("invoiceDetailsScrollArea"));
    _content = new QWidget;
    auto* contentLayout = new QVBoxLayout(_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // The details take the spare height and scroll, while the footer below keeps its own.
    contentLayout->addWidget(scroll, 1);
    contentLayout->addWidget(divider());
    const Invoice& invoice = _shown->invoice;
    auto* actions = new InvoiceActionsFooter(InvoiceDetailsActions::takesPayments(invoice),
                                             InvoiceDetailsActions::isUnpostedDraft(invoice));
    _markPaidButton = actions->markPaidButton();
    _postButton = actions->postButton();
    _wireActions(actions);
    contentLayout->addWidget(actions);
    // Any earlier content has been removed, so this page gets index 2 and the two fixed pages keep
    // 0 and 1.
    _pages->addWidget(_content);
    _pages->setCurrentWidget(_content);
}

void InvoiceDetailsSheet::_wireActions(InvoiceActionsFooter* actions)
{
    // Pairs a footer signal with the method that answers it; the name labels the detached task. A
    // new action needs one more row in the table below.
    struct Wire
    {
        void (InvoiceActionsFooter::*request)();
        QCoro::Task<> (InvoiceDetailsSheet::*run)();
        const char* name;
    };
    const Wire wiring[] {
        {&InvoiceActionsFooter::verifyTransferRequested, &InvoiceDetailsSheet::verifyTransfer, "verifyTransfer"},
        {&InvoiceActionsFooter::recordPaymentRequested, &InvoiceDetailsSheet::recordPayment, "recordPayment"},
        {&InvoiceActionsFooter::markPaidRequested, &InvoiceDetailsSheet::markAsPaid, "markAsPaid"},
        {&InvoiceActionsFooter::postRequested, &InvoiceDetailsSheet::postDraft, "postDraft"},
        {&InvoiceActionsFooter::shareRequested, &InvoiceDetailsSheet::share, "share"},
        {&InvoiceActionsFooter::exportPdfRequested, &InvoiceDetailsSheet::exportPdf, "exportPdf"}};
    // The entry is captured by value because the table is gone when a button is clicked. The
    // connections belong to this footer and end with it, so a rebuilt footer is wired afresh.
    for (const Wire& wire : wiring)
        connect(actions, wire.request, this, [this, wire] {
            startDetached((this->*wire.run)(), QStringLiteral("InvoiceDetailsSheet::") + QLatin1String(wire.name));
        });
}

QCoro::Task<> InvoiceDetailsSheet::verifyTransfer()
{
    if (!_shown)
        co_return;
    // Everything needed after the close is taken out of the sheet here, while _shown is certain to
    // be there.
    const QVariantMap arguments = InvoiceDetailsActions::verifierArguments(_shown->invoice, _shown->decimals);
    // The transfer is typed and told at the decimals of the invoice it pays.
    const int decimals = _shown->decimals;
    // What follows outlives the sheet: it is closed before the verifier opens.
    InvoiceDetailsActions actions = _actions;
    QPointer<QWidget> anchor = _anchor;
    QPointer<InvoiceDetailsSheet> self(this);
    Router& router = _router;
    // A dialog deletes itself and the sheet on closing, so from here on the method uses its locals
    // and not the members.
    emit closeRequested();
    QString location = QStringLiteral("/verify-transfer");
    QVariant extra = arguments;
    const QVariant result = co_await router.push(location, extra);
    const std::optional<BankTransaction> transfer = InvoiceDetailsActions::returnedTransfer(result);
    // Leaving the verifier without a transfer ends the action; nothing is recorded and no message
    // is shown.
    if (!transfer)
        co_return;
    try {
        co_await actions.recordTransferPayment(*transfer);
    } catch (const std::exception& error) {
        const QString text = ErrorMessages::report(QStringLiteral("Error recording a transfer payment"), error);
        if (anchor)
            SnackBarMessenger::of(anchor)->showMessage(tr("خطأ في تسجيل الدفعة: ") + text, Tone::Danger);
        // A payment that failed leads neither to a new read nor to the success message.
        co_return;
    }
    // The sheet is still alive where its holder keeps it, as on the details page, and then has to
    // show the new payment.
    if (self)
        startDetached(self->reload(), QStringLiteral("InvoiceDetailsSheet::reload"));
    if (anchor)
        SnackBarMessenger::of(anchor)->showMessage(tr("تم تسجيل دفعة ") + Formatters::fixed(transfer->amount, decimals)
                                                       + tr(" ج.س من تحويل بنكك"),
                                                   Tone::Success);
}

QCoro::Task<> InvoiceDetailsSheet::recordPayment()
{
    if (!_shown)
        co_return;
    QPointer<InvoiceDetailsSheet> self(this);
    auto* dialog = new InvoicePaymentDialog(_shown->invoice, _shown->decimals, _actions, this);
    const bool isPaid = co_await dialog->answer();
    // A dialog that ends without a payment leaves the sheet open and unchanged.
    if (isPaid && self)
        emit self->closeRequested();
}

QCoro::Task<> InvoiceDetailsSheet::markAsPaid()
{
    if (!_markPaidButton)
        co_return;
    QPointer<InvoiceDetailsSheet> self(this);
    // Settling the whole invoice at once cannot be taken back from here: the user says so first.
    if (_shown) {
        const Invoice& invoice = _shown->invoice;
        ConfirmOptions options {QStringLiteral("markPaid"), tr("تأكيد الدفع")};
        options.lines = {tr("سيتم اعتبار الفاتورة %1 مدفوعة بالكامل.").arg(invoice.invoiceNumber),
                         tr("المتبقي: ")
                             + Formatters::money(InvoiceDetailsActions::remaining(invoice, _shown->decimals),
                                                 invoice.currency,
                                                 _shown->decimals)};
        options.confirmLabel = tr("تم الدفع");
        options.tone = Tone::Success;
        QWidget* parent = this;
        const bool confirmed = co_await ConfirmDialog::ask(parent, options);
        // While the question was open the sheet may have been deleted, or a reload may have
        // removed the button. The button is read from the member again below, since a reload
        // replaces it.
        if (!confirmed || !self || !_markPaidButton)
            co_return;
    }
    // The lambda holds a copy of the actions, so the write does not depend on the sheet.
    std::function<QCoro::Task<>()> write = [actions = _actions] { return storePaidStatus(actions); };
    QPushButton* button = _markPaidButton;
    WriteMessages messages {tr("تم تحديث حالة الفاتورة"), tr("خطأ: "), QStringLiteral("Error marking an invoice paid")};
    const bool saved = co_await runWrite(button, std::move(write), std::move(messages));
    if (saved && self)
        emit self->closeRequested();
}

// Posting asks no question first and does not close the sheet: a successful posting reads the
// invoice again, which rebuilds the footer for its new state. A failed one leaves the content as
// it is.
QCoro::Task<> InvoiceDetailsSheet::postDraft()
{
    if (!_postButton)
        co_return;
    QPointer<InvoiceDetailsSheet> self(this);
    std::function<QCoro::Task<>()> write = [actions = _actions] { return storePosting(actions); };
    QPushButton* button = _postButton;
    WriteMessages messages {
        tr("تم ترحيل الفاتورة وإنشاء القيد المحاسبي"), tr("خطأ: "), QStringLiteral("Error posting a draft invoice")};
    const bool posted = co_await runWrite(button, std::move(write), std::move(messages));
    if (posted && self)
        co_await self->reload();
}

QCoro::Task<> InvoiceDetailsSheet::share()
{
    if (!_shown)
        co_return;
    QWidget* asking = this;
    // Copied because a reload can replace _shown while the sharing is still waiting.
    InvoiceWithLines invoice = *_shown;
    co_await InvoiceDocumentFlows::share(asking, std::move(invoice));
}

QCoro::Task<> InvoiceDetailsSheet::exportPdf()
{
    if (!_shown)
        co_return;
    QWidget* asking = this;
    // The flow gets its own copies of the actions and the invoice, so a reload in the meantime
    // does not change what is exported.
    InvoiceDetailsActions actions = _actions;
    InvoiceWithLines invoice = *_shown;
    co_await InvoiceDocumentFlows::exportPdf(asking, std::move(actions), std::move(invoice));
}

} // namespace ledrovo
