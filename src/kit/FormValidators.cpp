/*
 * Checks typed text and answers with the first problem found as a translated message, or nothing
 * when the text passes.
 */
#include "kit/FormValidators.h"

#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace FormValidators
{

namespace
{

QString translated(const char* text)
{
    // Free functions have no tr() of their own, so the translation context is named here.
    return QCoreApplication::translate("FormValidators", text);
}

} // namespace

std::optional<QString> required(const QString& text, const QString& message)
{
    if (text.trimmed().isEmpty())
        return message;
    return std::nullopt;
}

std::optional<QString> amount(const QString& text, AmountRule rule)
{
    if (text.trimmed().isEmpty()) {
        if (rule.isRequired)
            return translated("الرجاء إدخال المبلغ");
        return std::nullopt;
    }
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(text);
    // Asked before the value is looked at, so an amount over the limit gets its own message rather
    // than the general one.
    if (reading.problem == InputLimits::AmountProblem::TooLarge)
        return InputLimits::tooLargeAmountMessage();
    const std::optional<double> value = reading.amount;
    if (!value)
        return translated("الرجاء إدخال مبلغ صحيح");
    // With the default rule, -5 stops here and 0 stops at the next check. Allowing negatives does
    // not allow zero: each has its own flag.
    if (*value < 0 && !rule.allowsNegative)
        return translated("المبلغ لا يمكن أن يكون سالباً");
    // A typed number, not a computed one: exactly zero is what the user wrote.
    if (*value == 0 && !rule.allowsZero)
        return translated("المبلغ يجب أن يكون أكبر من صفر");
    return std::nullopt;
}

} // namespace FormValidators

} // namespace ledrovo
