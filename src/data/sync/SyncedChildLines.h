#pragma once

// The lines of a synced table under a row of another (an invoice's lines): read from the book to go with the row's
// push, and read from the row's server object, checked and written with it when it is pulled.

#include "data/sync/PulledMoney.h"
#include "data/sync/RowReaders.h"
#include "data/sync/ServerRowReading.h"

#include <QSet>
#include <QUuid>

#include <memory>

namespace ledrovo
{

// The table of lines of type C, made once: a page's lines share the statements made for it (LineStatements).
template <typename C>
const sql::Table<C>& pulledLinesTable()
{
    static const sql::Table<C> table;
    return table;
}

// Marks each line whose id a line before it has.
inline void markRepeated(std::vector<PulledLine>& lines)
{
    // A row has a few lines: compared with each other, rather than through a set made for each row.
    constexpr size_t comparedLines = 16;
    if (lines.size() <= comparedLines) {
        for (size_t index = 1; index < lines.size(); ++index) {
            for (size_t before = 0; before < index && !lines[index].repeated; ++before)
                lines[index].repeated = lines[before].id == lines[index].id;
        }
        return;
    }
    QSet<QString> ids;
    for (PulledLine& line : lines) {
        line.repeated = ids.contains(line.id);
        ids.insert(line.id);
    }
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
    // Where the lines' money stands among their values, and the keys a line is read under, found once.
    const QList<int> money = pulledmoney::moneyIndexes<typename C::Companion>(lines().moneyColumns);
    std::vector<std::string> referenceKeys;
    for (const WireReference& reference : lines().references)
        referenceKeys.push_back(toUtf8(reference.column));
    children.readPulled = [lines,
                           parentColumn,
                           numbered,
                           money,
                           referenceKeys,
                           parentKey = toUtf8(parentColumn),
                           orderKey = toUtf8(orderColumn),
                           key = children.key](const Json& object, const QString& parentId) {
        const SyncedTable<C>& description = lines();
        const sql::Table<C>& table = pulledLinesTable<C>();
        // One time for the lines that name none.
        const QDateTime now = Clock::now();
        const std::string parent = toUtf8(parentId);
        auto read = std::make_shared<std::vector<PulledLine>>();
        auto pulled = std::make_shared<PulledLines>();
        pulled->table = table.tableName();
        pulled->parentColumn = parentColumn;
        for (const Json& line : serverjson::listOf(object, key.c_str())) {
            serverjson::requireObject(line, "A server line");
            Json underParent = wire::readable(description, line);
            underParent[parentKey] = parent;
            if (numbered) {
                underParent[orderKey] = qint64(read->size() + 1);
                if (!wire::detail::hasValue(underParent, "id"))
                    underParent["id"] = toUtf8(QUuid::createUuid().toString(QUuid::WithoutBraces));
            }
            PulledLine pulledLine;
            for (qsizetype index = 0; index < description.references.size(); ++index) {
                const WireReference& reference = description.references.at(index);
                pulledLine.references.append(
                    TenantReference {reference.table,
                                     serverjson::optionalText(underParent, referenceKeys.at(size_t(index)).c_str()),
                                     reference.what});
            }
            const typename C::Companion row = wire::rowOf(description, underParent, now);
            pulledLine.id = row.id.value();
            // Its fit to its columns follows from the line alone: checked here, once, for the refusal and the write.
            pulledLine.values = sql::checkedValues(table, row, true);
            pulledLine.misfit = misfitOf(table, pulledLine.values.reports);
            read->push_back(std::move(pulledLine));
        }
        markRepeated(*read);
        pulled->lines = read;
        pulled->refusal = [read, parentColumn, parentId](sql::Executor& executor,
                                                         UpsertLookups& lookups,
                                                         const QString& tenantId) -> std::optional<QString> {
            const QString& tableName = pulledLinesTable<C>().tableName();
            for (const PulledLine& line : *read) {
                const std::optional<QString> held = lookups.parentOf(executor, tableName, parentColumn, line.id);
                if (held && *held != parentId)
                    return QStringLiteral("a line's id belongs to a line of another row in this book");
                if (std::optional<QString> foreign = foreignReference(executor, lookups, line.references, tenantId))
                    return foreign;
                if (line.misfit)
                    return line.misfit;
            }
            return std::nullopt;
        };
        pulled->write = [read, parentColumn, money](
                            sql::Executor& executor, int decimals, UpsertLookups& lookups, LineStatements& statements) {
            const sql::Table<C>& linesTable = pulledLinesTable<C>();
            sql::CheckedWrites& writes = statements.of(linesTable);
            for (const PulledLine& line : *read) {
                // A line the list names twice takes the values of its last copy, as a line held here does.
                const bool held = line.repeated
                    || lookups.parentOf(executor, linesTable.tableName(), parentColumn, line.id).has_value();
                std::optional<sql::CheckedValues> heldMoney;
                if (std::optional<QList<std::optional<sql::SqlValue>>> present
                    = pulledmoney::heldValues(line.values.present, money, decimals)) {
                    heldMoney.emplace(line.values);
                    heldMoney->present = std::move(*present);
                }
                const sql::CheckedValues& values = heldMoney ? *heldMoney : line.values;
                if (held)
                    writes.upsert(executor, values);
                else
                    writes.insert(executor, values);
            }
        };
        return std::shared_ptr<const PulledLines>(std::move(pulled));
    };
    return children;
}

} // namespace ledrovo
