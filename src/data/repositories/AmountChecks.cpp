/*
 * Holds numbers to their bounds before they are stored or while they are typed. The requireFinite
 * and requirePrice functions throw on their own, while faultOf is the one rule for the fields of
 * AmountField: require turns its answer into an exception, and refusal into a sentence. readTyped
 * first reads the text and then asks refusal, so a form and a repository judge a number alike.
 */
#include "data/repositories/AmountChecks.h"

#include "data/errors/DataError.h"
#include "data/errors/ErrorMessages.h"
#include "platform/text/InputLimits.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ledrovo::amountchecks
{

void requireFinite(double value, const char* fieldName)
{
    // NaN and the infinities are sorted out first, so the bound is only asked about real numbers
    // and the message names the right reason.
    if (!std::isfinite(value))
        throw InvalidInput(DataErrorKind::NumberNotFinite, std::string(fieldName) + " must be a finite number");
    if (!InputLimits::isWithinAmountBound(value))
        throw InvalidInput(DataErrorKind::NumberOutOfRange,
                           std::string(fieldName) + " must be between -10^12 and 10^12");
}

void requireFinite(const std::optional<double>& value, const char* fieldName)
{
    // A missing value passes; whether a field may be left out is not decided here.
    if (value)
        requireFinite(*value, fieldName);
}

void requirePrice(double value, const char* fieldName)
{
    requireFinite(value, fieldName);
    if (value < 0.0)
        throw InvalidInput(DataErrorKind::NumberNegative, std::string(fieldName) + " must not be negative");
}

void requirePrice(const std::optional<double>& value, const char* fieldName)
{
    if (value)
        requirePrice(*value, fieldName);
}

std::optional<AmountFault> faultOf(AmountField field, double value)
{
    // The first fault found is the one reported, so the order counts: -2000000000000 is TooLarge,
    // not Negative. A discount of 100 fits and 100.5 is OverAHundred, while 100.5 in another field
    // fits.
    if (!std::isfinite(value))
        return AmountFault::NotFinite;
    if (!InputLimits::isWithinAmountBound(value))
        return AmountFault::TooLarge;
    if (value < 0.0)
        return AmountFault::Negative;
    if (field == AmountField::DiscountPercent && value > 100.0)
        return AmountFault::OverAHundred;
    return std::nullopt;
}

void require(AmountField field, double value, const char* fieldName)
{
    const std::optional<AmountFault> fault = faultOf(field, value);
    if (!fault)
        return;
    // This is the text for Negative, the one fault of faultOf the branches below do not name. A
    // new fault needs its own branch, or it would be reported as negative.
    std::string detail = std::string(fieldName) + " must not be negative";
    if (*fault == AmountFault::NotFinite)
        detail = std::string(fieldName) + " must be a finite number";
    else if (*fault == AmountFault::TooLarge)
        detail = std::string(fieldName) + " must be between -10^12 and 10^12";
    else if (*fault == AmountFault::OverAHundred)
        detail = std::string(fieldName) + " must be between 0 and 100 percent";
    // The field and the fault travel as the numbers of their enum values, field first, so whoever
    // reads them has to keep that order.
    throw InvalidInput(DataErrorKind::AmountRefused,
                       detail,
                       {QString::number(static_cast<int>(field)), QString::number(static_cast<int>(*fault))});
}

std::optional<QString> refusal(AmountField field, double value)
{
    const std::optional<AmountFault> fault = faultOf(field, value);
    return fault ? std::optional<QString>(ErrorMessages::forAmount(field, *fault)) : std::nullopt;
}

TypedAmount readTyped(AmountField field, const QString& text, double blank)
{
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(text);
    switch (reading.problem) {
    case InputLimits::AmountProblem::Empty:
        // The blank value is returned as given, without a check against the field's bounds.
        return {blank, std::nullopt};
    case InputLimits::AmountProblem::NotANumber:
        return {std::nullopt, ErrorMessages::forAmount(field, AmountFault::Unreadable)};
    case InputLimits::AmountProblem::TooLarge:
        return {std::nullopt, ErrorMessages::forAmount(field, AmountFault::TooLarge)};
    case InputLimits::AmountProblem::None:
        break;
    }
    // A number that can be read but does not fit comes back with its refusal: -5 gives the value
    // -5 and a sentence. Callers have to look at the refusal before they use the value.
    return {reading.amount, refusal(field, *reading.amount)};
}

} // namespace ledrovo::amountchecks
