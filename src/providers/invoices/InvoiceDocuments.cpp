#include "providers/invoices/InvoiceDocuments.h"

#include "documents/PdfService.h"
#include "documents/SharingService.h"
#include "providers/invoices/InvoiceDetailsActions.h"

namespace ledrovo::InvoiceDocuments
{

QCoro::Task<QByteArray> pdf(InvoiceWithLines invoice, std::optional<Tenant> company)
{
    InvoicePdfData document = InvoiceDetailsActions::pdfData(invoice, company);
    co_return co_await PdfService::generateInvoicePdf(std::move(document));
}

QString pdfFileName(const QString& invoiceNumber)
{
    return PdfService::invoiceFileName(invoiceNumber);
}

QCoro::Task<> share(InvoiceWithLines invoice)
{
    co_await SharingService::shareInvoice(std::move(invoice));
}

QCoro::Task<> shareViaWhatsApp(InvoiceWithLines invoice, std::optional<QString> phone)
{
    co_await SharingService::shareInvoiceViaWhatsApp(std::move(invoice), std::move(phone));
}

} // namespace ledrovo::InvoiceDocuments
