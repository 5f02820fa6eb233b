#pragma once

#include <QString>

#include <optional>

namespace ledrovo::authvalidators
{

// The checks of the log-in and register forms, run on the text as typed (not trimmed). Each answers the
// message shown under its field, or nothing when the text passes.
std::optional<QString> loginEmail(const QString& text);
std::optional<QString> loginPassword(const QString& text);

std::optional<QString> fullName(const QString& text);
std::optional<QString> registerEmail(const QString& text);
std::optional<QString> businessName(const QString& text);
std::optional<QString> registerPassword(const QString& text);
std::optional<QString> passwordConfirmation(const QString& text, const QString& password);

} // namespace ledrovo::authvalidators
