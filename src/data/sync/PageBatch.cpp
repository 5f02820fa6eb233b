#include "data/sync/PageBatch.h"

#include "platform/services/AppLogger.h"
#include "platform/services/FreedMemory.h"

#include <QScopeGuard>

namespace ledrovo
{

namespace
{

// The most memory the book's cache may take while a batch is written (SQLite counts it in kilobytes).
constexpr qint64 batchCacheKilobytes = 40 * 1024;

} // namespace

PageBatch::PageBatch(AppDatabase& database, qsizetype mostRows, qsizetype mostBytes)
    : _database(database)
    , _mostRows(mostRows)
    , _mostBytes(mostBytes)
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
    co_await _finishWriting();
}

QCoro::Task<> PageBatch::settle()
{
    try {
        if (!_failed)
            co_await _send();
        co_await _finishWriting();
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

QCoro::Task<> PageBatch::_send()
{
    co_await _finishWriting();
    if (_pages.empty())
        co_return;
    std::vector<PageNote> pages = std::move(_pages);
    _pages.clear();
    const bool isFull = _isFull();
    _rows = 0;
    _bytes = 0;
    // Its commit included: a transaction may fail there too.
    auto write = [pages = std::move(pages), failedWrites = _failedWrites, isFull](sql::Executor& executor) mutable {
        // The rows go with the job, on the database's thread: a batch takes longer than a frame to free.
        std::vector<PageNote> written = std::move(pages);
        // The batch's pages stay in the cache until its commit: a cache that overflows writes its pages out early,
        // each time after waiting for the disk to hold the journal, and writes many of them again later. The journal
        // each statement keeps while it may still fail part-way (an insert whose triggers may abort it) stays in
        // memory, rather than in a temporary file written a page at a time.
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
            executor.transaction([&written](sql::Executor& inner) {
                for (const PageNote& page : written)
                    page(inner);
            });
        } catch (...) {
            if (failedWrites)
                failedWrites->store(true);
            throw;
        }
        // A full batch's rows were read on the workers, each into a heap of its own: let go of here, they leave
        // those heaps as large as they ever were, and the process as large as all of them at once, unless what they
        // freed goes back. The book's cache is let go after this: the next batch takes its pages up again.
        if (isFull) {
            written.clear();
            FreedMemory::giveBack();
        }
    };
    _writing.emplace(_database.run(std::move(write)));
}

} // namespace ledrovo
