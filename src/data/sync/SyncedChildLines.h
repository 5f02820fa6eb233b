#pragma once

// The lines of a synced table under a row of another (an invoice's lines): read from the book to go with the row's
// push, and read from the row's server object, checked and written with it when it is pulled.

#include "data/sync/PulledMoney.h"
#include "data/sync/RowReaders.h"
#include "data/sync/ServerRowReading.h"

#include <QUuid>

#include <memory>

namespace ledrovo
{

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

} // namespace ledrovo
