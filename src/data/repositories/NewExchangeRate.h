#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// A rate the user records (CurrencyRepository::recordRate): what one unit of `fromCurrency` is worth in
// `toCurrency` from `effectiveDate` on.
struct NewExchangeRate
{
    QString tenantId {};
    QString fromCurrency {};
    QString toCurrency {};
    double rate = 0.0;
    QDateTime effectiveDate {};
    std::optional<QString> notes {};
};

} // namespace ledrovo
