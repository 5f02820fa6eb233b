#pragma once

// The sync of every synced table, as its description says (SyncedTable.h): the push member, the pull of its
// share of the changes and of its list, the tenant of its queued records. A run goes through the members in
// the orders of SyncedTables.h; nothing of it is written per table.
//
//     for (const PullGroup& group : syncedtables::feedPulls())
//         co_await pullGroup(database, http, run, group);

#include "data/database/dao/SyncDao.h"
#include "data/sync/PulledPage.h"
#include "data/sync/SyncedTable.h"
#include "data/sync/WaitingRows.h"

#include <QCoro/QCoroTask>
#include <QUrlQuery>

#include <atomic>
#include <memory>

namespace ledrovo
{

// A write that goes into the transaction of a page of pulled rows, after them.
using PageNote = std::function<void(sql::Executor& executor)>;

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
                       PulledPage& lookups,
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
    const int decimals = table.moneyDecimals ? table.moneyDecimals(executor, server, local) : Money::ledgerDecimals;
    std::optional<ServerRow<R>> held;
    if (!table.moneyColumns.isEmpty()) {
        typename R::Companion row = server.row;
        typename R::Companion overwrite = server.overwrite;
        const bool rowChanged = pulledmoney::hold(row, table.moneyColumns, decimals);
        if (pulledmoney::hold(overwrite, table.moneyColumns, decimals) || rowChanged) {
            held.emplace(server);
            held->row = std::move(row);
            held->overwrite = std::move(overwrite);
        }
    }
    const ServerRow<R>& pulled = held ? *held : server;
    // Copied only when the check completed the row.
    std::optional<ServerRow<R>> completed;
    if (table.check) {
        PulledCheck<R> checked = table.check(executor, pulled, local);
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
        server.lines->write(executor, decimals);
        lookups.noteLines(server.lines->table, server.lines->parentColumn, server.lines->ids, server.id);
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
        const UpsertOutcome outcome = writeRow(executor, table, rows, writes, lookups, tenantId, server, local);
        if (outcome == UpsertOutcome::Inserted || outcome == UpsertOutcome::Updated) {
            written.insert(server.id);
            lookups.noteWritten(server.id);
        }
    }
}

// Marks the business's row with the id deleted: its deletion time, or inactive for a table without one;
// nothing for a table with neither. A child's business is its parent's.
template <typename R>
QCoro::Task<> markDeleted(AppDatabase& database, const SyncedTable<R>& table, QString tenantId, QString id)
{
    typename R::Companion change;
    bool marks = false;
    if constexpr (requires { change.deletedAt; }) {
        change.deletedAt = std::optional<QDateTime>(Clock::now());
        marks = true;
    } else if constexpr (requires { change.isActive; }) {
        change.isActive = false;
        marks = true;
    }
    if (!marks)
        co_return;
    const sql::Condition ofTenant = table.parent
        ? sql::where(QStringLiteral("id = ? AND %1 IN (SELECT id FROM %2 WHERE tenant_id = ?)")
                         .arg(table.parent->column, table.parent->table),
                     id,
                     tenantId)
        : sql::where(QStringLiteral("id = ? AND tenant_id = ?"), id, tenantId);
    co_await database.update(sql::Table<R>(), change, ofTenant);
}

// Takes the payloads gathered so far, reads them into rows on a worker, waits for the page being written, and
// starts writing this one (with the kept rows it takes up again, let go in the same transaction, and `alongside`
// after its rows). A page whose transaction fails sets `failedWrites` (when given) on the database's thread, before
// the next job there runs. Answers whether there was a page to write.
template <typename R>
QCoro::Task<bool> passOnPage(AppDatabase& database,
                             const SyncedTable<R>& table,
                             QString tenantId,
                             QList<Json>& gathered,
                             QStringList& taken,
                             std::optional<QCoro::Task<>>& writing,
                             std::shared_ptr<std::atomic<bool>> failedWrites,
                             PageNote alongside)
{
    QList<Json> payloads = std::move(gathered);
    gathered.clear();
    QStringList released = std::move(taken);
    taken.clear();
    QList<ServerRow<R>> page;
    if (!payloads.isEmpty()) {
        // One time for the page's rows that name none, rather than a reading of the clock per row.
        const std::function<ServerRow<R>(Json)> read = [&table, tenantId, now = Clock::now()](Json payload) {
            return wire::readServerRow(table, std::move(payload), tenantId, now);
        };
        page = co_await readPageInWorker<R>(std::move(payloads), read);
    }
    co_await finishWriting(writing);
    if (page.isEmpty() && released.isEmpty())
        co_return false;
    auto body
        = [&table, tenantId, page = std::move(page), released = std::move(released), alongside = std::move(alongside)](
              sql::Executor& executor) {
              releaseWaiting(executor, released);
              if (!page.isEmpty())
                  writePage(executor, table, tenantId, page);
              if (alongside)
                  alongside(executor);
          };
    // Its commit included: a transaction may fail there too.
    auto write = [body = std::move(body), failedWrites = std::move(failedWrites)](sql::Executor& executor) mutable {
        try {
            executor.transaction(body);
        } catch (...) {
            if (failedWrites)
                failedWrites->store(true);
            throw;
        }
    };
    writing.emplace(database.run(std::move(write)));
    co_return true;
}

} // namespace pulled

// A member's share of a pull as it arrives: taken in batches, in the answer's order, and written in pages.
class PulledChanges
{
public:
    virtual ~PulledChanges() = default;
    // Applies the changes in order: a "delete" marks the business's row deleted once the rows before it are
    // written, any other change upserts its payload. What the batch brought is on its way to the database when this
    // ends (the page written last may still be); the members of a pull so write in their order. `withLastPage`, when
    // given, is written in the transaction of the last page of the batch; answers whether it went with one (there is
    // none when the batch ends with a deletion or brought no row).
    virtual QCoro::Task<bool> take(QList<Json> changes, PageNote withLastPage = {}) = 0;
    // Waits for the page on its way to the database; throws its failure.
    virtual QCoro::Task<> written() = 0;
    // The pull came whole: writes what is on its way, then takes up the rows this table keeps waiting for their
    // parents, which may have come in the same pull.
    virtual QCoro::Task<> finish() = 0;
    // The pull failed: waits for the page on its way, whatever became of it, so that no write outlives the pull.
    QCoro::Task<> settle();
    // Set on the database's thread as soon as a page's transaction fails: a write queued behind the pages (the
    // pull's progress) so knows whether every page before it was written, without waiting for them here.
    void reportFailedWritesTo(std::shared_ptr<std::atomic<bool>> flag) { _failedWrites = std::move(flag); }

protected:
    std::shared_ptr<std::atomic<bool>> _failedWrites {};
};

// PulledChanges of one synced table: pages of upsertPageSize rows at most, each in one database transaction, read
// into rows on a worker while the page before is written.
template <typename R>
class ChangePages final : public PulledChanges
{
public:
    ChangePages(AppDatabase& database, const SyncedTable<R>& table, QString tenantId)
        : _database(database)
        , _table(table)
        , _tenantId(std::move(tenantId))
    {
    }

    QCoro::Task<bool> take(QList<Json> changes, PageNote withLastPage = {}) override
    {
        std::exception_ptr failure;
        bool carried = false;
        try {
            for (Json& entry : changes) {
                std::optional<ServerChange> change = readChange(std::move(entry));
                if (!change)
                    continue;
                if (change->operation == QLatin1String("delete")) {
                    const std::optional<QString> id = deletedId(change->payload);
                    if (!id)
                        continue;
                    co_await _passOn();
                    co_await finishWriting(_writing);
                    co_await pulled::markDeleted(_database, _table, _tenantId, *id);
                    continue;
                }
                _payloads.append(std::move(change->payload));
                if (_payloads.size() >= upsertPageSize)
                    co_await _passOn();
            }
            carried = co_await _passOn(std::move(withLastPage));
        } catch (...) {
            failure = std::current_exception();
        }
        // A page already on its way is written to its end before the failure goes on.
        if (failure) {
            co_await settle();
            std::rethrow_exception(failure);
        }
        co_return carried;
    }

    QCoro::Task<> written() override { co_await finishWriting(_writing); }

    QCoro::Task<> finish() override
    {
        std::exception_ptr failure;
        try {
            co_await _passOn();
            if (_table.parent) {
                auto read = [entityType = _table.entityType, tenantId = _tenantId](sql::Executor& executor) {
                    return waitingRows(executor, entityType, tenantId);
                };
                QList<WaitingRow> waiting = co_await _database.run(std::move(read));
                for (WaitingRow& row : waiting) {
                    _released.append(row.recordId);
                    _payloads.append(std::move(row.serverRow));
                }
                co_await _passOn();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            co_await finishWriting(_writing);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    QCoro::Task<bool> _passOn(PageNote alongside = {})
    {
        if (_payloads.isEmpty() && _released.isEmpty())
            co_return false;
        co_return co_await pulled::passOnPage(
            _database, _table, _tenantId, _payloads, _released, _writing, _failedWrites, std::move(alongside));
    }

    AppDatabase& _database;
    const SyncedTable<R>& _table;
    QString _tenantId;
    QList<Json> _payloads {};
    QStringList _released {};
    std::optional<QCoro::Task<>> _writing {};
};

// Applies the table's share of a pull's changes (ChangePages), then takes up the rows it keeps waiting.
template <typename R>
QCoro::Task<> pullChangesOf(AppDatabase& database, const SyncedTable<R>& table, QString tenantId, QList<Json> changes)
{
    ChangePages<R> pages(database, table, std::move(tenantId));
    std::exception_ptr failure;
    try {
        co_await pages.take(std::move(changes));
        co_await pages.finish();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await pages.settle();
        std::rethrow_exception(failure);
    }
}

// GET on the table's base path (its list), each of the answer's "items" upserted as a change is.
template <typename R>
QCoro::Task<> pullListOf(AppDatabase& database, HttpClient& http, SyncRun& run, const SyncedTable<R>& table)
{
    QUrlQuery query;
    for (const auto& [key, value] : table.listQuery)
        query.addQueryItem(key, value);
    QList<Json> items = co_await requestList(http, run, table.basePath, std::move(query));
    const std::string noun = wire::detail::serverNoun(table.entityType);
    QList<Json> changes;
    changes.reserve(items.size());
    for (Json& item : items) {
        serverjson::requireObject(item, noun.c_str());
        Json change = Json::object();
        change["operation"] = "update";
        change["payload"] = std::move(item);
        changes.append(std::move(change));
    }
    co_await pullChangesOf(database, table, run.tenantId, std::move(changes));
}

// Queues a create of each of the business's unsynced rows that has no create waiting yet, for a table whose rows
// go again while unsynced (SyncedTable::requeued), in the caller's transaction: one create is enough, it carries
// the row as it is when it is sent.
template <typename R>
void requeueUnsynced(sql::Executor& executor, const SyncedTable<R>& table, const SyncDao& sync, const QString& tenantId)
{
    if (!table.requeued)
        return;
    const QDateTime now = Clock::now();
    const QList<R> rows
        = executor.get(sql::select(sql::Table<R>()).where(QStringLiteral("tenant_id = ? AND is_synced = 0"), tenantId));
    for (const R& row : rows) {
        const bool waiting = !executor
                                  .select(QStringLiteral("SELECT 1 AS waiting FROM pending_syncs WHERE entity_type = ? "
                                                         "AND entity_id = ? AND operation = 'create' LIMIT 1"),
                                          {sql::toSql(table.entityType), sql::toSql(row.id)})
                                  .isEmpty();
        if (!waiting)
            sync.addPendingSync(executor, row.id, table.entityType, QStringLiteral("create"), wire::rowJson(row), now);
    }
}

// Queues the business's rows of the table again for a server that no longer holds them, in the caller's
// transaction: a create of each row that is not deleted and has no create waiting (with its lines, which the push
// fills in from the book, and the records that follow it, such as an entry's posting), marked unsynced. Every row
// of the business takes version 0, so whatever version the server now gives a row is newer than the copy here.
// Records already queued stay as they are.
template <typename R>
void requeueForServer(sql::Executor& executor,
                      const SyncedTable<R>& table,
                      const SyncDao& sync,
                      const QString& tenantId,
                      const QDateTime& now)
{
    const sql::Table<R> rows;
    const QString ofTenant = table.parent
        ? QStringLiteral("%1 IN (SELECT id FROM %2 WHERE tenant_id = ?)").arg(table.parent->column, table.parent->table)
        : QStringLiteral("tenant_id = ?");
    typename R::Companion reset;
    reset.version = qint64(0);
    executor.update(rows, reset, sql::Condition {ofTenant, {sql::toSql(tenantId)}});
    for (const R& row : executor.get(sql::select(rows).where(sql::Condition {ofTenant, {sql::toSql(tenantId)}}))) {
        if constexpr (requires { row.deletedAt; }) {
            if (row.deletedAt)
                continue;
        }
        const auto isQueued = [&](const QString& operation) {
            return !executor
                        .select(QStringLiteral("SELECT 1 AS waiting FROM pending_syncs WHERE entity_type = ? AND "
                                               "entity_id = ? AND operation = ? LIMIT 1"),
                                {sql::toSql(table.entityType), sql::toSql(row.id), sql::toSql(operation)})
                        .isEmpty();
        };
        const QString create = QStringLiteral("create");
        if (isQueued(create))
            continue;
        Json payload = wire::rowJson(row);
        // A child of a deleted row (a payment of a deleted debt) has nothing to go under on the server.
        if (table.parent) {
            const std::optional<QString> parentId = wire::namedId(payload, toUtf8(table.parent->column));
            if (!parentId
                || executor
                       .select(QStringLiteral("SELECT 1 AS live FROM %1 WHERE id = ? AND deleted_at IS NULL")
                                   .arg(table.parent->table),
                               {sql::toSql(*parentId)})
                       .isEmpty())
                continue;
        }
        payload.erase("tenant_id");
        for (const QString& column : table.notQueued)
            payload.erase(toUtf8(column));
        wire::toWire(table, payload, true);
        if (table.children) {
            const ChildLines& children = *table.children;
            const qint64 count = executor
                                     .select(QStringLiteral("SELECT COUNT(*) AS lines FROM %1 WHERE %2 = ?")
                                                 .arg(children.table, children.parentColumn),
                                             {sql::toSql(row.id)})
                                     .first()
                                     .template read<qint64>(QStringLiteral("lines"));
            // Each line goes as the book holds it when the row is sent (PushMember::readChildren).
            Json lines = Json::array();
            for (qint64 index = 0; index < count; ++index)
                lines.push_back(Json::object());
            payload[children.key] = std::move(lines);
        }
        sync.addPendingSync(executor, row.id, table.entityType, create, payload, now);
        if (table.resentAfterCreate) {
            for (const QString& operation : table.resentAfterCreate(row)) {
                if (!isQueued(operation))
                    sync.addPendingSync(executor, row.id, table.entityType, operation, wire::queuedId(row.id), now);
            }
        }
        typename R::Companion unsynced;
        unsynced.isSynced = false;
        executor.update(rows, unsynced, sql::where(QStringLiteral("id = ?"), row.id));
    }
}

// One synced table as the run sees it, whatever its row type.
struct SyncedMember
{
    QString entityType {};
    // Selects the tenant of the row a record of this type names by `idExpression` (tenantSqlOf).
    std::function<QString(const QString& idExpression)> tenantOf {};
    std::function<PushMember(AppDatabase& database)> pushMember {};
    // The table's share of a pull, as it arrives.
    std::function<std::unique_ptr<PulledChanges>(AppDatabase& database, QString tenantId)> openChanges {};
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
    member.openChanges = [&table](AppDatabase& database, QString tenantId) -> std::unique_ptr<PulledChanges> {
        return std::make_unique<ChangePages<R>>(database, table, std::move(tenantId));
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
// The rows of the answer are written as they arrive, in batches of the members' shares.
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
// of any size is read in bounded memory. How far it got is kept after each answer (SyncDao::setPullProgress), and a
// pull cut part-way through goes on from there in the next run. Then each member's list.
QCoro::Task<> pullGroup(AppDatabase& database, HttpClient& http, SyncRun& run, const PullGroup& group);

} // namespace ledrovo
