#pragma once

// How the rows of one synced table travel, in one description: its entity type and server path, its
// conflict set, how its push body is made and how a server object becomes its upsert. Everything follows
// from the table's declaration where the names follow the convention (WireRow.h: each column under its SQL
// name, values in their wire form, the bookkeeping kept apart); the members of SyncedTable are the
// exceptions, written beside each other (SyncedTables.cpp).
//
//     const SyncedTable<Contact>& contacts = syncedtables::contacts();
//     PushMember member = pushMemberOf(database, contacts);         // the push loop's member
//     ServerRow<Contact> server = wire::readServerRow(contacts, serverObject); // one upsert by version

#include "data/database/AppDatabase.h"
#include "data/sync/PulledMoney.h"
#include "data/sync/PushLoop.h"
#include "data/sync/RowReaders.h"
#include "data/sync/ServerJson.h"
#include "data/sync/VersionedUpsert.h"
#include "data/sync/WireRow.h"
#include "platform/services/Clock.h"

#include <QPair>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace ledrovo
{

namespace pagedecimals
{
class Lookup;
}

// A column that travels under a key of another name.
struct WireName
{
    QString column {};
    std::string key {};
    // True: the push sends the column under `key`. Either way a pull reads `key` when the server's object
    // gives the column no value under its own name.
    bool sent = true;
    // True: only the queued payloads name the column under `key`; a create completed with the row carries
    // the row's value under the column's own name besides.
    bool queuedOnly = false;
};

// A row of another table that a server row names by one of its columns (a debt's contact): the upsert
// refuses a server row that names one this book holds for another business. Names of the program's own.
struct WireReference
{
    QString column {};
    QString table {};
    QString what {};
};

// The row a child row belongs to (a payment's debt): a pulled child is written only under a parent of this
// business, takes its tenant from it, and waits in the book while its parent has not arrived (WaitingRows.h).
struct WireParent
{
    QString column {};
    QString table {};
    // The parent as a refusal names it ("payment's debt").
    QString what {};
    // What the sync screen says of a child waiting for its parent, in Arabic.
    QString waitingNote {};
};

template <typename R>
struct SyncedTable;

// The child lines a row's push body carries under `key` (an invoice's lines), read in their order: each
// line sent carries the columns its queued copy lacks, its id first of all. A pulled row brings its lines
// under the same key; they are written under it (childLinesOf).
struct ChildLines
{
    std::string key = "lines";
    // The lines' table (an SQL name of the program's own).
    QString table {};
    QString parentColumn {};
    QString orderColumn {};
    std::function<ChildrenReader(AppDatabase& database)> reader {};
    // The lines of a server object, read under the parent's id; none when the description pulls no lines.
    std::function<std::shared_ptr<const PulledLines>(const Json& object, const QString& parentId)> readPulled {};
};

template <typename R>
struct SyncedTable
{
    QString entityType {};
    // Where creates go; updates and deletes add the id (PushLoop.h, standardRequest).
    QString basePath {};
    QList<int> conflictStatuses {409};
    QList<HttpFailureKind> stopKinds {HttpFailureKind::ConnectionError, HttpFailureKind::ConnectionTimeout};
    // Requests other than the standard ones (standardRequest in PushLoop.h), given the base path; none when
    // the operation sends nothing. May throw UnsendableRecord.
    std::function<std::optional<PushRequest>(const QString& basePath, const PendingSync& record, const Json& payload)>
        request {};
    // A create sends the row as it stands and, refused with 409 without the server's copy, follows as an update
    // naming no value, which tells whether the server holds the row: the rows a run queues again while they are
    // unsynced (PushMember).
    bool requeued = false;

    // ---- The push body: the queued payload, a create completed with the row as it stands ----
    QList<WireName> wireNames {};
    // Columns the server keeps no copy of: never sent.
    QStringList notSent {};
    // Rewrites the rows a create reads before they are sent (an item's count to the one the server last had).
    RowsRewriter sentRows {};
    // Columns a create does not take from the row (PushMember::notCompleted).
    QStringList notCompleted {};
    // Columns a server may answer a create with its own defaults for (PushMember::reassertedColumns).
    QStringList reasserted {};
    // Values the server knows under other words, changed in the body as it is sent.
    std::function<void(Json& body)> encode {};
    std::optional<ChildLines> children {};
    // Columns a queued create leaves out (queuedCreate): the server takes them from the request or sets
    // them itself. The tenant is never queued: the request's header names it.
    QStringList notQueued {};
    // Columns a queued update leaves out although the local write changes them (queuedUpdate).
    QStringList notEdited {};
    // The operations queued after a row's create when the book sends its rows to a server that lost them (an
    // entry's posting), in their order.
    std::function<QStringList(const R& row)> resentAfterCreate {};

    // ---- The upsert: a server object as a row of this table ----
    // Values this book keeps under other words, changed in the server's object before it is read.
    std::function<void(Json& object)> decode {};
    // Columns the server must give although the convention reads a fallback for them.
    QStringList required {};
    // Values read for a column the server's object leaves out or names with null, in place of the
    // column's default.
    QList<QPair<QString, Json>> fallbacks {};
    // Columns a server copy without a value for (left out or null) leaves as they are here: a new row
    // starts from the column's default.
    QStringList keptWhenNull {};
    QList<WireReference> references {};
    // Column sets unique within a business here besides the id: a server row that would take one from
    // another row of this book is kept as a conflict naming both (UniqueKey in VersionedUpsert.h).
    QList<UniqueKey> uniqueKeys {};
    // The table's own check of a server row against the book, after its lines were found fit and before the
    // upsert (an invoice's figures against its lines and the amounts the book holds).
    std::function<PulledCheck<R>(sql::Executor& executor, const ServerRow<R>& server, const std::optional<R>& local)>
        check {};
    std::optional<WireParent> parent {};
    // Adds to a pulled copy of a row held here what this book changed of it since the server last took it (a
    // stock count moved here), as the copy is written; true when it changed the copy.
    std::function<bool(sql::Executor& executor, ServerRow<R>& server)> addLocalShare {};
    // True: a server copy overwrites the row held here whatever the versions say, unless a change waits here.
    bool serverCopyWins = false;
    // True: a server copy's deletion time stands here (a row deleted on the server is deleted here).
    bool deletionRead = false;
    // What a server copy does to a row of this business held here, in place of the overwrite: the columns it
    // changes, none when the row stays as it is here (a journal keeps its form here, an entry follows only its
    // posting).
    std::function<std::optional<typename R::Companion>(const ServerRow<R>& server, const R& local)> heldChange {};
    // Before the upsert: a row of this book under another id that holds the server row's unique value gives way to
    // it (one made here that the server never took, replaced by the server's wherever it is named). True when one
    // did; the server row then stands.
    std::function<bool(sql::Executor& executor, const ServerRow<R>& server, const std::optional<R>& local)> giveWay {};
    // The pull's answer brings every row of the business under this key (a snapshot), rather than as changes of
    // the feed (pullSnapshotOf).
    std::string snapshotKey {};
    // The pull reads the server's list on the base path after the changes, with these query items besides
    // its page size.
    bool listed = false;
    QList<QPair<QString, QString>> listQuery {};
    // Columns of money: a server's amount is held at the unit of the row's currency before the row is written
    // (PulledMoney.h). The lines a row brings are held at the row's currency by their own description's columns.
    QStringList moneyColumns {};
    // The decimals of the currency of a server row's money (and its lines'), looked up once a page for each currency
    // (`decimals`); the ledger's when unset.
    std::function<int(sql::Executor& executor,
                      pagedecimals::Lookup& decimals,
                      const ServerRow<R>& server,
                      const std::optional<R>& local)>
        moneyDecimals {};
};

namespace wire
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

// One column of a server object under the convention, into its slot.
template <typename T>
void readColumn(
    sql::Value<T>& slot, const ColumnReading& reading, const Json& object, bool required, const QDateTime& now)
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
        slot = required ? requiredTime(object, name) : timeOr(object, name, now);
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

template <typename R>
Json readable(const SyncedTable<R>& table, const Json& object)
{
    Json decoded = object;
    for (const WireName& name : table.wireNames) {
        const std::string column = toUtf8(name.column);
        if (!detail::hasValue(decoded, column) && decoded.contains(name.key))
            decoded[column] = decoded[name.key];
    }
    if (table.decode)
        table.decode(decoded);
    return decoded;
}

// The whole row a server object gives (is_synced true, deleted_at not written, server_version the object's
// version): each column under its SQL name; a missing or null value reads as the column's default, null where it
// has none and may hold one, `now` for a time and 0 for a number; a text without a default must be given, and so
// must the columns the description requires.
template <typename R>
typename R::Companion rowOf(const SyncedTable<R>& table, const Json& decoded, const QDateTime& now)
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

template <typename R>
typename R::Companion rowOf(const SyncedTable<R>& table, const Json& decoded)
{
    return rowOf(table, decoded, Clock::now());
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
    if (needsDecoding(table))
        decodedCopy.emplace(readable(table, object));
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

} // namespace wire

// Selects the tenant_id of the table's row whose id is `idExpression`: the row's own, or its parent's. Fixed
// text of the program's own, never built from data.
template <typename R>
QString tenantSqlOf(const SyncedTable<R>& table, const QString& idExpression)
{
    const QString name = sql::Table<R>().tableName();
    if (!table.parent)
        return QStringLiteral("SELECT tenant_id FROM %1 WHERE id = %2").arg(name, idExpression);
    return QStringLiteral("SELECT %1.tenant_id FROM %2 JOIN %1 ON %1.id = %2.%3 WHERE %2.id = %4")
        .arg(table.parent->table, name, table.parent->column, idExpression);
}

// The lines of a table `lines` describes under a row: pushed as its children, and pulled with it, each line
// read under the row whatever row the server's line names. `numbered`: a pulled line takes its order from its
// place in the server's list (1, 2, ...), and one that names no id is given a new one.
template <typename C>
ChildLines childLinesOf(const SyncedTable<C>& (*lines)(),
                        const QString& parentColumn,
                        const QString& orderColumn,
                        bool numbered = false)
{
    ChildLines children;
    children.parentColumn = parentColumn;
    children.orderColumn = orderColumn;
    children.table = sql::Table<C>().tableName();
    children.reader = [parentColumn, orderColumn](AppDatabase& database) {
        return childrenReader(database, sql::Table<C>(), parentColumn, orderColumn);
    };
    children.readPulled = [lines, parentColumn, orderColumn, numbered, key = children.key](const Json& object,
                                                                                           const QString& parentId) {
        const SyncedTable<C>& description = lines();
        QList<typename C::Companion> rows;
        QList<QList<TenantReference>> references;
        for (const Json& line : serverjson::listOf(object, key.c_str())) {
            serverjson::requireObject(line, "A server line");
            Json underParent = wire::readable(description, line);
            underParent[toUtf8(parentColumn)] = toUtf8(parentId);
            if (numbered) {
                underParent[toUtf8(orderColumn)] = qint64(rows.size() + 1);
                if (!wire::detail::hasValue(underParent, "id"))
                    underParent["id"] = toUtf8(QUuid::createUuid().toString(QUuid::WithoutBraces));
            }
            QList<TenantReference> named;
            for (const WireReference& reference : description.references) {
                named.append(TenantReference {reference.table,
                                              serverjson::optionalText(underParent, toUtf8(reference.column).c_str()),
                                              reference.what});
            }
            references.append(named);
            rows.append(wire::rowOf(description, underParent));
        }
        auto pulled = std::make_shared<PulledLines>();
        pulled->table = sql::Table<C>().tableName();
        pulled->parentColumn = parentColumn;
        for (qsizetype index = 0; index < rows.size(); ++index) {
            pulled->ids.append(rows.at(index).id.value());
            pulled->references.append(references.at(index));
        }
        pulled->refusal
            = [rows, references, parentColumn, parentId](
                  sql::Executor& executor, UpsertLookups& lookups, const QString& tenantId) -> std::optional<QString> {
            const sql::Table<C> table;
            for (qsizetype index = 0; index < rows.size(); ++index) {
                const std::optional<QString> held
                    = lookups.parentOf(executor, table.tableName(), parentColumn, rows.at(index).id.value());
                if (held && *held != parentId)
                    return QStringLiteral("a line's id belongs to a line of another row in this book");
                if (std::optional<QString> foreign
                    = foreignReference(executor, lookups, references.at(index), tenantId))
                    return foreign;
                if (std::optional<QString> misfit = misfitOf(table, rows.at(index), true))
                    return misfit;
            }
            return std::nullopt;
        };
        pulled->write = [rows, money = description.moneyColumns](sql::Executor& executor, int decimals) {
            for (typename C::Companion row : rows) {
                pulledmoney::hold(row, money, decimals);
                executor.insertOnConflictUpdate(sql::Table<C>(), row);
            }
        };
        return std::shared_ptr<const PulledLines>(std::move(pulled));
    };
    return children;
}

// Notes in the caller's transaction that the server took a row sent as `sentRow` (the row as read before its
// request; none when none was read). The rows that keep the server's version note when it took them, whatever
// changed here since. The row is marked synced only while it is still what was sent and no change of it waits in
// the queue: a change made while its request was on its way (a stock movement, an edit) goes in a later run.
template <typename R>
void markSent(sql::Executor& executor,
              const sql::Table<R>& rows,
              const QString& entityType,
              const QString& id,
              const std::optional<Json>& sentRow)
{
    const sql::Condition byId = sql::where(QStringLiteral("id = ?"), id);
    typename R::Companion taken;
    if constexpr (requires { taken.serverVersion; }) {
        taken.serverVersion = Clock::nowMSecsSinceEpoch();
        executor.update(rows, taken, byId);
    }
    const bool changeWaits
        = !executor
               .select(QStringLiteral(
                           "SELECT 1 AS waiting FROM pending_syncs WHERE entity_type = ? AND entity_id = ? LIMIT 1"),
                       {sql::toSql(entityType), sql::toSql(id)})
               .isEmpty();
    if (changeWaits)
        return;
    if (sentRow) {
        const std::optional<Json> stored = wire::readStoredRow(executor, sql::select(rows).where(byId));
        if (!stored || *stored != *sentRow)
            return;
    }
    typename R::Companion synced;
    synced.isSynced = true;
    executor.update(rows, synced, byId);
}

// The push loop's member for the table: its path, conflict set and stop kinds, the body made as the
// description says, a create completed with the row, a sent row marked synced.
template <typename R>
PushMember pushMemberOf(AppDatabase& database, const SyncedTable<R>& table)
{
    const sql::Table<R> rows;
    PushMember member = standardMember(
        table.entityType, table.basePath, tenantSqlOf(table, QStringLiteral("pending_syncs.entity_id")));
    if (table.request) {
        member.requestFor
            = [request = table.request, basePath = table.basePath](const PendingSync& record, const Json& payload) {
                  return request(basePath, record, payload);
              };
    }
    // A child whose parent stayed queued in this run would find no parent on the server.
    if (table.parent) {
        member.dependsOn
            = [column = toUtf8(table.parent->column)](const Json& payload) { return wire::namedId(payload, column); };
    }
    member.dropsRecord = statusesDrop(table.conflictStatuses);
    member.stopKinds = table.stopKinds;
    member.readRow = rowReader(database, rows);
    member.readRows = rowsReader(database, rows);
    if (table.sentRows) {
        member.readRow = [&database, rows, rewrite = table.sentRows](QString id) {
            return readRewrittenRow(database, rows, std::move(id), rewrite);
        };
        member.readRows = [&database, rows, rewrite = table.sentRows](QStringList ids) {
            return readRewrittenRows(database, rows, std::move(ids), rewrite);
        };
    }
    member.reassertedColumns = table.reasserted;
    member.notCompleted = table.notCompleted;
    if (table.children) {
        member.readChildren = table.children->reader(database);
        member.childrenKey = table.children->key;
    }
    if (!table.wireNames.isEmpty() || !table.notSent.isEmpty() || table.encode)
        member.changePayload = [table](Json& payload) { wire::toWire(table, payload); };
    member.sendsRowAsItStands = table.requeued;
    member.updatesWhenCreateRefused = table.requeued;
    member.markSynced = [rows, entityType = table.entityType](
                            sql::Executor& executor, const QString& id, const std::optional<Json>& sentRow) {
        markSent(executor, rows, entityType, id, sentRow);
    };
    return member;
}

} // namespace ledrovo
