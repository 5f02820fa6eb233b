#pragma once

#include <QString>

#include <exception>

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

} // namespace ErrorMessages
