#pragma once

// Keeps the local database and the REST server in step: decides when a sync run happens (after
// start-up, periodically, when the network comes back, after a log-in, by hand) and runs it: the
// pushes of every member in a fixed order, then the pulls. One run at a time. UI thread only;
// database steps run on the database's worker.

#include "data/database/dao/SyncDao.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "data/sync/SyncResult.h"
#include "data/sync/SyncRun.h"
#include "data/sync/SyncStatus.h"
#include "data/sync/SyncedTables.h"
#include "platform/services/Connectivity.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace ledrovo
{

class AccountSession;
class HttpClient;

struct SyncTimings
{
    std::chrono::milliseconds startDelay {2000};
    std::chrono::milliseconds debounce {1000};
    std::chrono::milliseconds period {300000};
    std::chrono::milliseconds statusInterval {10000};
    // How often a push tells the screens how far it has come.
    std::chrono::milliseconds pushProgressInterval {500};
    // The longest a run waits for the server to answer: a run ends when the server has answered nothing for
    // this long, however long a server that keeps answering takes over all it has to take.
    std::chrono::milliseconds answerWait {120000};
    // The most rows, and the most bytes of the answers' text, a pull writes in one batch, and the most batches one
    // transaction takes (PageBatch).
    qsizetype pullBatchRows = pageBatchRows;
    qsizetype pullBatchBytes = pageBatchBytes;
    qsizetype pullBatchesPerTransaction = pageBatchesPerTransaction;
};

class SyncService : public QObject
{
    Q_OBJECT

public:
    SyncService(AppDatabase& database,
                HttpClient& http,
                AccountSession& account,
                Connectivity& connectivity,
                SyncTimings timings = {},
                QObject* parent = nullptr);
    ~SyncService() override;

    // Shares of what the service runs over (the book, the client, the account), for a service whose owner may let
    // it go while a run is still inside a repository: the run holds them until it ends.
    void holdWhileRunning(std::shared_ptr<const void> owners);

    void start();
    // Cancels the timers (the pending start-up run too) and the connectivity listener; a run in
    // progress goes on to its end.
    void stop();
    void onUserLoggedIn();

    QCoro::Task<SyncResult> sync();
    // The same run, started at once by the user.
    QCoro::Task<SyncResult> forceSync();
    QCoro::Task<bool> isOnline();
    QCoro::Task<SyncStatus> getStatus();
    bool isSyncing() const { return _isSyncing; }
    bool isRunning() const { return _isRunning; }
    // True while an automatic run waits for its timer (the start-up delay or the debounce).
    bool hasPendingAutoRun() const { return _startTimer.isActive() || _debounceTimer.isActive(); }

    // The status at once, then every status interval and after every run, until `context` is
    // deleted. A failed read ends the stream with its message.
    QObject* watchStatus(QObject* context,
                         std::function<void(const SyncStatus&)> onData,
                         std::function<void(const QString&)> onError = {});
    sql::Subscription* watchPendingCount(QObject* context,
                                         std::function<void(qint64)> onData,
                                         std::function<void(const QString&)> onError = {}) const;

signals:
    // Every finished run, whoever started it.
    void syncFinished(const ledrovo::SyncResult& result);
    // The push of a run moved on (told at most once every pushProgressInterval, and as it ends).
    void pushProgressed();

private:
    void _triggerAutoSync(const QString& reason);
    void _onConnectivityChanged(ConnectivityState state);
    QCoro::Task<> _pushChanges(SyncRun& run);
    QCoro::Task<> _pullChanges(SyncRun& run);
    // The push member of a table, with what its repository settles itself.
    PushMember _pushMember(const SyncedMember& member, const SyncRun& run) const;
    QCoro::Task<SyncResult> _runSteps(SyncRun& run);
    // Pushes what is queued up to now; true when the server stopped answering in time, which ends the run
    // (_endedByTimeout).
    QCoro::Task<bool> _pushQueued(SyncRun& run);
    QCoro::Task<SyncResult> _endedByTimeout(SyncRun& run);
    void _startPushProgress(SyncRun& run);
    void _endPushProgress();
    QCoro::Task<qint64> _waitingAfterFailure(SyncRun& run);
    QCoro::Task<> _syncIgnoringResult();

    AppDatabase& _database;
    HttpClient& _http;
    AccountSession& _account;
    Connectivity& _connectivity;
    SyncTimings _timings;
    // What a run works through. A run holds them as long as it lasts: the program may close while a run is
    // inside one of them, and they must not go from under it.
    struct Members
    {
        Members(AppDatabase& database, HttpClient& http);
        // Shares of the book, the client and the account the service was handed (holdWhileRunning).
        std::shared_ptr<const void> owners;
        SyncDao syncDao;
        // What the accounts and journals do of their own: the giving way of a local row to the server's under the
        // same code when the server refuses its create.
        AccountRepository accounts;
        TransactionRepository transactions;
    };
    std::shared_ptr<Members> _members;
    QMetaObject::Connection _connectivityListener;
    QTimer _periodicTimer;
    QTimer _debounceTimer;
    QTimer _startTimer;
    QString _pendingReason;
    std::optional<SyncResult> _lastResult {};
    // The running push's progress, none between pushes.
    std::optional<PushProgress> _pushProgress {};
    QElapsedTimer _sinceProgressTold {};
    bool _isSyncing = false;
    bool _wasOffline = false;
    bool _isRunning = false;
    // Expires with the service, for the runs that outlive it.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

} // namespace ledrovo
