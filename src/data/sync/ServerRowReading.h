#pragma once

// How a server object becomes a row of a synced table (SyncedTable.h): each column read under its name, in its
// wire form, with its declared default where the object gives none; the whole row for an insert, the columns it
// names for an overwrite.

#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTable.h"
#include "data/sync/VersionedUpsert.h"
#include "data/sync/WireRow.h"
#include "platform/services/Clock.h"

#include <optional>
#include <type_traits>

namespace ledrovo::wire
{

namespace detail
{

template <typename Slot>
struct SlotValue;

template <typename T>
struct SlotValue<sql::Value<T>>
{
    using type = T;
};

// The declared default of a column as its value; none when it has none.
std::optional<QString> defaultText(const sql::Column& column);
std::optional<double> defaultNumber(const sql::Column& column);

// "A server debt payment" for the entity type "debt_payment".
std::string serverNoun(const QString& entityType);

// What reading a server object needs of one column, worked out once per table rather than once per row: the key
// it is read under and its declared default.
struct ColumnReading
{
    std::string key {};
    std::optional<QString> defaultText {};
    std::optional<double> defaultNumber {};
};

template <typename R>
const QList<ColumnReading>& columnReadings()
{
    static const QList<ColumnReading> readings = [] {
        QList<ColumnReading> made;
        for (const sql::Column& column : R::columns())
            made.append(ColumnReading {toUtf8(column.sqlName()), defaultText(column), defaultNumber(column)});
        return made;
    }();
    return readings;
}

// True when the table's rows carry their own tenant_id.
template <typename R>
bool hasTenantColumn()
{
    static const bool has = [] {
        for (const sql::Column& column : R::columns()) {
            if (column.sqlName() == QLatin1String("tenant_id"))
                return true;
        }
        return false;
    }();
    return has;
}

// The time a row's missing times take: the one given, or else the clock's, read only once a time is missing.
class MissingTime
{
public:
    MissingTime() = default;
    explicit MissingTime(const QDateTime& given)
        : _time(given)
    {
    }

    const QDateTime& get() const
    {
        if (!_time)
            _time = Clock::now();
        return *_time;
    }

private:
    mutable std::optional<QDateTime> _time {};
};

// One column of a server object under the convention, into its slot.
template <typename T>
void readColumn(
    sql::Value<T>& slot, const ColumnReading& reading, const Json& object, bool required, const MissingTime& now)
{
    using namespace serverjson;
    const char* name = reading.key.c_str();
    if constexpr (std::is_same_v<T, QString>) {
        slot = !required && reading.defaultText ? textOr(object, name, *reading.defaultText)
                                                : requiredText(object, name);
    } else if constexpr (std::is_same_v<T, std::optional<QString>>) {
        slot = optionalText(object, name);
    } else if constexpr (std::is_same_v<T, double>) {
        slot = required ? requiredNumber(object, name) : numberOr(object, name, reading.defaultNumber.value_or(0.0));
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        slot = optionalNumber(object, name);
    } else if constexpr (std::is_same_v<T, qint64>) {
        slot = required ? requiredInteger(object, name)
                        : integerOr(object, name, qint64(reading.defaultNumber.value_or(0.0)));
    } else if constexpr (std::is_same_v<T, bool>) {
        slot = booleanOr(object, name, reading.defaultNumber.value_or(0.0) != 0.0);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        if (required) {
            slot = requiredTime(object, name);
        } else {
            const std::optional<QDateTime> time = optionalTime(object, name);
            slot = time ? *time : now.get();
        }
    } else if constexpr (std::is_same_v<T, std::optional<QDateTime>>) {
        slot = optionalTime(object, name);
    } else {
        static_assert(sizeof(T) == 0, "a column type the wire does not know");
    }
}

inline bool hasValue(const Json& object, const std::string& key)
{
    const auto found = object.find(key);
    return found != object.end() && !found->is_null();
}

} // namespace detail

// The server's object as this table reads it: values under other words decoded, keys of other names
// read under the column's own name when that one gives no value.
template <typename R>
bool needsDecoding(const SyncedTable<R>& table)
{
    return !table.wireNames.isEmpty() || bool(table.decode);
}

namespace detail
{

// Decodes an object where it lies, as readable() reads it.
template <typename R>
void decode(const SyncedTable<R>& table, Json& decoded)
{
    for (const WireName& name : table.wireNames) {
        const std::string column = toUtf8(name.column);
        if (!detail::hasValue(decoded, column) && decoded.contains(name.key))
            decoded[column] = decoded[name.key];
    }
    if (table.decode)
        table.decode(decoded);
}

// The object's members but the lines under it: the row's own columns read from it, its lines from the object itself.
template <typename R>
Json withoutLines(const SyncedTable<R>& table, const Json& object)
{
    if (!table.children)
        return object;
    Json copy(Json::value_t::object);
    auto& members = copy.get_ref<Json::object_t&>();
    members.reserve(object.size());
    for (const auto& member : object.get_ref<const Json::object_t&>()) {
        if (member.first != table.children->key)
            members.Container::push_back(member);
    }
    return copy;
}

} // namespace detail

template <typename R>
Json readable(const SyncedTable<R>& table, const Json& object)
{
    Json decoded = object;
    detail::decode(table, decoded);
    return decoded;
}

namespace detail
{

template <typename R>
typename R::Companion rowOf(const SyncedTable<R>& table, const Json& decoded, const MissingTime& now)
{
    // Copied only when a fallback fills a value the server left out: a pull reads thousands of objects.
    std::optional<Json> filled;
    for (const auto& [column, value] : table.fallbacks) {
        const std::string key = toUtf8(column);
        if (detail::hasValue(filled ? *filled : decoded, key))
            continue;
        if (!filled)
            filled.emplace(decoded);
        (*filled)[key] = value;
    }
    const Json& object = filled ? *filled : decoded;
    typename R::Companion row;
    const QList<sql::Column>& columns = R::columns();
    const QList<detail::ColumnReading>& readings = detail::columnReadings<R>();
    int index = 0;
    R::Companion::forEachSlot(row, [&](auto& slot) {
        const QString& name = columns.at(index).sqlName();
        const detail::ColumnReading& reading = readings.at(index++);
        using T = typename detail::SlotValue<std::remove_cvref_t<decltype(slot)>>::type;
        if (name == QLatin1String("version") || name == QLatin1String("server_version")) {
            if constexpr (std::is_same_v<T, qint64>)
                slot = serverjson::versionOf(object);
        } else if (name == QLatin1String("is_synced")) {
            if constexpr (std::is_same_v<T, bool>)
                slot = true;
        } else if (name == QLatin1String("deleted_at")) {
            if constexpr (std::is_same_v<T, std::optional<QDateTime>>) {
                if (table.deletionRead)
                    slot = serverjson::optionalTime(object, "deleted_at");
            }
        } else {
            detail::readColumn(slot, reading, object, table.required.contains(name), now);
        }
    });
    return row;
}

} // namespace detail

// The whole row a server object gives (is_synced true, deleted_at not written, server_version the object's
// version): each column under its SQL name; a missing or null value reads as the column's default, null where it
// has none and may hold one, `now` for a time and 0 for a number; a text without a default must be given, and so
// must the columns the description requires.
template <typename R>
typename R::Companion rowOf(const SyncedTable<R>& table, const Json& decoded, const QDateTime& now)
{
    return detail::rowOf(table, decoded, detail::MissingTime(now));
}

// The same, a time left out taking the clock's.
template <typename R>
typename R::Companion rowOf(const SyncedTable<R>& table, const Json& decoded)
{
    return detail::rowOf(table, decoded, detail::MissingTime());
}

// One server object ready for the upsert by version: the whole row for an insert, the columns it names for
// an overwrite. `tenantId` stands for a table without a tenant column of its own (the object may still
// name one); `now` for the times the object leaves out. The object is kept in the row as its source.
template <typename R>
ServerRow<R> readServerRow(const SyncedTable<R>& table, Json object, const QString& tenantId, const QDateTime& now)
{
    if (!object.is_object())
        serverjson::requireObject(object, detail::serverNoun(table.entityType).c_str());
    std::optional<Json> decodedCopy;
    if (needsDecoding(table)) {
        decodedCopy.emplace(detail::withoutLines(table, object));
        detail::decode(table, *decodedCopy);
    }
    const Json& decoded = decodedCopy ? *decodedCopy : object;
    const QString id = serverjson::requiredText(decoded, "id");
    const QString serverTenant = detail::hasTenantColumn<R>() ? serverjson::requiredText(decoded, "tenant_id")
                                                              : serverjson::textOr(decoded, "tenant_id", tenantId);
    ServerRow<R> server {rowOf(table, decoded, now), {}, id, serverTenant, serverjson::versionOf(decoded)};
    server.overwrite = server.row;
    wire::leaveOutMissing(server.overwrite, decoded);
    if (!table.keptWhenNull.isEmpty()) {
        const QList<sql::Column>& columns = R::columns();
        for (typename R::Companion* row : {&server.row, &server.overwrite}) {
            int index = 0;
            R::Companion::forEachSlot(*row, [&](auto& slot) {
                const QString& name = columns.at(index++).sqlName();
                if (table.keptWhenNull.contains(name) && !detail::hasValue(decoded, toUtf8(name)))
                    slot = std::remove_cvref_t<decltype(slot)>::absent();
            });
        }
    }
    for (const WireReference& reference : table.references) {
        server.references.append(TenantReference {
            reference.table, serverjson::optionalText(decoded, toUtf8(reference.column).c_str()), reference.what});
    }
    for (const UniqueKey& key : table.uniqueKeys) {
        const std::optional<QString> value = serverjson::optionalText(decoded, toUtf8(key.column).c_str());
        if (value)
            server.uniqueValues.append(
                UniqueValue {key, *value, serverjson::optionalText(decoded, toUtf8(key.nameColumn).c_str())});
    }
    if (table.parent)
        server.parentId = serverjson::requiredText(decoded, toUtf8(table.parent->column).c_str());
    if (table.children && table.children->readPulled)
        server.lines = table.children->readPulled(object, id);
    // Moved rather than copied, once nothing reads it any more.
    decodedCopy.reset();
    server.source = std::move(object);
    return server;
}

template <typename R>
ServerRow<R> readServerRow(const SyncedTable<R>& table, Json object, const QString& tenantId = {})
{
    return readServerRow(table, std::move(object), tenantId, Clock::now());
}

} // namespace ledrovo::wire
