#pragma once

// Pages of pulled rows written together. A pull's pages, of every member and in the order they are handed on, gather
// until they hold `mostRows` rows or `mostBytes` of the answer's text, then go to the database in one transaction
// while the next batch gathers: each commit of the book waits for the disk, and a batch's pages wait for it once. One
// batch is written while one gathers, so a pull holds two batches' rows at most. A batch's rows are let go on the
// database's thread as soon as it is written, and the memory a full batch's rows held goes back to the system.
//
//     PageBatch batch(database);
//     co_await batch.add(page, rows, bytes);   // written with the batch, in the order added
//     co_await batch.written();                // everything added is written; throws what failed
//
// A batch whose transaction fails writes none of its pages, and no batch is written after it.

#include "data/database/AppDatabase.h"

#include <QCoro/QCoroTask>

#include <atomic>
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

class PageBatch
{
public:
    explicit PageBatch(AppDatabase& database, qsizetype mostRows = pageBatchRows, qsizetype mostBytes = pageBatchBytes);

    // Adds a write of `rows` rows that came as `bytes` of the answer; a batch that is full goes to the database once
    // the one before it is written. Throws the failure of a batch written before.
    QCoro::Task<> add(PageNote page, qsizetype rows = 0, qsizetype bytes = 0);
    // Sends what has gathered, and waits until every write added is written.
    QCoro::Task<> written();
    // The pull failed: what has gathered is still written when no batch failed (the rows of answers read whole count,
    // their progress with them), and this waits for it, whatever becomes of it. No write outlives the pull.
    QCoro::Task<> settle();
    // Set on the database's thread as soon as a batch's transaction fails, before the next job there runs.
    void reportFailedWritesTo(std::shared_ptr<std::atomic<bool>> flag) { _failedWrites = std::move(flag); }

private:
    // Waits for the batch being written, then starts writing what has gathered.
    QCoro::Task<> _send();
    QCoro::Task<> _finishWriting();
    // True when what has gathered reaches either limit.
    bool _isFull() const { return _rows >= _mostRows || _bytes >= _mostBytes; }

    AppDatabase& _database;
    qsizetype _mostRows;
    qsizetype _mostBytes;
    std::vector<PageNote> _pages {};
    qsizetype _rows = 0;
    qsizetype _bytes = 0;
    std::optional<QCoro::Task<>> _writing {};
    bool _failed = false;
    std::shared_ptr<std::atomic<bool>> _failedWrites {};
};

} // namespace ledrovo
