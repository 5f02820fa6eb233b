/*
 * Works out the pairs, conversions, checks and wording for the exchange-rates screen from its
 * arguments alone. The opening pair may come from the quick pairs, so the order of the offered
 * currencies decides both. A history is turned into changes by comparing each rate with its older
 * neighbour.
 */
#include "providers/rates/RateMath.h"

#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

namespace ledrovo::RateMath
{

namespace
{

QString rateMathText(const char* text)
{
    return QCoreApplication::translate("RateMath", text);
}

} // namespace

double convert(const QString& amountText, double rate)
{
    return Formatters::parseTypedAmount(amountText).value_or(0.0) * rate;
}

QString pairTitle(const QString& from, const QString& to)
{
    return from + QStringLiteral(" → ") + to;
}

QString rateText(double rate, int decimals)
{
    return Formatters::fixed(rate, decimals);
}

QList<std::pair<QString, QString>> quickPairs(const QList<CurrencyChoice>& offered, const QString& bookCurrency)
{
    QList<std::pair<QString, QString>> pairs;
    for (const CurrencyChoice& choice : offered) {
        if (choice.code != bookCurrency)
            pairs.append({choice.code, bookCurrency});
    }
    const QString dollar = QStringLiteral("USD");
    const QString riyal = QStringLiteral("SAR");
    // With SDG as the book's currency and USD, SAR and SDG offered, the result is USD to SDG, SAR
    // to SDG, then USD to SAR. This last pair is added whether or not the two currencies are
    // offered.
    if (bookCurrency != dollar && bookCurrency != riyal)
        pairs.append({dollar, riyal});
    return pairs;
}

std::pair<QString, QString> startingPair(const QList<CurrencyChoice>& offered, const QString& bookCurrency)
{
    const QString dollar = QStringLiteral("USD");
    if (bookCurrency != dollar)
        return {dollar, bookCurrency};
    const QList<std::pair<QString, QString>> others = quickPairs(offered, bookCurrency);
    // A dollar book that is offered USD and then SAR opens on SAR to USD. With no other currency
    // offered, the dollar stands on both sides.
    return others.isEmpty() ? std::pair {dollar, bookCurrency} : others.first();
}

RateCheck checkRate(const QString& text, const QString& from, const QString& to)
{
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(text);
    // Tested first, so that a number over the limit gets its own message and not the one for text
    // that is no valid rate.
    if (reading.problem == InputLimits::AmountProblem::TooLarge)
        return {std::nullopt, InputLimits::tooLargeAmountMessage()};
    const std::optional<double> rate = reading.amount;
    if (!rate || *rate <= 0)
        return {std::nullopt, rateMathText("الرجاء إدخال سعر صحيح")};
    if (from == to)
        return {std::nullopt, rateMathText("لا يمكن تحويل من نفس العملة")};
    return {rate, {}};
}

Change change(double newer, double older)
{
    const double difference = newer - older;
    // The plus sign is added by hand, while a negative difference brings its own minus. From 2.50
    // to 2.75 the text is "+0.25"; an unchanged rate gives "+0.00" and counts as a rise.
    if (difference >= 0)
        return {QStringLiteral("+") + Formatters::fixed(difference, 2), true};
    return {Formatters::fixed(difference, 2), false};
}

QList<std::optional<Change>> changes(const QList<ExchangeRate>& history)
{
    QList<std::optional<Change>> found;
    found.reserve(history.size());
    for (qsizetype index = 0; index < history.size(); ++index) {
        // The next entry is the older one. Rates of 2.75, 2.50 and 2.60 give "+0.25", "-0.10" and
        // none, so the result has one entry for each rate and can be read by the same index.
        const bool hasOlder = index + 1 < history.size();
        found.append(hasOlder ? std::optional(change(history[index].rate, history[index + 1].rate)) : std::nullopt);
    }
    return found;
}

} // namespace ledrovo::RateMath
