#pragma once

#include "platform/money/Amount.h"

#include <QString>

#include <optional>

namespace ledrovo
{

// What typed input may hold: the one reading of an amount or a quantity that every form uses, the bound every
// amount keeps (in forms and in the repositories' checks alike), and the Arabic words shown under a field whose
// input is past a limit.
//
//     const InputLimits::AmountReading typed = InputLimits::readTypedAmount(u"١٬٢٣٤٫٥"_s);   // 1234.5
//     field->setError(InputLimits::textLengthError(text, 255));   // nullopt while the text fits
namespace InputLimits
{

// The largest amount, either way, that a form or a repository takes: 10^12. Far beyond any sale of the book's
// currencies, and small enough that sums of many such amounts keep their cents and never reach infinity.
inline constexpr double maximumAmount = 1e12;

// The lengths an input holds while typing and pasting when no column bounds it; a field over a column holds the
// column's own limit instead. A search box: far more than any name, code or number searched for, and short
// enough that every pattern the book builds from it stays simple.
inline constexpr int searchLength = 100;
// A one-line text: as long as the longest name a column takes.
inline constexpr int lineLength = 255;
// A multi-line text (notes, an address, a description): room for a long note; beyond it a text is a paste gone
// wrong.
inline constexpr int freeTextLength = 2000;
// A typed amount, quantity or percentage: the largest amount grouped with its decimals, a sign and blanks.
inline constexpr int amountLength = 32;

// Finite and no further from zero than maximumAmount.
bool isWithinAmountBound(double amount);

// Why a typed text is not an amount.
enum class AmountProblem
{
    None,
    Empty,
    NotANumber,
    // A well-formed number beyond maximumAmount (twenty typed digits, say), refused rather than rounded.
    TooLarge,
};

struct AmountReading
{
    // Present exactly when problem is None.
    std::optional<double> amount;
    AmountProblem problem = AmountProblem::Empty;
    // The same number exactly as typed, never through a double: present with amount.
    std::optional<Money::Decimal> typed;
};

// An amount or a quantity as a user types it into any form: an optional sign, "." as the decimal point, blanks
// around it, "," or the Arabic thousands separator "٬" between groups of three (as Formatters::grouped writes it),
// the digits of any script (Digits::western: Arabic-Indic and Eastern Arabic-Indic among them), and the Arabic
// decimal separator "٫", read as Western ones.
// "1,234.5" → 1234.5, "١٬٢٣٤٫٥" → 1234.5; "1,23", "12,,345" and "1e5" are not numbers; twenty digits are too
// large.
AmountReading readTypedAmount(const QString& text);

// A typed amount held at its currency's unit, as the book stores it and the field shows it once left: "100.004" at
// two decimals is 100.00, "0.005" is 0.01. Nullopt where readTypedAmount finds no amount.
std::optional<Money::Amount> readTypedMoney(const QString& text, int decimals);

// "المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)".
QString tooLargeAmountMessage();
// Nothing while the text has at most maximumLength characters (UTF-16 units, as the columns count them: one Arabic
// letter is one); otherwise the Arabic message naming the limit.
std::optional<QString> textLengthError(const QString& text, int maximumLength);
// What a field says when it left out what was typed or pasted past its limit, naming the field.
QString excessRefusedMessage(const QString& fieldName, int maximumLength);

} // namespace InputLimits

} // namespace ledrovo
