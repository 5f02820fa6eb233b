#pragma once

// The payloads of a synced table as the local writers queue them and as they travel (SyncedTable.h): columns
// under their wire names and in their wire form, without the bookkeeping.

#include "data/sync/SyncedTable.h"
#include "data/sync/WireRow.h"

#include <optional>
#include <string>

namespace ledrovo::wire
{

// The body a payload travels as: columns under their wire names, those the server keeps no copy of left
// out, values in the server's words. `queued`: the payload is being queued, and the names only queued
// payloads use (WireName::queuedOnly) apply as well.
template <typename R>
void toWire(const SyncedTable<R>& table, Json& body, bool queued = false)
{
    for (const WireName& name : table.wireNames) {
        const std::string column = toUtf8(name.column);
        if (!name.sent || (name.queuedOnly && !queued) || !body.contains(column))
            continue;
        Json value = body[column];
        body.erase(column);
        body[name.key] = std::move(value);
    }
    for (const QString& column : table.notSent)
        body.erase(toUtf8(column));
    if (table.encode)
        table.encode(body);
}

namespace detail
{

// The columns the row gives a value for, in their order and wire form, under their wire names: the
// bookkeeping, the tenant and those named in `leftOut` left out.
template <typename R>
Json queuedColumns(const SyncedTable<R>& table, const typename R::Companion& row, const QStringList& leftOut)
{
    const QList<sql::Column>& columns = R::columns();
    Json payload = Json::object();
    int index = 0;
    R::Companion::forEachSlot(row, [&](const auto& slot) {
        const QString& name = columns.at(index++).sqlName();
        if (slot.isPresent() && !isBookkeeping(name) && name != QLatin1String("tenant_id") && !leftOut.contains(name))
            payload[toUtf8(name)] = slot.isNullMarker() ? Json(nullptr) : encode(slot.value());
    });
    toWire(table, payload, true);
    return payload;
}

} // namespace detail

// A create as the local writers queue it: the new row's columns in their order, under their wire names and in
// their wire form, without its bookkeeping, its tenant and those the description names in notQueued. The push
// completes it with the row as it stands when it is sent.
template <typename R>
Json queuedCreate(const SyncedTable<R>& table, const typename R::Companion& row)
{
    return detail::queuedColumns(table, row, table.notQueued);
}

// A create with its lines under the description's key (an invoice's lines), each line as its own
// description queues it.
template <typename R, typename C>
Json queuedCreate(const SyncedTable<R>& table,
                  const typename R::Companion& row,
                  const SyncedTable<C>& lineTable,
                  const QList<typename C::Companion>& lines)
{
    Json payload = queuedCreate(table, row);
    Json queuedLines = Json::array();
    for (const typename C::Companion& line : lines)
        queuedLines.push_back(queuedCreate(lineTable, line));
    payload[table.children ? table.children->key : std::string("lines")] = std::move(queuedLines);
    return payload;
}

// An update as the local writers queue it: the columns the write sets (`change`) as a create queues them,
// those the description names in notEdited left out.
template <typename R>
Json queuedUpdate(const SyncedTable<R>& table, const typename R::Companion& change)
{
    return detail::queuedColumns(table, change, table.notEdited);
}

// A user's edit as the local writers queue it: the update without the columns that hold the value the row
// held before the edit (`before`), compared in their wire form, so two installations that changed different
// fields of one row both keep theirs. `kept` names wire keys sent whatever they hold.
template <typename R>
Json queuedEdit(const SyncedTable<R>& table,
                const typename R::Companion& change,
                const R& before,
                const QStringList& kept = {})
{
    Json payload = queuedUpdate(table, change);
    Json held = rowJson(before);
    toWire(table, held, true);
    leaveOutUnchanged(payload, held, kept);
    return payload;
}

// A record that names only its row (a deletion, an entry's posting) as the local writers queue it.
Json queuedId(const QString& id);

// The id a payload names under `key` (a payment's debt), none when it names none.
std::optional<QString> namedId(const Json& payload, const std::string& key);

} // namespace ledrovo::wire
