#pragma once

// Readers of the current rows of a synced table in their wire form (WireRow.h), for the push: a
// create carries what the row holds when it is sent, its child lines under the ids they have here.

#include "data/database/AppDatabase.h"
#include "data/sync/WireRow.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

using RowReader = std::function<QCoro::Task<std::optional<Json>>(QString id)>;
using ChildrenReader = std::function<QCoro::Task<QList<Json>>(QString parentId)>;

template <typename R>
QCoro::Task<std::optional<Json>> readWireRow(AppDatabase& database, sql::Table<R> table, QString id)
{
    auto query = sql::select(table).where(QStringLiteral("id = ?"), id);
    const std::optional<R> row = co_await database.getSingleOrNull(std::move(query));
    if (!row)
        co_return std::nullopt;
    co_return wire::rowJson(*row);
}

// The child rows of one parent, in their order. `parentColumn` and `orderColumn` are SQL names of the
// program's own, never data.
template <typename R>
QCoro::Task<QList<Json>> readWireChildren(
    AppDatabase& database, sql::Table<R> table, QString parentColumn, QString orderColumn, QString parentId)
{
    auto query = sql::select(table).where(parentColumn + QStringLiteral(" = ?"), parentId).orderBy(orderColumn);
    const QList<R> rows = co_await database.get(std::move(query));
    QList<Json> children;
    for (const R& row : rows)
        children.append(wire::rowJson(row));
    co_return children;
}

template <typename R>
RowReader rowReader(AppDatabase& database, const sql::Table<R>& table)
{
    return [&database, table](QString id) { return readWireRow(database, table, std::move(id)); };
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
