#include "kit/WriteAction.h"

#include "gui/ui/SnackBarMessenger.h"
#include "kit/FailureWording.h"
#include "kit/FormGuard.h"
#include "kit/KitDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>

namespace ledrovo
{

QCoro::Task<bool> runWrite(QAbstractButton* button, std::function<QCoro::Task<>()> write, WriteMessages messages)
{
    if (!button->isEnabled())
        co_return false;
    QPointer<QAbstractButton> guard(button);
    // The main window outlives the page: the outcome is told even when the page closed meanwhile.
    // A button inside a dialog tells the window that opened the dialog, which outlives it.
    QWidget* outermost = button->window();
    while (outermost->parentWidget())
        outermost = outermost->parentWidget()->window();
    QPointer<QWidget> window(outermost);
    // A button of a dialog says the failure in the dialog too: it stays open over the window's messenger.
    QPointer<KitDialog> dialog;
    for (QWidget* above = button->parentWidget(); above && !dialog; above = above->parentWidget())
        dialog = qobject_cast<KitDialog*>(above);
    button->setEnabled(false);
    QString failure;
    try {
        co_await write();
    } catch (const std::exception&) {
        failure = FailureWording::report(messages.logContext, std::current_exception());
    }
    if (guard)
        guard->setEnabled(true);
    if (!failure.isEmpty()) {
        const QString prefix = messages.failurePrefix.isEmpty()
            ? QCoreApplication::translate("WriteAction", "حدث خطأ: ")
            : messages.failurePrefix;
        if (dialog && dialog->isVisible())
            dialog->showFailure(prefix + failure);
        if (window)
            SnackBarMessenger::of(window)->showMessage(prefix + failure, Tone::Danger);
        co_return false;
    }
    // The form the button saved holds nothing unsaved any more: leaving it now asks nothing.
    if (guard)
        if (FormGuard* form = FormGuard::of(guard))
            form->markSaved();
    if (window && !messages.success.isEmpty())
        SnackBarMessenger::of(window)->showMessage(messages.success, Tone::Success);
    co_return true;
}

} // namespace ledrovo
