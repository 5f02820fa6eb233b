#pragma once

// The ledger is kept in the book's own currency, the tenant's ("SDG" until its profile says otherwise). An invoice
// in another currency keeps its own amounts; only its entries are converted: the invoice's at the rate of the
// invoice's day, a payment's at the rate of the payment's day, each amount rounded to the cent. A payment clears
// the receivable or payable at the rate its invoice was posted at; what the money is worth more or less on its own
// day is the exchange difference (see Settlement). A day without a rate for the pair (either way round) refuses
// the operation (MissingRateException). Every call runs inside the caller's transaction on the database's worker.

#include "data/database/tables/Invoices.h"
#include "data/posting/FixedAccounts.h"
#include "data/repositories/CurrencyRepository.h"
#include "platform/money/Money.h"
#include "platform/sql/Executor.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

class AppDatabase;

// How an invoice's amounts reach the ledger, which is kept in the book's own currency: as they are, or,
// for an invoice in another currency, converted at a day's rate and rounded to the book currency's decimals.
struct LedgerRate
{
    std::optional<QString> foreignCurrency; // none for an invoice in the book's currency
    double rate = 1.0; // what one unit of the foreign currency is worth in the book's
    int bookDecimals = Money::defaultDecimals;
    // The decimals of the foreign currency, which the description shows its amount with.
    int foreignDecimals = Money::defaultDecimals;

    double toBook(double amount) const
    {
        return (foreignCurrency ? Money::converted(amount, rate, bookDecimals) : Money::held(amount, bookDecimals))
            .toDouble();
    }

    // What the entry's description adds so that the invoice's own amount stays readable:
    // " (10.00 USD × 2600)"; nothing for an amount in the book's currency.
    QString note(double amount) const;
};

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
    double difference() const
    {
        return (Money::held(money, bookDecimals) - Money::held(cleared, bookDecimals)).toDouble();
    }
};

class ExchangeSettlement
{
public:
    ExchangeSettlement(AppDatabase& database, const AccountRepository& accounts);

    // How the invoice's amounts reach the ledger in an entry dated `day`. Refused with MissingRateException
    // when the invoice is in another currency than the book's and the day has no rate for the pair.
    LedgerRate ledgerRate(sql::Executor& executor, const Invoice& invoice, const QDateTime& day) const;
    // What a payment of `amount` (in the invoice's currency) brings in and clears, at `rate`, the payment day's.
    Settlement settlementOf(
        sql::Executor& executor, const Invoice& invoice, bool sales, double amount, const LedgerRate& rate) const;
    // The decimals of the invoice's own currency.
    int decimalsOf(sql::Executor& executor, const Invoice& invoice) const;

private:
    QString bookCurrency(sql::Executor& executor, const QString& tenantId) const;
    std::optional<double>
    bookedTotal(sql::Executor& executor, const Invoice& invoice, bool sales, int bookDecimals) const;

    AppDatabase& _database;
    CurrencyRepository _rates;
    FixedAccounts _fixedAccounts;
};

} // namespace ledrovo
