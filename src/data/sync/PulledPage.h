#pragma once

// What the rows of one page of a pull ask of the book before they are written (the business of the rows they name,
// the parents they are held under, their changes waiting to go, the rows holding their unique values), read for the
// whole page in a few queries rather than a few for each row. Each answer is the one the question asked of the book
// at the row's turn gives (BookLookups): what the page's own writes may change is followed as they are made, and a
// question the reading cannot settle alone (a value another row may hold) is asked of the book as before.
//
//     PulledPage page(rows.tableName(), entityType, tenantId);
//     readAhead(executor, page, table, rows, stored);          // before the first row is written
//     writeServerRow(executor, ..., page);                      // the rows in their order
//     page.noteWritten(id);                                     // after each row written

#include "data/sync/SyncedTable.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

namespace ledrovo
{

class PulledPage final : public UpsertLookups
{
public:
    // `table`: the page's own table (an SQL name of the program's own); `entityType`: its rows' type.
    PulledPage(QString table, QString entityType, QString tenantId);

    // ---- Read before the first row is written ----
    // The tenants of the rows of `table` with the ids.
    void readTenants(sql::Executor& executor, const QString& table, const QStringList& ids);
    // What `parentColumn` holds for the rows of `table` with the ids.
    void
    readParents(sql::Executor& executor, const QString& table, const QString& parentColumn, const QStringList& ids);
    // Which of the page's rows with the ids have a change waiting to go.
    void readLocalChanges(sql::Executor& executor, const QStringList& ids);
    // The rows of the page's table that hold the values the page's rows give a unique column: each server row's id
    // and its values for the key.
    void readUniqueValues(sql::Executor& executor,
                          const UniqueKey& key,
                          const QList<QPair<QString, QList<UniqueValue>>>& values);

    // ---- Told as the rows are written ----
    // A row of the page's table was inserted or changed.
    void noteWritten(const QString& id);
    // Lines were written under the parent.
    void noteLines(const QString& table,
                   const QString& parentColumn,
                   const std::vector<PulledLine>& lines,
                   const QString& parentId);
    // A row of the book gave way to a server row: it was replaced wherever it was named, and its queued records
    // with it. Every later question goes to the book.
    void noteGaveWay();

    std::optional<QString> tenantOf(sql::Executor& executor, const QString& table, const QString& id) override;
    std::optional<QString>
    parentOf(sql::Executor& executor, const QString& table, const QString& parentColumn, const QString& id) override;
    bool hasLocalChange(sql::Executor& executor, const QString& entityType, const QString& id) override;
    std::optional<QString> uniqueClash(sql::Executor& executor,
                                       const QString& table,
                                       const QList<UniqueValue>& values,
                                       const QString& tenantId,
                                       const QString& serverId) override;

private:
    // Rows of one table read ahead: by each id asked for, what the book held for it, none when it held no such row.
    using Held = QHash<QString, std::optional<QString>>;
    // What a column of the rows of a table held, read ahead.
    struct HeldColumn
    {
        QString table {};
        QString column {};
        Held held {};
    };
    // One unique column: for each value in the form it is compared in, the rows of the book that held it before the
    // page, and the page's rows that give it.
    struct UniqueHolders
    {
        QSet<QString> asked {};
        QHash<QString, QSet<QString>> held {};
        QHash<QString, QSet<QString>> inPage {};
    };

    // The entry of the table's column, made when `make`; none when there is none.
    Held* parentsOf(const QString& table, const QString& parentColumn, bool make);
    // Reads `column` of the rows of `table` with the ids into `held`: the book's answer for each.
    static void readColumn(
        sql::Executor& executor, const QString& table, const QString& column, const QStringList& ids, Held& held);
    // The form a unique value is compared in (a code's normal form); none for one that clashes with none.
    std::optional<QString> comparedForm(const UniqueKey& key, const QString& value) const;

    QString _table;
    QString _entityType;
    QString _tenantId;
    BookLookups _book {};
    bool _bookOnly = false;
    QSet<QString> _written {};
    QHash<QString, Held> _tenants {};
    // A page's rows and lines are under a parent of one or two tables at most.
    std::vector<HeldColumn> _parents {};
    QSet<QString> _changesAsked {};
    QSet<QString> _changed {};
    // By column.
    QHash<QString, UniqueHolders> _unique {};
};

// Reads ahead what the page's rows ask of the book (`stored`: their copies held here by id).
template <typename R>
void readAhead(sql::Executor& executor,
               PulledPage& lookups,
               const SyncedTable<R>& table,
               const QString& tableName,
               const QList<ServerRow<R>>& page,
               const QHash<QString, R>& stored)
{
    QHash<QString, QStringList> named;
    QHash<QString, QPair<QString, QStringList>> lines;
    QList<QPair<QString, QList<UniqueValue>>> unique;
    QStringList held;
    QStringList parentsOfHeld;
    for (const ServerRow<R>& server : page) {
        for (const TenantReference& reference : server.references) {
            if (reference.id)
                named[reference.table].append(*reference.id);
        }
        if (table.parent && server.parentId)
            named[table.parent->table].append(*server.parentId);
        if (server.lines && server.lines->lines) {
            const PulledLines& pulled = *server.lines;
            QPair<QString, QStringList>& ids = lines[pulled.table];
            ids.first = pulled.parentColumn;
            for (const PulledLine& line : *pulled.lines) {
                for (const TenantReference& reference : line.references) {
                    if (reference.id)
                        named[reference.table].append(*reference.id);
                }
                ids.second.append(line.id);
            }
        }
        if (!server.uniqueValues.isEmpty())
            unique.append({server.id, server.uniqueValues});
        if (stored.contains(server.id)) {
            held.append(server.id);
            if (table.parent)
                parentsOfHeld.append(server.id);
        }
    }
    for (auto found = named.cbegin(); found != named.cend(); ++found)
        lookups.readTenants(executor, found.key(), found.value());
    for (auto found = lines.cbegin(); found != lines.cend(); ++found)
        lookups.readParents(executor, found.key(), found.value().first, found.value().second);
    if (table.parent && !parentsOfHeld.isEmpty())
        lookups.readParents(executor, tableName, table.parent->column, parentsOfHeld);
    if (!held.isEmpty())
        lookups.readLocalChanges(executor, held);
    for (const UniqueKey& key : table.uniqueKeys)
        lookups.readUniqueValues(executor, key, unique);
}

} // namespace ledrovo
