#pragma once

// The checks a repository makes on the numbers it is handed before anything is written: a NaN, an
// infinity or a number past the amount bound (InputLimits::maximumAmount either way) is never stored,
// and prices and costs are never below zero. Each throws std::invalid_argument with a message that
// names the field ("Unit cost must not be negative").
//
// The bounds of a record's number fields (AmountField) live here once: the repositories require them, and a
// form asks them where the user types, with the same sentence:
//
//     amountchecks::require(AmountField::CreditLimit, contact.creditLimit, "Credit limit");
//     const amountchecks::TypedAmount typed = amountchecks::readTyped(AmountField::Quantity, text, 1.0);
//     field->setError(typed.refusal);   // "الكمية لا تكون سالبة", "الخصم بين 0 و 100 %", ...

#include "data/errors/AmountRefusal.h"

#include <QString>

#include <optional>

namespace ledrovo::amountchecks
{

// Finite and within the amount bound.
void requireFinite(double value, const char* fieldName);
void requireFinite(const std::optional<double>& value, const char* fieldName);
// A price or a cost: finite and zero or more.
void requirePrice(double value, const char* fieldName);
void requirePrice(const std::optional<double>& value, const char* fieldName);

// Why the value does not fit the field: every field finite and within the amount bound, none below 0, a discount
// at most 100 %. None when it fits.
std::optional<AmountFault> faultOf(AmountField field, double value);
// Throws InvalidInput (DataErrorKind::AmountRefused, with the field and the fault) for a value faultOf refuses.
void require(AmountField field, double value, const char* fieldName);
// The sentence shown under the field for the value; none when it fits.
std::optional<QString> refusal(AmountField field, double value);

// Typed text, read as every form reads an amount (InputLimits::readTypedAmount) and held to the field's bounds.
struct TypedAmount
{
    // What the field holds: the number read, `blank` for an empty text, else none.
    std::optional<double> value;
    // Why the text is refused, naming the field; none when it is taken.
    std::optional<QString> refusal;
};
TypedAmount readTyped(AmountField field, const QString& text, double blank);

} // namespace ledrovo::amountchecks
