#pragma once

// What one run of the push loop works through, shared by its steps: the member's records, the bookkeeping of
// those handled, the rows read ahead and the record made ready ahead.

#include "data/database/dao/SyncDao.h"
#include "data/sync/PreparedRecords.h"
#include "data/sync/PushBookkeeping.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

namespace ledrovo::pushloop
{

// What one run of the loop works through: the records of the member's type, the bookkeeping of those handled
// (written a batch at a time, while the requests go on), and the rows of the creates read ahead.
struct PushPass
{
    AppDatabase& database;
    HttpClient& http;
    SyncRun& run;
    const PushMember& member;
    SyncDao syncDao;
    QList<PendingSync> records {};
    QList<Bookkeeping> done {};
    // The rows of the creates up to `aheadUntil`, read in one go; read again after a member settled a conflict
    // itself, which may have changed rows.
    QHash<QString, Json> rowsAhead {};
    qsizetype aheadUntil = 0;
    // The rows of the next creates, being read while those above are used.
    std::optional<RowsReading> nextRows {};
    // Made from the rows above: dropped with them when a member settled a conflict itself.
    std::optional<RecordAhead> recordAhead {};
    // What the loop's later turns are posted to.
    std::unique_ptr<QObject> turns = std::make_unique<QObject>();
    // Written at least this often, so a run killed half-way sends again only what it sent last.
    std::optional<QCoro::Task<>> writing {};
    QElapsedTimer sinceWritten {};
};

// What becomes of a record once it was tried.
enum class Outcome
{
    // Handled: its bookkeeping is noted (sent, or set aside), or it stays queued for a later run.
    Handled,
    // The member stops here: a failure of its stop kinds, or a time-out that ends the run.
    Stopped,
};

} // namespace ledrovo::pushloop
