#pragma once

#include <QString>

namespace ledrovo::Digits
{

// Digits as a trader types them: Western (0–9), Arabic-Indic (٠–٩), Persian (۰–۹) or those of any other script
// with decimal digits. Every reader of typed numbers (amounts, codes and references, phone numbers) asks here, so
// that one digit never counts in one place and not in another.
//
//     Digits::valueOf(U'٣')          // 3
//     Digits::western("٠٩١٢ ٣٤")     // "0912 34"

// The value of a decimal digit of any script, or -1 for anything else (letters, Roman numerals, superscripts).
int valueOf(char32_t code);

// The text with each decimal digit written as its Western digit and everything else as it is.
QString western(const QString& text);

} // namespace ledrovo::Digits
