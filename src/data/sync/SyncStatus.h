#pragma once

#include "data/sync/SyncResult.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace ledrovo
{

// How far the push of a run has come: records handled (sent, or set aside) of those waiting when it began.
struct PushProgress
{
    qint64 sent = 0;
    qint64 waiting = 0;

    bool operator==(const PushProgress&) const = default;
};

// A snapshot of the sync service's state for screens.
struct SyncStatus
{
    bool isOnline = false;
    bool isSyncing = false;
    // While a run pushes: how far it has come.
    std::optional<PushProgress> pushProgress {};
    qint64 pendingCount = 0;
    qint64 conflictCount = 0;
    // What the newest unresolved conflicts are about, in Arabic, newest first (a few at most).
    QStringList conflictNotes {};
    std::optional<QDateTime> lastSyncTime {};
    // How the last run of this program ended, whoever started it; none before the first.
    std::optional<SyncResult> lastResult {};
};

} // namespace ledrovo
