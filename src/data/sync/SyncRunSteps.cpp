// The steps of one sync run: the checks before it, the pushes in their order, the pulls, the book queued again for
// a server that lost it, and the outcome the run ends with.

#include "data/errors/ErrorMessages.h"
#include "data/repositories/PaymentSettlement.h"
#include "data/sync/AccountSession.h"
#include "data/sync/BookForServer.h"
#include "data/sync/PullRequest.h"
#include "data/sync/StockCounts.h"
#include "data/sync/SyncResults.h"
#include "data/sync/SyncService.h"
#include "data/sync/UnsyncedRows.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"

#include <QScopeGuard>

namespace ledrovo
{

namespace
{

// Thrown when the service goes away while a run waits: nothing of it may be touched after.
struct SyncStopped : std::runtime_error
{
    SyncStopped()
        : std::runtime_error("Sync stopped")
    {
    }
};

void stopIfGone(const std::weak_ptr<int>& alive)
{
    if (alive.expired())
        throw SyncStopped();
}

} // namespace

QCoro::Task<SyncResult> SyncService::_runSteps(SyncRun& run)
{
    // The program may close while the first answers are awaited: nothing of the service is touched after.
    const std::weak_ptr<int> alive = _lifetime;
    const std::shared_ptr<Members> members = _members;
    const bool online = co_await isOnline();
    if (alive.expired())
        co_return syncresults::failure(SyncFailure::Stopped, QStringLiteral("Sync stopped"));
    if (!online)
        co_return syncresults::failure(SyncFailure::Offline, QStringLiteral("Device is offline"));
    if (!_account.isSignedIn()) {
        co_await _account.restore();
        if (alive.expired())
            co_return syncresults::failure(SyncFailure::Stopped, QStringLiteral("Sync stopped"));
    }
    if (!_account.isSignedIn())
        co_return syncresults::failure(SyncFailure::NotSignedIn, QStringLiteral("Not authenticated"));
    if (_account.tenantId().isEmpty())
        co_return syncresults::failure(SyncFailure::NoBusiness, QStringLiteral("No tenant selected"));

    run.tenantId = _account.tenantId();
    run.waitAtMost(_timings.answerWait);
    run.pullBatchRows = _timings.pullBatchRows;
    run.pullBatchBytes = _timings.pullBatchBytes;
    run.pullBatchesPerTransaction = _timings.pullBatchesPerTransaction;
    const QString tenantId = run.tenantId;
    run.deviceId = co_await _account.deviceId();
    stopIfGone(alive);
    // Each business on the file pulls from the version it reached itself. A version below 0 was never one
    // a server may hand out (an older run stored what it was sent unchecked): the pulls start over from the
    // beginning, which the versioned writes take without loss.
    run.sinceVersion = co_await members->syncDao.getServerSyncVersion(tenantId);
    stopIfGone(alive);
    if (run.sinceVersion < 0) {
        AppLogger::w(QStringLiteral("Sync: the stored server version %1 is not valid; pulling from the start")
                         .arg(run.sinceVersion));
        run.sinceVersion = 0;
    }
    run.knownDataId = co_await members->syncDao.getServerDataId(tenantId);
    stopIfGone(alive);

    AppLogger::d(QStringLiteral("SyncService: Starting sync - pushing local changes..."));
    co_await queueUnsyncedRows(_database, tenantId);
    stopIfGone(alive);
    if (co_await _pushQueued(run))
        co_return co_await _endedByTimeout(run);
    AppLogger::d(QStringLiteral("SyncService: Push complete, pulling remote changes..."));
    bool serverLost = false;
    try {
        co_await _pullChanges(run);
    } catch (const ServerLostData& lost) {
        AppLogger::w(QStringLiteral("Sync: the server lost the business's data (%1); sending the book again and "
                                    "pulling from the start")
                         .arg(QString::fromUtf8(lost.what())));
        serverLost = true;
    }
    stopIfGone(alive);
    if (serverLost) {
        // The server lost the business's data, or is another server: the book's rows go to it again, then the
        // pulls take everything it holds now, the other installations' rows included.
        run.serverLostData = true;
        if (!run.answeredDataId.isEmpty())
            run.knownDataId = run.answeredDataId;
        const qint64 takenBack
            = co_await queueBookForServer(_database, tenantId, run.knownDataId, run.refusedAsMissing);
        stopIfGone(alive);
        run.refusedCount = std::max<qint64>(0, run.refusedCount - takenBack);
        run.sinceVersion = 0;
        run.currentVersion.reset();
        if (co_await _pushQueued(run))
            co_return co_await _endedByTimeout(run);
        co_await _pullChanges(run);
        stopIfGone(alive);
    }
    AppLogger::d(QStringLiteral("SyncService: Pull complete"));
    // The counts that moved here go once the server's are in the book: the server's count and this book's changes.
    co_await sendStockCounts(_database, _http, run);
    stopIfGone(alive);

    // Stored once, after every pull of the run succeeded: a pull that failed throws before this, so
    // the next run asks again from where this one started.
    const qint64 reached = run.currentVersion.value_or(run.sinceVersion);
    co_await members->syncDao.setServerSyncVersion(reached, tenantId, run.knownDataId);
    stopIfGone(alive);

    run.waitingCount = co_await members->syncDao.getPendingSyncCount(tenantId, run.lastQueuedId);
    stopIfGone(alive);
    if (run.pushStopped || run.waitingCount > 0 || run.refusedCount > 0) {
        AppLogger::w(QStringLiteral("Sync finished with %1 changes still waiting and %2 refused")
                         .arg(run.waitingCount)
                         .arg(run.refusedCount));
        // What the server refused is kept aside as a conflict, never counted as sent.
        QStringList parts;
        if (run.waitingCount > 0 || run.refusedCount == 0)
            parts.append(syncresults::waitingText(run.waitingCount));
        if (run.refusedCount > 0)
            parts.append(run.refusedCount == 1
                             ? QStringLiteral("1 change refused by the server and kept aside")
                             : QStringLiteral("%1 changes refused by the server and kept aside").arg(run.refusedCount));
        const QString waiting = parts.join(QStringLiteral(", "));
        QString message = run.pushStopped ? QStringLiteral("Sync incomplete - server unreachable, ") + waiting
                                          : QStringLiteral("Sync incomplete - ") + waiting;
        if (!run.unconfirmedPush.isEmpty())
            message += QStringLiteral(" (") + run.unconfirmedPush + QLatin1Char(')');
        const SyncFailure kind = run.pushStopped ? SyncFailure::ServerUnreachable : SyncFailure::Incomplete;
        co_return SyncResult {false, ErrorMessages::bounded(message), run.waitingCount, run.refusedCount, kind};
    }
    const QDateTime now = Clock::now();
    co_await members->syncDao.setLastSyncTime(now, tenantId);
    stopIfGone(alive);
    AppLogger::i(QStringLiteral("Sync completed"));
    co_return SyncResult {true, QStringLiteral("Sync completed"), 0};
}

QCoro::Task<bool> SyncService::_pushQueued(SyncRun& run)
{
    const std::weak_ptr<int> alive = _lifetime;
    const std::shared_ptr<Members> members = _members;
    // What the user queues while the run goes waits for the next run and does not make this one incomplete.
    run.lastQueuedId = co_await members->syncDao.getLastPendingSyncId();
    // Every record goes again in a second push (to a server that lost its data): only its answers count, and no
    // record waits behind one that stayed queued in the first.
    run.namedWaiting.clear();
    run.waitingOnServer = 0;
    run.heldBackIds.clear();
    stopIfGone(alive);
    const QString tenantId = run.tenantId;
    run.queuedCount = co_await members->syncDao.getPendingSyncCount(tenantId, run.lastQueuedId);
    stopIfGone(alive);
    run.handledCount = 0;
    _startPushProgress(run);
    // Ended however the push ends, unless the service went with it.
    const QPointer<SyncService> self(this);
    const auto ended = qScopeGuard([self, &run] {
        run.onProgress = {};
        if (self)
            self->_endPushProgress();
    });
    co_await _pushChanges(run);
    stopIfGone(alive);
    co_return run.timedOut || run.isOverdue();
}

// The screens hear of the push as it goes: a first computer's push of a year's book takes minutes.
void SyncService::_startPushProgress(SyncRun& run)
{
    _pushProgress = PushProgress {0, run.queuedCount};
    _sinceProgressTold.start();
    emit pushProgressed();
    const QPointer<SyncService> self(this);
    run.onProgress = [self, &run] {
        if (!self || !self->_pushProgress)
            return;
        self->_pushProgress->sent = std::min(run.handledCount, run.queuedCount);
        if (self->_sinceProgressTold.elapsed() >= self->_timings.pushProgressInterval.count()) {
            self->_sinceProgressTold.restart();
            emit self->pushProgressed();
        }
    };
}

void SyncService::_endPushProgress()
{
    _pushProgress.reset();
    emit pushProgressed();
}

// The server stopped answering in time: what was sent stays sent, the rest waits, and the pulls wait for a run the
// server answers.
QCoro::Task<SyncResult> SyncService::_endedByTimeout(SyncRun& run)
{
    const std::weak_ptr<int> alive = _lifetime;
    const std::shared_ptr<Members> members = _members;
    const QString tenantId = run.tenantId;
    run.waitingCount = co_await members->syncDao.getPendingSyncCount(tenantId, run.lastQueuedId);
    stopIfGone(alive);
    AppLogger::w(QStringLiteral("Sync ended: the server did not answer in time"));
    const QString message = QStringLiteral("Sync incomplete - the server did not answer in time, %1")
                                .arg(syncresults::waitingText(run.waitingCount));
    co_return SyncResult {false, message, run.waitingCount, run.refusedCount, SyncFailure::ServerTooSlow};
}

PushMember SyncService::_pushMember(const SyncedMember& member, const SyncRun& run) const
{
    PushMember push = member.pushMember(_database);
    const std::shared_ptr<Members> members = _members;
    const QString tenantId = run.tenantId;
    if (member.entityType == QLatin1String("account")) {
        push.settleConflict = [members, tenantId](PendingSync record, Json answer) {
            return members->accounts.giveWayToServerAccount(std::move(record), std::move(answer), tenantId);
        };
    } else if (member.entityType == QLatin1String("journal")) {
        push.settleConflict = [members, tenantId](PendingSync record, Json answer) {
            return members->transactions.giveWayToServerJournal(std::move(record), std::move(answer), tenantId);
        };
    }
    return push;
}

QCoro::Task<> SyncService::_pushChanges(SyncRun& run)
{
    const std::weak_ptr<int> alive = _lifetime;
    const std::shared_ptr<Members> members = _members;
    // A push that timed out ends the pushes: the next member's requests would wait as long.
    for (const PushGroup& group : syncedtables::pushOrder()) {
        for (const SyncedMember& member : group.members) {
            const PushMember push = _pushMember(member, run);
            const bool finished = co_await runPushLoop(_database, _http, run, push);
            stopIfGone(alive);
            if (run.timedOut || run.isOverdue())
                co_return;
            if (!finished && group.stopEndsGroup)
                break;
        }
    }
}

QCoro::Task<> SyncService::_pullChanges(SyncRun& run)
{
    const std::weak_ptr<int> alive = _lifetime;
    const std::shared_ptr<Members> members = _members;
    // A server that stopped answering leaves the pulls to the next run, which asks again from where this one
    // started.
    const auto overdue = [&run] {
        if (run.isOverdue())
            throw std::runtime_error("the server did not answer in time");
    };
    const PullGroup accounts = syncedtables::accountSnapshot();
    co_await pullGroup(_database, _http, run, accounts);
    stopIfGone(alive);
    overdue();
    std::exception_ptr failure;
    try {
        for (const PullGroup& group : syncedtables::feedPulls()) {
            co_await pullGroup(_database, _http, run, group);
            stopIfGone(alive);
            overdue();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The pulled invoices and debts owe and are paid what their payments say, whatever copy of their figures
    // the server held: also when a later pull failed, the rows already written must agree.
    if (!alive.expired()) {
        auto settle = [tenantId = run.tenantId, now = Clock::now()](sql::Executor& executor) {
            settleBusinessPayments(executor, tenantId, now);
        };
        co_await _database.transaction(std::move(settle));
    }
    if (failure)
        std::rethrow_exception(failure);
    const PullGroup entries = syncedtables::entrySnapshot();
    co_await pullGroup(_database, _http, run, entries);
}

} // namespace ledrovo
