#pragma once

// The writing of pulled rows in the caller's transaction: one row as its table says, and a page of them with what
// they ask of the book read ahead (PulledPage).

#include "data/repositories/PageDecimals.h"
#include "data/sync/PulledPage.h"
#include "data/sync/SyncedTable.h"
#include "data/sync/WaitingRows.h"

namespace ledrovo
{

namespace pulled
{

// Writes one pulled row in the caller's transaction: a row held here that a server copy only changes in part
// (SyncedTable::heldChange) as the table says, a child only under a parent of this business (waiting in the book
// while the parent has not come), a row with lines only when every line may be written, a row only when the
// table's own check lets it in (as the check completed it), a row of this book under another id giving way to it
// where the table allows, then the upsert by version, and the lines under it whatever the version said.
template <typename R>
UpsertOutcome writeRow(sql::Executor& executor,
                       const SyncedTable<R>& table,
                       const sql::Table<R>& rows,
                       sql::CheckedWrites& writes,
                       LineStatements& lineWrites,
                       PulledPage& lookups,
                       pagedecimals::Lookup& decimalsOf,
                       const QString& tenantId,
                       const ServerRow<R>& server,
                       const std::optional<R>& local)
{
    if (server.tenantId != tenantId)
        return UpsertOutcome::OtherTenant;
    const auto refuse = [&](const QString& reason) {
        recordPullRefusal(executor, PullRefusal {table.entityType, server.id, reason}, server.source);
        return UpsertOutcome::Refused;
    };
    LocalTenant<R> localTenant;
    if constexpr (requires(const R& row) { row.tenantId; })
        localTenant = ownTenant<R>();
    if (local && table.heldChange) {
        if (localTenant && localTenant(*local) != tenantId)
            return refuse(QStringLiteral("the id belongs to another business in this book"));
        const std::optional<typename R::Companion> change = table.heldChange(server, *local);
        if (!change)
            return UpsertOutcome::Kept;
        executor.update(rows, *change, sql::where(QStringLiteral("id = ?"), server.id));
        return UpsertOutcome::Updated;
    }
    if (table.parent && server.parentId) {
        const WireParent& parent = *table.parent;
        const std::optional<QString> held = lookups.tenantOf(executor, parent.table, *server.parentId);
        if (!held) {
            keepWaiting(executor, table.entityType, server.id, tenantId, server.source, parent.waitingNote);
            return UpsertOutcome::WaitsForParent;
        }
        if (*held != tenantId)
            return refuse(QStringLiteral("the %1 is not one of this business in this book").arg(parent.what));
        if (local) {
            const std::optional<QString> under = lookups.parentOf(executor, rows.tableName(), parent.column, server.id);
            if (under && *under != *server.parentId)
                return refuse(QStringLiteral("the id belongs to a row under another %1 in this book").arg(parent.what));
        }
    }
    if (server.lines && server.lines->refusal) {
        if (const std::optional<QString> reason = server.lines->refusal(executor, lookups, tenantId))
            return refuse(*reason);
    }
    // The money the server sent, held at its currency's unit; copied only when that changes an amount.
    const int decimals
        = table.moneyDecimals ? table.moneyDecimals(executor, decimalsOf, server, local) : Money::ledgerDecimals;
    std::optional<ServerRow<R>> held;
    std::optional<typename R::Companion> heldRow = pulledmoney::held(server.row, table.moneyColumns, decimals);
    std::optional<typename R::Companion> heldOverwrite
        = pulledmoney::held(server.overwrite, table.moneyColumns, decimals);
    if (heldRow || heldOverwrite) {
        held.emplace(server);
        if (heldRow)
            held->row = std::move(*heldRow);
        if (heldOverwrite)
            held->overwrite = std::move(*heldOverwrite);
    }
    const ServerRow<R>& pulled = held ? *held : server;
    // Copied only when the check completed the row.
    std::optional<ServerRow<R>> completed;
    if (table.check) {
        PulledCheck<R> checked = table.check(executor, decimalsOf, pulled, local);
        if (checked.refusal)
            return refuse(*checked.refusal);
        if (checked.completedRow) {
            completed.emplace(pulled);
            completed->row = std::move(*checked.completedRow);
        }
    }
    if (local && table.addLocalShare) {
        ServerRow<R> shared = completed ? *completed : pulled;
        if (table.addLocalShare(executor, shared))
            completed.emplace(std::move(shared));
    }
    const ServerRow<R>& written = completed ? *completed : pulled;
    if (table.giveWay && table.giveWay(executor, written, local)) {
        lookups.noteGaveWay();
        return UpsertOutcome::Inserted;
    }
    const UpsertOutcome outcome = writeServerRow(
        executor, rows, writes, table.entityType, tenantId, written, local, localTenant, lookups, table.serverCopyWins);
    const bool headerStands
        = outcome == UpsertOutcome::Inserted || outcome == UpsertOutcome::Updated || outcome == UpsertOutcome::Kept;
    if (server.lines && server.lines->write && headerStands) {
        server.lines->write(executor, decimals, lookups, lineWrites);
        lookups.noteLines(server.lines->table, server.lines->parentColumn, *server.lines->lines, server.id);
    }
    return outcome;
}

// Writes a page of pulled rows in the caller's transaction, reading their stored copies in one query and what the
// rows ask of the book besides in a few more (PulledPage).
template <typename R>
void writePage(sql::Executor& executor,
               const SyncedTable<R>& table,
               const QString& tenantId,
               const QList<ServerRow<R>>& page)
{
    const sql::Table<R> rows;
    QStringList placeholders;
    sql::SqlValues ids;
    for (const ServerRow<R>& server : page) {
        placeholders.append(QStringLiteral("?"));
        ids.append(sql::toSql(server.id));
    }
    QHash<QString, R> stored;
    const sql::Condition byIds {QStringLiteral("id IN (%1)").arg(placeholders.join(QLatin1Char(','))), ids};
    for (const R& local : executor.get(sql::select(rows).where(byIds)))
        stored.insert(local.id, local);
    PulledPage lookups(rows.tableName(), table.entityType, tenantId);
    readAhead(executor, lookups, table, rows.tableName(), page, stored);
    // The page's rows share their statements: most are written with the same columns.
    sql::CheckedWrites writes(rows);
    LineStatements lineWrites;
    // The page's rows are in few currencies.
    pagedecimals::Lookup decimals(executor);
    // Rows written by this page: a later copy of one (a change and the list both bring it) is compared with the
    // row as it was just written, read again, not with what the book held before.
    QSet<QString> written;
    for (const ServerRow<R>& server : page) {
        if (written.remove(server.id)) {
            const std::optional<R> fresh
                = executor.getSingleOrNull(sql::select(rows).where(QStringLiteral("id = ?"), server.id));
            if (fresh)
                stored.insert(server.id, *fresh);
            else
                stored.remove(server.id);
        }
        const auto found = stored.constFind(server.id);
        const std::optional<R> local = found == stored.cend() ? std::nullopt : std::optional<R>(*found);
        const UpsertOutcome outcome
            = writeRow(executor, table, rows, writes, lineWrites, lookups, decimals, tenantId, server, local);
        if (outcome == UpsertOutcome::Inserted || outcome == UpsertOutcome::Updated) {
            written.insert(server.id);
            lookups.noteWritten(server.id);
        }
    }
}
} // namespace pulled

} // namespace ledrovo
