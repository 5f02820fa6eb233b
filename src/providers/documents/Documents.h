#pragma once

// The documents the screens make and hand on, in one place: the invoice, the day sheet and the debts report as
// PDF, a PDF saved or shared, a statement's workbook shared, and the messages sent through WhatsApp. Each forwards to
// the documents floor, which lays the pages out and writes the files off the UI thread; failures throw as there.
//
//     const QByteArray bytes = co_await Documents::debtsReportPdf(rows, QStringLiteral("receivable"), total);
//     PdfActionsSheet::show(this, Documents::debtsReportFileName(QStringLiteral("receivable")), bytes);

#include "data/database/tables/Contacts.h"
#include "data/database/tables/Debts.h"
#include "data/database/tables/Tenants.h"
#include "data/repositories/InvoiceWithLines.h"
#include "documents/DailySummaryPdfData.h"
#include "documents/DebtPdfData.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo::Documents
{

// The A4 document of the invoice under the company's heading (InvoiceDetailsActions::pdfData).
QCoro::Task<QByteArray> invoicePdf(InvoiceWithLines invoice, std::optional<Tenant> company);
QString invoicePdfFileName(const QString& invoiceNumber);
QCoro::Task<QByteArray> dailySummaryPdf(DailySummaryPdfData summary);
QString dailySummaryFileName(const QDate& day);
// A debt type other than "receivable" gives the payable report; the total is printed as given.
QCoro::Task<QByteArray> debtsReportPdf(QList<DebtPdfData> debts, QString debtType, double total);
QString debtsReportFileName(const QString& debtType);

// Into the documents folder, or through the share dialog; both answer the path written.
QCoro::Task<QString> savePdf(QByteArray bytes, QString fileName);
QCoro::Task<QString> sharePdf(QByteArray bytes, QString fileName);
// Saves the workbook as the base name + ".xlsx", then hands it to the share dialog.
QCoro::Task<> shareWorkbook(QByteArray bytes, QString baseName);

// The share dialog with the invoice message, under "فاتورة " and the invoice number.
QCoro::Task<> shareInvoice(InvoiceWithLines invoice);
// The invoice message to WhatsApp, addressed to the phone when it is one number.
QCoro::Task<> shareInvoiceViaWhatsApp(InvoiceWithLines invoice, std::optional<QString> phone);
// The debts at `debtDecimals`, those of the sheet's currency; the ledger's figures at its own.
QCoro::Task<> shareDailySummaryViaWhatsApp(
    QDateTime day, double debtsCollected, double debtsPaid, double expenses, double revenue, int debtDecimals);
// To the given number, else to the contact's telephone, else without a number; the amounts at `decimals`, those of
// the debt's currency.
QCoro::Task<> shareDebtReminderViaWhatsApp(std::optional<Contact> contact,
                                           Debt debt,
                                           std::optional<QString> phoneNumber,
                                           int decimals);
// Whether WhatsApp can be addressed to the phone: one number, as the sharing service decides it.
bool addressesWhatsAppNumber(const std::optional<QString>& phoneNumber);

} // namespace ledrovo::Documents
