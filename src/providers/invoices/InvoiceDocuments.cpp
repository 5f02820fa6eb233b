/*
 * Hands an invoice to the PDF and sharing services and returns their tasks directly, adding only
 * the mapping of the invoice and company to the document's data.
 */
#include "providers/invoices/InvoiceDocuments.h"

#include "documents/PdfService.h"
#include "documents/SharingService.h"
#include "providers/invoices/InvoiceDetailsActions.h"

namespace ledrovo::InvoiceDocuments
{

// Not a coroutine itself: pdfData runs on the calling thread during the call, before the service's
// task exists.
QCoro::Task<QByteArray> pdf(InvoiceWithLines invoice, std::optional<Tenant> company)
{
    return PdfService::generateInvoicePdf(InvoiceDetailsActions::pdfData(invoice, company));
}

QString pdfFileName(const QString& invoiceNumber)
{
    return PdfService::invoiceFileName(invoiceNumber);
}

QCoro::Task<> share(InvoiceWithLines invoice)
{
    return SharingService::shareInvoice(std::move(invoice));
}

QCoro::Task<> shareViaWhatsApp(InvoiceWithLines invoice, std::optional<QString> phone)
{
    return SharingService::shareInvoiceViaWhatsApp(std::move(invoice), std::move(phone));
}

} // namespace ledrovo::InvoiceDocuments
