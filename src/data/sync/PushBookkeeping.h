#pragma once

// What the push loop writes for the records it handled, a batch of them per database transaction, while the
// requests go on.

#include "data/database/AppDatabase.h"
#include "data/sync/PushLoop.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>
#include <utility>

namespace ledrovo::pushloop
{

// What the loop writes for one record once its fate is known: the record out of the queue, with its row marked
// synced or the record kept as a conflict.
struct Bookkeeping
{
    qint64 recordId = 0;
    QString entityId {};
    bool marksSynced = false;
    std::optional<std::pair<Json, Json>> conflict {};
    // The row as read before its request went, for the marking.
    std::optional<Json> sentRow {};
};

// The bookkeeping of the records handled so far, written in one database transaction.
QCoro::Task<> writeBookkeeping(AppDatabase& database, const PushMember& member, SyncRun& run, QList<Bookkeeping> done);

// Hands the bookkeeping gathered so far to the database once the batch before it is written, and goes on while
// it is written: the requests do not wait for the disk.
QCoro::Task<> passOnBookkeeping(AppDatabase& database,
                                const PushMember& member,
                                SyncRun& run,
                                QList<Bookkeeping>& done,
                                std::optional<QCoro::Task<>>& writing);

} // namespace ledrovo::pushloop
