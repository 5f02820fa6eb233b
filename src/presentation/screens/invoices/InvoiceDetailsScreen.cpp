#include "presentation/screens/invoices/InvoiceDetailsScreen.h"

#include "core/widgets/PageScaffold.h"
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"

#include <QVBoxLayout>

namespace ledrovo
{

// The router puts its own back button on the app bar when the page was pushed.
InvoiceDetailsScreen::InvoiceDetailsScreen(ProviderContainer& container,
                                           Router& router,
                                           const QString& invoiceId,
                                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceDetailsScreen"));
    auto* page = new PageScaffold(tr("الفواتير"), this);
    _sheet = new InvoiceDetailsSheet(container, router, this, invoiceId);
    page->setBody(_sheet);
    page->showContent();
    // On a page of its own the sheet stays after an action and shows the invoice as it is now stored.
    connect(_sheet, &InvoiceDetailsSheet::closeRequested, _sheet, [this] { _sheet->reload(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace ledrovo
