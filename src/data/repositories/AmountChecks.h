#pragma once

// The checks a repository makes on the numbers it is handed before anything is written: a NaN, an
// infinity or a number past the amount bound (InputLimits::maximumAmount either way) is never stored,
// and prices and costs are never below zero. Each throws std::invalid_argument with a message that
// names the field ("Unit cost must not be negative").

#include <optional>

namespace ledrovo::amountchecks
{

// Finite and within the amount bound.
void requireFinite(double value, const char* fieldName);
void requireFinite(const std::optional<double>& value, const char* fieldName);
// A price or a cost: finite and zero or more.
void requirePrice(double value, const char* fieldName);
void requirePrice(const std::optional<double>& value, const char* fieldName);

} // namespace ledrovo::amountchecks
