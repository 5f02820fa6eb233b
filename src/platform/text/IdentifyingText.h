#pragma once

#include <QString>

namespace ledrovo
{

// The one reading of a text that identifies something: a transfer's operation number, a product's code or
// barcode, a stock item's SKU, a warehouse's code. Two texts that a user cannot tell apart on screen, or that
// name the same thing typed another way, have one normal form; uniqueness checks and look-ups compare normal
// forms, while the stored value keeps what the user typed.
//
//     IdentifyingText::normalForm(u"١٢٣ ٤٥٦\u200b"_s)   // "123456"
//     IdentifyingText::normalForm(u"Ａ１"_s)             // "A1"
//
// The database compares by the same function under the SQL name sqlFunctionName, registered on every
// connection (sql::Executor): `WHERE identifying_form(code) = ?` bound with normalForm(typed).
namespace IdentifyingText
{

// Compatibility forms folded (NFKC: fullwidth and other wide or styled letters and digits become the plain
// ones), decimal digits of any script read as ASCII digits, and every blank, invisible character (zero-width
// space and joiners, soft hyphen, byte-order mark, variation selectors) and direction mark, embedding or isolate
// removed. Letter case stays: "a1" and "A1" are two codes.
QString normalForm(const QString& text);

inline constexpr const char* sqlFunctionName = "identifying_form";

// The column's normal form in SQL: "identifying_form(code)". Conditions and indexes write it this one way, so that
// SQLite finds the index for the condition.
QString sqlOf(const QString& column);

} // namespace IdentifyingText

} // namespace ledrovo
