#include "data/sync/PageBatch.h"

#include "platform/services/AppLogger.h"
#include "platform/services/FreedMemory.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <condition_variable>
#include <mutex>

namespace ledrovo
{

namespace
{

// The most memory the book's cache may take while a transaction of batches is written (SQLite counts it in
// kilobytes). A transaction of many batches fills it whole: at 40 MB, a join of a shop's year came within a few
// megabytes of its memory's bound, and was no faster than at 20.
constexpr qint64 batchCacheKilobytes = 20 * 1024;

// How often a transaction waiting for its next batch looks whether another job waits for the database.
constexpr std::chrono::milliseconds waitSlice {5};

// A batch handed to the writer: its pages, whether it was full, and the promise kept once the writer takes it (or
// ends without it).
struct HandedBatch
{
    std::vector<PageNote> pages;
    bool isFull = false;
    QPromise<void> taken {};
};

} // namespace

// What the window's thread and the writer on the database's thread share: the batch handed over and not taken yet,
// and whether a writer runs.
struct PageBatch::Writer
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<HandedBatch> next;
    // The rows of the batch written last, let go of on a worker; written on the database's thread only.
    QFuture<void> freeing {};
    // A writer's transaction takes what is handed to it.
    bool running = false;
    // No batch follows those handed: the transaction is committed as soon as they are written.
    bool ending = false;
    bool failed = false;

    // The next batch for a transaction that has taken `batches` batches and may take `mostBatches`, waiting for it
    // while it may come; none: the transaction ends, and no longer takes what is handed. A transaction takes one batch
    // whatever waits: a pull makes way for other jobs, and is not held back by them for ever.
    std::optional<HandedBatch> take(const AppDatabase& database, qsizetype batches, qsizetype mostBatches)
    {
        std::unique_lock lock(mutex);
        const auto othersWait = [&database, batches] { return batches > 0 && database.hasWaitingJobs(); };
        const bool mayGoOn = batches < mostBatches;
        const auto deadline = std::chrono::steady_clock::now() + batchWait;
        while (mayGoOn && !next && !ending && !othersWait() && std::chrono::steady_clock::now() < deadline)
            arrived.wait_for(lock, waitSlice);
        if (!mayGoOn || !next || othersWait()) {
            // What was handed meanwhile is written by the next writer.
            running = false;
            if (next)
                next->taken.finish();
            return std::nullopt;
        }
        HandedBatch batch = std::move(*next);
        next.reset();
        batch.taken.finish();
        return batch;
    }

    // Lets go of a written batch's rows on a worker, once the batch before is let go of: a batch's rows take a tenth
    // of its writing to free, which the database's thread spends on the next batch. A full batch's rows were read on
    // the workers, each into a heap of its own: let go of, they leave those heaps as large as they ever were, and the
    // process as large as all of them at once, unless what they freed goes back.
    void letGoOf(std::vector<PageNote> pages, bool isFull)
    {
        freeing.waitForFinished();
        freeing = QtConcurrent::run([pages = std::move(pages), isFull]() mutable {
            pages.clear();
            if (isFull)
                FreedMemory::giveBack();
        });
    }

    // A batch or the commit failed: nothing handed is written after it. What was handed is given back, to be let go
    // of by the writer as it ends.
    std::optional<HandedBatch> fail()
    {
        const std::lock_guard lock(mutex);
        failed = true;
        running = false;
        std::optional<HandedBatch> dropped = std::move(next);
        next.reset();
        if (dropped)
            dropped->taken.finish();
        return dropped;
    }
};

PageBatch::PageBatch(AppDatabase& database, qsizetype mostRows, qsizetype mostBytes, qsizetype mostBatches)
    : _database(database)
    , _mostRows(mostRows)
    , _mostBytes(mostBytes)
    , _mostBatches(std::max<qsizetype>(1, mostBatches))
    , _writer(std::make_shared<Writer>())
{
}

QCoro::Task<> PageBatch::add(PageNote page, qsizetype rows, qsizetype bytes)
{
    if (_failed)
        throw std::runtime_error("A batch of the pull was not written");
    _pages.push_back(std::move(page));
    _rows += rows;
    _bytes += bytes;
    if (_isFull())
        co_await _send();
}

QCoro::Task<> PageBatch::written()
{
    co_await _send();
    co_await _drain();
}

QCoro::Task<> PageBatch::settle()
{
    try {
        if (!_failed)
            co_await _send();
        co_await _drain();
    } catch (const std::exception& error) {
        AppLogger::w(QStringLiteral("Sync: a batch of a failed pull was not written"), error);
    }
    _pages.clear();
    _rows = 0;
    _bytes = 0;
}

QCoro::Task<> PageBatch::_finishWriting()
{
    if (!_writing)
        co_return;
    QCoro::Task<> running = std::move(*_writing);
    _writing.reset();
    try {
        co_await std::move(running);
    } catch (...) {
        _failed = true;
        throw;
    }
}

QCoro::Task<> PageBatch::_drain()
{
    {
        const std::lock_guard lock(_writer->mutex);
        _writer->ending = true;
        _writer->arrived.notify_one();
    }
    co_await _finishWriting();
    // No writer runs now: the last batch's rows are let go of, and their memory given back, before the pull goes on.
    QFuture<void> freeing = _writer->freeing;
    co_await freeing;
}

QCoro::Task<> PageBatch::_send()
{
    if (_pages.empty())
        co_return;
    bool failed = false;
    {
        const std::lock_guard lock(_writer->mutex);
        failed = _writer->failed;
        if (!failed) {
            HandedBatch batch {std::move(_pages), _isFull()};
            batch.taken.start();
            _writer->next.emplace(std::move(batch));
            _writer->ending = false;
            _writer->arrived.notify_one();
        }
    }
    if (failed) {
        co_await _finishWriting();
        throw std::runtime_error("A batch of the pull was not written");
    }
    _pages.clear();
    _rows = 0;
    _bytes = 0;
    // Back once the writer has taken the batch: one batch is written while the next gathers.
    for (;;) {
        std::optional<QFuture<void>> taken;
        {
            const std::lock_guard lock(_writer->mutex);
            if (!_writer->next)
                co_return;
            if (_writer->running)
                taken = _writer->next->taken.future();
        }
        if (taken) {
            co_await *taken;
            continue;
        }
        // The writer ended without the batch: its commit is awaited (its failure thrown), and a new one takes it.
        co_await _finishWriting();
        _startWriting();
    }
}

void PageBatch::_startWriting()
{
    {
        const std::lock_guard lock(_writer->mutex);
        _writer->running = true;
    }
    // Its commit included: a transaction may fail there too.
    auto write = [writer = _writer, &database = _database, mostBatches = _mostBatches, failedWrites = _failedWrites](
                     sql::Executor& executor) {
        // A larger cache than the book's own while the transaction lasts: a cache that overflows writes its pages out
        // early, after waiting for the disk to hold the journal, and writes many of them again later. The journal each
        // statement keeps while it may still fail part-way (an insert whose triggers may abort it) stays in memory,
        // rather than in a temporary file written a page at a time.
        const auto setting = [&executor](const QString& name) {
            return executor.select(QStringLiteral("PRAGMA ") + name).first().read<qint64>(name);
        };
        const qint64 cacheSize = setting(QStringLiteral("cache_size"));
        const qint64 tempStore = setting(QStringLiteral("temp_store"));
        executor.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-batchCacheKilobytes));
        executor.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        const auto restore = qScopeGuard([&executor, cacheSize, tempStore] {
            try {
                executor.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize));
                executor.execute(QStringLiteral("PRAGMA temp_store = %1").arg(tempStore));
            } catch (const std::exception& error) {
                AppLogger::w(QStringLiteral("Sync: the book's cache settings were not put back"), error);
            }
        });
        try {
            executor.transaction([&writer, &database, mostBatches](sql::Executor& transaction) {
                qsizetype batches = 0;
                while (std::optional<HandedBatch> batch = writer->take(database, batches, mostBatches)) {
                    ++batches;
                    std::vector<PageNote> pages = std::move(batch->pages);
                    const bool isFull = batch->isFull;
                    batch.reset();
                    for (const PageNote& page : pages)
                        page(transaction);
                    writer->letGoOf(std::move(pages), isFull);
                }
            });
        } catch (...) {
            // Nothing of the transaction stands, and nothing handed is written after it.
            if (failedWrites)
                failedWrites->store(true);
            // Let go of here, on the database's thread, never on the window's.
            std::optional<HandedBatch> dropped = writer->fail();
            throw;
        }
    };
    _writing.emplace(_database.run(std::move(write)));
}

} // namespace ledrovo
