#pragma once

// A synced table's share of a pull as it arrives: its changes taken in the answer's order, read into rows on a
// worker and written in pages, which go to the database in batches.

#include "data/sync/PageBatch.h"
#include "data/sync/PulledRowWrites.h"
#include "data/sync/ServerRowReading.h"

#include <QCoro/QCoroTask>
#include <QUrlQuery>

#include <atomic>
#include <memory>

namespace ledrovo
{

namespace pulled
{

// Marks the business's row with the id deleted, in the caller's transaction: its deletion time, or inactive for a
// table without one; nothing for a table with neither. A child's business is its parent's.
template <typename R>
void markDeleted(sql::Executor& executor, const SyncedTable<R>& table, const QString& tenantId, const QString& id)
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
        return;
    const sql::Condition ofTenant = table.parent
        ? sql::where(QStringLiteral("id = ? AND %1 IN (SELECT id FROM %2 WHERE tenant_id = ?)")
                         .arg(table.parent->column, table.parent->table),
                     id,
                     tenantId)
        : sql::where(QStringLiteral("id = ? AND tenant_id = ?"), id, tenantId);
    executor.update(sql::Table<R>(), change, ofTenant);
}

// Takes the payloads gathered so far (`bytes` of the answer's text), reads them into rows on a worker, and adds
// them to the batch as one page, with the kept rows it takes up again, let go in the same transaction.
template <typename R>
QCoro::Task<> passOnPage(const SyncedTable<R>& table,
                         QString tenantId,
                         QList<Json>& gathered,
                         QStringList& taken,
                         qsizetype bytes,
                         PageBatch& batch)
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
    if (page.isEmpty() && released.isEmpty())
        co_return;
    const qsizetype rows = page.size() + released.size();
    PageNote write
        = [&table, tenantId, page = std::move(page), released = std::move(released)](sql::Executor& executor) {
              releaseWaiting(executor, released);
              if (!page.isEmpty())
                  writePage(executor, table, tenantId, page);
          };
    QCoro::Task<> adding = batch.add(std::move(write), rows, bytes);
    co_await std::move(adding);
}

} // namespace pulled

// A member's share of a pull as it arrives: taken in batches, in the answer's order, and written in pages, which go
// to the database in the pull's batches (PageBatch), shared by its members.
class PulledChanges
{
public:
    explicit PulledChanges(std::shared_ptr<PageBatch> batch)
        : _batch(std::move(batch))
    {
    }
    virtual ~PulledChanges() = default;
    // Applies the changes in order (`bytes`: the answer's text they came as): a "delete" marks the business's row
    // deleted after the rows before it, any other change upserts its payload. What the changes brought is in the
    // batch when this ends; the members of a pull so write in their order.
    virtual QCoro::Task<> take(QList<Json> changes, qsizetype bytes = 0) = 0;
    // The pull came whole: writes what is on its way, then takes up the rows this table keeps waiting for their
    // parents, which may have come in the same pull, and waits until all of it is written.
    virtual QCoro::Task<> finish() = 0;
    // The pull failed: writes what has gathered unless a batch failed, and waits for it (PageBatch::settle).
    QCoro::Task<> settle();

protected:
    std::shared_ptr<PageBatch> _batch;
};

// PulledChanges of one synced table: pages of upsertPageSize rows at most, read into rows on a worker while the batch
// before is written.
template <typename R>
class ChangePages final : public PulledChanges
{
public:
    // Without a batch, the table's pages go in batches of their own.
    ChangePages(AppDatabase& database,
                const SyncedTable<R>& table,
                QString tenantId,
                std::shared_ptr<PageBatch> batch = nullptr)
        : PulledChanges(batch ? std::move(batch) : std::make_shared<PageBatch>(database))
        , _database(database)
        , _table(table)
        , _tenantId(std::move(tenantId))
    {
    }

    QCoro::Task<> take(QList<Json> changes, qsizetype bytes = 0) override
    {
        std::exception_ptr failure;
        // Each row counts its share of the answer's text.
        const qsizetype rowBytes = changes.isEmpty() ? 0 : bytes / changes.size();
        try {
            for (Json& entry : changes) {
                std::optional<ServerChange> change = readChange(std::move(entry));
                if (!change)
                    continue;
                if (change->operation == QLatin1String("delete")) {
                    const std::optional<QString> id = deletedId(change->payload);
                    if (!id)
                        continue;
                    co_await passOn();
                    PageNote deletion = [&table = _table, tenantId = _tenantId, id = *id](sql::Executor& executor) {
                        pulled::markDeleted(executor, table, tenantId, id);
                    };
                    QCoro::Task<> adding = _batch->add(std::move(deletion), 1, rowBytes);
                    co_await std::move(adding);
                    continue;
                }
                _payloads.append(std::move(change->payload));
                _bytes += rowBytes;
                if (_payloads.size() >= upsertPageSize)
                    co_await passOn();
            }
            co_await passOn();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            co_await settle();
            std::rethrow_exception(failure);
        }
    }

    QCoro::Task<> finish() override
    {
        std::exception_ptr failure;
        try {
            co_await passOn();
            if (_table.parent) {
                // The rows kept waiting are read once the pull's rows are in the book: their parents may be too.
                co_await _batch->written();
                auto read = [entityType = _table.entityType, tenantId = _tenantId](sql::Executor& executor) {
                    return waitingRows(executor, entityType, tenantId);
                };
                QList<WaitingRow> waiting = co_await _database.run(std::move(read));
                for (WaitingRow& row : waiting) {
                    _released.append(row.recordId);
                    _payloads.append(std::move(row.serverRow));
                    if (_payloads.size() >= upsertPageSize)
                        co_await passOn();
                }
                co_await passOn();
            }
            co_await _batch->written();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            co_await settle();
            std::rethrow_exception(failure);
        }
    }

private:
    QCoro::Task<> passOn()
    {
        if (_payloads.isEmpty() && _released.isEmpty())
            co_return;
        const qsizetype bytes = std::exchange(_bytes, 0);
        QCoro::Task<> passing = pulled::passOnPage(_table, _tenantId, _payloads, _released, bytes, *_batch);
        co_await std::move(passing);
    }

    AppDatabase& _database;
    const SyncedTable<R>& _table;
    QString _tenantId;
    QList<Json> _payloads {};
    qsizetype _bytes = 0;
    QStringList _released {};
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
