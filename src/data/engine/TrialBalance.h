#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace ledrovo
{

// One account of the trial balance: its balance placed in the debit or the credit column.
struct TrialBalanceEntry
{
    QString accountCode;
    QString accountName;
    QString accountNameAr; // "" when the account has no Arabic name
    double debit = 0.0;
    double credit = 0.0;

    bool operator==(const TrialBalanceEntry&) const = default;
};

// Every account of a tenant with a non-zero balance over all posted entries, in code order.
struct TrialBalance
{
    QList<TrialBalanceEntry> entries;
    double totalDebit = 0.0;
    double totalCredit = 0.0;
    bool isBalanced = true; // the two totals are the same whole number of the ledger's units
    QDateTime generatedAt;

    bool operator==(const TrialBalance&) const = default;
};

} // namespace ledrovo
