#pragma once

// Turns sales, purchases and payments into bookkeeping: a sales or purchase invoice gets its posted
// journal entry and, while something is unpaid, its receivable or payable debt; a payment gets its
// posted cash or bank entry and lowers the invoice's debt. The accounts and journals it posts to
// are found by code within the tenant and made on first need, so a new tenant can sell at once; an
// account found by its code is used only when its type fits (see FixedAccountException).
//
// The ledger is kept in the book's own currency, the tenant's ("SDG" until its profile says otherwise).
// An invoice in another currency keeps its own amounts on its row, its lines and its debt; only its
// entries are converted: the invoice's at the rate of the invoice's day, a payment's at the rate of the
// payment's day, each amount rounded to the cent. A payment clears the receivable or payable at the rate its
// invoice was posted at; what the money is worth more or less on its own day goes to the exchange gains and
// losses account (4900), so a paid invoice leaves nothing in receivables or payables. A day without a rate for
// the pair (either way round) refuses the operation (see MissingRateException).
//
// Each operation is one database transaction on the database's worker (its steps: InvoiceBooks): the invoice,
// its lines, the accounts and journal it had to make, its entry and its debt commit together or not at all,
// so a retry after a failure never makes a second invoice. The worker runs one transaction at a
// time, so two postings never both make the same account or journal.

#include "data/errors/DataError.h"
#include "data/errors/PostingRefusals.h"
#include "data/posting/PostingRequests.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "platform/money/BookCurrency.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace ledrovo
{

class AppDatabase;

class InvoiceService
{
public:
    InvoiceService(AppDatabase& database,
                   InvoiceRepository& invoices,
                   TransactionRepository& transactions,
                   AccountRepository& accounts);

    // Creates the invoice (type "sales"); when an entry is asked for and the total is above 0,
    // posts Dr 1200 receivables the total, Cr 4000 revenue the net amount and Cr 2100 sales tax
    // (when there is tax) in journal "SJ", in the book's currency; when the total is above 0, adds an
    // "open" receivable debt for it in the invoice's currency. Returns the invoice as stored, with its links.
    QCoro::Task<Invoice> createSalesInvoice(InvoicePostingRequest request);
    // The same for a purchase (type "purchase"): Dr 5000 purchases the net amount, Dr 1300
    // purchase tax (when there is tax), Cr 2000 payables the total in journal "PJ", and an "open"
    // payable debt.
    QCoro::Task<Invoice> createPurchaseInvoice(InvoicePostingRequest request);
    // The one road for money received or paid against an invoice, whichever screen it came from:
    // adds the amount to the invoice's paid sum and status, posts the cash (1100) or bank (1110)
    // entry against 1200 or 2000 (and 4900 for an exchange difference) in journal "CRJ", and lowers the invoice's debt
    // by the amount with a payment row on it (linked to the entry, kept local like the debt), all in one transaction.
    // Throws "Invoice not found" before any write, std::invalid_argument for an amount that is not
    // a finite number above 0, PaymentAboveRemainingException above what is still owed, and
    // InvoiceNotPosted for a draft that has something to post and is not posted yet (see postDraft).
    // Returns the invoice after the payment.
    QCoro::Task<Invoice> recordPayment(InvoicePaymentRequest payment);
    // Pays what the invoice still asks (by `paymentMethod`, cash when empty) as recordPayment does,
    // then sets "paid" and queues ("invoice", "update") {"status": "paid"}, in one transaction.
    QCoro::Task<Invoice> markPaid(QString invoiceId, QString paymentMethod = {});
    // Posts an invoice saved as a draft: the same entry as an invoice saved with its entry, dated as the
    // invoice, and its debt for whatever is unpaid when it has none yet, in one transaction. Refused with
    // InvoiceAlreadyPosted for an invoice that has its entry, InvoiceWithoutContact for one without a
    // customer or supplier, and as the entry's posting refuses (fixed accounts, a day without a rate).
    QCoro::Task<Invoice> postDraft(QString invoiceId);
    // A payment from the debts screen. On a debt that an invoice made it is that invoice's payment
    // (recordPayment, dated and noted as given); on a hand-made debt it is DebtRepository's payment,
    // queued for the server. Throws "Debt not found" for an unknown debt. Returns the payment row.
    QCoro::Task<DebtPayment> recordDebtPayment(NewDebtPayment payment);
    // A sale paid at the counter: the invoice and its entry, the payment (its invoiceId is filled in
    // here; it pays at most what the invoice asks, and a cart total less than a cent short of it pays
    // it in full), and a debt only for what stays unpaid, in one transaction, so a failure anywhere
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
