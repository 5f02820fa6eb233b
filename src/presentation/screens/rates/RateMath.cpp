/*
 * Turns typed amounts, rates and currency codes into the numbers and texts that exchange rates are
 * shown with, and decides whether a typed rate is accepted. The functions keep no state and can be
 * called in any order. Reading typed numbers is left to InputLimits and Formatters, and the
 * currency names written here are looked up under one translation context.
 */
#include "presentation/screens/rates/RateMath.h"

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

// Text that gives no amount counts as 0, so the result is 0 and not an error. An amount of 100 at
// a rate of 2.5 gives 250.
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

QList<std::pair<QString, QString>> currencyChoices(const QList<Currency>& currencies)
{
    QList<std::pair<QString, QString>> choices {
        {QStringLiteral("SDG"), QStringLiteral("SDG - ") + rateMathText("جنيه سوداني")},
        {QStringLiteral("USD"), QStringLiteral("USD - ") + rateMathText("دولار أمريكي")},
        {QStringLiteral("SAR"), QStringLiteral("SAR - ") + rateMathText("ريال سعودي")},
        {QStringLiteral("AED"), QStringLiteral("AED - ") + rateMathText("درهم إماراتي")},
        {QStringLiteral("EUR"), QStringLiteral("EUR - ") + rateMathText("يورو")},
        {QStringLiteral("EGP"), QStringLiteral("EGP - ") + rateMathText("جنيه مصري")},
    };
    // Taken before the loop appends: stored currencies are compared with the built-in choices
    // alone, which keep their place at the top and their own names.
    const int usual = static_cast<int>(choices.size());
    for (const Currency& currency : currencies) {
        const bool isListed = std::any_of(choices.begin(), choices.begin() + usual, [&](const auto& choice) {
            return choice.first == currency.code;
        });
        if (!isListed)
            choices.append({currency.code, currency.code + QStringLiteral(" - ") + currency.nameAr});
    }
    return choices;
}

QList<std::pair<QString, QString>> quickPairs()
{
    return {{QStringLiteral("USD"), QStringLiteral("SDG")},
            {QStringLiteral("SAR"), QStringLiteral("SDG")},
            {QStringLiteral("AED"), QStringLiteral("SDG")},
            {QStringLiteral("EUR"), QStringLiteral("SDG")},
            {QStringLiteral("EGP"), QStringLiteral("SDG")},
            {QStringLiteral("USD"), QStringLiteral("SAR")}};
}

// The first failed test decides the message, so 0 typed for USD to USD is refused for its value,
// not for the pair. An accepted rate comes back with an empty message.
RateCheck checkRate(const QString& text, const QString& from, const QString& to)
{
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(text);
    if (reading.problem == InputLimits::AmountProblem::TooLarge)
        return {std::nullopt, InputLimits::tooLargeAmountMessage()};
    const std::optional<double> rate = reading.amount;
    if (!rate || *rate <= 0)
        return {std::nullopt, rateMathText("الرجاء إدخال سعر صحيح")};
    if (from == to)
        return {std::nullopt, rateMathText("لا يمكن تحويل من نفس العملة")};
    return {rate, {}};
}

// No change counts as a rise. From 590 to 600 the difference is 10, given a plus sign and true;
// from 600 to 590 it is -10, which brings its own minus sign, and false.
Change change(double newer, double older)
{
    const double difference = newer - older;
    if (difference >= 0)
        return {QStringLiteral("+") + Formatters::fixed(difference, 2), true};
    return {Formatters::fixed(difference, 2), false};
}

} // namespace ledrovo::RateMath
