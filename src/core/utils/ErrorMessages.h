#pragma once

#include <QString>

#include <exception>

namespace ledrovo
{

// Turns a failure into the Arabic sentence a user is shown, so that no technical English (SQLite's, the file
// system's, the network's) reaches the screen. The program's own Arabic messages (validation texts, the API
// failures the client already words in Arabic) pass through unchanged.
//
//     } catch (const std::exception& error) {
//         showSnack(this, QStringLiteral("حدث خطأ: ") + ErrorMessages::report(QStringLiteral("Saving failed"), error));
//     }
namespace ErrorMessages
{

// The sentence for the user.
QString forUser(const std::exception& error);
// Logs the failure with its technical text under the given context, then answers forUser(error).
QString report(const QString& context, const std::exception& error);

// Whether the text holds Arabic letters: only such texts are shown as they are.
bool isArabic(const QString& text);

// The most of a message a screen shows: whatever a failure carries (a server's text, a record), a label never
// lays out more than this.
constexpr qsizetype shownLimit = 300;
// The text cut to at most `limit` characters, an ellipsis marking the cut; a letter made of two UTF-16 units
// is never split.
QString bounded(const QString& text, qsizetype limit = shownLimit);

} // namespace ErrorMessages

} // namespace ledrovo
