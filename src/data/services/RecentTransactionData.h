#pragma once

#include <QDateTime>
#include <QString>

namespace ledrovo
{

// One of the latest journal entries as the dashboard lists it.
struct RecentTransactionData
{
    QString id;
    QString description; // the entry's description, else "قيد #" and its number (or short id)
    QDateTime date; // the entry's transaction date
    double amount = 0.0; // the sum of its lines' debits
    QString type = QStringLiteral("journal");

    bool operator==(const RecentTransactionData&) const = default;
};

} // namespace ledrovo
