#pragma once

// The reckoning and wording of the exchange-rates screen, apart from any widget. A rate of a pair (from, to)
// is what one unit of the from currency is worth in the to currency; it only ever converts for display.
//
//     const double shown = RateMath::convert(amountField->text(), rate);    // "250", 2.5 → 625

#include "data/database/tables/ExchangeRates.h"
#include "providers/currencies/CurrencyChoices.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace ledrovo::RateMath
{

// amount × rate; an amount that does not read as a number counts as 0.
double convert(const QString& amountText, double rate);
// "USD → SDG".
QString pairTitle(const QString& from, const QString& to);
// Fixed decimals without grouping: 3.14159 to 2 → "3.14".
QString rateText(double rate, int decimals);

// The pairs of the quick cards: every offered currency but the book's into the book's, in the order offered, then
// the dollar into the riyal (where neither is the book's).
QList<std::pair<QString, QString>> quickPairs(const QList<CurrencyChoice>& offered, const QString& bookCurrency);
// The pair the screen opens on: "USD" into the book's currency, or the first other currency offered when the book is
// kept in dollars.
std::pair<QString, QString> startingPair(const QList<CurrencyChoice>& offered, const QString& bookCurrency);

// A typed rate: the number, or the sentence the messenger shows ("الرجاء إدخال سعر صحيح" for no number, 0 or
// less, "لا يمكن تحويل من نفس العملة" for one currency on both sides).
struct RateCheck
{
    std::optional<double> rate;
    QString error;
};
RateCheck checkRate(const QString& text, const QString& from, const QString& to);

// The change of a rate against the older one before it: "+0.25" when it rose or held, "-0.10" when it fell.
struct Change
{
    QString text;
    bool isRise;
};
Change change(double newer, double older);
// The change of each rate of a pair's history (newest first) against the older one after it; none for the oldest.
QList<std::optional<Change>> changes(const QList<ExchangeRate>& history);

} // namespace ledrovo::RateMath
