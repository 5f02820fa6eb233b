/*
 * Reads the columns of the row a prepared statement stands on, straight through SQLite's column
 * functions. A caller finds a column's index by name, asks for its stored type and passes both to
 * a typed read, which takes a value of the fitting type directly and sends the rest through
 * value() and ColumnType<T>::fromSql. The table of names is built once and kept with the cursor,
 * so a cursor belongs to one result.
 */
#include "platform/sql/ResultCursor.h"

#include <cstring>
#include <sqlite3.h>

namespace ledrovo::sql
{

ResultCursor::ResultCursor(sqlite3_stmt* statement)
    : _statement(statement)
{
}

int ResultCursor::columnCount() const
{
    return sqlite3_column_count(_statement);
}

QString ResultCursor::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(_statement, index));
}

int ResultCursor::indexOf(const QString& columnName) const
{
    // The optional itself marks the table as built, so a result without columns is not scanned
    // again at each look-up.
    if (!_indexByName) {
        QHash<QString, int> indexes;
        const int count = columnCount();
        indexes.reserve(count);
        // The last of two columns of one name wins, as in a selected row's look-up.
        for (int index = 0; index < count; ++index)
            indexes.insert(this->columnName(index), index);
        _indexByName = std::move(indexes);
    }
    const auto found = _indexByName->constFind(columnName);
    if (found == _indexByName->cend())
        throw MappingError(QStringLiteral("The result has no column \"%1\".").arg(columnName));
    return *found;
}

// storedAt casts SQLite's type code to Stored unchecked, so a differing enumerator has to stop the
// build.
static_assert(int(ResultCursor::Stored::Integer) == SQLITE_INTEGER && int(ResultCursor::Stored::Real) == SQLITE_FLOAT
              && int(ResultCursor::Stored::Text) == SQLITE_TEXT && int(ResultCursor::Stored::Blob) == SQLITE_BLOB
              && int(ResultCursor::Stored::Null) == SQLITE_NULL);

ResultCursor::Stored ResultCursor::storedAt(int index) const
{
    return Stored(sqlite3_column_type(_statement, index));
}

SqlValue ResultCursor::value(int index) const
{
    switch (sqlite3_column_type(_statement, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(_statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(_statement, index);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, index));
        // With the length given, text that contains a NUL character is not cut off there.
        return QString::fromUtf8(text, sqlite3_column_bytes(_statement, index));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(_statement, index));
        // SQLite returns a null pointer for a zero-length blob; with size 0 that still makes an
        // empty QByteArray, distinct from the NULL case below.
        return QByteArray(data, sqlite3_column_bytes(_statement, index));
    }
    default:
        return SqlValue {};
    }
}

// Each read below takes the value SQLite holds in place when it is of the field's own kind, and otherwise converts
// it as a selected row's value converts.
QString ResultCursor::readText(int index, Stored stored) const
{
    if (stored != Stored::Text)
        return ColumnType<QString>::fromSql(value(index));
    // The text first, then its length, as SQLite asks.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(_statement, index));
}

QString ResultCursor::readText(int index, Stored stored, LastText& last) const
{
    // Other types leave the kept text alone, so the next text row can still match it.
    if (stored != Stored::Text)
        return readText(index, stored);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, index));
    const int size = sqlite3_column_bytes(_statement, index);
    // Sizes are compared first, so memcmp stays within both buffers. Without isSet, an empty text
    // in the first row would match the initial empty bytes and return a text never decoded.
    if (last.isSet && last.bytes.size() == size_t(size) && std::memcmp(last.bytes.data(), text, size_t(size)) == 0)
        return last.text;
    // The bytes are copied because SQLite's pointer does not outlive the step to the next row.
    last.bytes.assign(text, size_t(size));
    last.text = QString::fromUtf8(text, size);
    last.isSet = true;
    return last.text;
}

qint64 ResultCursor::readInteger(int index, Stored stored) const
{
    if (stored != Stored::Integer)
        return ColumnType<qint64>::fromSql(value(index));
    return sqlite3_column_int64(_statement, index);
}

double ResultCursor::readReal(int index, Stored stored) const
{
    switch (stored) {
    case Stored::Real:
        return sqlite3_column_double(_statement, index);
    // Gives what fromSql gives for an integer, 3 as 3.0, without building a SqlValue.
    case Stored::Integer:
        return double(sqlite3_column_int64(_statement, index));
    default:
        return ColumnType<double>::fromSql(value(index));
    }
}

} // namespace ledrovo::sql
