#pragma once

// The state and actions of the sync and backup screen: the manual sync with its message, the cloud
// backup (a forced run), the local backup copy and the restore entry, and the texts the screen shows
// for a status. Tests drive it without widgets.

#include "data/database/AppDatabase.h"
#include "data/sync/SyncService.h"
#include "platform/state/StateNotifier.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace ledrovo
{

struct CloudSyncState
{
    // True while this screen's own sync or cloud backup runs; it disables the sync buttons.
    bool isSyncing = false;
    // The outcome of the last manual sync, shown in the message card.
    std::optional<QString> syncMessage {};

    bool operator==(const CloudSyncState&) const = default;
};

// A snack bar the screen shows after an action.
struct CloudSyncNotice
{
    QString text {};
    bool isError = false;
    int durationMs = 4000;

    bool operator==(const CloudSyncNotice&) const = default;
};

enum class SyncIndicatorTone
{
    Syncing,
    Offline,
    Conflicts,
    Synced,
    Pending,
};

struct SyncIndicator
{
    SyncIndicatorTone tone = SyncIndicatorTone::Pending;
    QString text {};
};

class CloudSyncNotifier : public StateNotifier<CloudSyncState>
{
public:
    CloudSyncNotifier(std::shared_ptr<SyncService> sync, std::shared_ptr<AppDatabase> database);

    // One run at a time from this screen; the outcome lands in the message card.
    QCoro::Task<> performSync();
    void clearMessage();
    // A forced run; its outcome is a snack bar, the message card stays as it is.
    QCoro::Task<CloudSyncNotice> startCloudBackup();
    // A copy of the database file in the backups folder.
    QCoro::Task<CloudSyncNotice> startLocalBackup();
    // Restoring is not available: the entry says so and changes nothing.
    static CloudSyncNotice restoreNotice();

    // The first rule that matches: syncing, offline, conflicts, nothing pending, pending.
    static SyncIndicator indicatorFor(const SyncStatus& status);
    // A run's outcome as the user reads it: success, or the failure with the count still waiting.
    static QString outcomeText(const SyncResult& result);
    // Why a run failed, in the user's words.
    static QString failureText(const SyncResult& result);
    // "الآن", minutes or hours ago, else the date and time.
    static QString formatLastSync(const QDateTime& time, const QDateTime& now);

private:
    std::shared_ptr<SyncService> _sync;
    std::shared_ptr<AppDatabase> _database;
};

} // namespace ledrovo
