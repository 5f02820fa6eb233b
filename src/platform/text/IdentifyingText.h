#pragma once

#include <QString>

namespace ledrovo
{

// The one reading of a text that identifies something: a transfer's operation number, a product's code or
// barcode, a stock item's SKU, a warehouse's or an account's code. Two texts that a user cannot tell apart on
// screen, or that name the same thing typed another way, have one normal form; uniqueness checks and look-ups
// compare normal forms, while the stored value keeps what the user typed.
//
//     IdentifyingText::normalForm(u"١٢٣ ٤٥٦\u200b"_s)   // "123456"
//     IdentifyingText::normalForm(u"Ａ１"_s)             // "A1"
//     IdentifyingText::normalForm(u"TRF\u2011١٢"_s)      // "TRF-12"
//
// The book keeps the normal form of each such column as data in a column beside it (sql::Column's identifying
// option), so that any SQLite tool reads, checks and writes the file.
namespace IdentifyingText
{

// Compatibility forms folded (NFKC: fullwidth and other wide or styled letters and digits become the plain
// ones), decimal digits of any script read as ASCII digits, every dash and minus sign read as "-", the Arabic
// decimal separator as ".", a letter of another script drawn like a Latin one (Cyrillic "А", Greek "Ο") read as
// that Latin letter, and every blank, invisible character (zero-width space and joiners, soft hyphen, byte-order
// mark, variation selectors), direction mark, embedding or isolate, combining mark and tatweel removed. Letter
// case and leading zeros stay: "a1" and "A1", "01" and "1" are two codes.
QString normalForm(const QString& text);

// Names the rules above and the Unicode data they read (Qt's and ICU's). Normal forms stored under another
// version are made again.
QString formVersion();

} // namespace IdentifyingText

} // namespace ledrovo
