#pragma once

#include "platform/money/BookCurrency.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// One open debt of the debts report.
struct DebtPdfData
{
    QString contactName; // "غير معروف" when the debt has no contact
    double originalAmount = 0.0;
    double remainingAmount = 0.0;
    std::optional<QDateTime> dueDate;
    QString status; // the stored status word ("open", "partial", ...)
    // The debt's own; amounts of different currencies are never added.
    QString currency = QString(BookCurrency::defaultCode);

    bool operator==(const DebtPdfData&) const = default;
};

} // namespace ledrovo
