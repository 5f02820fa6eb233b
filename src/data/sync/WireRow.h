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

#include <QDateTime>
#include <QStringList>

#include <optional>
#include <type_traits>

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

// Adds to the payload each member of a row in its wire form that it does not name yet; the payload's own
// values stand.
void completeWith(Json& payload, const Json& wireRow);
// An edit's payload without the fields it gives the values the row holds already (`wireRow`, the row before
// the edit): an update sends what the user changed, so two installations that changed different fields of
// one row both keep theirs. `kept` names fields sent whatever they hold.
void leaveOutUnchanged(Json& payload, const Json& wireRow, const QStringList& kept = {});

// Makes absent each slot whose column the server's object leaves out, or names with null where the
// column cannot hold one: writing the row then keeps the local value instead of a default. `kept`
// names the columns the member reads under other keys; they stay as the member filled them.
template <typename Companion>
void leaveOutMissing(Companion& row, const Json& serverRow, const QStringList& kept = {})
{
    const QList<sql::Column>& columns = Companion::Row::columns();
    int index = 0;
    Companion::forEachSlot(row, [&](auto& slot) {
        const sql::Column& column = columns.at(index++);
        const QString& name = column.sqlName();
        if (name == QLatin1String("is_synced") || name == QLatin1String("server_version") || kept.contains(name))
            return;
        const auto found = serverRow.find(toUtf8(name));
        if (found == serverRow.end() || (found->is_null() && !column.isNullable()))
            slot = std::remove_cvref_t<decltype(slot)>::absent();
    });
}

} // namespace ledrovo::wire
