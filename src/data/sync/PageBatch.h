#pragma once

// Pages of pulled rows written together. A pull's pages, of every member and in the order they are handed on, gather
// until they hold `mostRows` rows or `mostBytes` of the answer's text, and go to the database as a batch while the
// next gathers. A batch's rows are let go of on a worker as soon as it is written, while the next is written, and the
// memory a full batch's rows held goes back to the system: a pull holds three batches' rows at most.
//
// Each commit of the book waits for the disk and writes again every page the transaction changed: with ids spread
// over the whole of each index, a batch changes most of an index's pages however few rows it holds. So the batches
// that follow one another closely share one transaction, up to `mostBatches` of them. The transaction is committed
// sooner when the next batch does not come within `batchWait`, when the pull has no more, and as soon as another job
// waits for the database (a screen's read or write): that job never waits behind a pull for longer than a batch takes.
//
//     PageBatch batch(database);
//     co_await batch.add(page, rows, bytes);   // written with the batch, in the order added
//     co_await batch.written();                // everything added is written; throws what failed
//
// A batch that fails undoes its transaction, the batches before it in that transaction with it (their progress too:
// the next run asks for them again), and no batch is written after it.

#include "data/database/AppDatabase.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ledrovo
{

// A write of a pull in the transaction of its batch: a page of rows, a deletion, the pull's progress.
using PageNote = std::function<void(sql::Executor& executor)>;

// The most rows, and the most bytes of the answer's text, a batch gathers before it is written.
inline constexpr qsizetype pageBatchRows = 2500;
inline constexpr qsizetype pageBatchBytes = 2 * 1024 * 1024;
// The most batches one transaction takes.
inline constexpr qsizetype pageBatchesPerTransaction = 20;
// How long a transaction waits for the next batch before it is committed.
inline constexpr std::chrono::milliseconds batchWait {1000};

class PageBatch
{
public:
    explicit PageBatch(AppDatabase& database,
                       qsizetype mostRows = pageBatchRows,
                       qsizetype mostBytes = pageBatchBytes,
                       qsizetype mostBatches = pageBatchesPerTransaction);

    // Adds a write of `rows` rows that came as `bytes` of the answer; a batch that is full goes to the database, and
    // this waits until the writer has taken it. Throws the failure of a batch written before.
    QCoro::Task<> add(PageNote page, qsizetype rows = 0, qsizetype bytes = 0);
    // Sends what has gathered, and waits until every write added is written.
    QCoro::Task<> written();
    // The pull failed: what has gathered is still written when no batch failed (the rows of answers read whole count,
    // their progress with them), and this waits for it, whatever becomes of it. No write outlives the pull.
    QCoro::Task<> settle();
    // Set on the database's thread as soon as a transaction of batches fails, before the next job there runs.
    void reportFailedWritesTo(std::shared_ptr<std::atomic<bool>> flag) { _failedWrites = std::move(flag); }

private:
    struct Writer;

    // Hands what has gathered to the writer, once the batch waiting for it (if any) is taken.
    QCoro::Task<> _send();
    // Hands the last batch, and waits until the writer has written every batch and ended.
    QCoro::Task<> _drain();
    QCoro::Task<> _finishWriting();
    // Starts a writer on the database's thread, which takes the batches handed to it while its transaction lasts.
    void _startWriting();
    // True when what has gathered reaches either limit.
    bool _isFull() const { return _rows >= _mostRows || _bytes >= _mostBytes; }

    AppDatabase& _database;
    qsizetype _mostRows;
    qsizetype _mostBytes;
    qsizetype _mostBatches;
    std::vector<PageNote> _pages {};
    qsizetype _rows = 0;
    qsizetype _bytes = 0;
    std::shared_ptr<Writer> _writer;
    std::optional<QCoro::Task<>> _writing {};
    bool _failed = false;
    std::shared_ptr<std::atomic<bool>> _failedWrites {};
};

} // namespace ledrovo
