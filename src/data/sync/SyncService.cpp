#include "data/sync/SyncService.h"

#include "data/errors/ErrorMessages.h"
#include "data/repositories/PaymentSettlement.h"
#include "data/sync/AccountSession.h"
#include "data/sync/PullRequest.h"
#include "data/sync/PushRefusal.h"
#include "data/sync/StockCounts.h"
#include "data/sync/UnsyncedRows.h"
#include "platform/http/HttpClient.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"

#include <QHash>
#include <QScopeGuard>

#include <limits>

namespace ledrovo
{

namespace
{

bool isOnlineState(ConnectivityState state)
{
    return state == ConnectivityState::mobile || state == ConnectivityState::wifi
        || state == ConnectivityState::ethernet;
}

// The most of a failure's own text the log keeps: a server can put megabytes into what a failure quotes.
constexpr qsizetype loggedLimit = 2000;

// A run's message is shown on screens: whatever it quotes, it stays short.
SyncResult failure(SyncFailure kind, const QString& message, const QString& detail = {})
{
    return SyncResult {false, ErrorMessages::bounded(message), 0, 0, kind, detail};
}

QString waitingText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 change waiting") : QStringLiteral("%1 changes waiting").arg(count);
}

QString describe(const std::exception& error)
{
    return ErrorMessages::bounded(QString::fromUtf8(error.what()), loggedLimit);
}

// What a failure that escaped the run's steps tells the user.
SyncResult failureResult(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& http) {
        const std::optional<int> status = http.statusCode();
        if (status == 401) {
            AppLogger::e(QStringLiteral("Sync failed: not authenticated"), http);
            return failure(SyncFailure::SessionExpired,
                           QStringLiteral("Authentication failed - please login again"),
                           ErrorMessages::forUser(http));
        }
        if (status == 403) {
            AppLogger::e(QStringLiteral("Sync failed: access denied"), http);
            return failure(SyncFailure::AccessDenied,
                           QStringLiteral("Access denied - this account may not sync this business"),
                           ErrorMessages::forUser(http));
        }
        if (http.kind() == HttpFailureKind::ConnectionError || http.kind() == HttpFailureKind::ConnectionTimeout) {
            AppLogger::w(QStringLiteral("Sync failed: no connection"), http);
            return failure(SyncFailure::NoConnection, QStringLiteral("Connection failed - check internet"));
        }
        if (http.kind() == HttpFailureKind::AnswerCutShort) {
            AppLogger::w(QStringLiteral("Sync failed: an answer was cut short"), http);
            return failure(SyncFailure::Other,
                           QStringLiteral("Sync failed: an answer was cut short"),
                           ErrorMessages::syncAnswerCutShort());
        }
        // A redirect says what it is; other statuses go by their number.
        const bool isRedirect = status && *status >= 300 && *status < 400;
        const QString detail = status && !isRedirect ? QString::number(*status) : http.message();
        AppLogger::e(QStringLiteral("Sync failed: ") + detail);
        if (status && !isRedirect)
            return failure(SyncFailure::ServerError, QStringLiteral("Server error: ") + detail, detail);
        return failure(SyncFailure::Other, QStringLiteral("Server error: ") + detail, ErrorMessages::forUser(http));
    } catch (const std::exception& other) {
        AppLogger::e(QStringLiteral("Sync failed: ") + describe(other));
        return failure(SyncFailure::Other,
                       QStringLiteral("Sync failed: ") + QString::fromUtf8(other.what()),
                       ErrorMessages::forUser(other));
    } catch (...) {
        AppLogger::e(QStringLiteral("Sync failed"), error);
        return failure(SyncFailure::Other,
                       QStringLiteral("Sync failed: ") + AppLogger::describe(error),
                       ErrorMessages::forUser(error));
    }
}

// Puts the syncing flag back on every way out of a run, unless the service (and the flag with it)
// has gone while the run was waiting.
class SyncingFlag
{
public:
    SyncingFlag(bool& flag, std::weak_ptr<int> owner)
        : _flag(flag)
        , _owner(std::move(owner))
    {
        _flag = true;
    }
    ~SyncingFlag()
    {
        if (!_owner.expired())
            _flag = false;
    }
    SyncingFlag(const SyncingFlag&) = delete;
    SyncingFlag& operator=(const SyncingFlag&) = delete;

private:
    bool& _flag;
    std::weak_ptr<int> _owner;
};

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

// The pages a run freed (the queue's records the pushes took out, rows the pulls rewrote) go back to the disk at
// its end, off the window's thread, so the book does not keep the size of the longest queue it ever held. A
// failure here costs the run nothing.
QCoro::Task<> giveBackQueueSpace(AppDatabase& database)
{
    try {
        co_await database.giveBackFreePages();
    } catch (const std::exception& error) {
        AppLogger::w(QStringLiteral("Sync: the queue's free space could not be given back"), error);
    }
}

// Queues every row of the business again for a server that no longer holds them, and has the pulls start from the
// beginning, in one database transaction: a run that stops half-way leaves the next one to send what is left and
// to pull everything. The server's new name of the business's data (`dataId`, when it gave one) is kept with them:
// the book is on its way to the data so named, and a later run need not find the loss again. The conflicts the
// run's pushes set aside because the server had no such row are taken back: their rows go again whole. Answers how
// many were.
QCoro::Task<qint64>
queueBookForServer(AppDatabase& database, QString tenantId, QString dataId, QList<QPair<QString, QString>> missing)
{
    auto queue = [sync = SyncDao(database), tenantId, dataId, missing, now = Clock::now()](sql::Executor& executor) {
        for (const PushGroup& group : syncedtables::pushOrder()) {
            for (const SyncedMember& member : group.members)
                member.requeueForServer(executor, sync, tenantId, now);
        }
        sync.setServerSyncVersion(executor, 0, tenantId);
        if (!dataId.isEmpty())
            sync.setServerDataId(executor, dataId, tenantId);
        sync.clearPullProgress(executor, tenantId);
        qint64 takenBack = 0;
        for (const auto& [entityType, entityId] : missing) {
            const QList<sql::SqlRow> newest = executor.select(
                QStringLiteral("SELECT id FROM sync_conflicts WHERE entity_type = ? AND entity_id = ? AND "
                               "is_resolved = 0 ORDER BY rowid DESC LIMIT 1"),
                {sql::toSql(entityType), sql::toSql(entityId)});
            if (newest.isEmpty())
                continue;
            executor.execute(QStringLiteral("UPDATE sync_conflicts SET is_resolved = 1, resolution = 'resent', "
                                            "resolved_at = ? WHERE id = ?"),
                             {sql::toSql(now), newest.first().value(QStringLiteral("id"))});
            ++takenBack;
        }
        return takenBack;
    };
    co_return co_await database.transaction(std::move(queue));
}

// The conflicts a status names at most.
constexpr int shownConflicts = 5;

// One conflict as the sync screen names it: the note of a clash written in Arabic when it has one, else what
// kind of row it is and which way it went.
QString conflictNote(const SyncConflict& conflict)
{
    const Json local = Json::parse(conflict.localData.toStdString(), nullptr, false);
    if (local.is_object() && local.contains("reason") && local["reason"].is_string()) {
        const QString reason = fromUtf8(local["reason"].get<std::string>());
        bool isArabic = false;
        for (const QChar character : reason)
            isArabic = isArabic || character.script() == QChar::Script_Arabic;
        if (isArabic)
            return reason;
        return QStringLiteral("لم يُطبَّق %1 وصل من الخادم").arg(syncEntityNoun(conflict.entityType));
    }
    return QStringLiteral("رفض الخادم %1 من هذا الجهاز؛ احتُفظ به هنا").arg(syncEntityNoun(conflict.entityType));
}

// The records an answer of the server kept waiting in the run, as the sync screen names them.
QStringList waitingNotesOf(const SyncRun& run)
{
    QStringList notes;
    for (const WaitingRecord& record : run.namedWaiting)
        notes.append(waitingNote(record));
    const qint64 unnamed = run.waitingOnServer - run.namedWaiting.size();
    if (unnamed > 0)
        notes.append(QStringLiteral("و%1 تغييرات أخرى تنتظر الإرسال لأسباب من الخادم").arg(unnamed));
    return notes;
}

} // namespace

SyncService::Members::Members(AppDatabase& database, HttpClient& http)
    : syncDao(database)
    , accounts(database, &http)
    , transactions(database, &http)
{
}

SyncService::SyncService(AppDatabase& database,
                         HttpClient& http,
                         AccountSession& account,
                         Connectivity& connectivity,
                         SyncTimings timings,
                         QObject* parent)
    : QObject(parent)
    , _database(database)
    , _http(http)
    , _account(account)
    , _connectivity(connectivity)
    , _timings(timings)
    , _members(std::make_shared<Members>(database, http))
{
    _periodicTimer.setInterval(_timings.period);
    connect(&_periodicTimer, &QTimer::timeout, this, [this] {
        startDetached(_syncIgnoringResult(), QStringLiteral("Periodic sync"));
    });
    _debounceTimer.setSingleShot(true);
    _debounceTimer.setInterval(_timings.debounce);
    connect(&_debounceTimer, &QTimer::timeout, this, [this] {
        AppLogger::i(QStringLiteral("Auto-sync triggered: ") + _pendingReason);
        startDetached(_syncIgnoringResult(), QStringLiteral("Automatic sync"));
    });
    _startTimer.setSingleShot(true);
    _startTimer.setInterval(_timings.startDelay);
    connect(&_startTimer, &QTimer::timeout, this, [this] { _triggerAutoSync(QStringLiteral("app_start")); });
}

void SyncService::holdWhileRunning(std::shared_ptr<const void> owners)
{
    _members->owners = std::move(owners);
}

SyncService::~SyncService()
{
    stop();
}

void SyncService::start()
{
    _isRunning = true;
    AppLogger::i(QStringLiteral("SyncService: automatic sync started"));
    _connectivityListener
        = connect(&_connectivity, &Connectivity::connectivityChanged, this, [this](ConnectivityState state) {
              _onConnectivityChanged(state);
          });
    _periodicTimer.start();
    _startTimer.start();
}

void SyncService::stop()
{
    _isRunning = false;
    disconnect(_connectivityListener);
    _periodicTimer.stop();
    _debounceTimer.stop();
    _startTimer.stop();
}

void SyncService::onUserLoggedIn()
{
    if (!_isRunning) {
        AppLogger::i(QStringLiteral("SyncService: user logged in, starting automatic sync"));
        start();
        return;
    }
    AppLogger::i(QStringLiteral("SyncService: user logged in"));
    _triggerAutoSync(QStringLiteral("login"));
}

void SyncService::_triggerAutoSync(const QString& reason)
{
    _pendingReason = reason;
    _debounceTimer.start();
}

void SyncService::_onConnectivityChanged(ConnectivityState state)
{
    const bool online = isOnlineState(state);
    if (online && _wasOffline) {
        AppLogger::i(QStringLiteral("SyncService: connection restored"));
        _triggerAutoSync(QStringLiteral("connectivity_restored"));
    }
    _wasOffline = !online;
}

QCoro::Task<> SyncService::_syncIgnoringResult()
{
    co_await sync();
}

QCoro::Task<bool> SyncService::isOnline()
{
    try {
        Connectivity& connectivity = _connectivity;
        const ConnectivityState state = co_await connectivity.checkConnectivity();
        co_return isOnlineState(state);
    } catch (const std::exception& error) {
        // A platform that cannot tell is no reason to skip a run: the run finds out itself.
        AppLogger::w(QStringLiteral("Connectivity check failed"), error);
        co_return true;
    }
}

QCoro::Task<SyncResult> SyncService::forceSync()
{
    return sync();
}

QCoro::Task<SyncResult> SyncService::sync()
{
    if (_isSyncing)
        co_return failure(SyncFailure::AlreadyRunning, QStringLiteral("Sync already in progress"));
    QPointer<SyncService> self(this);
    SyncResult result;
    {
        SyncingFlag flag(_isSyncing, _lifetime);
        SyncRun run;
        std::exception_ptr error;
        try {
            result = co_await _runSteps(run);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            result = failureResult(error);
            if (self)
                result.waitingCount = co_await _waitingAfterFailure(run);
        }
        result.serverLostData = run.serverLostData;
        result.waitingNotes = waitingNotesOf(run);
        if (self)
            co_await giveBackQueueSpace(_database);
    }
    if (self) {
        _lastResult = result;
        emit syncFinished(result);
    }
    co_return result;
}

// The tenant's records still queued after a run that failed; 0 when even that cannot be read (the
// run's own failure is what the user needs to see).
QCoro::Task<qint64> SyncService::_waitingAfterFailure(SyncRun& run)
{
    if (run.tenantId.isEmpty())
        co_return 0;
    try {
        const std::shared_ptr<Members> members = _members;
        const QString tenantId = run.tenantId;
        co_return co_await members->syncDao.getPendingSyncCount(tenantId, run.lastQueuedId);
    } catch (const std::exception& error) {
        AppLogger::w(QStringLiteral("Sync: the waiting changes could not be counted"), error);
        co_return 0;
    }
}

QCoro::Task<SyncResult> SyncService::_runSteps(SyncRun& run)
{
    // The program may close while the first answers are awaited: nothing of the service is touched after.
    const std::weak_ptr<int> alive = _lifetime;
    const std::shared_ptr<Members> members = _members;
    const bool online = co_await isOnline();
    if (alive.expired())
        co_return failure(SyncFailure::Stopped, QStringLiteral("Sync stopped"));
    if (!online)
        co_return failure(SyncFailure::Offline, QStringLiteral("Device is offline"));
    if (!_account.isSignedIn()) {
        co_await _account.restore();
        if (alive.expired())
            co_return failure(SyncFailure::Stopped, QStringLiteral("Sync stopped"));
    }
    if (!_account.isSignedIn())
        co_return failure(SyncFailure::NotSignedIn, QStringLiteral("Not authenticated"));
    if (_account.tenantId().isEmpty())
        co_return failure(SyncFailure::NoBusiness, QStringLiteral("No tenant selected"));

    run.tenantId = _account.tenantId();
    run.waitAtMost(_timings.answerWait);
    run.pullBatchRows = _timings.pullBatchRows;
    run.pullBatchBytes = _timings.pullBatchBytes;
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
            parts.append(waitingText(run.waitingCount));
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
    const QString message
        = QStringLiteral("Sync incomplete - the server did not answer in time, %1").arg(waitingText(run.waitingCount));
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

QCoro::Task<SyncStatus> SyncService::getStatus()
{
    // A screen may still wait for a status while the service goes away, and the database with it:
    // once the service is gone nothing more is asked of either.
    const QPointer<SyncService> self(this);
    SyncDao syncDao = _members->syncDao;
    SyncStatus status;
    // The queue, conflicts and last complete run of the signed-in business, or, signed out, of the business
    // last signed in here: its changes still wait in the book. Nothing before any business signed in.
    QString tenantId = _account.tenantId();
    if (tenantId.isEmpty()) {
        const std::optional<QString> lastSignedIn = co_await _database.getSetting();
        if (!self)
            co_return status;
        tenantId = lastSignedIn.value_or(QString());
    }
    if (!tenantId.isEmpty()) {
        status.pendingCount = co_await syncDao.getPendingSyncCount(tenantId, std::numeric_limits<qint64>::max());
        if (!self)
            co_return status;
        status.conflictCount = co_await syncDao.getUnresolvedConflictCount(tenantId);
        if (!self)
            co_return status;
        if (status.conflictCount > 0) {
            const QList<SyncConflict> conflicts = co_await syncDao.getUnresolvedConflicts(tenantId, shownConflicts);
            if (!self)
                co_return status;
            for (const SyncConflict& conflict : conflicts)
                status.conflictNotes.append(conflictNote(conflict));
        }
        status.lastSyncTime = co_await syncDao.getLastSyncTime(tenantId);
        if (!self)
            co_return status;
    }
    status.isOnline = co_await isOnline();
    if (self) {
        status.isSyncing = _isSyncing;
        status.pushProgress = _pushProgress;
        status.lastResult = _lastResult;
    }
    co_return status;
}

namespace
{

// A free coroutine, so that what it needs lives in its own frame and not in a lambda that is gone
// by the time the status arrives.
QCoro::Task<> emitStatus(QPointer<SyncService> service,
                         QPointer<QTimer> ticker,
                         std::function<void(const SyncStatus&)> onData,
                         std::function<void(const QString&)> onError)
{
    if (!service)
        co_return;
    try {
        const SyncStatus status = co_await service->getStatus();
        if (ticker && onData)
            onData(status);
    } catch (const std::exception& error) {
        if (ticker) {
            ticker->stop();
            if (onError)
                onError(QString::fromUtf8(error.what()));
        }
    }
}

} // namespace

QObject* SyncService::watchStatus(QObject* context,
                                  std::function<void(const SyncStatus&)> onData,
                                  std::function<void(const QString&)> onError)
{
    auto* ticker = new QTimer(context);
    ticker->setInterval(_timings.statusInterval);
    const QPointer<SyncService> self(this);
    const QPointer<QTimer> alive(ticker);
    connect(ticker, &QTimer::timeout, ticker, [self, alive, onData, onError] {
        startDetached(emitStatus(self, alive, onData, onError), QStringLiteral("Reading the sync status"));
    });
    ticker->start();
    // A run's outcome, and its push's progress, show at once rather than at the next tick.
    connect(this, &SyncService::syncFinished, ticker, [self, alive, onData, onError] {
        startDetached(emitStatus(self, alive, onData, onError), QStringLiteral("Reading the sync status"));
    });
    connect(this, &SyncService::pushProgressed, ticker, [self, alive, onData, onError] {
        startDetached(emitStatus(self, alive, onData, onError), QStringLiteral("Reading the sync status"));
    });
    startDetached(emitStatus(self, alive, onData, onError), QStringLiteral("Reading the sync status"));
    return ticker;
}

sql::Subscription* SyncService::watchPendingCount(QObject* context,
                                                  std::function<void(qint64)> onData,
                                                  std::function<void(const QString&)> onError) const
{
    return _members->syncDao.watchPendingSyncCount(context, _account.tenantId(), std::move(onData), std::move(onError));
}

} // namespace ledrovo
