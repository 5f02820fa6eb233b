#pragma once

// The search and paging pieces the list reads share: a typed search text matched anywhere in a few
// columns, with SQL's LIKE (ASCII letters in any case, the text's own '%' and '_' taken literally),
// always as a bound value, and the condition lists that a page and its totals build alike.

#include "platform/sql/Query.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ledrovo::listsearch
{

// A LIKE pattern that finds the text anywhere, its wildcards taken literally (ESCAPE '\').
QString containsPattern(const QString& text);

// "(a LIKE ? ESCAPE '\' OR b LIKE ? ESCAPE '\')" with the pattern bound once per column; an empty
// condition (every row) for an empty text. The columns are the caller's own SQL names, never input.
sql::Condition anyColumnContains(const QStringList& columns, const QString& text);

// The texts as one JSON array, to be bound whole and read with json_each(?): a list of any length in one value.
QString jsonList(const QStringList& values);

// The conditions joined with AND, each in brackets, with their values in order; "1" for none.
sql::Condition allOf(const QList<sql::Condition>& conditions);

// One table's records out of a page of joined rows, the places of its columns looked up once for the page: a
// look-up by name for every column of every row cost more than the rest of the mapping.
template <typename R>
class JoinedColumns
{
public:
    JoinedColumns(const sql::Table<R>& table, const QList<sql::JoinedRow>& rows)
        : _table(table)
    {
        if (rows.isEmpty())
            return;
        const sql::SqlRow& first = rows.constFirst().raw();
        _indexes = table.columnIndexes(first, table.aliasedName());
        for (const QString& key : table.primaryKey())
            _keyIndexes << first.indexOf(table.aliasedName() + QLatin1Char('.') + key);
    }

    R read(const sql::JoinedRow& row) const { return _table.mapAt(row.raw(), _indexes); }

    // Nothing when the outer join found no row (its key is null), as JoinedRow::readOrNull.
    std::optional<R> readOrNull(const sql::JoinedRow& row) const
    {
        for (const int index : _keyIndexes) {
            if (!sql::isNull(row.raw().value(index)))
                return read(row);
        }
        return std::nullopt;
    }

private:
    const sql::Table<R>& _table;
    QList<int> _indexes;
    QList<int> _keyIndexes;
};

} // namespace ledrovo::listsearch
