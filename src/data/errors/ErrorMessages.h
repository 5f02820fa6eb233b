#pragma once

#include "data/errors/AmountRefusal.h"

#include <QString>

#include <exception>

namespace ledrovo
{

// The one place that turns a failure into the Arabic sentence a user is shown, so that no technical English
// (SQLite's, the file system's, the network's, an exception's own text) reaches the screen. Each failure is told
// by its type and kind, never by the words of its message: the refusals of the data layer by their kind and values
// (DataError), the database's by SQLite's code and the book's state, files by the operation, the network by the
// failure's code. Anything else gets a general sentence; its text goes to the log only.
//
//     } catch (const std::exception& error) {
//         showSnack(this, QStringLiteral("حدث خطأ: ") + ErrorMessages::report(QStringLiteral("Saving failed"), error));
//     }
namespace ErrorMessages
{

// The sentence for the user.
QString forUser(const std::exception& error);
// The same for a failure kept as it was caught (an AsyncValue's, a model's); empty for none.
QString forUser(const std::exception_ptr& error);
// Logs the failure with its technical text under the given context, then answers forUser(error).
QString report(const QString& context, const std::exception& error);
QString report(const QString& context, const std::exception_ptr& error);

// What a book open for reading only is told at its start when its codes and barcodes lack the normal forms the
// searches and the scan compare (another SQLite tool wrote them, or other rules made them) and none can be written.
QString forUnpreparedCodes(const QString& path);

// The sentence under a number's field, naming the field and why its value is refused: "الكمية لا تكون سالبة".
QString forAmount(AmountField field, AmountFault fault);

// The most of a message a screen shows: whatever a failure carries (a server's text, a record), a label never
// lays out more than this.
constexpr qsizetype shownLimit = 300;
// The text cut to at most `limit` characters, an ellipsis marking the cut; a letter made of two UTF-16 units
// is never split.
QString bounded(const QString& text, qsizetype limit = shownLimit);
// A sync run whose pull answer was cut short: the pulls keep what they wrote before the cut, and the next run goes on
// from there.
QString syncAnswerCutShort();

} // namespace ErrorMessages

} // namespace ledrovo
