#include "data/posting/ExchangeSettlement.h"

#include "data/database/AppDatabase.h"
#include "data/errors/PostingRefusals.h"
#include "platform/text/Formatters.h"

namespace ledrovo
{

namespace
{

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

} // namespace

QString LedgerRate::note(double amount) const
{
    if (!foreignCurrency)
        return {};
    return QStringLiteral(" (%1 %2 × %3)")
        .arg(Formatters::fixed(amount, foreignDecimals), *foreignCurrency, rateText(rate));
}

ExchangeSettlement::ExchangeSettlement(AppDatabase& database, const AccountRepository& accounts)
    : _database(database)
    , _rates(database)
    , _fixedAccounts(database, accounts)
{
}

// The tenant's own currency, which its ledger is kept in; "SDG" while its profile is not stored.
QString ExchangeSettlement::bookCurrency(sql::Executor& executor, const QString& tenantId) const
{
    return CurrencyRepository::bookCurrencyOf(executor, _database.tenants(), tenantId);
}

LedgerRate ExchangeSettlement::ledgerRate(sql::Executor& executor, const Invoice& invoice, const QDateTime& day) const
{
    const QString book = bookCurrency(executor, invoice.tenantId);
    const int bookDecimals = CurrencyRepository::decimalsOf(executor, _database.currencies(), book);
    if (invoice.currency.isEmpty() || invoice.currency == book)
        return LedgerRate {.foreignCurrency = std::nullopt, .rate = 1.0, .bookDecimals = bookDecimals};
    const QList<ExchangeRate> dayRates = _rates.getRatesForDate(executor, invoice.tenantId, day);
    const std::optional<double> rate = CurrencyRepository::rateBetween(dayRates, invoice.currency, book);
    if (!rate)
        throw MissingRateException(invoice.currency, book, day);
    return LedgerRate {.foreignCurrency = invoice.currency,
                       .rate = *rate,
                       .bookDecimals = bookDecimals,
                       .foreignDecimals = decimalsOf(executor, invoice)};
}

int ExchangeSettlement::decimalsOf(sql::Executor& executor, const Invoice& invoice) const
{
    return CurrencyRepository::decimalsOf(executor, _database.currencies(), invoice.currency);
}

Settlement ExchangeSettlement::settlementOf(
    sql::Executor& executor, const Invoice& invoice, bool sales, double amount, const LedgerRate& rate) const
{
    const double money = rate.toBook(amount);
    const std::optional<double> booked
        = rate.foreignCurrency ? bookedTotal(executor, invoice, sales, rate.bookDecimals) : std::optional<double>();
    const int decimals = rate.bookDecimals;
    const int invoiceDecimals = decimalsOf(executor, invoice);
    const Money::Amount total = Money::held(invoice.totalAmount, invoiceDecimals);
    if (!booked || !total.isPositive())
        return {money, money, rate.bookDecimals};
    // Cleared so far and after this payment, each as the share of the entry's amount that the invoice's paid
    // sum stands for, rounded once: the payment that settles the invoice clears whatever is left of it.
    const Money::Amount bookedAmount = Money::held(*booked, decimals);
    const Money::Amount paidBefore = Money::held(invoice.paidAmount, invoiceDecimals);
    const Money::Amount paidAfter = paidBefore + Money::held(amount, invoiceDecimals);
    const Money::Amount clearedBefore = bookedAmount.shareOf(paidBefore, total);
    const Money::Amount clearedAfter = paidAfter >= total ? bookedAmount : bookedAmount.shareOf(paidAfter, total);
    const double cleared = (clearedAfter - clearedBefore).toDouble();
    // Paid at the rate the invoice was posted at: the same figure on both sides.
    const bool sameRate = Money::held(rate.toBook(invoice.totalAmount), decimals) == bookedAmount;
    return {sameRate ? cleared : money, cleared, decimals};
}

// What the invoice's own entry put into receivables (a sale) or payables (a purchase), in the book's
// currency; none for an invoice without an entry (a draft).
std::optional<double>
ExchangeSettlement::bookedTotal(sql::Executor& executor, const Invoice& invoice, bool sales, int bookDecimals) const
{
    if (!invoice.transactionId)
        return std::nullopt;
    const std::optional<Account> account = _fixedAccounts.storedFixedAccount(
        executor, sales ? FixedAccount::receivables : FixedAccount::payables, invoice.tenantId);
    if (!account)
        return std::nullopt;
    const QList<TransactionLine> lines = executor.get(
        sql::select(_database.transactionLines())
            .where(QStringLiteral("transaction_id = ? AND account_id = ?"), *invoice.transactionId, account->id));
    Money::Amount booked = Money::Amount::zero(bookDecimals);
    for (const TransactionLine& line : lines) {
        const Money::Amount debit = Money::held(line.debit, bookDecimals);
        const Money::Amount credit = Money::held(line.credit, bookDecimals);
        booked += sales ? debit - credit : credit - debit;
    }
    return booked.isPositive() ? std::optional<double>(booked.toDouble()) : std::nullopt;
}

} // namespace ledrovo
