/*
 * Builds the waiting indicator for either width and returns it without a parent.
 */
#include "presentation/screens/invoiceform/InvoiceFormParts.h"

#include "gui/ui/CircularProgressIndicator.h"

#include <QProgressBar>

namespace ledrovo::InvoiceFormParts
{

QWidget* loadingIndicator(bool isWide)
{
    if (isWide)
        return new CircularProgressIndicator;
    auto* bar = new QProgressBar;
    // An empty range makes the bar run without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    return bar;
}

} // namespace ledrovo::InvoiceFormParts
