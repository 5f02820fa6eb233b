#pragma once

#include <QDateTime>
#include <QString>

namespace ledrovo
{

// One line of a contact's statement: a debt at its original amount or a payment against one.
// `balance` is the running balance after the line: positive while the contact owes the business,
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

    friend bool operator==(const ContactStatementEntry&, const ContactStatementEntry&) = default;
};

} // namespace ledrovo
