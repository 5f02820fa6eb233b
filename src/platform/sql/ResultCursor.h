#pragma once

// Rows read in place: Executor::selectEach hands each row of a result to a handler while SQLite holds it,
// and the handler takes typed values out of it, or whole row records with a RecordReader. Nothing of a row is
// copied into a list of values first, so a page of records costs only the records themselves:
//
//     sql::RecordReader<Product> products(db.products());
//     QList<Product> page;
//     executor.selectEach(statement.text, statement.arguments,
//                         [&](const sql::ResultCursor& row) { page.append(products.read(row)); });
//
// Every value reads as ColumnType<T>::fromSql reads the same value of a selected row (SqlRow), conversions
// between SQLite's types included.

#include "platform/sql/Executor.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

struct sqlite3_stmt;

namespace ledrovo::sql
{

// The current row of a statement being stepped. Valid only inside the handler it was given to.
class ResultCursor
{
public:
    explicit ResultCursor(sqlite3_stmt* statement);
    ResultCursor(const ResultCursor&) = delete;
    ResultCursor& operator=(const ResultCursor&) = delete;

    int columnCount() const;
    QString columnName(int index) const;
    // Where the named column stands; the names are looked up once for the whole result. Throws MappingError when
    // the result has no such column.
    int indexOf(const QString& columnName) const;

    // What SQLite holds in a column of the row, with SQLite's own codes.
    enum class Stored
    {
        Integer = 1,
        Real = 2,
        Text = 3,
        Blob = 4,
        Null = 5,
    };
    Stored storedAt(int index) const;
    bool isNull(int index) const { return storedAt(index) == Stored::Null; }
    // The value as a selected row holds it.
    SqlValue value(int index) const;

    // The column as a field of type T: std::optional<T> for a column that may hold NULL.
    template <typename T>
    T read(int index) const
    {
        const Stored stored = storedAt(index);
        if constexpr (isNullableField<T>) {
            if (stored == Stored::Null)
                return std::nullopt;
            return read<typename T::value_type>(index, stored);
        } else {
            return read<T>(index, stored);
        }
    }

    // The same for a column whose kind was looked at already (storedAt), for a field that is not optional.
    template <typename T>
    T read(int index, Stored stored) const
    {
        if constexpr (std::is_same_v<T, QString>) {
            return readText(index, stored);
        } else if constexpr (std::is_same_v<T, qint64>) {
            return readInteger(index, stored);
        } else if constexpr (std::is_same_v<T, double>) {
            return readReal(index, stored);
        } else if constexpr (std::is_same_v<T, bool>) {
            return ColumnType<bool>::fromSql(SqlValue(readInteger(index, stored)));
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            return ColumnType<QDateTime>::fromSql(SqlValue(readInteger(index, stored)));
        } else {
            return ColumnType<T>::fromSql(value(index));
        }
    }

    QString readText(int index) const { return readText(index, storedAt(index)); }
    QString readText(int index, Stored stored) const;
    // The text a column held in the row before, kept to be shared by the next rows while they hold the same:
    // a page's rows repeat many texts (the tenant, a currency, a status), and a shared text is neither decoded
    // nor allocated again.
    struct LastText
    {
        std::string bytes;
        QString text;
        bool isSet = false;
    };
    QString readText(int index, Stored stored, LastText& last) const;
    qint64 readInteger(int index, Stored stored) const;
    double readReal(int index, Stored stored) const;

private:
    sqlite3_stmt* _statement;
    mutable std::optional<QHash<QString, int>> _indexByName;
};

// Row records of one table out of a result's rows. The places of the table's columns are found at the first row
// and kept for the rest of the result: a reader serves one result (one run of selectEach).
template <typename R>
class RecordReader
{
public:
    // The columns are read under "<prefix>.<sql name>", as a joined select names them, or under their bare names
    // when the prefix is empty.
    explicit RecordReader(const Table<R>& table, const QString& tablePrefix = {})
        : _tableName(table.aliasedName())
        , _prefix(tablePrefix.isEmpty() ? QString() : tablePrefix + QLatin1Char('.'))
        , _primaryKey(table.primaryKey())
    {
    }

    // Throws MappingError when a column that may not be null holds NULL, as Table::map does.
    R read(const ResultCursor& row)
    {
        locate(row);
        R record;
        int position = 0;
        R::forEachField(record, [&](auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            const int index = _indexes.at(position);
            const ResultCursor::Stored stored = row.storedAt(index);
            if constexpr (isNullableField<Field>) {
                if (stored == ResultCursor::Stored::Null)
                    field = std::nullopt;
                else
                    field = readPresent<typename Field::value_type>(row, position, stored);
            } else {
                if (stored == ResultCursor::Stored::Null)
                    throw MappingError(QStringLiteral("Column %1 of %2 holds NULL but is not nullable.")
                                           .arg(R::columns().at(position).sqlName(), _tableName));
                field = readPresent<Field>(row, position, stored);
            }
            ++position;
        });
        return record;
    }

    // Nothing when every key column is NULL: the missing side of an outer join.
    std::optional<R> readOrNull(const ResultCursor& row)
    {
        locate(row);
        for (const int index : std::as_const(_keyIndexes)) {
            if (!row.isNull(index))
                return read(row);
        }
        return std::nullopt;
    }

private:
    template <typename T>
    T readPresent(const ResultCursor& row, int position, ResultCursor::Stored stored)
    {
        if constexpr (std::is_same_v<T, QString>)
            return row.readText(_indexes.at(position), stored, _lastTexts[size_t(position)]);
        else
            return row.read<T>(_indexes.at(position), stored);
    }

    void locate(const ResultCursor& row)
    {
        if (!_indexes.isEmpty())
            return;
        const QList<Column>& columns = R::columns();
        _lastTexts.resize(size_t(columns.size()));
        _indexes.reserve(columns.size());
        for (const Column& column : columns)
            _indexes.append(row.indexOf(_prefix + column.sqlName()));
        for (const QString& key : std::as_const(_primaryKey))
            _keyIndexes.append(row.indexOf(_prefix + key));
    }

    QString _tableName;
    QString _prefix;
    QStringList _primaryKey;
    QList<int> _indexes;
    QList<int> _keyIndexes;
    std::vector<ResultCursor::LastText> _lastTexts;
};

// The rows of a select over one table, each read into its record in place; `expected` rows are made room for
// at once (a page's size).
template <typename R>
QList<R> readRecords(Executor& executor, const Select<R>& query, qsizetype expected = 0)
{
    const Statement statement = query.statement();
    RecordReader<R> reader(query.table(), query.isJoined() ? query.table().aliasedName() : QString());
    QList<R> records;
    records.reserve(expected);
    const std::function<void(const ResultCursor&)> append
        = [&records, &reader](const ResultCursor& row) { records.append(reader.read(row)); };
    executor.selectEach(statement.text, statement.arguments, append);
    return records;
}

// The rows of a select over one table with another outer-joined to it, each read in place into a pair of the
// record and the joined record, none where the join found no row: `Pair {R, std::optional<J>}`.
template <typename Pair, typename R, typename J>
QList<Pair>
readJoinedRecords(Executor& executor, const Select<R>& query, const Table<J>& joined, qsizetype expected = 0)
{
    const Statement statement = query.statement();
    RecordReader<R> reader(query.table(), query.table().aliasedName());
    RecordReader<J> joinedReader(joined, joined.aliasedName());
    QList<Pair> pairs;
    pairs.reserve(expected);
    const std::function<void(const ResultCursor&)> append = [&pairs, &reader, &joinedReader](const ResultCursor& row) {
        pairs.append(Pair {reader.read(row), joinedReader.readOrNull(row)});
    };
    executor.selectEach(statement.text, statement.arguments, append);
    return pairs;
}

} // namespace ledrovo::sql
