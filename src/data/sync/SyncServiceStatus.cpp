// The sync status the screens show: the queue, the conflicts and the last complete run of the business, whether a
// run goes on and how far its push has come; read on demand, every status interval and after every run.

#include "data/sync/AccountSession.h"
#include "data/sync/SyncService.h"
#include "platform/services/DetachedTask.h"

#include <limits>

namespace ledrovo
{

namespace
{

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

} // namespace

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
