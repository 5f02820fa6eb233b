#pragma once

#include "data/repositories/InvoiceWithLines.h"

class QStackedWidget;
class QWidget;

namespace ledrovo
{

// What the invoice sheet shows of an invoice, above its action buttons: the number, kind and status, the contact,
// dates and currency, the lines, the totals with what is paid and what remains, and the notes.
namespace InvoiceDetailsContent
{

// The sheet's pages before an invoice is shown: a spinner while it is read (0), and the label saying it was not
// found (1), which a failed read fills with the failure.
QStackedWidget* waitingPages();
QWidget* build(const InvoiceWithLines& shown);

} // namespace InvoiceDetailsContent

} // namespace ledrovo
