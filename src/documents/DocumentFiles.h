#pragma once

// What the document services share about files: names that are safe to write, writing bytes off the UI thread,
// and the platform's share and link services of the running application.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace ledrovo
{

class Share;
class UrlLauncher;

namespace DocumentFiles
{

// The name on one line (a line break or other control character is a blank, UserText::oneLine), without
// direction marks, with every path separator and character that Windows or Linux refuses (< > : " / \ | ? *)
// replaced by "_", shortened at the end of its stem to at most maximumNameBytes bytes of UTF-8 (its extension
// kept), and with trailing dots and blanks removed: "INV/2026:01" → "INV_2026_01". A name that would be empty,
// "." or ".." becomes "_".
QString safeFileName(const QString& name);
// What the usual file systems take of one name, in bytes.
inline constexpr qsizetype maximumNameBytes = 255;

// Writes the bytes to directory + "/" + the safe form of the name, replacing any file of that name, and
// answers the path. Throws std::runtime_error with the file's error text.
QCoro::Task<QString> writeFile(QString directory, QString fileName, QByteArray bytes);

// The share and link services the application registered; throw std::runtime_error when there is none.
Share& share();
UrlLauncher& urlLauncher();

} // namespace DocumentFiles

} // namespace ledrovo
