#pragma once

// The three invoice figures (sales, purchases, what is unpaid) on a stack of pages, as the wide strip and the narrow
// card show them.

#include "data/repositories/InvoiceListReader.h"
#include "platform/state/AsyncValue.h"

#include <QList>

class QLabel;
class QStackedWidget;

namespace ledrovo::InvoiceFigures
{

// The pages of the stack: while the figures load, after a failure, and the page of the figures' labels.
struct Pages
{
    int waiting = 0;
    int failed = 0;
    int figures = 0;
};

// The figures once they arrive, kept on show while a new read is on its way; otherwise the waiting or failed page.
// `labels` take the sales, the purchases and what is unpaid, in that order.
void show(QStackedWidget* stack, Pages pages, const QList<QLabel*>& labels, const AsyncValue<InvoiceListTotals>& stats);

} // namespace ledrovo::InvoiceFigures
