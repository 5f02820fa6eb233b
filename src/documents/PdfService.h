#pragma once

// Writes the A4 documents of the system: the invoice, the day sheet and the debts report, and saves or shares
// their bytes. Long tables continue on further pages under their repeated headers; every page is numbered. Static
// operations only; the one state is the process-wide font cache (Cairo, or Times when the font files cannot be loaded).
// The pages are laid out and painted off the UI thread.
//
//     const QByteArray bytes = co_await PdfService::generateDebtsReportPdf(rows, QStringLiteral("receivable"), 150);
//     PdfActionsSheet::show(this, PdfService::debtsReportFileName(QStringLiteral("receivable")), bytes);

#include "documents/DailySummaryPdfData.h"
#include "documents/DebtPdfData.h"
#include "documents/InvoiceItemData.h"
#include "documents/TransactionPdfData.h"
#include "platform/money/Money.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

// What the invoice document shows. Company fields left empty print no line of their own.
struct InvoicePdfData
{
    std::optional<QString> companyName {};
    std::optional<QString> companyNameAr {};
    std::optional<QString> companyPhone {};
    std::optional<QString> companyAddress {}; // address, then ", " and the city when one is stored
    std::optional<QString> taxNumber {};
    std::optional<QString> logoPath {};
    QString invoiceNumber;
    QDateTime invoiceDate;
    bool isPaid = false;
    // A purchase names the other party "المورد:", a sale "العميل:".
    bool isPurchase = false;
    QString customerName; // "عميل" when the invoice has no contact
    std::optional<QString> customerPhone {};
    QString currency;
    // The currency's decimals, which every amount prints with.
    int decimals = Money::defaultDecimals;
    double subtotal = 0.0;
    double discount = 0.0;
    // Printed as its own row whenever it is above 0, so that the rows add up to the total.
    double tax = 0.0;
    double total = 0.0;
    // What was paid on it so far: above 0, the document prints it and what remains, and reads "partly paid"
    // while something remains.
    double paid = 0.0;
    std::optional<QString> notes {};
    QList<InvoiceItemData> items {};
};

class PdfService
{
public:
    static QCoro::Task<QByteArray> generateInvoicePdf(InvoicePdfData invoice);
    static QCoro::Task<QByteArray> generateDailySummaryPdf(DailySummaryPdfData summary);
    // A debt type other than "receivable" gives the payable report. The total is printed as given. The rows list
    // what is still owed first, the largest remaining amount at the top, then the settled debts in the order given.
    static QCoro::Task<QByteArray> generateDebtsReportPdf(QList<DebtPdfData> debts, QString debtType, double total);

    // Write the bytes under the (made safe) file name into the documents folder, or into the temporary folder
    // and hand that file to the share dialog with the name as its subject. Both answer the path written and
    // throw std::runtime_error on a failed write or share.
    static QCoro::Task<QString> savePdf(QByteArray bytes, QString fileName);
    static QCoro::Task<QString> sharePdf(QByteArray bytes, QString fileName);

    // The names the screens give the documents, safe for any file system.
    static QString invoiceFileName(const QString& invoiceNumber);
    static QString dailySummaryFileName(const QDate& day);
    static QString debtsReportFileName(const QString& debtType);

    // The debts report's word for a stored debt status; an unknown status is shown unchanged.
    static QString statusLabel(const QString& status);
};

} // namespace ledrovo
