#pragma once

// The steps of InvoiceService's operations on the database's worker, each inside the one transaction of its
// operation: the invoice and its lines (InvoiceRepository), its entry and its payments' entries (InvoicePosting),
// the accounts they need (FixedAccounts), the rates they are converted at (ExchangeSettlement) and the debt and its
// payments (InvoiceDebts). It holds copies of the repositories the service was given: it may still run after the
// caller stopped waiting.

#include "data/posting/ExchangeSettlement.h"
#include "data/posting/FixedAccounts.h"
#include "data/posting/InvoiceDebts.h"
#include "data/posting/InvoicePosting.h"
#include "data/posting/PostingRequests.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "platform/sql/Executor.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

class AppDatabase;

class InvoiceBooks
{
public:
    InvoiceBooks(AppDatabase& database,
                 const InvoiceRepository& invoices,
                 const TransactionRepository& transactions,
                 const AccountRepository& accounts);

    // Refuses an amount that is not a finite number above 0, or one above the bound of amounts.
    static void checkPaymentAmount(double amount);

    // The invoice, its entry, and its debt for whatever is unpaid.
    Invoice createInvoice(sql::Executor& executor,
                          const InvoicePostingRequest& request,
                          const QString& type,
                          const QDateTime& now) const;
    // Posts a draft: the entry "حفظ وترحيل" would have posted, dated as the invoice, and its debt for whatever is
    // unpaid when it has none yet. A copy whose entry came from another installation without its link is linked to
    // that entry, never posted twice.
    Invoice postDraft(sql::Executor& executor, const QString& invoiceId, const QDateTime& now) const;
    Invoice recordPayment(sql::Executor& executor, const InvoicePaymentRequest& payment, const QDateTime& now) const;
    Invoice markPaid(sql::Executor& executor,
                     const QString& invoiceId,
                     const QString& paymentMethod,
                     const QDateTime& now) const;
    DebtPayment recordDebtPayment(sql::Executor& executor, const NewDebtPayment& payment, const QDateTime& now) const;
    Invoice recordSale(sql::Executor& executor,
                       const InvoicePostingRequest& sale,
                       const std::optional<InvoicePaymentRequest>& payment,
                       const QDateTime& now) const;

private:
    struct PaymentOutcome
    {
        Invoice invoice;
        std::optional<QString> debtPaymentId;
    };

    Invoice createPostedInvoice(sql::Executor& executor,
                                const InvoicePostingRequest& request,
                                const QString& type,
                                const QDateTime& now,
                                const QList<const FixedAccount*>& alsoNeeded = {}) const;
    void postEntryOf(sql::Executor& executor,
                     const Invoice& invoice,
                     const QString& contactId,
                     const QDateTime& now,
                     const QList<const FixedAccount*>& alsoNeeded = {}) const;
    Invoice addDebtForUnpaid(sql::Executor& executor,
                             const QString& contactId,
                             const QString& invoiceId,
                             const QDateTime& now) const;
    bool awaitsPosting(sql::Executor& executor, const Invoice& invoice) const;
    Invoice readInvoice(sql::Executor& executor, const QString& invoiceId) const;
    std::optional<QString> readContactName(sql::Executor& executor, const QString& contactId) const;
    PaymentOutcome payInvoice(sql::Executor& executor,
                              const Invoice& invoice,
                              const InvoicePaymentRequest& payment,
                              const QDateTime& now) const;

    AppDatabase& _database;
    InvoiceRepository _invoices;
    DebtRepository _debts;
    FixedAccounts _fixedAccounts;
    ExchangeSettlement _exchange;
    InvoicePosting _posting;
    InvoiceDebts _invoiceDebts;
};

} // namespace ledrovo
