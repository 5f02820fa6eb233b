#pragma once

#include "platform/money/Amount.h"
#include "platform/money/BookCurrency.h"

#include <QDateTime>
#include <QString>

namespace ledrovo
{

// One line of a contact's statement: a debt at its original amount or a payment against one, in the
// debt's currency. `balance` is the running balance of that currency after the line (amounts of
// different currencies are never added together): positive while the contact owes the business,
// negative while the business owes the contact.
struct ContactStatementEntry
{
    QDateTime date {};
    QString description {};
    double debit = 0.0;
    double credit = 0.0;
    // The first 8 characters of the debt's or the payment's id.
    QString reference {};
    double balance = 0.0;
    QString currency = QString(BookCurrency::defaultCode);
    // The currency's decimals (its smallest unit), which the line's amounts are shown with.
    int decimals = Money::defaultDecimals;

    friend bool operator==(const ContactStatementEntry&, const ContactStatementEntry&) = default;
};

} // namespace ledrovo
