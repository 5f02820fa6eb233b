/*
 * Turns invoices and the payments on them into balanced journal entries in the book's currency. An
 * invoice's amounts are converted here and laid out by salesLines or purchaseLines; a payment
 * arrives with its settlement already worked out and is laid out by paymentLines. Both paths end
 * in postEntry, which finds the journal, stores the entry and then posts it. Accounts and journals
 * are looked up per tenant through the caller's executor and made when absent. entryOf goes the
 * other way and finds an invoice's entry by the journal code and reference that posting gave it,
 * so the two sides must stay in step.
 */
#include "data/posting/InvoicePosting.h"

#include "data/database/AppDatabase.h"
#include "data/database/tables/Transactions.h"
#include "platform/money/Money.h"

namespace ledrovo
{

// The code is the key: getOrCreateJournal and entryOf both search by it, while the names are only
// used when a journal is made. With a changed code, the next posting would open a second journal
// and entryOf would no longer look in the old one.
const FixedJournal FixedJournal::sales {
    QStringLiteral("SJ"), QStringLiteral("Sales Journal"), QStringLiteral("يومية المبيعات")};
const FixedJournal FixedJournal::purchases {
    QStringLiteral("PJ"), QStringLiteral("Purchase Journal"), QStringLiteral("يومية المشتريات")};
const FixedJournal FixedJournal::payments {
    QStringLiteral("CRJ"), QStringLiteral("Cash Receipts Journal"), QStringLiteral("يومية المقبوضات")};

namespace
{

// A line holds the debit before the credit, and one of the two is zero. Building lines through
// this pair of helpers keeps the sides from being swapped by a misplaced argument.
TransactionLineInput debitLine(const Account& account, double amount, const QString& description)
{
    return TransactionLineInput {account.id, amount, 0.0, description};
}

TransactionLineInput creditLine(const Account& account, double amount, const QString& description)
{
    return TransactionLineInput {account.id, 0.0, amount, description};
}

} // namespace

// The amounts of an invoice's entry in the book's currency. Converted, the net amount is what the
// total leaves after the tax, so that the entry balances to the cent.
struct InvoicePosting::EntryAmounts
{
    double total = 0.0;
    double net = 0.0;
    double tax = 0.0;
};

InvoicePosting::InvoicePosting(AppDatabase& database,
                               const TransactionRepository& transactions,
                               const AccountRepository& accounts)
    : _database(database)
    , _transactions(transactions)
    , _fixedAccounts(database, accounts)
{
}

QString InvoicePosting::invoiceTitle(bool sales, const QString& number)
{
    return (sales ? QStringLiteral("فاتورة بيع رقم ") : QStringLiteral("فاتورة شراء رقم ")) + number;
}

InvoicePosting::EntryAmounts InvoicePosting::entryAmounts(const Invoice& invoice, const LedgerRate& rate)
{
    // Only the total and the tax are rounded; the net is their difference. If 7.00 converts to
    // 26.278 and its tax of 1.00 to 3.754, at two decimals they become 26.28 and 3.75, and the net
    // is 22.53. Rounding a net of 22.524 by itself would give 22.52 and leave the entry a cent out
    // of balance.
    const Money::Amount total = Money::held(rate.toBook(invoice.totalAmount), rate.bookDecimals);
    const Money::Amount tax = Money::held(rate.toBook(invoice.taxAmount), rate.bookDecimals);
    return {total.toDouble(), (total - tax).toDouble(), tax.toDouble()};
}

// Converts the amounts once and hands the same set to the line builder, so all lines share one
// rounding. Without a contact name, the party's line falls back to the general word for customer
// or supplier.
QString InvoicePosting::postInvoiceEntry(sql::Executor& executor,
                                         bool sales,
                                         const std::optional<QString>& contactName,
                                         const Invoice& invoice,
                                         const LedgerRate& rate,
                                         const QDateTime& now) const
{
    const QString& number = invoice.invoiceNumber;
    const EntryAmounts amounts = entryAmounts(invoice, rate);
    const QString title = invoiceTitle(sales, number);
    // The customer's or supplier's line names the invoice and whom it is with.
    const QString partyText
        = title + QStringLiteral(" - ") + contactName.value_or(sales ? QStringLiteral("عميل") : QStringLiteral("مورد"));
    const QList<TransactionLineInput> lines = sales ? salesLines(executor, partyText, invoice, amounts, now)
                                                    : purchaseLines(executor, partyText, invoice, amounts, now);
    // The reference has to be the bare invoice number, since entryOf matches on it when the
    // invoice has no link. The rate's note goes into the description only, worded from the total
    // in the invoice's own currency.
    const NewTransaction entry {
        .tenantId = invoice.tenantId,
        .transactionDate = invoice.invoiceDate,
        .description = title + rate.note(invoice.totalAmount),
        .reference = number,
        .lines = lines,
    };
    return postEntry(executor, sales ? FixedJournal::sales : FixedJournal::purchases, entry, now);
}

// Receivables debited with the total; revenue, and the sales tax when there is any, credited.
QList<TransactionLineInput> InvoicePosting::salesLines(sql::Executor& executor,
                                                       const QString& receivableText,
                                                       const Invoice& invoice,
                                                       const EntryAmounts& amounts,
                                                       const QDateTime& now) const
{
    const QString& number = invoice.invoiceNumber;
    const Account receivables
        = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::receivables, invoice.tenantId, now);
    const Account revenue = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::revenue, invoice.tenantId, now);
    QList<TransactionLineInput> lines {
        debitLine(receivables, amounts.total, receivableText),
        creditLine(revenue, amounts.net, QStringLiteral("إيرادات مبيعات - ") + number),
    };
    // The test reads the tax in the invoice's currency, before conversion. With a tax of 0 the net
    // equals the total, so the two lines above already balance, and a tenant that never charges
    // tax gets no sales tax account from here.
    if (invoice.taxAmount > 0.0) {
        const Account tax = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::salesTax, invoice.tenantId, now);
        lines.append(creditLine(tax, amounts.tax, QStringLiteral("ضريبة مبيعات - ") + number));
    }
    return lines;
}

// Purchases, and the purchase tax when there is any, debited; payables credited with the total.
QList<TransactionLineInput> InvoicePosting::purchaseLines(sql::Executor& executor,
                                                          const QString& payableText,
                                                          const Invoice& invoice,
                                                          const EntryAmounts& amounts,
                                                          const QDateTime& now) const
{
    const QString& number = invoice.invoiceNumber;
    const Account payables = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::payables, invoice.tenantId, now);
    const Account purchases
        = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::purchases, invoice.tenantId, now);
    QList<TransactionLineInput> lines {
        debitLine(purchases, amounts.net, QStringLiteral("مشتريات/مصروفات - ") + number),
    };
    if (invoice.taxAmount > 0.0) {
        const Account tax
            = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::purchaseTax, invoice.tenantId, now);
        lines.append(debitLine(tax, amounts.tax, QStringLiteral("ضريبة مشتريات - ") + number));
    }
    // Added after the optional tax line so that the debits come first. It matches them by
    // construction: a net of 22.53 and a tax of 3.75 against a total of 26.28.
    lines.append(creditLine(payables, amounts.total, payableText));
    return lines;
}

// The amounts posted come from the settlement in worth, in the book's currency; payment.amount is
// used only for the rate's note in the description. The entry is dated by worth.paidAt, and now
// serves as the time of writing.
QString InvoicePosting::postPaymentEntry(sql::Executor& executor,
                                         const Invoice& invoice,
                                         bool sales,
                                         const InvoicePaymentRequest& payment,
                                         const PaymentWorth& worth,
                                         const QDateTime& now) const
{
    const QString& number = invoice.invoiceNumber;
    const QList<TransactionLineInput> lines
        = paymentLines(executor, invoice, sales, payment.paymentMethod, worth.settlement, now);
    const QString description = (sales ? QStringLiteral("استلام دفعة على فاتورة ") : QStringLiteral("دفع فاتورة "))
        + number + worth.rate.note(payment.amount);
    // A payment without its own reference takes the invoice number, the same reference as the
    // invoice's entry. The two stay apart because they are in different journals, which is why
    // entryOf also filters by journal.
    const NewTransaction entry {
        .tenantId = invoice.tenantId,
        .transactionDate = worth.paidAt,
        .description = description,
        .reference = payment.reference.isEmpty() ? number : payment.reference,
        .lines = lines,
    };
    return postEntry(executor, FixedJournal::payments, entry, now);
}

// The money account debited (a sale) or credited (a purchase) with what the money is worth, receivables or
// payables on the other side with what the payment clears, and the exchange account with the difference.
QList<TransactionLineInput> InvoicePosting::paymentLines(sql::Executor& executor,
                                                         const Invoice& invoice,
                                                         bool sales,
                                                         const QString& paymentMethod,
                                                         const Settlement& settlement,
                                                         const QDateTime& now) const
{
    const QString& number = invoice.invoiceNumber;
    const QString& tenantId = invoice.tenantId;
    // The payment method decides which money account is used, and both directions share that
    // choice; only the side it is posted on differs.
    const Account money
        = _fixedAccounts.getOrCreateAccount(executor, FixedAccounts::moneyAccountFor(paymentMethod), tenantId, now);
    QList<TransactionLineInput> lines;
    if (sales) {
        const Account receivables
            = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::receivables, tenantId, now);
        lines = {debitLine(money, settlement.money, QStringLiteral("استلام دفعة - ") + number),
                 creditLine(receivables, settlement.cleared, QStringLiteral("تسوية مدينين - ") + number)};
    } else {
        const Account payables = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::payables, tenantId, now);
        lines = {debitLine(payables, settlement.cleared, QStringLiteral("تسوية دائنين - ") + number),
                 creditLine(money, settlement.money, QStringLiteral("دفع فاتورة - ") + number)};
    }
    // A gain for the shop: more money in for a sale, less out for a purchase.
    const double gain = sales ? settlement.difference() : -settlement.difference();
    // The exchange line closes the gap between the other two. For a sale bringing in 105 and
    // clearing 100, the gain of 5 is credited: 105 against 100 + 5. For a purchase costing 105 and
    // clearing 100, the gain is -5 and 5 is debited: 100 + 5 against 105. Without a difference, no
    // line is added and no exchange account is made.
    if (gain != 0.0) {
        const Account exchange = _fixedAccounts.getOrCreateAccount(executor, FixedAccount::exchange, tenantId, now);
        const QString text = QStringLiteral("فرق سعر الصرف - ") + number;
        lines.append(gain > 0.0 ? creditLine(exchange, gain, text) : debitLine(exchange, -gain, text));
    }
    return lines;
}

// Stores and posts one entry in the tenant's journal; returns its id.
QString InvoicePosting::postEntry(sql::Executor& executor,
                                  const FixedJournal& journal,
                                  NewTransaction entry,
                                  const QDateTime& now) const
{
    // The callers leave the journal unset and it is filled in here, on this method's own copy of
    // the entry.
    entry.journalId = getOrCreateJournal(executor, journal, entry.tenantId, now);
    // Storing comes first because posting needs the id of the stored entry. Both use the same
    // executor, so they stand or fall with the caller's transaction.
    const TransactionWithLines created = _transactions.createTransaction(executor, entry, now);
    _transactions.postTransaction(executor, created.transaction.id, now);
    return created.transaction.id;
}

// The tenant's journal with the code (the oldest, should the server have sent a second one);
// made when there is none.
QString InvoicePosting::getOrCreateJournal(sql::Executor& executor,
                                           const FixedJournal& fixed,
                                           const QString& tenantId,
                                           const QDateTime& now) const
{
    // The rowid settles ties between journals made at the same moment, so repeated calls keep
    // choosing the same one and a tenant's entries don't spread over two journals with one code.
    const QList<Journal> stored
        = executor.get(sql::select(_database.journals())
                           .where(QStringLiteral("tenant_id = ? AND code = ?"), tenantId, fixed.code)
                           .orderBy(QStringLiteral("created_at ASC, rowid ASC"))
                           .limit(1));
    if (!stored.isEmpty())
        return stored.first().id;
    const NewJournal journal {
        .tenantId = tenantId,
        .code = fixed.code,
        .nameEn = fixed.nameEn,
        .nameAr = fixed.nameAr,
    };
    return _transactions.createJournal(executor, journal, now).id;
}

// Lets a caller tell an invoice that already has its entry from one that still needs posting; an
// empty result means that none was found. A stored link is returned as it is, without a query.
std::optional<QString> InvoicePosting::entryOf(sql::Executor& executor, const Invoice& invoice) const
{
    if (invoice.transactionId)
        return invoice.transactionId;
    const FixedJournal& journal
        = InvoiceRepository::isSalesType(invoice.invoiceType) ? FixedJournal::sales : FixedJournal::purchases;
    // The search is as narrow as the posting allows: same tenant, same number, posted and not
    // deleted. The journal condition keeps out payment entries, which may carry the invoice number
    // too, and keeps a sale apart from a purchase with an equal number. If several match, the
    // oldest is taken.
    const QList<Transaction> found = executor.get(
        sql::select(_database.transactions())
            .where(QStringLiteral("tenant_id = ? AND reference = ? AND status = ? AND deleted_at IS NULL AND "
                                  "journal_id IN (SELECT id FROM journals WHERE tenant_id = ? AND code = ?)"),
                   invoice.tenantId,
                   invoice.invoiceNumber,
                   entryStatusText(EntryStatus::Posted),
                   invoice.tenantId,
                   journal.code)
            .orderBy(QStringLiteral("created_at ASC, rowid ASC"))
            .limit(1));
    return found.isEmpty() ? std::nullopt : std::optional<QString>(found.first().id);
}

} // namespace ledrovo
