#pragma once

// A synced table's share of a pull as it arrives: its changes taken in the answer's order, read into rows on a
// worker and written in pages, each in one database transaction.

#include "data/sync/PulledRowWrites.h"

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
} // namespace ledrovo
