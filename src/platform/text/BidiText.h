#pragma once

#include <QString>

namespace ledrovo
{

// Keeps numbers as they were typed inside right-to-left text. In an Arabic line the bidirectional algorithm
// reorders the pieces of a number written with blanks, brackets or "+": "+249 912 345 678" would show as
// "678 345 912 249+" and "(0123) 456-789" as "456-789 (0123)". Each such run is wrapped in a left-to-right
// isolate (U+2066 … U+2069), which Qt's text layout honours and draws no glyph for.
//
//     label->setText(tr("هاتف: ") + BidiText::isolateNumberRuns(contact.phone));
namespace BidiText
{

// Wraps every run that holds a digit — letters and digits joined by blanks, "-", "/", ".", ",", ":" and
// brackets, with an optional leading "+" or "-" — in a left-to-right isolate; everything else is left as it is.
// "هاتف: +249 912 345 678" → "هاتف: ⁦+249 912 345 678⁩"; "1500.00 ج.س" keeps "ج.س" outside the run;
// "الصافي: -250.00 ج.س" keeps the sign in front of its number.
QString isolateNumberRuns(const QString& text);

// The whole text in one left-to-right isolate: a phone number, a path, an e-mail address, an amount. A phone
// number reads left to right wherever it is shown, alone in a cell or inside a sentence.
QString leftToRight(const QString& text);

// Text a user typed (a name, a code, a description), put inside a sentence or a title: wrapped in a first-strong
// isolate (U+2068 … U+2069), which takes its direction from the text's first letter and keeps the text's own
// direction marks inside it, so that a name holding U+202E never reverses the code or the words after it.
//
//     title->setText(typeLabel + u" | "_s + BidiText::isolate(contact.name) + u" ("_s + BidiText::isolate(code) +
//     u')');
QString isolate(const QString& text);

// A text shown alone (a label's whole text) that is a right-to-left line whatever it opens with: a Latin word ("SMS،
// بريد إلكتروني"), a number or an isolate. A label takes its direction, and its side, from its first letter; the
// right-to-left mark put first is that letter, drawn as nothing.
//
//     fileLabel->setText(BidiText::rightToLeftLine(BidiText::leftToRight(fileName)));   // "…_17-12-2026.xlsx"
QString rightToLeftLine(const QString& text);

// Whether the character only steers the bidirectional algorithm (marks, embeddings, isolates) and has no glyph.
bool isDirectionControl(QChar character);

} // namespace BidiText

} // namespace ledrovo
