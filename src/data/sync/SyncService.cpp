#include "data/sync/SyncService.h"

#include "data/sync/AccountSession.h"
#include "data/sync/SyncResults.h"
#include "platform/services/AppLogger.h"
#include "platform/services/DetachedTask.h"

namespace ledrovo
{

namespace
{

bool isOnlineState(ConnectivityState state)
{
    return state == ConnectivityState::mobile || state == ConnectivityState::wifi
        || state == ConnectivityState::ethernet;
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
        co_return syncresults::failure(SyncFailure::AlreadyRunning, QStringLiteral("Sync already in progress"));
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
            result = syncresults::failureResult(error);
            if (self)
                result.waitingCount = co_await _waitingAfterFailure(run);
        }
        result.serverLostData = run.serverLostData;
        result.waitingNotes = syncresults::waitingNotesOf(run);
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

} // namespace ledrovo
