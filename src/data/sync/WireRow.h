#pragma once

// Rows as they travel between the book and the server, derived from the table declarations: every
// column under its SQL name, times as ISO-8601 local text, a null as JSON null. The sync
// bookkeeping (is_synced, version, server_version and the write and deletion times) belongs to each
// side and does not travel as a value of the row.
//
//     Json body = payload;
//     wire::completeWith(body, product);          // a create carries what the row holds
//     wire::leaveOutMissing(overwrite, serverRow); // a pull keeps what the server left out

#include "platform/http/Json.h"
#include "platform/sql/Column.h"
#include "platform/sql/Executor.h"
#include "platform/sql/Query.h"
#include "platform/sql/SqlValue.h"

#include <QDateTime>
#include <QStringList>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ledrovo::wire
{

bool isBookkeeping(const QString& sqlName);

Json encode(const QString& value);
Json encode(qint64 value);
Json encode(double value);
Json encode(bool value);
Json encode(const QDateTime& value);

template <typename T>
Json encode(const std::optional<T>& value)
{
    return value ? encode(*value) : Json(nullptr);
}

// The row's columns under their SQL names, bookkeeping left out.
template <typename Row>
Json rowJson(const Row& row)
{
    const QList<sql::Column>& columns = Row::columns();
    Json json = Json::object();
    int index = 0;
    Row::forEachField(row, [&](const auto& field) {
        const sql::Column& column = columns.at(index++);
        if (!isBookkeeping(column.sqlName()))
            json[toUtf8(column.sqlName())] = encode(field);
    });
    return json;
}

// A stored time (whole seconds since the epoch) in its wire form: the text encode() gives for the local date-time read
// from its column, turned into local time by the zone's rules (LocalZoneRules.h), never by the C library's.
Json encodeStoredTime(qint64 secondsSinceEpoch);

template <typename Field>
Json encodeStored(const sql::SqlValue& value)
{
    if constexpr (std::is_same_v<Field, QDateTime>)
        return encodeStoredTime(sql::ColumnType<qint64>::fromSql(value));
    else if constexpr (std::is_same_v<Field, std::optional<QDateTime>>)
        return sql::isNull(value) ? Json(nullptr) : encodeStoredTime(sql::ColumnType<qint64>::fromSql(value));
    else
        return encode(sql::ColumnType<Field>::fromSql(value));
}

// The rows a select of the table yields, in their wire form: what rowJson() makes of each row the select maps, made
// from the stored values themselves. A page of rows read on the database's thread so costs it no local time through
// the C library, which takes a lock every thread shares (QDateTime's local time).
template <typename Row>
QList<Json> storedRowsJson(const sql::Select<Row>& query, const QList<sql::SqlRow>& results)
{
    QList<Json> rows;
    if (results.isEmpty())
        return rows;
    const sql::Table<Row>& table = query.table();
    const QList<int> indexes = table.columnIndexes(results.first(), query.isJoined() ? table.aliasedName() : QString());
    const QList<sql::Column>& columns = Row::columns();
    static const Row shape {};
    rows.reserve(results.size());
    for (const sql::SqlRow& result : results) {
        Json json = Json::object();
        int index = 0;
        // The shape's fields give each column's type; its values are never read.
        Row::forEachField(shape, [&](const auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            const sql::Column& column = columns.at(index);
            const sql::SqlValue& value = result.value(indexes.at(index));
            ++index;
            table.requireReadable(column, value);
            if (!isBookkeeping(column.sqlName()))
                json[toUtf8(column.sqlName())] = encodeStored<Field>(value);
        });
        rows.append(std::move(json));
    }
    return rows;
}

// The rows the select yields, in their wire form (storedRowsJson).
template <typename Row>
QList<Json> readStoredRows(sql::Executor& executor, const sql::Select<Row>& query)
{
    const sql::Statement statement = query.statement();
    return storedRowsJson(query, executor.select(statement.text, statement.arguments));
}

// The one row the select yields, in its wire form; null when there is none, MappingError when there are several.
template <typename Row>
std::optional<Json> readStoredRow(sql::Executor& executor, const sql::Select<Row>& query)
{
    QList<Json> rows = readStoredRows(executor, query);
    if (rows.size() > 1)
        throw sql::MappingError(QStringLiteral("Expected at most one row of %1, found %2.")
                                    .arg(query.table().aliasedName())
                                    .arg(rows.size()));
    return rows.isEmpty() ? std::nullopt : std::optional<Json>(std::move(rows.first()));
}

// Adds to the payload each member of a row in its wire form that it does not name yet; the payload's own
// values stand.
void completeWith(Json& payload, const Json& wireRow);
// An edit's payload without the fields it gives the values the row holds already (`wireRow`, the row before
// the edit): an update sends what the user changed, so two installations that changed different fields of
// one row both keep theirs. `kept` names fields sent whatever they hold.
void leaveOutUnchanged(Json& payload, const Json& wireRow, const QStringList& kept = {});

// The SQL names of the table's columns, in their order, as the keys of its wire form.
template <typename Row>
const std::vector<std::string>& columnKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (const sql::Column& column : Row::columns())
            made.push_back(toUtf8(column.sqlName()));
        return made;
    }();
    return keys;
}

// Makes absent each slot whose column the server's object leaves out, or names with null where the
// column cannot hold one: writing the row then keeps the local value instead of a default. `kept`
// names the columns the member reads under other keys; they stay as the member filled them.
template <typename Companion>
void leaveOutMissing(Companion& row, const Json& serverRow, const QStringList& kept = {})
{
    const QList<sql::Column>& columns = Companion::Row::columns();
    const std::vector<std::string>& keys = columnKeys<typename Companion::Row>();
    size_t index = 0;
    Companion::forEachSlot(row, [&](auto& slot) {
        const sql::Column& column = columns.at(qsizetype(index));
        const std::string& key = keys[index++];
        const QString& name = column.sqlName();
        if (name == QLatin1String("is_synced") || name == QLatin1String("server_version") || kept.contains(name))
            return;
        const auto found = serverRow.find(key);
        if (found == serverRow.end() || (found->is_null() && !column.isNullable()))
            slot = std::remove_cvref_t<decltype(slot)>::absent();
    });
}

} // namespace ledrovo::wire
