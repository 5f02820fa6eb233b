#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace ledrovo
{

// One posted line of an account, with the account's balance after it.
struct LedgerEntry
{
    QDateTime date; // the entry's transaction date
    QString description; // the entry's description, "" when it has none
    double debit = 0.0;
    double credit = 0.0;
    double balance = 0.0; // running balance on the account's normal side

    bool operator==(const LedgerEntry&) const = default;
};

// The posted lines of one account, oldest entry first; the last balance is the account's balance.
struct AccountLedger
{
    QList<LedgerEntry> entries;

    bool operator==(const AccountLedger&) const = default;
};

} // namespace ledrovo
