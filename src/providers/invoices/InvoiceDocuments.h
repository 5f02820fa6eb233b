#pragma once

// What the invoice details sheet makes of the invoice it shows: the PDF document with the company's heading, the
// name it is saved under, and the message shared through the share dialog or WhatsApp. Each forwards to the
// documents floor; failures throw as there.
//
//     const std::optional<Tenant> company = co_await actions.companyRow();
//     const QByteArray bytes = co_await InvoiceDocuments::pdf(shown, company);
//     PdfActionsSheet::show(this, InvoiceDocuments::pdfFileName(shown.invoice.invoiceNumber), bytes);

#include "data/database/tables/Tenants.h"
#include "data/repositories/InvoiceWithLines.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace ledrovo::InvoiceDocuments
{

// The A4 document of the invoice (InvoiceDetailsActions::pdfData), laid out off the UI thread.
QCoro::Task<QByteArray> pdf(InvoiceWithLines invoice, std::optional<Tenant> company);
// The file name of the invoice's document, safe for any file system.
QString pdfFileName(const QString& invoiceNumber);
// The share dialog with the invoice message, under "فاتورة " and the invoice number.
QCoro::Task<> share(InvoiceWithLines invoice);
// The invoice message to WhatsApp, addressed to the phone when it is one number.
QCoro::Task<> shareViaWhatsApp(InvoiceWithLines invoice, std::optional<QString> phone);

} // namespace ledrovo::InvoiceDocuments
