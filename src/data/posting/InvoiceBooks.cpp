/*
 * Carries invoices and their payments through the ledger and the debts that follow from them. A
 * new invoice is stored, its entry posted and linked, and a debt made for what is unpaid; a draft
 * gets the same later steps through postDraft. Payments from recordPayment, markPaid, recordSale
 * and recordDebtPayment meet in payInvoice, which checks the amount, works out its worth in the
 * book's currency, posts the entry and updates the invoice directly or through its debt. Refusals
 * can be thrown after rows are written, so a call needs a surrounding transaction that is rolled
 * back when it throws.
 */
#include "data/posting/InvoiceBooks.h"

#include "data/database/AppDatabase.h"
#include "data/errors/DataError.h"
#include "data/errors/PostingRefusals.h"
#include "platform/money/Money.h"
#include "platform/text/InputLimits.h"

#include <algorithm>
#include <cmath>

namespace ledrovo
{

InvoiceBooks::InvoiceBooks(AppDatabase& database,
                           const InvoiceRepository& invoices,
                           const TransactionRepository& transactions,
                           const AccountRepository& accounts)
    : _database(database)
    , _invoices(invoices)
    , _debts(database)
    , _fixedAccounts(database, accounts)
    , _exchange(database, accounts)
    , _posting(database, transactions, accounts)
    , _invoiceDebts(database)
{
}

void InvoiceBooks::checkPaymentAmount(double amount)
{
    // The finite check is needed for NaN, which compares false with 0 and would otherwise pass.
    if (!std::isfinite(amount) || amount <= 0.0)
        throw InvalidInput(DataErrorKind::AmountNotPositive, "Amount must be a finite number greater than 0");
    if (!InputLimits::isWithinAmountBound(amount))
        throw InvalidInput(DataErrorKind::AmountTooLarge, "Amount must be at most 10^12");
}

Invoice InvoiceBooks::createInvoice(sql::Executor& executor,
                                    const InvoicePostingRequest& request,
                                    const QString& type,
                                    const QDateTime& now) const
{
    // No payment comes between the two steps here, so the debt is for the invoice as it was just
    // created.
    const Invoice invoice = createPostedInvoice(executor, request, type, now);
    return addDebtForUnpaid(executor, request.contactId, invoice.id, now);
}

// The invoice and, when asked for and the total is above 0, its posted entry; no debt yet.
// `alsoNeeded`: the accounts a later step of the same operation posts to, checked with the entry's.
Invoice InvoiceBooks::createPostedInvoice(sql::Executor& executor,
                                          const InvoicePostingRequest& request,
                                          const QString& type,
                                          const QDateTime& now,
                                          const QList<const FixedAccount*>& alsoNeeded) const
{
    const NewInvoice newInvoice {
        .tenantId = request.tenantId,
        .invoiceType = type,
        .invoiceDate = request.invoiceDate,
        .lines = request.lines,
        .notes = request.notes,
        .contactId = request.contactId,
        .currency = request.currency,
        .dueDate = request.dueDate,
    };
    const Invoice invoice = _invoices.createInvoice(executor, newInvoice, now);
    // Without an entry the invoice stays a draft, which postDraft can post later. A total of 0 has
    // nothing to post.
    if (request.createAccountingEntry && invoice.totalAmount > 0.0)
        postEntryOf(executor, invoice, request.contactId, now, alsoNeeded);
    // Read again because postEntryOf links the entry in the database, while the local copy still
    // lacks it.
    return readInvoice(executor, invoice.id);
}

// Posts the invoice's entry, dated as the invoice, and links the invoice to it. The fixed accounts it needs are
// checked first, after `alsoNeeded`: a payment made with the sale comes first, its money account is where the
// sale ends.
void InvoiceBooks::postEntryOf(sql::Executor& executor,
                               const Invoice& invoice,
                               const QString& contactId,
                               const QDateTime& now,
                               const QList<const FixedAccount*>& alsoNeeded) const
{
    const bool sales = InvoiceRepository::isSalesType(invoice.invoiceType);
    _fixedAccounts.requireFixedAccounts(
        executor, alsoNeeded + FixedAccounts::entryAccounts(sales, invoice), invoice.tenantId);
    // The invoice's own date picks the rate, not `now`. A day without one throws here, before the
    // entry is posted.
    const LedgerRate rate = _exchange.ledgerRate(executor, invoice, invoice.invoiceDate);
    const std::optional<QString> contactName = readContactName(executor, contactId);
    const QString entryId = _posting.postInvoiceEntry(executor, sales, contactName, invoice, rate, now);
    // The link is what later lets ExchangeSettlement find the entry's lines and clear payments at
    // the invoice's own rate.
    _invoices.linkTransaction(executor, invoice.id, entryId, now);
}

// A receivable or payable debt for what the invoice still asks, when anything is unpaid; the
// invoice as it now stands.
Invoice InvoiceBooks::addDebtForUnpaid(sql::Executor& executor,
                                       const QString& contactId,
                                       const QString& invoiceId,
                                       const QDateTime& now) const
{
    // Read anew, since a payment made earlier in the same operation changes how much is unpaid.
    const Invoice invoice = readInvoice(executor, invoiceId);
    if (!Money::isSettled(invoice.totalAmount, invoice.paidAmount, _exchange.decimalsOf(executor, invoice))) {
        const bool sales = InvoiceRepository::isSalesType(invoice.invoiceType);
        const QString debtId = _invoiceDebts.createDebt(executor, contactId, invoice, sales, now);
        _invoices.linkDebt(executor, invoice.id, debtId, now);
    }
    return readInvoice(executor, invoiceId);
}

// Posts an invoice that was saved without its entry, using the contact stored on it, and gives it
// a debt if it has none and something is unpaid.
Invoice InvoiceBooks::postDraft(sql::Executor& executor, const QString& invoiceId, const QDateTime& now) const
{
    const Invoice invoice = readInvoice(executor, invoiceId);
    if (invoice.deletedAt)
        throw DataRefusal(DataErrorKind::InvoiceNotFound, "Invoice not found");
    if (invoice.transactionId)
        throw DataRefusal(DataErrorKind::InvoiceAlreadyPosted, "The invoice is already posted");
    // The entry may exist although the invoice does not point to it. It is linked, since posting
    // again would count the invoice twice in the ledger.
    if (const std::optional<QString> entryId = _posting.entryOf(executor, invoice)) {
        _invoices.linkTransaction(executor, invoice.id, *entryId, now);
        return readInvoice(executor, invoice.id);
    }
    // The contact is required even when the total is 0, because the steps below read it without a
    // further check.
    if (!invoice.contactId || invoice.contactId->isEmpty())
        throw DataRefusal(DataErrorKind::InvoiceWithoutContact, "An invoice without a contact cannot be posted");
    if (invoice.totalAmount > 0.0)
        postEntryOf(executor, invoice, *invoice.contactId, now);
    // A draft that already has its debt keeps it; going on could make a second one for the same
    // money.
    if (invoice.debtId)
        return readInvoice(executor, invoice.id);
    return addDebtForUnpaid(executor, *invoice.contactId, invoice.id, now);
}

// A draft with something to post: it takes no payment until it is posted.
bool InvoiceBooks::awaitsPosting(sql::Executor& executor, const Invoice& invoice) const
{
    return invoice.totalAmount > 0.0 && !_posting.entryOf(executor, invoice);
}

Invoice InvoiceBooks::readInvoice(sql::Executor& executor, const QString& invoiceId) const
{
    const std::optional<Invoice> invoice
        = executor.getSingleOrNull(sql::select(_database.invoices()).where(QStringLiteral("id = ?"), invoiceId));
    if (!invoice)
        throw DataRefusal(DataErrorKind::InvoiceNotFound, "Invoice not found");
    return *invoice;
}

// A contact that is not found gives no name instead of a refusal, so the entry can still be
// posted.
std::optional<QString> InvoiceBooks::readContactName(sql::Executor& executor, const QString& contactId) const
{
    const std::optional<Contact> contact
        = executor.getSingleOrNull(sql::select(_database.contacts()).where(QStringLiteral("id = ?"), contactId));
    return contact ? std::optional<QString>(contact->name) : std::nullopt;
}

// The one path by which a payment on an invoice is booked. `invoice` must be as it now stands in
// the database: what remains and the share of the receivable or payable to clear are both worked
// out from its paidAmount.
InvoiceBooks::PaymentOutcome InvoiceBooks::payInvoice(sql::Executor& executor,
                                                      const Invoice& invoice,
                                                      const InvoicePaymentRequest& typed,
                                                      const QDateTime& now) const
{
    checkPaymentAmount(typed.amount);
    // The payment is held at the currency's unit (99.995 pays 100.00), and never passes what remains.
    const int decimals = _exchange.decimalsOf(executor, invoice);
    InvoicePaymentRequest payment = typed;
    payment.amount = Money::rounded(typed.amount, decimals);
    // Checked again because rounding can leave nothing: 0.004 passes the first check but becomes
    // 0.00 at two decimals.
    checkPaymentAmount(payment.amount);
    const Money::Amount remaining
        = Money::remaining(Money::held(invoice.totalAmount, decimals), Money::held(invoice.paidAmount, decimals));
    // Both sides are held at the same decimals. With 100.00 asked and 40.00 paid, 60.00 remains:
    // 60.004 was rounded to 60.00 and passes, while 60.01 is refused.
    if (Money::held(payment.amount, decimals) > remaining)
        throw PaymentAboveRemainingException(remaining.toDouble(), invoice.currency, remaining.decimals());
    // Paid before it is posted, the money would leave receivables or payables that the invoice never reached.
    if (awaitsPosting(executor, invoice))
        throw DataRefusal(DataErrorKind::InvoiceNotPosted, "A draft invoice takes no payment until it is posted");
    const bool sales = InvoiceRepository::isSalesType(invoice.invoiceType);
    const QDateTime paidAt = payment.paymentDate.value_or(now);
    // The rate is that of the payment's day, which may differ from the one the invoice was posted
    // at.
    const LedgerRate rate = _exchange.ledgerRate(executor, invoice, paidAt);
    // With 10 USD posted at 2600 and paid in full at 2700, the money is worth 27000 but clears
    // 26000, a difference of 1000.
    const PaymentWorth worth {paidAt, rate, _exchange.settlementOf(executor, invoice, sales, payment.amount, rate)};
    QList<const FixedAccount*> needed = FixedAccounts::paymentAccounts(sales, payment.paymentMethod);
    // The exchange account is asked for only when there is a difference, so one of the wrong type
    // does not stop other payments.
    if (worth.settlement.difference() != 0.0)
        needed.append(&FixedAccount::exchange);
    _fixedAccounts.requireFixedAccounts(executor, needed, invoice.tenantId);

    // An invoice with its debt is paid through the debt: its paid amount follows from the debt's payments
    // (PaymentSettlement.h), which reach every installation as records of their own.
    const bool throughDebt = invoice.debtId
        && executor.count(sql::select(_database.debts()).where(QStringLiteral("id = ?"), *invoice.debtId)) > 0;
    PaymentOutcome outcome {invoice, std::nullopt};
    // Done only without a debt; otherwise the paid amount follows from the debt's payment below,
    // and recording it here as well would count it twice.
    if (!throughDebt)
        outcome.invoice = _invoices.recordPayment(executor, invoice.id, payment.amount, now);
    // The entry is given the invoice as it stood before this payment, the same state the
    // settlement was worked out from. It comes before the debt's payment, which needs the entry's
    // id.
    const QString entryId = _posting.postPaymentEntry(executor, invoice, sales, payment, worth, now);
    if (throughDebt) {
        outcome.debtPaymentId = _invoiceDebts.payDebt(executor, *invoice.debtId, payment, paidAt, entryId, now);
        // payDebt hands back only the payment's id, so the invoice is read again for its new paid
        // amount.
        outcome.invoice = readInvoice(executor, invoice.id);
    }
    return outcome;
}

Invoice
InvoiceBooks::recordPayment(sql::Executor& executor, const InvoicePaymentRequest& payment, const QDateTime& now) const
{
    return payInvoice(executor, readInvoice(executor, payment.invoiceId), payment, now).invoice;
}

// Pays whatever remains as one payment, then sets the status. A draft with something to pay is
// refused by payInvoice, so it cannot be marked paid this way.
Invoice InvoiceBooks::markPaid(sql::Executor& executor,
                               const QString& invoiceId,
                               const QString& paymentMethod,
                               const QDateTime& now) const
{
    const Invoice invoice = readInvoice(executor, invoiceId);
    const int decimals = _exchange.decimalsOf(executor, invoice);
    const double remaining = Money::remaining(invoice.totalAmount, invoice.paidAmount, decimals);
    // With nothing left, payInvoice would refuse an amount of 0, so only the status is set.
    if (remaining > 0.0) {
        const InvoicePaymentRequest payment {
            .tenantId = invoice.tenantId,
            .invoiceId = invoice.id,
            .amount = remaining,
            .paymentMethod = paymentMethod.isEmpty() ? cashPaymentMethod : paymentMethod,
            .reference = invoice.invoiceNumber,
        };
        payInvoice(executor, invoice, payment, now);
    }
    return _invoices.updateStatus(executor, invoice.id, InvoiceRepository::paidStatus, now);
}

// Takes a payment entered on a debt. If an invoice made the debt, the payment goes through
// payInvoice, so the ledger and the invoice follow it; otherwise only the debt repository records
// it.
DebtPayment
InvoiceBooks::recordDebtPayment(sql::Executor& executor, const NewDebtPayment& payment, const QDateTime& now) const
{
    const std::optional<Debt> debt
        = executor.getSingleOrNull(sql::select(_database.debts()).where(QStringLiteral("id = ?"), payment.debtId));
    if (!debt)
        throw DataRefusal(DataErrorKind::DebtNotFound, "Debt not found");
    // Deleted invoices do not count. Should several point to the debt, the oldest is taken, with
    // rowid deciding between equal times.
    const QList<Invoice> madeBy
        = executor.get(sql::select(_database.invoices())
                           .where(QStringLiteral("debt_id = ? AND deleted_at IS NULL"), debt->id)
                           .orderBy(QStringLiteral("created_at ASC, rowid ASC"))
                           .limit(1));
    if (madeBy.isEmpty())
        return _debts.recordPayment(executor, payment, now);
    const Invoice& invoice = madeBy.first();
    const InvoicePaymentRequest onInvoice {
        .tenantId = invoice.tenantId,
        .invoiceId = invoice.id,
        .amount = payment.amount,
        .paymentMethod = payment.paymentMethod,
        .reference = invoice.invoiceNumber,
        .notes = payment.notes,
        .paymentDate = payment.paymentDate,
    };
    // The amount is now held to the invoice's rules: it is rounded to the invoice's currency and
    // refused above what the invoice still asks.
    const PaymentOutcome outcome = payInvoice(executor, invoice, onInvoice, now);
    // The id is set here: the invoice was found by this debt's id and the debt was just read, so
    // payInvoice takes the path through the debt.
    return executor.getSingle(
        sql::select(_database.debtPayments()).where(QStringLiteral("id = ?"), outcome.debtPaymentId.value()));
}

// Records a sale and, if given, the payment made with it. The order is invoice and entry, then
// payment, then debt: payInvoice refuses an unposted invoice, and the debt must cover only what is
// left. With 100.00 sold and 40.00 paid, 60.00 is still owed.
Invoice InvoiceBooks::recordSale(sql::Executor& executor,
                                 const InvoicePostingRequest& sale,
                                 const std::optional<InvoicePaymentRequest>& payment,
                                 const QDateTime& now) const
{
    const bool paysNow = payment && payment->amount > 0.0;
    const QList<const FixedAccount*> paymentAccounts
        = paysNow ? FixedAccounts::paymentAccounts(true, payment->paymentMethod) : QList<const FixedAccount*> {};
    // The payment's accounts are passed along so that a wrong type among them is reported together
    // with the entry's, before the entry is posted.
    const Invoice invoice = createPostedInvoice(executor, sale, InvoiceRepository::salesType, now, paymentAccounts);
    if (payment) {
        // A payment that leaves nothing of the total pays the invoice as it stands.
        InvoicePaymentRequest onInvoice = *payment;
        // The caller could not know the id before the invoice was made, so whatever the request
        // held is replaced.
        onInvoice.invoiceId = invoice.id;
        const double asked = invoice.totalAmount;
        // Paying the total itself, not the amount handed over, keeps payInvoice from refusing a
        // payment that covers more than the invoice asks.
        onInvoice.amount = Money::isSettled(asked, payment->amount, _exchange.decimalsOf(executor, invoice))
            ? asked
            : payment->amount;
        // A total of 0 leaves no amount to pay, and payInvoice would refuse it. The new invoice
        // has no debt yet, so this payment is recorded on the invoice directly.
        if (onInvoice.amount > 0.0)
            payInvoice(executor, invoice, onInvoice, now);
    }
    return addDebtForUnpaid(executor, sale.contactId, invoice.id, now);
}

} // namespace ledrovo
