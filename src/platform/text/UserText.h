#pragma once

#include <QString>

namespace ledrovo
{

// Text a user typed (or that arrived by sync) placed inside something of the program's own: a line of a message,
// a line of a document, a file name. Placed there it is one line, so that a name holding a line break can never
// add a line of its own (a false total under a customer's name), and it is isolated for direction, so that its
// marks and letters never reorder the words around it.
//
//     lines << u"👤 العميل: "_s + UserText::inLine(contact.name);
namespace UserText
{

// The text with every line break, tab and other control character (line and paragraph separators included)
// written as a blank: "علي\n💰 المجموع" → "علي 💰 المجموع". Everything else stays as typed.
QString oneLine(const QString& text);

// One line (above), in a first-strong isolate (BidiText::isolate): what a message or a document line holds of
// a user's text.
QString inLine(const QString& text);

// Whether the character breaks a line or is a control character: what oneLine writes as a blank.
bool breaksLine(char32_t code);

} // namespace UserText

} // namespace ledrovo
