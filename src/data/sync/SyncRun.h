#pragma once

// What the members of one sync run share: whose rows it moves, the server version every pull of
// the run asks from, the version the pulls were answered with, how much of a pull goes in one transaction, and what
// the pushes left behind.

#include "data/sync/PageBatch.h"
#include "data/sync/PushRefusal.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace ledrovo
{

struct SyncRun
{
    // The signed-in tenant: only its queued records are sent and only its rows are written.
    QString tenantId {};
    QString deviceId {};
    // Read once at the start of the run, so every pull asks for the same changes.
    qint64 sinceVersion = 0;
    // The lowest version the pulls were answered with; stored once, after every pull succeeded.
    std::optional<qint64> currentVersion {};
    // The server's name of the business's data ("server_data_id"): the one this book last pulled under, or the first
    // one this run was answered with when the book has none. Empty while the server names none.
    QString knownDataId {};
    // The name the latest pull answer gave, when it gave one.
    QString answeredDataId {};
    // The newest queued record when the pushes began; records queued later wait for the next run.
    qint64 lastQueuedId = 0;
    // Records of the tenant still queued after the pushes (failures, or a push that stopped).
    qint64 waitingCount = 0;
    // True when a push stopped on a connection failure.
    bool pushStopped = false;
    // True when a push got no whole answer in time: the run ends there and the rest stays queued.
    bool timedOut = false;
    // Records the server refused that were set aside as conflicts in this run.
    qint64 refusedCount = 0;
    // The server answered below the version this book had reached there (ServerLostData): the run queued the
    // business's rows again and pulls from the beginning.
    bool serverLostData = false;
    // The records of this run set aside because the server answered that it has no such row (404), by entity type
    // and id: when the server turns out to have lost the business's data, their rows go to it again whole and the
    // conflicts are taken back.
    QList<QPair<QString, QString>> refusedAsMissing {};
    // How long the run waits for the server to answer at all: every answer gives it this long again, so a run
    // ends when the server stops answering, never because a server answering in time had much to take.
    std::chrono::milliseconds patience {std::chrono::milliseconds::max()};
    // The most rows, and the most bytes of the answers' text, a pull writes in one batch, and the most batches one
    // transaction takes (PageBatch).
    qsizetype pullBatchRows = pageBatchRows;
    qsizetype pullBatchBytes = pageBatchBytes;
    qsizetype pullBatchesPerTransaction = pageBatchesPerTransaction;
    // When the run gives up unless an answer comes first; no request of it waits past this.
    QDeadlineTimer deadline {QDeadlineTimer::Forever};
    // Why the first record that stayed queued in this run did, when the server answered something that
    // does not confirm it (a page that is not the row, a redirect); told with the run's outcome.
    QString unconfirmedPush {};
    // Records an answer of the server kept queued in this run although it did not refuse what they hold (an
    // address it does not know, a request too large, a server busy or failing): the first few, for the sync screen
    // to name, and how many there were.
    QList<WaitingRecord> namedWaiting {};
    qint64 waitingOnServer = 0;
    // Rows whose records stayed queued in this run: their later records, and those of rows that need
    // them, wait for the next run.
    QSet<QString> heldBackIds {};
    // The push's progress: the records of the tenant queued when the pushes began, and those of them handled so
    // far (sent, or set aside as conflicts) whose bookkeeping is written. Told to `onProgress` after each write.
    qint64 queuedCount = 0;
    qint64 handledCount = 0;
    std::function<void()> onProgress {};

    void noteHandled(qint64 records)
    {
        handledCount += records;
        if (onProgress)
            onProgress();
    }

    // Starts the run's wait for an answer, of `wait` at most.
    void waitAtMost(std::chrono::milliseconds wait)
    {
        patience = wait;
        noteAnswer();
    }
    // The server answered: the run may wait its whole patience again.
    void noteAnswer()
    {
        if (patience != std::chrono::milliseconds::max())
            deadline = QDeadlineTimer(patience);
    }
    // The longest a request of the run may take from now: the client's own bound, or what is left of the
    // run's wait when that is less (never below a second, so a request still gets a chance to answer).
    std::chrono::milliseconds requestBudget(std::chrono::milliseconds clientBound) const
    {
        if (deadline.isForever())
            return clientBound;
        const std::chrono::milliseconds left {std::max<qint64>(deadline.remainingTime(), 1000)};
        return std::min(left, clientBound);
    }
    // The longest a request of the run waits for more of its answer, its first byte included: the run's patience
    // when it has one, so a server that takes long to build an answer before sending any of it is waited for as
    // long as the run waits for any answer (the client's own receive bound otherwise).
    std::chrono::milliseconds receiveBudget(std::chrono::milliseconds clientBound) const
    {
        return patience == std::chrono::milliseconds::max() ? clientBound : patience;
    }
    bool isOverdue() const { return !deadline.isForever() && deadline.hasExpired(); }
};

} // namespace ledrovo
