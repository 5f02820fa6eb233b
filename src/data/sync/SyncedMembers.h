#pragma once

// The sync of every synced table, as its description says (SyncedTable.h): the push member, the pull of its
// share of the changes and of its list, the tenant of its queued records. A run goes through the members in
// the orders of SyncedTables.h; nothing of it is written per table.
//
//     for (const PullGroup& group : syncedtables::feedPulls())
//         co_await pullGroup(database, http, run, group);

#include "data/sync/ChangePages.h"
#include "data/sync/RequeuedRows.h"
#include "data/sync/SyncedTablePush.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace ledrovo
{

// One synced table as the run sees it, whatever its row type.
struct SyncedMember
{
    QString entityType {};
    // Selects the tenant of the row a record of this type names by `idExpression` (tenantSqlOf).
    std::function<QString(const QString& idExpression)> tenantOf {};
    std::function<PushMember(AppDatabase& database)> pushMember {};
    // The table's share of a pull, as it arrives, its pages written in the pull's batches.
    std::function<std::unique_ptr<PulledChanges>(
        AppDatabase& database, QString tenantId, std::shared_ptr<PageBatch> batch)>
        openChanges {};
    // Empty for a table without a list.
    std::function<QCoro::Task<>(AppDatabase& database, HttpClient& http, SyncRun& run)> pullList {};
    // The key of the table's rows in a snapshot answer (SyncedTable::snapshotKey); empty for a table of the feed.
    std::string snapshotKey {};
    // requeueUnsynced for the table.
    std::function<void(sql::Executor& executor, const SyncDao& sync, const QString& tenantId)> requeue {};
    // requeueForServer for the table.
    std::function<void(sql::Executor& executor, const SyncDao& sync, const QString& tenantId, const QDateTime& now)>
        requeueForServer {};
};

template <typename R>
SyncedMember syncedMember(const SyncedTable<R>& table)
{
    SyncedMember member;
    member.entityType = table.entityType;
    member.snapshotKey = table.snapshotKey;
    member.tenantOf = [&table](const QString& idExpression) { return tenantSqlOf(table, idExpression); };
    member.pushMember = [&table](AppDatabase& database) { return pushMemberOf(database, table); };
    member.openChanges = [&table](AppDatabase& database,
                                  QString tenantId,
                                  std::shared_ptr<PageBatch> batch) -> std::unique_ptr<PulledChanges> {
        return std::make_unique<ChangePages<R>>(database, table, std::move(tenantId), std::move(batch));
    };
    member.requeue = [&table](sql::Executor& executor, const SyncDao& sync, const QString& tenantId) {
        requeueUnsynced(executor, table, sync, tenantId);
    };
    member.requeueForServer
        = [&table](sql::Executor& executor, const SyncDao& sync, const QString& tenantId, const QDateTime& now) {
              requeueForServer(executor, table, sync, tenantId, now);
          };
    if (table.listed) {
        member.pullList = [&table](AppDatabase& database, HttpClient& http, SyncRun& run) {
            return pullListOf(database, http, run, table);
        };
    }
    return member;
}

// Members pushed one after the other; a stop of one ends the group when `stopEndsGroup` (the payments wait
// when their debts could not go).
struct PushGroup
{
    QList<SyncedMember> members {};
    bool stopEndsGroup = true;
};

// Members pulled by one request: each applies its changes (in the group's order, parents first) and reads its list.
// The rows of the answer are written as they arrive, in pages of the members' shares, the pages in batches.
struct PullGroup
{
    QStringList entityTypes {};
    // An entry without an "entity_type" fails the pull, rather than being skipped.
    bool typeRequired = true;
    QList<SyncedMember> members {};
    // The answer is a snapshot of the members' rows, each list under its member's snapshotKey, rather than changes.
    bool snapshot = false;
};

// The group's pull request, its answer applied as it arrives (each member's changes, or rows of the snapshot, in
// pages), asked again from the answer's "current_version" while that moves and the answer brought rows, so a pull
// of any size is read in bounded memory. How far it got is kept with each answer's rows, in the transaction of the
// batch they are written in (SyncDao::setPullProgress), and a pull cut part-way through goes on from there in the
// next run. Then each member's list.
QCoro::Task<> pullGroup(AppDatabase& database, HttpClient& http, SyncRun& run, const PullGroup& group);

} // namespace ledrovo
