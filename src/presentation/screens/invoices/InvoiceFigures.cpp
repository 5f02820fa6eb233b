/*
 * Picks the stack page that fits the state of the totals and fills the labels by position,
 * stopping at the shorter of the labels and the three texts.
 */
#include "presentation/screens/invoices/InvoiceFigures.h"

#include "providers/invoices/InvoiceList.h"

#include <QLabel>
#include <QStackedWidget>

namespace ledrovo::InvoiceFigures
{

void show(QStackedWidget* stack, Pages pages, const QList<QLabel*>& labels, const AsyncValue<InvoiceListTotals>& stats)
{
    // Leaves the old figures untouched during a new read, so they don't flicker to the waiting
    // page.
    if (stats.isLoading() && stack->currentIndex() == pages.figures)
        return;
    const InvoiceListTotals* figures = stats.valueOrNull();
    stack->setCurrentIndex(figures ? pages.figures : stats.hasError() ? pages.failed : pages.waiting);
    if (!figures)
        return;
    const InvoiceList::ShownTotals shown = InvoiceList::shownTotals(*figures);
    const QStringList texts {shown.sales, shown.purchases, shown.outstanding};
    for (int index = 0; index < labels.size() && index < texts.size(); ++index)
        labels.at(index)->setText(texts.at(index));
}

} // namespace ledrovo::InvoiceFigures
