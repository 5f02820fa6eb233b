#include "data/repositories/AmountChecks.h"

#include "data/errors/DataError.h"
#include "platform/text/InputLimits.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ledrovo::amountchecks
{

void requireFinite(double value, const char* fieldName)
{
    if (!std::isfinite(value))
        throw InvalidInput(DataErrorKind::NumberNotFinite, std::string(fieldName) + " must be a finite number");
    if (!InputLimits::isWithinAmountBound(value))
        throw InvalidInput(DataErrorKind::NumberOutOfRange,
                           std::string(fieldName) + " must be between -10^12 and 10^12");
}

void requireFinite(const std::optional<double>& value, const char* fieldName)
{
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

} // namespace ledrovo::amountchecks
