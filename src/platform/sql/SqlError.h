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

// The database file could not be opened or created (a missing or read-only folder, a full disk). what() is
// SQLite's message, as for every other failure; path() names the file.
class DatabaseOpenException : public SqlException
{
public:
    DatabaseOpenException(const QString& message, int extendedCode, const QString& path)
        : SqlException(message, extendedCode)
        , _path(path)
    {
    }
    const QString& path() const { return _path; }

private:
    QString _path;
};

// A write refused by a table's integrity check before any SQL ran, or a value SQLite cannot
// store faithfully (a NaN or an infinity).
class InvalidDataException : public std::runtime_error
{
public:
    explicit InvalidDataException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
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
