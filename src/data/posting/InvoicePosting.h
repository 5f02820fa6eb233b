#pragma once

// The posted entries of invoices and of the payments on them. A sales invoice posts Dr 1200 receivables the total,
// Cr 4000 revenue the net amount and Cr 2100 sales tax (when there is tax) in journal "SJ"; a purchase Dr 5000
// purchases the net amount, Dr 1300 purchase tax (when there is tax) and Cr 2000 payables the total in journal
// "PJ"; a payment the cash (1100) or bank (1110) entry against 1200 or 2000, and 4900 for an exchange difference,
// in journal "CRJ". The journals are found by code within the tenant and made on first need. Every call runs
// inside the caller's transaction on the database's worker.

#include "data/database/tables/Invoices.h"
#include "data/posting/ExchangeSettlement.h"
#include "data/posting/FixedAccounts.h"
#include "data/posting/PostingRequests.h"
#include "data/repositories/TransactionRepository.h"
#include "platform/sql/Executor.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

class AppDatabase;

struct FixedJournal
{
    QString code;
    QString nameEn;
    QString nameAr;

    static const FixedJournal sales; // SJ
    static const FixedJournal purchases; // PJ
    // Payments in both directions, received and paid, go to this one.
    static const FixedJournal payments; // CRJ
};

// A payment on an invoice as its entry posts it: its day, the rate of that day, and what the money is worth and
// what it clears in the book's currency (ExchangeSettlement::settlementOf).
struct PaymentWorth
{
    QDateTime paidAt;
    LedgerRate rate;
    Settlement settlement;
};

class InvoicePosting
{
public:
    InvoicePosting(AppDatabase& database, const TransactionRepository& transactions, const AccountRepository& accounts);

    // "فاتورة بيع رقم INV-1" or "فاتورة شراء رقم PUR-1": the entry's description and the debt's.
    static QString invoiceTitle(bool sales, const QString& number);

    // Posts the entry of a sales or purchase invoice, dated as the invoice; returns its id.
    QString postInvoiceEntry(sql::Executor& executor,
                             bool sales,
                             const std::optional<QString>& contactName,
                             const Invoice& invoice,
                             const LedgerRate& rate,
                             const QDateTime& now) const;
    // Posts the entry of a payment on the invoice, dated as paid; returns its id.
    QString postPaymentEntry(sql::Executor& executor,
                             const Invoice& invoice,
                             bool sales,
                             const InvoicePaymentRequest& payment,
                             const PaymentWorth& worth,
                             const QDateTime& now) const;
    // The posted entry of an invoice: the one it is linked to or, for a copy whose link did not come with it from
    // another installation, the entry of its journal under its number.
    std::optional<QString> entryOf(sql::Executor& executor, const Invoice& invoice) const;

private:
    struct EntryAmounts;

    static EntryAmounts entryAmounts(const Invoice& invoice, const LedgerRate& rate);
    QList<TransactionLineInput> salesLines(sql::Executor& executor,
                                           const QString& receivableText,
                                           const Invoice& invoice,
                                           const EntryAmounts& amounts,
                                           const QDateTime& now) const;
    QList<TransactionLineInput> purchaseLines(sql::Executor& executor,
                                              const QString& payableText,
                                              const Invoice& invoice,
                                              const EntryAmounts& amounts,
                                              const QDateTime& now) const;
    QList<TransactionLineInput> paymentLines(sql::Executor& executor,
                                             const Invoice& invoice,
                                             bool sales,
                                             const QString& paymentMethod,
                                             const Settlement& settlement,
                                             const QDateTime& now) const;
    QString
    postEntry(sql::Executor& executor, const FixedJournal& journal, NewTransaction entry, const QDateTime& now) const;
    QString getOrCreateJournal(sql::Executor& executor,
                               const FixedJournal& fixed,
                               const QString& tenantId,
                               const QDateTime& now) const;

    AppDatabase& _database;
    TransactionRepository _transactions;
    FixedAccounts _fixedAccounts;
};

} // namespace ledrovo
