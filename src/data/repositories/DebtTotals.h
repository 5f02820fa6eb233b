#pragma once

#include <QList>
#include <QString>

namespace ledrovo
{

// What is still owed in one currency. Amounts of different currencies are never added together.
struct CurrencyTotal
{
    QString currency;
    double amount = 0.0;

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
