#pragma once

#include "platform/money/Amount.h"

#include <QList>
#include <QString>

namespace ledrovo
{

// What is still owed in one currency. Amounts of different currencies are never added together.
struct CurrencyTotal
{
    QString currency;
    double amount = 0.0;
    // The currency's decimals (its smallest unit), which the amount is shown with.
    int decimals = Money::defaultDecimals;

    friend bool operator==(const CurrencyTotal&, const CurrencyTotal&) = default;
};

// What a tenant's live "open" and "partial" debts still leave open, by type and currency: "SDG"
// first, then the other currencies by code; a currency with nothing owed is left out.
struct DebtTotals
{
    QList<CurrencyTotal> receivables {};
    QList<CurrencyTotal> payables {};

    friend bool operator==(const DebtTotals&, const DebtTotals&) = default;
};

} // namespace ledrovo
