#include "platform/text/InputLimits.h"

#include "platform/text/Digits.h"
#include "platform/text/Formatters.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace ledrovo
{

namespace InputLimits
{

bool isWithinAmountBound(double amount)
{
    return std::isfinite(amount) && std::abs(amount) <= maximumAmount;
}

AmountReading readTypedAmount(const QString& text)
{
    // The Arabic decimal and thousands separators read as the point and the comma.
    QString western = Digits::western(text)
                          .replace(QChar(u'\u066B'), QLatin1Char('.'))
                          .replace(QChar(u'\u066C'), QLatin1Char(','))
                          .trimmed();
    if (western.isEmpty())
        return {std::nullopt, AmountProblem::Empty, std::nullopt};
    if (western.contains(QLatin1Char(','))) {
        static const QRegularExpression grouping(QStringLiteral("^[+-]?[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]*)?$"));
        if (!grouping.match(western).hasMatch())
            return {std::nullopt, AmountProblem::NotANumber, std::nullopt};
        western.remove(QLatin1Char(','));
    }
    // Digits with at most one point: no exponent, no words, nothing toDouble reads beyond what a user types.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!number.match(western).hasMatch())
        return {std::nullopt, AmountProblem::NotANumber, std::nullopt};
    // Read digit by digit: a well-formed number the exact reading cannot hold is one of many digits, too large.
    const std::optional<Money::Decimal> typed = Money::Decimal::parse(western.toStdString());
    if (!typed || !isWithinAmountBound(typed->toDouble()))
        return {std::nullopt, AmountProblem::TooLarge, std::nullopt};
    return {typed->toDouble(), AmountProblem::None, typed};
}

std::optional<Money::Amount> readTypedMoney(const QString& text, int decimals)
{
    const AmountReading reading = readTypedAmount(text);
    if (!reading.typed)
        return std::nullopt;
    return Money::Amount::fromDecimal(*reading.typed, decimals);
}

QString tooLargeAmountMessage()
{
    return QCoreApplication::translate("InputLimits", "المبلغ يتجاوز الحد الأقصى المسموح به (%1)")
        .arg(Formatters::grouped(InputLimits::maximumAmount, 0));
}

std::optional<QString> textLengthError(const QString& text, int maximumLength)
{
    if (text.size() <= maximumLength)
        return std::nullopt;
    return QCoreApplication::translate("InputLimits", "النص أطول من المسموح به: %1 حرفاً على الأكثر").arg(maximumLength);
}

QString excessRefusedMessage(const QString& fieldName, int maximumLength)
{
    return QCoreApplication::translate("InputLimits", "«%1» يتسع لـ %2 حرفاً على الأكثر، ولم يُضف ما زاد عن ذلك.")
        .arg(fieldName)
        .arg(maximumLength);
}

} // namespace InputLimits

} // namespace ledrovo
