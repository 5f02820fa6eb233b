#pragma once

// Turns sales, purchases and payments into bookkeeping: a sales or purchase invoice gets its posted
// journal entry and, while something is unpaid, its receivable or payable debt; a payment gets its
// posted cash or bank entry and lowers the invoice's debt. The accounts and journals it posts to
// are found by code within the tenant and made on first need, so a new tenant can sell at once.
//
// Each operation is one database transaction on the database's worker: the invoice, its lines,
// the accounts and journal it had to make, its entry and its debt commit together or not at all,
// so a retry after a failure never makes a second invoice. The worker runs one transaction at a
// time, so two postings never both make the same account or journal.

#include "data/repositories/AccountRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/TransactionRepository.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace ledrovo
{

class AppDatabase;

// The arguments of InvoiceService::createSalesInvoice and createPurchaseInvoice.
struct InvoicePostingRequest
{
    QString tenantId {};
    QString contactId {}; // "walk-in-customer" for a point-of-sale sale without a customer
    QDateTime invoiceDate {};
    QList<InvoiceLineInput> lines {};
    std::optional<QString> notes {};
    bool createAccountingEntry = true; // false for a draft: no entry, but still the debt
    QString currency = QStringLiteral("SDG");
    std::optional<QDateTime> dueDate {};
};

// The arguments of InvoiceService::recordPayment.
struct InvoicePaymentRequest
{
    QString tenantId {};
    QString invoiceId {};
    double amount = 0.0;
    QString paymentMethod {}; // "cash" goes to the cash account, every other method to the bank
    QString reference {};
};

class InvoiceService
{
public:
    InvoiceService(AppDatabase& database,
                   InvoiceRepository& invoices,
                   TransactionRepository& transactions,
                   AccountRepository& accounts);

    // Creates the invoice (type "sales"); when an entry is asked for and the total is above 0,
    // posts Dr 1200 receivables the total, Cr 4000 revenue the net amount and Cr 2100 sales tax
    // (when there is tax) in journal "SJ"; when the total is above 0, adds an "open" receivable
    // debt for it. Returns the invoice as stored, with its links.
    QCoro::Task<Invoice> createSalesInvoice(InvoicePostingRequest request);
    // The same for a purchase (type "purchase"): Dr 5000 purchases the net amount, Dr 1300
    // purchase tax (when there is tax), Cr 2000 payables the total in journal "PJ", and an "open"
    // payable debt.
    QCoro::Task<Invoice> createPurchaseInvoice(InvoicePostingRequest request);
    // Adds the amount to the invoice's paid sum and status; when the amount is above 0, posts the
    // cash (1100) or bank (1110) entry against 1200 or 2000 in journal "CRJ", dated now; lowers the
    // invoice's debt by the amount, never below 0. Throws "Invoice not found" before any write.
    // Returns the invoice after the payment.
    QCoro::Task<Invoice> recordPayment(InvoicePaymentRequest payment);
    // A sale paid at the counter: createSalesInvoice and, when a payment is given, recordPayment on
    // the new invoice (its invoiceId is filled in here), in one transaction, so a failure anywhere
    // leaves neither the invoice nor its entries nor its debt. Returns the invoice after the payment.
    QCoro::Task<Invoice> recordSale(InvoicePostingRequest sale, std::optional<InvoicePaymentRequest> payment);

private:
    QCoro::Task<Invoice> createInvoice(InvoicePostingRequest request, QString invoiceType);

    AppDatabase& _database;
    InvoiceRepository& _invoices;
    TransactionRepository& _transactions;
    AccountRepository& _accounts;
};

} // namespace ledrovo
