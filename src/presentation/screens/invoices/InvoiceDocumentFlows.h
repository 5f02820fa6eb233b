#pragma once

// The two ways an invoice leaves the details sheet: shared as a message (the user picks WhatsApp, addressed to the
// contact's phone, or another application) and exported as a PDF, built under a progress dialog and then offered
// to share, save or preview. What fails is told on the snack bar of the widget that asked, while it is open.
//
//     co_await InvoiceDocumentFlows::exportPdf(this, actions, shownInvoice);

#include "data/repositories/InvoiceWithLines.h"
#include "providers/invoices/InvoiceDetailsActions.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace ledrovo::InvoiceDocumentFlows
{

QCoro::Task<> share(QWidget* asking, InvoiceWithLines invoice);
// Reads the company of the current tenant for the document's heading first.
QCoro::Task<> exportPdf(QWidget* asking, InvoiceDetailsActions actions, InvoiceWithLines invoice);

} // namespace ledrovo::InvoiceDocumentFlows
