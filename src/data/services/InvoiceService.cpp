#include "data/services/InvoiceService.h"

#include "data/database/AppDatabase.h"
#include "data/database/dao/SyncDao.h"
#include "data/errors/DataError.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/PaymentSettlement.h"
#include "data/sync/WireRow.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ledrovo
{

namespace
{

struct FixedAccount
{
    QString code;
    AccountTypeCode typeCode;
    QString nameAr;
    QString nameEn;
};

const FixedAccount cashAccount {
    QStringLiteral("1100"), AccountTypeCode::Asset, QStringLiteral("الصندوق"), QStringLiteral("Cash")};
const FixedAccount bankAccount {
    QStringLiteral("1110"), AccountTypeCode::Asset, QStringLiteral("البنك"), QStringLiteral("Bank")};
const FixedAccount receivablesAccount {
    QStringLiteral("1200"), AccountTypeCode::Asset, QStringLiteral("المدينون"), QStringLiteral("Accounts Receivable")};
const FixedAccount purchaseTaxAccount {QStringLiteral("1300"),
                                       AccountTypeCode::Asset,
                                       QStringLiteral("ضريبة المشتريات المستردة"),
                                       QStringLiteral("Purchase Tax Receivable")};
const FixedAccount payablesAccount {
    QStringLiteral("2000"), AccountTypeCode::Liability, QStringLiteral("الدائنون"), QStringLiteral("Accounts Payable")};
const FixedAccount salesTaxAccount {QStringLiteral("2100"),
                                    AccountTypeCode::Liability,
                                    QStringLiteral("ضريبة المبيعات المستحقة"),
                                    QStringLiteral("Sales Tax Payable")};
const FixedAccount revenueAccount {QStringLiteral("4000"),
                                   AccountTypeCode::Revenue,
                                   QStringLiteral("إيرادات المبيعات"),
                                   QStringLiteral("Sales Revenue")};
const FixedAccount purchasesAccount {QStringLiteral("5000"),
                                     AccountTypeCode::Expense,
                                     QStringLiteral("المشتريات/المصروفات"),
                                     QStringLiteral("Purchases/Expenses")};
// What a foreign invoice's payment is worth against the invoice's own rate: a gain is credited, a loss debited.
const FixedAccount exchangeAccount {QStringLiteral("4900"),
                                    AccountTypeCode::Revenue,
                                    QStringLiteral("أرباح وخسائر فروق العملة"),
                                    QStringLiteral("Exchange Gains and Losses")};

const QList<const FixedAccount*> allFixedAccounts {&cashAccount,
                                                   &bankAccount,
                                                   &receivablesAccount,
                                                   &purchaseTaxAccount,
                                                   &payablesAccount,
                                                   &salesTaxAccount,
                                                   &revenueAccount,
                                                   &purchasesAccount,
                                                   &exchangeAccount};

struct FixedJournal
{
    QString code;
    QString nameEn;
    QString nameAr;
};

const FixedJournal salesJournal {
    QStringLiteral("SJ"), QStringLiteral("Sales Journal"), QStringLiteral("يومية المبيعات")};
const FixedJournal purchaseJournal {
    QStringLiteral("PJ"), QStringLiteral("Purchase Journal"), QStringLiteral("يومية المشتريات")};
// Payments in both directions, received and paid, go to this one.
const FixedJournal paymentJournal {
    QStringLiteral("CRJ"), QStringLiteral("Cash Receipts Journal"), QStringLiteral("يومية المقبوضات")};

const QString cashMethod = QStringLiteral("cash");

const FixedAccount& moneyAccountFor(const QString& paymentMethod)
{
    return paymentMethod == cashMethod ? cashAccount : bankAccount;
}

// The fixed accounts the entry of an invoice posts to.
QList<const FixedAccount*> entryAccounts(bool sales, const Invoice& invoice)
{
    QList<const FixedAccount*> accounts = sales ? QList<const FixedAccount*> {&receivablesAccount, &revenueAccount}
                                                : QList<const FixedAccount*> {&payablesAccount, &purchasesAccount};
    if (invoice.taxAmount > 0.0)
        accounts.append(sales ? &salesTaxAccount : &purchaseTaxAccount);
    return accounts;
}

// The fixed accounts a payment on an invoice posts to.
QList<const FixedAccount*> paymentAccounts(bool sales, const QString& paymentMethod)
{
    return {&moneyAccountFor(paymentMethod), sales ? &receivablesAccount : &payablesAccount};
}
void checkPaymentAmount(double amount)
{
    if (!std::isfinite(amount) || amount <= 0.0)
        throw InvalidInput(DataErrorKind::AmountNotPositive, "Amount must be a finite number greater than 0");
    if (!InputLimits::isWithinAmountBound(amount))
        throw InvalidInput(DataErrorKind::AmountTooLarge, "Amount must be at most 10^12");
}
const QString openDebtStatus = QStringLiteral("open");

QString salesInvoiceTitle(const QString& number)
{
    return QStringLiteral("فاتورة بيع رقم ") + number;
}

QString purchaseInvoiceTitle(const QString& number)
{
    return QStringLiteral("فاتورة شراء رقم ") + number;
}

// A rate as the entry's description shows it: up to six decimals, without trailing zeros ("2600", "0.000385").
QString rateText(double rate)
{
    QString text = Formatters::fixed(rate, 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// How an invoice's amounts reach the ledger, which is kept in the book's own currency: as they are, or,
// for an invoice in another currency, converted at a day's rate and rounded to the book currency's decimals.
struct LedgerRate
{
    std::optional<QString> foreignCurrency; // none for an invoice in the book's currency
    double rate = 1.0; // what one unit of the foreign currency is worth in the book's
    int bookDecimals = Money::defaultDecimals;

    double toBook(double amount) const
    {
        return foreignCurrency ? Money::rounded(amount * rate, bookDecimals) : amount;
    }

    // What the entry's description adds so that the invoice's own amount stays readable:
    // " (10.00 USD × 2600)"; nothing for an amount in the book's currency.
    QString note(double amount) const
    {
        if (!foreignCurrency)
            return {};
        return QStringLiteral(" (%1 %2 × %3)").arg(Formatters::fixed(amount, 2), *foreignCurrency, rateText(rate));
    }
};

TransactionLineInput debitLine(const Account& account, double amount, const QString& description)
{
    return TransactionLineInput {account.id, amount, 0.0, description};
}

TransactionLineInput creditLine(const Account& account, double amount, const QString& description)
{
    return TransactionLineInput {account.id, 0.0, amount, description};
}

// The service's steps on the database worker, all inside the one transaction of an operation. A
// copy of the repositories the service was given: it may still run after the caller stopped
// waiting.
class Books
{
public:
    Books(AppDatabase& database,
          const InvoiceRepository& invoices,
          const TransactionRepository& transactions,
          const AccountRepository& accounts)
        : _database(database)
        , _invoices(invoices)
        , _transactions(transactions)
        , _accounts(accounts)
        , _debts(database)
    {
    }

    // The invoice, its entry, and its debt for whatever is unpaid.
    Invoice createInvoice(sql::Executor& executor,
                          const InvoicePostingRequest& request,
                          const QString& type,
                          const QDateTime& now) const
    {
        const Invoice invoice = createPostedInvoice(executor, request, type, now);
        return addDebtForUnpaid(executor, request.contactId, invoice.id, now);
    }

    // The invoice and, when asked for and the total is above 0, its posted entry; no debt yet.
    // `alsoNeeded`: the accounts a later step of the same operation posts to, checked with the entry's.
    Invoice createPostedInvoice(sql::Executor& executor,
                                const InvoicePostingRequest& request,
                                const QString& type,
                                const QDateTime& now,
                                const QList<const FixedAccount*>& alsoNeeded = {}) const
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
        const bool sales = InvoiceRepository::isSalesType(type);

        if (request.createAccountingEntry && invoice.totalAmount > 0.0) {
            // A payment made with the sale comes first: its money account is where the sale ends.
            requireFixedAccounts(executor, alsoNeeded + entryAccounts(sales, invoice), invoice.tenantId);
            const LedgerRate rate = ledgerRate(executor, invoice, invoice.invoiceDate);
            const std::optional<QString> contactName = readContactName(executor, request.contactId);
            const QString entryId = postInvoiceEntry(executor, sales, contactName, invoice, rate, now);
            _invoices.linkTransaction(executor, invoice.id, entryId, now);
        }
        return readInvoice(executor, invoice.id);
    }

    // A receivable or payable debt for what the invoice still asks, when anything is unpaid; the
    // invoice as it now stands.
    Invoice addDebtForUnpaid(sql::Executor& executor,
                             const QString& contactId,
                             const QString& invoiceId,
                             const QDateTime& now) const
    {
        const Invoice invoice = readInvoice(executor, invoiceId);
        if (!Money::isSettled(invoice.totalAmount, invoice.paidAmount, decimalsOf(executor, invoice))) {
            const bool sales = InvoiceRepository::isSalesType(invoice.invoiceType);
            const QString debtId = createDebt(executor, contactId, invoice, sales, now);
            _invoices.linkDebt(executor, invoice.id, debtId, now);
        }
        return readInvoice(executor, invoiceId);
    }

    // Posts a draft: the entry "حفظ وترحيل" would have posted, dated as the invoice, and its debt for whatever is
    // unpaid when it has none yet. A copy whose entry came from another installation without its link is linked to
    // that entry, never posted twice.
    Invoice postDraft(sql::Executor& executor, const QString& invoiceId, const QDateTime& now) const
    {
        const Invoice invoice = readInvoice(executor, invoiceId);
        if (invoice.deletedAt)
            throw DataRefusal(DataErrorKind::InvoiceNotFound, "Invoice not found");
        if (invoice.transactionId)
            throw DataRefusal(DataErrorKind::InvoiceAlreadyPosted, "The invoice is already posted");
        if (const std::optional<QString> entryId = entryOf(executor, invoice)) {
            _invoices.linkTransaction(executor, invoice.id, *entryId, now);
            return readInvoice(executor, invoice.id);
        }
        if (!invoice.contactId || invoice.contactId->isEmpty())
            throw DataRefusal(DataErrorKind::InvoiceWithoutContact, "An invoice without a contact cannot be posted");
        const bool sales = InvoiceRepository::isSalesType(invoice.invoiceType);
        if (invoice.totalAmount > 0.0) {
            requireFixedAccounts(executor, entryAccounts(sales, invoice), invoice.tenantId);
            const LedgerRate rate = ledgerRate(executor, invoice, invoice.invoiceDate);
            const std::optional<QString> contactName = readContactName(executor, *invoice.contactId);
            const QString entryId = postInvoiceEntry(executor, sales, contactName, invoice, rate, now);
            _invoices.linkTransaction(executor, invoice.id, entryId, now);
        }
        if (invoice.debtId)
            return readInvoice(executor, invoice.id);
        return addDebtForUnpaid(executor, *invoice.contactId, invoice.id, now);
    }

    // The posted entry of an invoice: the one it is linked to or, for a copy whose link did not come with it from
    // another installation, the entry of its journal under its number.
    std::optional<QString> entryOf(sql::Executor& executor, const Invoice& invoice) const
    {
        if (invoice.transactionId)
            return invoice.transactionId;
        const FixedJournal& journal
            = InvoiceRepository::isSalesType(invoice.invoiceType) ? salesJournal : purchaseJournal;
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

    // A draft with something to post: it takes no payment until it is posted.
    bool awaitsPosting(sql::Executor& executor, const Invoice& invoice) const
    {
        return invoice.totalAmount > 0.0 && !entryOf(executor, invoice);
    }

    Invoice readInvoice(sql::Executor& executor, const QString& invoiceId) const
    {
        const std::optional<Invoice> invoice
            = executor.getSingleOrNull(sql::select(_database.invoices()).where(QStringLiteral("id = ?"), invoiceId));
        if (!invoice)
            throw DataRefusal(DataErrorKind::InvoiceNotFound, "Invoice not found");
        return *invoice;
    }

    struct PaymentOutcome
    {
        Invoice invoice;
        std::optional<QString> debtPaymentId;
    };

    PaymentOutcome payInvoice(sql::Executor& executor,
                              const Invoice& invoice,
                              const InvoicePaymentRequest& payment,
                              const QDateTime& now) const
    {
        checkPaymentAmount(payment.amount);
        const double remaining = invoice.totalAmount - invoice.paidAmount;
        // A payment may pass what remains by less than half of the currency's smallest unit.
        if (!Money::isZero(std::max(0.0, payment.amount - remaining), decimalsOf(executor, invoice)))
            throw PaymentAboveRemainingException(remaining, invoice.currency);
        // Paid before it is posted, the money would leave receivables or payables that the invoice never reached.
        if (awaitsPosting(executor, invoice))
            throw DataRefusal(DataErrorKind::InvoiceNotPosted, "A draft invoice takes no payment until it is posted");
        const bool sales = InvoiceRepository::isSalesType(invoice.invoiceType);
        const QDateTime paidAt = payment.paymentDate.value_or(now);
        const LedgerRate rate = ledgerRate(executor, invoice, paidAt);
        const Settlement settlement = settlementOf(executor, invoice, sales, payment.amount, rate);
        QList<const FixedAccount*> needed = paymentAccounts(sales, payment.paymentMethod);
        if (settlement.difference() != 0.0)
            needed.append(&exchangeAccount);
        requireFixedAccounts(executor, needed, invoice.tenantId);

        // An invoice with its debt is paid through the debt: its paid amount follows from the debt's payments
        // (PaymentSettlement.h), which reach every installation as records of their own.
        const bool throughDebt = invoice.debtId
            && executor.count(sql::select(_database.debts()).where(QStringLiteral("id = ?"), *invoice.debtId)) > 0;
        PaymentOutcome outcome {invoice, std::nullopt};
        if (!throughDebt)
            outcome.invoice = _invoices.recordPayment(executor, invoice.id, payment.amount, now);
        const QString entryId = postPaymentEntry(executor, invoice, sales, payment, rate, settlement, paidAt, now);
        if (throughDebt) {
            outcome.debtPaymentId = payDebt(executor, *invoice.debtId, payment, paidAt, entryId, now);
            outcome.invoice = readInvoice(executor, invoice.id);
        }
        return outcome;
    }

    Invoice recordPayment(sql::Executor& executor, const InvoicePaymentRequest& payment, const QDateTime& now) const
    {
        return payInvoice(executor, readInvoice(executor, payment.invoiceId), payment, now).invoice;
    }

    Invoice markPaid(sql::Executor& executor,
                     const QString& invoiceId,
                     const QString& paymentMethod,
                     const QDateTime& now) const
    {
        const Invoice invoice = readInvoice(executor, invoiceId);
        const double remaining = invoice.totalAmount - invoice.paidAmount;
        if (!Money::isSettled(invoice.totalAmount, invoice.paidAmount, decimalsOf(executor, invoice))) {
            const InvoicePaymentRequest payment {
                .tenantId = invoice.tenantId,
                .invoiceId = invoice.id,
                .amount = remaining,
                .paymentMethod = paymentMethod.isEmpty() ? cashMethod : paymentMethod,
                .reference = invoice.invoiceNumber,
            };
            payInvoice(executor, invoice, payment, now);
        }
        return _invoices.updateStatus(executor, invoice.id, InvoiceRepository::paidStatus, now);
    }

    DebtPayment recordDebtPayment(sql::Executor& executor, const NewDebtPayment& payment, const QDateTime& now) const
    {
        const std::optional<Debt> debt
            = executor.getSingleOrNull(sql::select(_database.debts()).where(QStringLiteral("id = ?"), payment.debtId));
        if (!debt)
            throw DataRefusal(DataErrorKind::DebtNotFound, "Debt not found");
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
        const PaymentOutcome outcome = payInvoice(executor, invoice, onInvoice, now);
        return executor.getSingle(
            sql::select(_database.debtPayments()).where(QStringLiteral("id = ?"), outcome.debtPaymentId.value()));
    }

    Invoice recordSale(sql::Executor& executor,
                       const InvoicePostingRequest& sale,
                       const std::optional<InvoicePaymentRequest>& payment,
                       const QDateTime& now) const
    {
        const bool paysNow = payment && payment->amount > 0.0;
        const Invoice invoice = createPostedInvoice(executor,
                                                    sale,
                                                    InvoiceRepository::salesType,
                                                    now,
                                                    paysNow ? paymentAccounts(true, payment->paymentMethod)
                                                            : QList<const FixedAccount*> {});
        if (payment) {
            // A payment that leaves nothing of the total pays the invoice as it stands.
            InvoicePaymentRequest onInvoice = *payment;
            onInvoice.invoiceId = invoice.id;
            const double asked = invoice.totalAmount;
            onInvoice.amount
                = Money::isSettled(asked, payment->amount, decimalsOf(executor, invoice)) ? asked : payment->amount;
            if (onInvoice.amount > 0.0)
                payInvoice(executor, invoice, onInvoice, now);
        }
        return addDebtForUnpaid(executor, sale.contactId, invoice.id, now);
    }

private:
    // The tenant's own currency, which its ledger is kept in; "SDG" while its profile is not stored.
    QString bookCurrency(sql::Executor& executor, const QString& tenantId) const
    {
        return CurrencyRepository::bookCurrencyOf(executor, _database.tenants(), tenantId);
    }

    // How the invoice's amounts reach the ledger in an entry dated `day`. Refused with MissingRateException
    // when the invoice is in another currency than the book's and the day has no rate for the pair.
    LedgerRate ledgerRate(sql::Executor& executor, const Invoice& invoice, const QDateTime& day) const
    {
        const QString book = bookCurrency(executor, invoice.tenantId);
        const int bookDecimals = CurrencyRepository::decimalsOf(executor, _database.currencies(), book);
        if (invoice.currency.isEmpty() || invoice.currency == book)
            return LedgerRate {.foreignCurrency = std::nullopt, .rate = 1.0, .bookDecimals = bookDecimals};
        const QList<ExchangeRate> dayRates = _rates.getRatesForDate(executor, invoice.tenantId, day);
        const std::optional<double> rate = CurrencyRepository::rateBetween(dayRates, invoice.currency, book);
        if (!rate)
            throw MissingRateException(invoice.currency, book, day);
        return LedgerRate {.foreignCurrency = invoice.currency, .rate = *rate, .bookDecimals = bookDecimals};
    }

    // The decimals of the invoice's own currency.
    int decimalsOf(sql::Executor& executor, const Invoice& invoice) const
    {
        return CurrencyRepository::decimalsOf(executor, _database.currencies(), invoice.currency);
    }

    std::optional<QString> readContactName(sql::Executor& executor, const QString& contactId) const
    {
        const std::optional<Contact> contact
            = executor.getSingleOrNull(sql::select(_database.contacts()).where(QStringLiteral("id = ?"), contactId));
        return contact ? std::optional<QString>(contact->name) : std::nullopt;
    }

    // The amounts of an invoice's entry in the book's currency. Converted, the net amount is what the
    // total leaves after the tax, so that the entry balances to the cent.
    struct EntryAmounts
    {
        double total = 0.0;
        double net = 0.0;
        double tax = 0.0;
    };

    static EntryAmounts entryAmounts(const Invoice& invoice, const LedgerRate& rate)
    {
        if (!rate.foreignCurrency)
            return {invoice.totalAmount, invoice.subtotal - invoice.discountAmount, invoice.taxAmount};
        const double total = rate.toBook(invoice.totalAmount);
        const double tax = rate.toBook(invoice.taxAmount);
        return {total, Money::rounded(total - tax, rate.bookDecimals), tax};
    }

    // Posts the entry of a sales or purchase invoice; returns its id.
    QString postInvoiceEntry(sql::Executor& executor,
                             bool sales,
                             const std::optional<QString>& contactName,
                             const Invoice& invoice,
                             const LedgerRate& rate,
                             const QDateTime& now) const
    {
        const QString& number = invoice.invoiceNumber;
        const EntryAmounts amounts = entryAmounts(invoice, rate);
        const QString title = sales ? salesInvoiceTitle(number) : purchaseInvoiceTitle(number);
        // The customer's or supplier's line names the invoice and whom it is with.
        const QString partyText = title + QStringLiteral(" - ")
            + contactName.value_or(sales ? QStringLiteral("عميل") : QStringLiteral("مورد"));
        const QList<TransactionLineInput> lines = sales ? salesLines(executor, partyText, invoice, amounts, now)
                                                        : purchaseLines(executor, partyText, invoice, amounts, now);
        return postEntry(executor,
                         sales ? salesJournal : purchaseJournal,
                         invoice.tenantId,
                         title + rate.note(invoice.totalAmount),
                         number,
                         invoice.invoiceDate,
                         lines,
                         now);
    }

    // Receivables debited with the total; revenue, and the sales tax when there is any, credited.
    QList<TransactionLineInput> salesLines(sql::Executor& executor,
                                           const QString& receivableText,
                                           const Invoice& invoice,
                                           const EntryAmounts& amounts,
                                           const QDateTime& now) const
    {
        const QString& number = invoice.invoiceNumber;
        const Account receivables = getOrCreateAccount(executor, receivablesAccount, invoice.tenantId, now);
        const Account revenue = getOrCreateAccount(executor, revenueAccount, invoice.tenantId, now);
        QList<TransactionLineInput> lines {
            debitLine(receivables, amounts.total, receivableText),
            creditLine(revenue, amounts.net, QStringLiteral("إيرادات مبيعات - ") + number),
        };
        if (invoice.taxAmount > 0.0) {
            const Account tax = getOrCreateAccount(executor, salesTaxAccount, invoice.tenantId, now);
            lines.append(creditLine(tax, amounts.tax, QStringLiteral("ضريبة مبيعات - ") + number));
        }
        return lines;
    }

    // Purchases, and the purchase tax when there is any, debited; payables credited with the total.
    QList<TransactionLineInput> purchaseLines(sql::Executor& executor,
                                              const QString& payableText,
                                              const Invoice& invoice,
                                              const EntryAmounts& amounts,
                                              const QDateTime& now) const
    {
        const QString& number = invoice.invoiceNumber;
        const Account payables = getOrCreateAccount(executor, payablesAccount, invoice.tenantId, now);
        const Account purchases = getOrCreateAccount(executor, purchasesAccount, invoice.tenantId, now);
        QList<TransactionLineInput> lines {
            debitLine(purchases, amounts.net, QStringLiteral("مشتريات/مصروفات - ") + number),
        };
        if (invoice.taxAmount > 0.0) {
            const Account tax = getOrCreateAccount(executor, purchaseTaxAccount, invoice.tenantId, now);
            lines.append(debitLine(tax, amounts.tax, QStringLiteral("ضريبة مشتريات - ") + number));
        }
        lines.append(creditLine(payables, amounts.total, payableText));
        return lines;
    }

    // A payment in the book's currency: what the money is worth on the payment's day, and what it takes off the
    // receivable or payable, which holds the invoice at the rate of the invoice's own entry. The two differ only
    // when the day's rate is not the invoice's; the difference is an exchange gain or loss, never left in the
    // receivable or payable, so that a paid invoice leaves nothing there.
    struct Settlement
    {
        double money = 0.0;
        double cleared = 0.0;
        int bookDecimals = Money::defaultDecimals;

        // Above 0 when the money is worth more than it clears.
        double difference() const { return Money::rounded(money - cleared, bookDecimals); }
    };

    Settlement settlementOf(
        sql::Executor& executor, const Invoice& invoice, bool sales, double amount, const LedgerRate& rate) const
    {
        const double money = rate.toBook(amount);
        const std::optional<double> booked
            = rate.foreignCurrency ? bookedTotal(executor, invoice, sales, rate.bookDecimals) : std::optional<double>();
        if (!booked || invoice.totalAmount <= 0.0)
            return {money, money, rate.bookDecimals};
        // Cleared so far and after this payment, each as the share of the entry's amount that the invoice's paid
        // sum stands for: the payment that settles the invoice clears whatever is left of it, to the cent.
        const double invoiceRate = *booked / invoice.totalAmount;
        const double paidAfter = invoice.paidAmount + amount;
        const int decimals = rate.bookDecimals;
        const double clearedBefore = Money::rounded(invoice.paidAmount * invoiceRate, decimals);
        const double clearedAfter = Money::isSettled(invoice.totalAmount, paidAfter, decimalsOf(executor, invoice))
            ? *booked
            : Money::rounded(paidAfter * invoiceRate, decimals);
        const double cleared = Money::rounded(clearedAfter - clearedBefore, decimals);
        // Paid at the rate the invoice was posted at: the same figure on both sides.
        const bool sameRate = Money::isZero(rate.toBook(invoice.totalAmount) - *booked, decimals);
        return {sameRate ? cleared : money, cleared, decimals};
    }

    // What the invoice's own entry put into receivables (a sale) or payables (a purchase), in the book's
    // currency; none for an invoice without an entry (a draft).
    std::optional<double>
    bookedTotal(sql::Executor& executor, const Invoice& invoice, bool sales, int bookDecimals) const
    {
        if (!invoice.transactionId)
            return std::nullopt;
        const std::optional<Account> account
            = storedFixedAccount(executor, sales ? receivablesAccount : payablesAccount, invoice.tenantId);
        if (!account)
            return std::nullopt;
        const QList<TransactionLine> lines = executor.get(
            sql::select(_database.transactionLines())
                .where(QStringLiteral("transaction_id = ? AND account_id = ?"), *invoice.transactionId, account->id));
        double booked = 0.0;
        for (const TransactionLine& line : lines)
            booked += sales ? line.debit - line.credit : line.credit - line.debit;
        return booked > 0.0 ? std::optional<double>(Money::rounded(booked, bookDecimals)) : std::nullopt;
    }

    // Returns the entry's id.
    QString postPaymentEntry(sql::Executor& executor,
                             const Invoice& invoice,
                             bool sales,
                             const InvoicePaymentRequest& payment,
                             const LedgerRate& rate,
                             const Settlement& settlement,
                             const QDateTime& paidAt,
                             const QDateTime& now) const
    {
        const QString& number = invoice.invoiceNumber;
        const QString& tenantId = invoice.tenantId;
        const Account money = getOrCreateAccount(executor, moneyAccountFor(payment.paymentMethod), tenantId, now);
        QList<TransactionLineInput> lines;
        QString description;
        // A gain for the shop: more money in for a sale, less out for a purchase.
        const double gain = sales ? settlement.difference() : -settlement.difference();
        if (sales) {
            const Account receivables = getOrCreateAccount(executor, receivablesAccount, tenantId, now);
            lines = {debitLine(money, settlement.money, QStringLiteral("استلام دفعة - ") + number),
                     creditLine(receivables, settlement.cleared, QStringLiteral("تسوية مدينين - ") + number)};
            description = QStringLiteral("استلام دفعة على فاتورة ") + number;
        } else {
            const Account payables = getOrCreateAccount(executor, payablesAccount, tenantId, now);
            lines = {debitLine(payables, settlement.cleared, QStringLiteral("تسوية دائنين - ") + number),
                     creditLine(money, settlement.money, QStringLiteral("دفع فاتورة - ") + number)};
            description = QStringLiteral("دفع فاتورة ") + number;
        }
        if (gain != 0.0) {
            const Account exchange = getOrCreateAccount(executor, exchangeAccount, tenantId, now);
            const QString text = QStringLiteral("فرق سعر الصرف - ") + number;
            lines.append(gain > 0.0 ? creditLine(exchange, gain, text) : debitLine(exchange, -gain, text));
        }
        description += rate.note(payment.amount);
        const QString reference = payment.reference.isEmpty() ? number : payment.reference;
        return postEntry(executor, paymentJournal, tenantId, description, reference, paidAt, lines, now);
    }

    // Stores and posts one entry; returns its id.
    QString postEntry(sql::Executor& executor,
                      const FixedJournal& journal,
                      const QString& tenantId,
                      const QString& description,
                      const QString& reference,
                      const QDateTime& transactionDate,
                      const QList<TransactionLineInput>& lines,
                      const QDateTime& now) const
    {
        const NewTransaction entry {
            .tenantId = tenantId,
            .journalId = getOrCreateJournal(executor, journal, tenantId, now),
            .transactionDate = transactionDate,
            .description = description,
            .reference = reference,
            .lines = lines,
        };
        const TransactionWithLines created = _transactions.createTransaction(executor, entry, now);
        _transactions.postTransaction(executor, created.transaction.id, now);
        return created.transaction.id;
    }

    // Checks every fixed account an operation is about to post to before anything is posted, so that
    // one refusal names all that is wrong or missing (see fixedAccountProblem), in the order given: where the
    // money goes first. Accounts missing beside the user's own accounts of their type are named once per type,
    // the first needed: the user's own account stands for one of them (a cash account 1000 for the cash, not
    // for the receivables a counter sale only passes through), and once it takes that fixed code the others of
    // its type are made as needed.
    void requireFixedAccounts(sql::Executor& executor,
                              const QList<const FixedAccount*>& needed,
                              const QString& tenantId) const
    {
        QList<FixedAccountProblem> problems;
        for (const FixedAccount* fixed : needed) {
            const std::optional<FixedAccountProblem> problem = fixedAccountProblem(executor, *fixed, tenantId);
            if (!problem || problems.contains(*problem))
                continue;
            const bool missingOfANamedType
                = !problem->storedType && std::any_of(problems.cbegin(), problems.cend(), [&](const auto& named) {
                      return !named.storedType && named.neededType == problem->neededType;
                  });
            if (!missingOfANamedType)
                problems.append(*problem);
        }
        if (!problems.isEmpty())
            throw FixedAccountException(problems);
    }

    // What stops the fixed account from being used; none when the tenant's account
    // with the code is of the fixed account's type (whatever its names, state or deletion mark), or
    // when there is none and the tenant keeps no account of that type of its own yet, so that it can be
    // made (a new book sells at once). Money posted to an account of another type, or to a second cash
    // account beside the one the user keeps, would be silently wrong.
    std::optional<FixedAccountProblem>
    fixedAccountProblem(sql::Executor& executor, const FixedAccount& fixed, const QString& tenantId) const
    {
        const AccountType type = fixedAccountType(executor, fixed);
        const std::optional<Account> stored = storedFixedAccount(executor, fixed, tenantId);
        if (stored) {
            const std::optional<AccountType> storedType = executor.getSingleOrNull(
                sql::select(_database.accountTypes()).where(QStringLiteral("id = ?"), stored->accountTypeId));
            if (!storedType || storedType->code != type.code)
                return FixedAccountProblem {
                    fixed.code, fixed.nameAr, type.nameAr, storedType ? storedType->nameAr : QString()};
            return std::nullopt;
        }
        if (hasOwnAccountOfType(executor, tenantId, type.code))
            return FixedAccountProblem {fixed.code, fixed.nameAr, type.nameAr, std::nullopt};
        return std::nullopt;
    }

    AccountType fixedAccountType(sql::Executor& executor, const FixedAccount& fixed) const
    {
        const QString typeCode = accountTypeCodeText(fixed.typeCode);
        const QList<AccountType> types = executor.get(sql::select(_database.accountTypes())
                                                          .where(QStringLiteral("code = ?"), typeCode)
                                                          .orderBy(QStringLiteral("id ASC"))
                                                          .limit(1));
        if (types.isEmpty())
            throw DataRefusal(DataErrorKind::AccountTypeNotFound,
                              "Account type " + typeCode.toStdString() + " not found");
        return types.first();
    }

    std::optional<Account>
    storedFixedAccount(sql::Executor& executor, const FixedAccount& fixed, const QString& tenantId) const
    {
        return executor.getSingleOrNull(sql::select(_database.accounts())
                                            .where(QStringLiteral("tenant_id = ? AND code = ?"), tenantId, fixed.code));
    }

    // The tenant's account with the code, made when there is none; refused as requireFixedAccounts
    // refuses it.
    Account getOrCreateAccount(sql::Executor& executor,
                               const FixedAccount& fixed,
                               const QString& tenantId,
                               const QDateTime& now) const
    {
        requireFixedAccounts(executor, {&fixed}, tenantId);
        if (const std::optional<Account> stored = storedFixedAccount(executor, fixed, tenantId))
            return *stored;
        const AccountType type = fixedAccountType(executor, fixed);
        const NewAccount account {
            .tenantId = tenantId,
            .accountTypeId = type.id,
            .code = fixed.code,
            .nameEn = fixed.nameEn,
            .nameAr = fixed.nameAr,
            .description = std::nullopt,
        };
        return _accounts.createAccount(executor, account, now);
    }

    // Whether the user keeps an account of the type under a code of their own (a cash account 1010, a
    // sales account 4100): then the fixed account is not made beside it.
    bool hasOwnAccountOfType(sql::Executor& executor, const QString& tenantId, const QString& typeCode) const
    {
        QStringList fixedCodes;
        for (const FixedAccount* fixed : allFixedAccounts)
            fixedCodes.append(QLatin1Char('\'') + fixed->code + QLatin1Char('\''));
        const QList<Account> own = executor.get(
            sql::select(_database.accounts())
                .where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL AND is_active = 1 AND code NOT IN (")
                           + fixedCodes.join(QLatin1Char(','))
                           + QStringLiteral(") AND account_type_id IN (SELECT id FROM account_types WHERE code = ?)"),
                       tenantId,
                       typeCode)
                .limit(1));
        return !own.isEmpty();
    }

    // The tenant's journal with the code (the oldest, should the server have sent a second one);
    // made when there is none.
    QString getOrCreateJournal(sql::Executor& executor,
                               const FixedJournal& fixed,
                               const QString& tenantId,
                               const QDateTime& now) const
    {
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

    // Queued for the server with the invoice, like a debt made on the debts screen.
    QString createDebt(sql::Executor& executor,
                       const QString& contactId,
                       const Invoice& invoice,
                       bool sales,
                       const QDateTime& now) const
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const DebtsCompanion debt {
            .id = id,
            .tenantId = invoice.tenantId,
            .contactId = contactId,
            .debtType = sales ? QStringLiteral("receivable") : QStringLiteral("payable"),
            .originalAmount = invoice.totalAmount - invoice.paidAmount,
            .remainingAmount = invoice.totalAmount - invoice.paidAmount,
            .currency = invoice.currency,
            .description = std::optional<QString>(sales ? salesInvoiceTitle(invoice.invoiceNumber)
                                                        : purchaseInvoiceTitle(invoice.invoiceNumber)),
            .dueDate = invoice.dueDate,
            .debtDate = invoice.invoiceDate,
            .status = openDebtStatus,
            .createdAt = now,
            .updatedAt = now,
        };
        executor.insert(_database.debts(), debt);
        const Debt stored = executor.getSingle(sql::select(_database.debts()).where(QStringLiteral("id = ?"), id));
        _syncDao.addPendingSync(
            executor, id, QStringLiteral("debt"), QStringLiteral("create"), wire::rowJson(stored), now);
        return id;
    }

    // Lowers the invoice's debt, never below 0, and keeps the payment on it, linked to its entry,
    // so the debt's history, the contact's statement and the day's collections see it. The payment
    // is queued for the server, which lowers its copy of the debt from it. A missing debt is left
    // alone; returns the id of the payment row when there was a debt.
    std::optional<QString> payDebt(sql::Executor& executor,
                                   const QString& debtId,
                                   const InvoicePaymentRequest& payment,
                                   const QDateTime& paidAt,
                                   const QString& entryId,
                                   const QDateTime& now) const
    {
        const std::optional<Debt> debt
            = executor.getSingleOrNull(sql::select(_database.debts()).where(QStringLiteral("id = ?"), debtId));
        if (!debt)
            return std::nullopt;
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const DebtPaymentsCompanion row {
            .id = id,
            .debtId = debtId,
            .amount = payment.amount,
            .paymentMethod = payment.paymentMethod,
            .notes = payment.notes,
            .paymentDate = paidAt,
            .transactionId = std::optional<QString>(entryId),
            .createdAt = now,
        };
        executor.insert(_database.debtPayments(), row);
        const DebtPayment stored
            = executor.getSingle(sql::select(_database.debtPayments()).where(QStringLiteral("id = ?"), id));
        _syncDao.addPendingSync(
            executor, id, QStringLiteral("debt_payment"), QStringLiteral("create"), wire::rowJson(stored), now);
        settlePayments(executor, {debtId}, now);
        return id;
    }

    AppDatabase& _database;
    InvoiceRepository _invoices;
    TransactionRepository _transactions;
    AccountRepository _accounts;
    DebtRepository _debts;
    CurrencyRepository _rates {_database};
    SyncDao _syncDao {_database};
};

} // namespace

InvoiceService::InvoiceService(AppDatabase& database,
                               InvoiceRepository& invoices,
                               TransactionRepository& transactions,
                               AccountRepository& accounts)
    : _database(database)
    , _invoices(invoices)
    , _transactions(transactions)
    , _accounts(accounts)
{
}

QCoro::Task<Invoice> InvoiceService::createSalesInvoice(InvoicePostingRequest request)
{
    return createInvoice(std::move(request), InvoiceRepository::salesType);
}

QCoro::Task<Invoice> InvoiceService::createPurchaseInvoice(InvoicePostingRequest request)
{
    return createInvoice(std::move(request), InvoiceRepository::purchaseType);
}

QCoro::Task<Invoice> InvoiceService::createInvoice(InvoicePostingRequest request, QString invoiceType)
{
    return _database.transaction([books = Books(_database, _invoices, _transactions, _accounts),
                                  request = std::move(request),
                                  invoiceType = std::move(invoiceType),
                                  now = Clock::now()](sql::Executor& executor) {
        return books.createInvoice(executor, request, invoiceType, now);
    });
}

QCoro::Task<Invoice> InvoiceService::recordPayment(InvoicePaymentRequest payment)
{
    return _database.transaction(
        [books = Books(_database, _invoices, _transactions, _accounts),
         payment = std::move(payment),
         now = Clock::now()](sql::Executor& executor) { return books.recordPayment(executor, payment, now); });
}

QCoro::Task<Invoice> InvoiceService::markPaid(QString invoiceId, QString paymentMethod)
{
    return _database.transaction([books = Books(_database, _invoices, _transactions, _accounts),
                                  invoiceId = std::move(invoiceId),
                                  paymentMethod = std::move(paymentMethod),
                                  now = Clock::now()](sql::Executor& executor) {
        return books.markPaid(executor, invoiceId, paymentMethod, now);
    });
}

QCoro::Task<Invoice> InvoiceService::postDraft(QString invoiceId)
{
    return _database.transaction(
        [books = Books(_database, _invoices, _transactions, _accounts),
         invoiceId = std::move(invoiceId),
         now = Clock::now()](sql::Executor& executor) { return books.postDraft(executor, invoiceId, now); });
}

QCoro::Task<DebtPayment> InvoiceService::recordDebtPayment(NewDebtPayment payment)
{
    checkPaymentAmount(payment.amount);
    return _database.transaction(
        [books = Books(_database, _invoices, _transactions, _accounts),
         payment = std::move(payment),
         now = Clock::now()](sql::Executor& executor) { return books.recordDebtPayment(executor, payment, now); });
}

QCoro::Task<Invoice> InvoiceService::recordSale(InvoicePostingRequest sale,
                                                std::optional<InvoicePaymentRequest> payment)
{
    return _database.transaction(
        [books = Books(_database, _invoices, _transactions, _accounts),
         sale = std::move(sale),
         payment = std::move(payment),
         now = Clock::now()](sql::Executor& executor) { return books.recordSale(executor, sale, payment, now); });
}

} // namespace ledrovo
