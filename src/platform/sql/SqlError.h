#pragma once

// The failures of the query layer. Each carries its message as what().

#include <QString>

#include <stdexcept>
#include <string>

namespace ledrovo::sql
{

// SQLite refused a statement or the file could not be opened; the message is SQLite's own.
class SqlException : public std::runtime_error
{
public:
    SqlException(const QString& message, int extendedCode)
        : std::runtime_error(message.toStdString())
        , _extendedCode(extendedCode)
    {
    }
    int extendedCode() const { return _extendedCode; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int _extendedCode;
};

// The database file could not be opened or used (a missing or read-only folder, a full disk, a file that is no
// database). what() is SQLite's message, as for every other failure; path() names the file. A damaged file is left as
// it is and told apart, with the newest backup copy of it there is (empty when none is known).
class DatabaseOpenException : public SqlException
{
public:
    enum class Problem
    {
        CannotOpen, // the file or its folder cannot be opened or created
        Damaged, // the file is there but is no readable database: its header or pages are broken
        CannotPrepare, // a read-only file that would need creating or upgrading first
    };

    DatabaseOpenException(const QString& message,
                          int extendedCode,
                          const QString& path,
                          Problem problem = Problem::CannotOpen,
                          const QString& latestBackup = {})
        : SqlException(message, extendedCode)
        , _path(path)
        , _problem(problem)
        , _latestBackup(latestBackup)
    {
    }
    const QString& path() const { return _path; }
    Problem problem() const { return _problem; }
    const QString& latestBackup() const { return _latestBackup; }

private:
    QString _path;
    Problem _problem;
    QString _latestBackup;
};

// Why a book is open for reading only.
enum class ReadOnlyReason
{
    ReadOnlyFile, // the file (or its folder) cannot be written by this user
    NewerVersion, // the file was made by a newer version of the program, whose schema this one must not touch
};

// A write to a book that is open for reading only. Its code stays SQLite's SQLITE_READONLY.
class ReadOnlyDatabaseException : public SqlException
{
public:
    ReadOnlyDatabaseException(const QString& message, int extendedCode, const QString& path, ReadOnlyReason reason)
        : SqlException(message, extendedCode)
        , _path(path)
        , _reason(reason)
    {
    }
    const QString& path() const { return _path; }
    ReadOnlyReason reason() const { return _reason; }

private:
    QString _path;
    ReadOnlyReason _reason;
};

// A write refused by a table's integrity check before any SQL ran, or a value SQLite cannot
// store faithfully (a NaN or an infinity).
class InvalidDataException : public std::runtime_error
{
public:
    enum class Reason
    {
        Invalid, // a missing, malformed or non-finite value
        TextTooLong, // a text longer than its column takes
    };

    explicit InvalidDataException(const QString& message, Reason reason = Reason::Invalid)
        : std::runtime_error(message.toStdString())
        , _reason(reason)
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
    Reason reason() const { return _reason; }

private:
    Reason _reason;
};

// A result that does not fit the row it is read into: a missing column, a NULL in a not-null
// column, or a single-row read that found no row or several. A programming error, not bad input.
class MappingError : public std::logic_error
{
public:
    explicit MappingError(const QString& message)
        : std::logic_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace ledrovo::sql
