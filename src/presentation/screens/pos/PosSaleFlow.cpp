/*
 * Leads a sale from the cart sheet through the checkout sheet to its outcome. The cart sheet
 * closes with true to ask for the checkout, whose callback brings the result to _finishSale(),
 * which closes the sheet, shows the outcome and emits saleFinished. The flow is a child of its
 * host, so after each wait a QPointer to the flow also tells whether the host is still there.
 */
#include "presentation/screens/pos/PosSaleFlow.h"

#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/KitDialog.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/pos/PosCartPanel.h"
#include "presentation/screens/pos/PosCheckoutSheet.h"
#include "presentation/screens/pos/PosSheets.h"
#include "providers/pos/PosProviders.h"

#include <QPointer>

namespace ledrovo
{

PosSaleFlow::PosSaleFlow(ProviderContainer& container, QWidget* host)
    : QObject(host)
    , _container(container)
    , _host(host)
{
}

QCoro::Task<> PosSaleFlow::showCartSheet()
{
    auto* panel = new PosCartPanel(_container);
    panel->setMinimumHeight(_host->window()->height() * 9 / 10 - AppBar::heightPixels);
    // Only this path closes the sheet with true here; a result that converts to false ends the
    // flow without a checkout.
    connect(panel, &PosCartPanel::checkoutRequested, panel, [panel] { BottomSheet::of(panel)->close(true); });
    const QPointer<PosSaleFlow> self(this);
    const QVariant result = co_await BottomSheet::show(_host, panel);
    if (self && result.toBool())
        co_await openCheckout();
}

QCoro::Task<> PosSaleFlow::openCheckout()
{
    // A copy, so the sheet keeps the amounts it opened with even if the cart changes.
    const PosCartState snapshot = _container.read(posCartProvider);
    if (snapshot.isEmpty() || snapshot.isProcessing)
        co_return;
    const QPointer<PosSaleFlow> self(this);
    auto* sheet = new PosCheckoutSheet(_container, snapshot, [self](const PosSaleResult& result) {
        if (self)
            self->_finishSale(result);
    });
    sheet->setMinimumHeight(_host->window()->height() * 7 / 10 - AppBar::heightPixels);
    co_await BottomSheet::show(_host, sheet);
}

void PosSaleFlow::_finishSale(const PosSaleResult& result)
{
    const QList<BottomSheet*> sheets = _host->window()->findChildren<BottomSheet*>();
    for (BottomSheet* sheet : sheets) {
        // Sheets are told apart by their content, so another open sheet stays.
        if (qobject_cast<PosCheckoutSheet*>(sheet->content()))
            sheet->close();
    }
    if (result.success)
        startDetached(_showSuccess(result), QStringLiteral("PosScreen::_showSuccess"));
    else
        SnackBarMessenger::of(_host)->showMessage(result.errorMessage.value_or(tr("فشل إتمام البيع")), Tone::Danger);
    emit saleFinished(result);
}

// The result is taken by value: the caller's reference may be gone before the dialog is answered.
QCoro::Task<> PosSaleFlow::_showSuccess(PosSaleResult result)
{
    KitDialog* dialog = PosSheets::saleSuccessDialog(result, _host);
    const QPointer<PosSaleFlow> self(this);
    const bool print = co_await dialog->answer();
    // No receipt is produced yet: the cashier is told it is being prepared.
    if (self && print)
        SnackBarMessenger::of(_host)->showMessage(tr("جاري إعداد الإيصال..."));
}

} // namespace ledrovo
