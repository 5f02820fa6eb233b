#pragma once

#include <QString>

#include <optional>

namespace ledrovo
{

// The checks forms run before they save, as plain functions: each answers the message to show under the field,
// or nothing when the text passes. Screens keep their own wording where it differs.
//
//     nameField->setError(FormValidators::required(nameField->text(), tr("الرجاء إدخال اسم الشركة")));
namespace FormValidators
{

// Refuses text that is empty once trimmed.
std::optional<QString> required(const QString& text, const QString& message);
// An amount as the amount input reads it; empty text passes unless required, a zero passes unless refused, an
// amount beyond InputLimits::maximumAmount never passes.
struct AmountRule
{
    bool isRequired = true;
    bool allowsZero = false;
    bool allowsNegative = false;
};
std::optional<QString> amount(const QString& text, AmountRule rule = {});

} // namespace FormValidators

} // namespace ledrovo
