#pragma once

#include "data/database/tables/Contacts.h"
#include "platform/money/Amount.h"
#include "platform/money/BookCurrency.h"

#include <QList>
#include <QString>

namespace ledrovo
{

// What is open between a contact and the business in one currency.
struct CurrencyBalance
{
    QString currency {};
    double receivable = 0.0;
    double payable = 0.0;
    // The currency's decimals (its smallest unit), which its amounts are shown with.
    int decimals = Money::defaultDecimals;

    double net() const { return receivable - payable; }

    friend bool operator==(const CurrencyBalance&, const CurrencyBalance&) = default;
};

// A contact with what is still open between it and the business: the remaining amounts of its live
// "open" and "partial" debts, receivable (it owes the business) and payable (the business owes it).
struct ContactWithBalance
{
    Contact contact {};
    // Over every currency: a sort key and a quick look for a book of one currency, never a figure to show.
    double totalReceivable = 0.0;
    double totalPayable = 0.0;
    // What is shown: one entry per currency with something open, "SDG" first, then the others by code.
    // Amounts of different currencies are never added together.
    QList<CurrencyBalance> byCurrency {};

    // Adds a grouped sum of one debt type in one currency, keeping the order of byCurrency.
    void add(const QString& currency, bool isReceivable, double amount)
    {
        (isReceivable ? totalReceivable : totalPayable) += amount;
        static const QString pounds = QString(BookCurrency::defaultCode);
        auto at = byCurrency.begin();
        while (at != byCurrency.end() && at->currency != currency
               && (at->currency == pounds || (currency != pounds && at->currency < currency)))
            ++at;
        if (at == byCurrency.end() || at->currency != currency)
            at = byCurrency.insert(at, CurrencyBalance {.currency = currency});
        (isReceivable ? at->receivable : at->payable) += amount;
    }

    friend bool operator==(const ContactWithBalance&, const ContactWithBalance&) = default;
};

} // namespace ledrovo
