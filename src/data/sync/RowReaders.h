#pragma once

// Readers of the current rows of a synced table in their wire form (WireRow.h), for the push: a
// create carries what the row holds when it is sent, its child lines under the ids they have here.

#include "data/database/AppDatabase.h"
#include "data/sync/WireRow.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

namespace ledrovo
{

using RowReader = std::function<QCoro::Task<std::optional<Json>>(QString id)>;
// The rows of many ids in one read, by id; an id without a row is left out.
using RowsReader = std::function<QCoro::Task<QHash<QString, Json>>(QStringList ids)>;
using ChildrenReader = std::function<QCoro::Task<QList<Json>>(QString parentId)>;

// The rows of the select in their wire form, made on the database's thread from the stored values.
template <typename R>
QCoro::Task<QList<Json>> readStoredWireRows(AppDatabase& database, sql::Select<R> query)
{
    return database.run(
        [query = std::move(query)](sql::Executor& executor) { return wire::readStoredRows(executor, query); });
}

template <typename R>
QCoro::Task<std::optional<Json>> readWireRow(AppDatabase& database, sql::Table<R> table, QString id)
{
    return database.run([query = sql::select(table).where(QStringLiteral("id = ?"), id)](sql::Executor& executor) {
        return wire::readStoredRow(executor, query);
    });
}

template <typename R>
QCoro::Task<QHash<QString, Json>> readWireRows(AppDatabase& database, sql::Table<R> table, QStringList ids)
{
    QHash<QString, Json> found;
    if (ids.isEmpty())
        co_return found;
    QStringList marks;
    sql::SqlValues arguments;
    for (const QString& id : std::as_const(ids)) {
        marks.append(QStringLiteral("?"));
        arguments.append(sql::toSql(id));
    }
    auto query = sql::select(table).where(
        sql::Condition {QStringLiteral("id IN (%1)").arg(marks.join(QLatin1Char(','))), std::move(arguments)});
    QCoro::Task<QList<Json>> reading = readStoredWireRows(database, std::move(query));
    const QList<Json> rows = co_await std::move(reading);
    for (const Json& row : rows)
        found.insert(jsonText(row.at("id")), row);
    co_return found;
}

// The child rows of one parent, in their order. `parentColumn` and `orderColumn` are SQL names of the
// program's own, never data.
template <typename R>
QCoro::Task<QList<Json>> readWireChildren(
    AppDatabase& database, sql::Table<R> table, QString parentColumn, QString orderColumn, QString parentId)
{
    auto query = sql::select(table).where(parentColumn + QStringLiteral(" = ?"), parentId).orderBy(orderColumn);
    QCoro::Task<QList<Json>> reading = readStoredWireRows(database, std::move(query));
    co_return co_await std::move(reading);
}

// Rewrites rows read for the push before they are sent (an item's count to the one the server last had).
using RowsRewriter = std::function<QCoro::Task<QHash<QString, Json>>(AppDatabase& database, QHash<QString, Json> rows)>;

template <typename R>
QCoro::Task<QHash<QString, Json>>
readRewrittenRows(AppDatabase& database, sql::Table<R> table, QStringList ids, RowsRewriter rewrite)
{
    QHash<QString, Json> rows = co_await readWireRows(database, table, std::move(ids));
    QHash<QString, Json> rewritten = co_await rewrite(database, std::move(rows));
    co_return rewritten;
}

template <typename R>
QCoro::Task<std::optional<Json>>
readRewrittenRow(AppDatabase& database, sql::Table<R> table, QString id, RowsRewriter rewrite)
{
    QStringList ids {id};
    QHash<QString, Json> rows = co_await readRewrittenRows(database, table, std::move(ids), std::move(rewrite));
    const auto found = rows.constFind(id);
    co_return found == rows.cend() ? std::nullopt : std::optional<Json>(*found);
}

template <typename R>
RowReader rowReader(AppDatabase& database, const sql::Table<R>& table)
{
    return [&database, table](QString id) { return readWireRow(database, table, std::move(id)); };
}

template <typename R>
RowsReader rowsReader(AppDatabase& database, const sql::Table<R>& table)
{
    return [&database, table](QStringList ids) { return readWireRows(database, table, std::move(ids)); };
}

template <typename R>
ChildrenReader childrenReader(AppDatabase& database,
                              const sql::Table<R>& table,
                              const QString& parentColumn,
                              const QString& orderColumn)
{
    return [&database, table, parentColumn, orderColumn](QString parentId) {
        return readWireChildren(database, table, parentColumn, orderColumn, std::move(parentId));
    };
}

} // namespace ledrovo
