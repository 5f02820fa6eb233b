/*
 * Hosts the invoice form in a page and connects it to routing and saving. The notifier holds the
 * state; each change of it runs _render, which updates the app bar and switches between loading
 * and content. Resizing runs _applyLayout, which replaces the body only when the width crosses
 * between narrow and wide. Both the app bar button and the layout's buttons end in _save, which
 * awaits the write, shows a refusal or leaves the form.
 */
#include "presentation/screens/invoiceform/InvoiceFormScreen.h"

#include "gui/router/Router.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Tone.h"
#include "kit/AppBar.h"
#include "kit/BusyButton.h"
#include "kit/FormGuard.h"
#include "kit/PageScaffold.h"
#include "kit/ResponsiveContext.h"
#include "kit/WriteAction.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/invoiceform/InvoiceFormLayout.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace ledrovo
{

InvoiceFormScreen::InvoiceFormScreen(ProviderContainer& container,
                                     Router& router,
                                     std::optional<QString> invoiceId,
                                     std::optional<QString> invoiceType,
                                     QWidget* parent)
    : QWidget(parent)
    , _router(router)
    , _notifier(new InvoiceFormNotifier(container, std::move(invoiceId), std::move(invoiceType), this))
{
    setObjectName(QStringLiteral("invoiceFormScreen"));
    _page = new PageScaffold(QString(), this);
    _appBarSaveButton = new BusyButton(QString(), IconName::Check);
    _appBarSaveButton->setObjectName(QStringLiteral("appBarSaveButton"));
    _appBarSaveButton->setProperty("variant", QStringLiteral("text"));
    _appBarSaveButton->setToolTip(tr("حفظ الفاتورة"));
    _page->addAction(_appBarSaveButton);
    new FormGuard(this, {_appBarSaveButton});
    connect(_appBarSaveButton, &QPushButton::clicked, this, [this] { _save(_appBarSaveButton, false); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
    connect(_notifier, &StateNotifierBase::stateChanged, this, &InvoiceFormScreen::_render);
    // The page and the app bar button must exist by now, because _applyLayout and _render both use
    // them. With _layout still null, this call builds the first layout.
    _applyLayout();
    _render();
}

void InvoiceFormScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void InvoiceFormScreen::_applyLayout()
{
    const bool isWide = ResponsiveContext::of(this).useDesktopLayout();
    // Most resizes stay within one width class; returning here keeps the widgets, and with them
    // the focus and cursor, in place.
    if (_layout && _layout->isWide() == isWide)
        return;
    // Everything typed lives in the notifier, so the other layout starts where this one was.
    _layout = new InvoiceFormLayout(_notifier, isWide);
    connect(_layout, &InvoiceFormLayout::saveRequested, this, &InvoiceFormScreen::_save);
    connect(_layout, &InvoiceFormLayout::cancelRequested, this, [this] { _router.pop(); });
    connect(_layout, &InvoiceFormLayout::addContactRequested, this, [this] {
        startDetached(_router.push(QStringLiteral("/contacts/new")), QStringLiteral("Opening a page"));
    });
    _page->setBody(_layout);
    // Once more inside the window, which gives the layout its reading direction.
    _layout->render();
    _page->setAppBarVisible(!isWide);
    _render();
}

void InvoiceFormScreen::_render()
{
    const InvoiceFormState& state = _notifier->state();
    // The app bar is shown only with the narrow layout, so the title is asked for in its narrow
    // wording whatever the width.
    _page->appBar()->setTitle(InvoiceFormLayout::title(state, false));
    _appBarSaveButton->setBusy(state.isSaving);
    _appBarSaveButton->setVisible(state.isNew());
    if (state.isLoading)
        _page->showLoading();
    else
        _page->showContent();
}

void InvoiceFormScreen::_save(QAbstractButton* button, bool asDraft)
{
    // A second press during a running save is dropped, so it cannot start another write.
    if (_notifier->state().isSaving)
        return;
    QPointer<InvoiceFormNotifier> notifier(_notifier);
    auto outcome = std::make_shared<InvoiceSaveOutcome>();
    // The task reports through the shared outcome, since it returns nothing itself; run reads the
    // result after the write ends.
    auto write = [notifier, asDraft, outcome]() -> QCoro::Task<> {
        if (!notifier)
            co_return;
        *outcome = co_await notifier->save(asDraft);
    };
    // The success text stays empty because the wording depends on draft or posted and is shown
    // further down.
    const WriteMessages messages {
        .success = {}, .failurePrefix = tr("خطأ: "), .logContext = QStringLiteral("Error saving an invoice")};
    // This coroutine outlives _save, so the lambda captures nothing: its parameters are kept in
    // the coroutine's own frame, while captures would go with the local lambda.
    const auto run = [](QPointer<InvoiceFormScreen> screen,
                        QAbstractButton* pressed,
                        std::function<QCoro::Task<>()> work,
                        WriteMessages said,
                        std::shared_ptr<InvoiceSaveOutcome> result,
                        bool isDraft) -> QCoro::Task<> {
        const bool isWritten = co_await runWrite(pressed, std::move(work), std::move(said));
        // The screen may have been destroyed during the wait, so it is checked before any use.
        if (!screen || !isWritten)
            co_return;
        screen->_render();
        // Looked up before leaving, while the screen is still in its window.
        QPointer<SnackBarMessenger> messenger(SnackBarMessenger::of(screen));
        // A write can finish without an error and still not save; the refusal is then shown and
        // the form stays open with its entries.
        if (!result->isSaved()) {
            if (!result->refusal.isEmpty() && messenger)
                messenger->showMessage(result->refusal);
            co_return;
        }
        // The message outlives the form: it shows over the page below.
        const QString saved = isDraft ? tr("تم حفظ الفاتورة كمسودة") : tr("تم حفظ الفاتورة وإنشاء القيد المحاسبي");
        // With no page to go back to, pop returns false and the invoice list is opened instead.
        if (!screen->_router.pop())
            screen->_router.go(QStringLiteral("/invoices"));
        if (messenger)
            messenger->showMessage(saved, Tone::Success);
    };
    startDetached(run(QPointer<InvoiceFormScreen>(this), button, std::move(write), messages, outcome, asDraft),
                  QStringLiteral("InvoiceFormScreen::_save"));
}

} // namespace ledrovo
