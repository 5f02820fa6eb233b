#pragma once

#include "documents/TransactionPdfData.h"
#include "platform/money/Amount.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace ledrovo
{

// What the day sheet shows. A debt figure that is given is printed, even when it is 0.
struct DailySummaryPdfData
{
    QDateTime day;
    std::optional<double> debtsCollected {};
    std::optional<double> debtsPaid {};
    QList<TransactionPdfData> transactions {};
    double expenses = 0.0;
    double revenue = 0.0;
    // The decimals of the sheet's currency, which the debt figures are in; the ledger's figures keep its own.
    int debtDecimals = Money::defaultDecimals;
};

} // namespace ledrovo
