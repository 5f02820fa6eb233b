#pragma once

#include <QString>

#include <stdexcept>

namespace ledrovo
{

// A file or folder the program needed could not be created or copied. what() carries the path and the system's
// reason for the log; the user is told in words of the operation and the path only.
class FileException : public std::runtime_error
{
public:
    enum class Operation
    {
        CreateFolder,
        CopyFile,
        WriteFile,
    };

    FileException(Operation operation, const QString& path, const QString& reason)
        : std::runtime_error(
            (QStringLiteral("%1 %2: %3")
                 .arg(describe(operation), path, reason.isEmpty() ? QStringLiteral("unknown reason") : reason))
                .toStdString())
        , _operation(operation)
        , _path(path)
    {
    }

    Operation operation() const { return _operation; }
    const QString& path() const { return _path; }

private:
    static QString describe(Operation operation)
    {
        switch (operation) {
        case Operation::CreateFolder:
            return QStringLiteral("Cannot create the folder");
        case Operation::CopyFile:
            return QStringLiteral("Cannot copy the file to");
        case Operation::WriteFile:
            return QStringLiteral("Cannot write the file");
        }
        return QStringLiteral("File operation failed on");
    }

    Operation _operation;
    QString _path;
};

} // namespace ledrovo
