#pragma once

// Files and folders the program makes for the user alone: folders 0700, files 0600, whatever the umask (which can
// only take bits away). What already exists, the user's own Documents folder above all, keeps its mode. Blocking:
// call on a worker.

#include <QByteArray>
#include <QString>

namespace ledrovo::PrivateFiles
{

// Creates the folder and any missing folder above it, each 0700; true when the folder exists afterwards.
bool makeFolder(const QString& path);

// Writes the bytes to the file whole or not at all (an existing file is replaced only once every byte is written
// and keeps its mode; a new one is 0600). On failure nothing new is left at the path, and `error` (when given)
// gets the system's reason.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Creates an empty file of mode 0600 where none is; false when one already exists or it cannot be made.
bool createEmptyFile(const QString& path);

} // namespace ledrovo::PrivateFiles
