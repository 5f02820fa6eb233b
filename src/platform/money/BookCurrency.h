#pragma once

#include <QLatin1StringView>

namespace ledrovo::BookCurrency
{

// The Sudanese pound: the currency a book is kept in while its business has named none, and the currency of a row
// stored without one. The business's own currency is the one of its tenants row (CurrencyRepository::bookCurrencyOf);
// this code is only what stands in for it. The server stand-in shares it.
//
//     QString currency = QString(BookCurrency::defaultCode);
//     if (code == BookCurrency::defaultCode) ...
inline constexpr QLatin1StringView defaultCode("SDG");

} // namespace ledrovo::BookCurrency
