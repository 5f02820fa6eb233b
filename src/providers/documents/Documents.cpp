/*
 * Passes each request from a screen to the PDF, Excel or sharing service and hands back that
 * service's own task. None of these functions is a coroutine, so nothing is suspended here and no
 * state is kept. What a task needs has to be moved on, or turned into print data, before the task
 * is returned, because the parameters here end with the call.
 */
#include "providers/documents/Documents.h"

#include "documents/ExcelService.h"
#include "documents/PdfService.h"
#include "documents/SharingService.h"
#include "providers/invoices/InvoiceDetailsActions.h"

namespace ledrovo::Documents
{

QCoro::Task<QByteArray> invoicePdf(InvoiceWithLines invoice, std::optional<Tenant> company)
{
    // pdfData runs to its end on the caller's thread before the service is called, so an exception
    // from it leaves this call itself and not the awaited task.
    return PdfService::generateInvoicePdf(InvoiceDetailsActions::pdfData(invoice, company));
}

QString invoicePdfFileName(const QString& invoiceNumber)
{
    return PdfService::invoiceFileName(invoiceNumber);
}

QCoro::Task<> shareInvoice(InvoiceWithLines invoice)
{
    return SharingService::shareInvoice(std::move(invoice));
}

QCoro::Task<> shareInvoiceViaWhatsApp(InvoiceWithLines invoice, std::optional<QString> phone)
{
    return SharingService::shareInvoiceViaWhatsApp(std::move(invoice), std::move(phone));
}

QCoro::Task<QByteArray> dailySummaryPdf(DailySummaryPdfData summary)
{
    return PdfService::generateDailySummaryPdf(std::move(summary));
}

QString dailySummaryFileName(const QDate& day)
{
    return PdfService::dailySummaryFileName(day);
}

QCoro::Task<QByteArray> debtsReportPdf(QList<DebtPdfData> debts, QString debtType, double total)
{
    return PdfService::generateDebtsReportPdf(std::move(debts), std::move(debtType), total);
}

QString debtsReportFileName(const QString& debtType)
{
    return PdfService::debtsReportFileName(debtType);
}

QCoro::Task<QString> savePdf(QByteArray bytes, QString fileName)
{
    return PdfService::savePdf(std::move(bytes), std::move(fileName));
}

QCoro::Task<QString> sharePdf(QByteArray bytes, QString fileName)
{
    return PdfService::sharePdf(std::move(bytes), std::move(fileName));
}

QCoro::Task<> shareWorkbook(QByteArray bytes, QString baseName)
{
    return ExcelService::shareExcel(std::move(bytes), std::move(baseName));
}

QCoro::Task<> shareDailySummaryViaWhatsApp(
    QDateTime day, double debtsCollected, double debtsPaid, double expenses, double revenue, int debtDecimals)
{
    return SharingService::shareDailySummaryViaWhatsApp(
        std::move(day), debtsCollected, debtsPaid, expenses, revenue, debtDecimals);
}

QCoro::Task<> shareDebtReminderViaWhatsApp(std::optional<Contact> contact,
                                           Debt debt,
                                           std::optional<QString> phoneNumber,
                                           int decimals)
{
    return SharingService::shareDebtReminderViaWhatsApp(
        std::move(contact), std::move(debt), std::move(phoneNumber), decimals);
}

bool addressesWhatsAppNumber(const std::optional<QString>& phoneNumber)
{
    // Only the number of the recipient counts: an empty one means the message would go out
    // unaddressed. Asking the service that sends keeps this answer in step with what sending does.
    return !SharingService::whatsAppRecipient(phoneNumber).number.isEmpty();
}

} // namespace ledrovo::Documents
