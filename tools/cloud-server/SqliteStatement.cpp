/*
 * Wraps one SQLite prepared statement from compilation to finalization, turning failed prepare,
 * bind and step calls into SqliteError. Values are bound first, with indexes counted from 1, then
 * step() moves to a row, whose columns are read counting from 0. The connection is borrowed and
 * must outlive the statement.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

namespace cloudserver
{

namespace
{

[[noreturn]] void fail(sqlite3* connection, const char* what)
{
    throw SqliteError(std::string(what) + ": " + sqlite3_errmsg(connection));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* connection, const char* sql)
    : _connection(connection)
{
    if (sqlite3_prepare_v2(connection, sql, -1, &_statement, nullptr) != SQLITE_OK)
        fail(connection, "prepare");
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(_statement);
}

SqliteStatement& SqliteStatement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed on
    // return, before step() reads the value.
    if (sqlite3_bind_text(_statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        fail(_connection, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<QString>& value)
{
    if (value)
        return bind(index, *value);
    if (sqlite3_bind_null(_statement, index) != SQLITE_OK)
        fail(_connection, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK)
        fail(_connection, "bind");
    return *this;
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Busy and constraint errors also end here, so false means only that the statement finished.
    fail(_connection, "step");
}

void SqliteStatement::run()
{
    while (step()) { }
}

QString SqliteStatement::text(int column) const
{
    // SQL NULL becomes an empty string here; use optionalText() where the difference matters.
    return optionalText(column).value_or(QString());
}

std::optional<QString> SqliteStatement::optionalText(int column) const
{
    if (sqlite3_column_type(_statement, column) == SQLITE_NULL)
        return std::nullopt;
    const auto* data = sqlite3_column_text(_statement, column);
    // Ask for the size after the text: sqlite3_column_text may convert the value, and the count
    // must match the converted UTF-8.
    const int size = sqlite3_column_bytes(_statement, column);
    return QString::fromUtf8(reinterpret_cast<const char*>(data), size);
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    const auto* data = sqlite3_column_text(_statement, column);
    return QByteArrayView(reinterpret_cast<const char*>(data), sqlite3_column_bytes(_statement, column));
}

qint64 SqliteStatement::integer(int column) const
{
    // SQL NULL reads as 0.
    return sqlite3_column_int64(_statement, column);
}

} // namespace cloudserver
