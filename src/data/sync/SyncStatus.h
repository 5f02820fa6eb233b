#pragma once

#include "data/sync/SyncResult.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace ledrovo
{

// A snapshot of the sync service's state for screens.
struct SyncStatus
{
    bool isOnline = false;
    bool isSyncing = false;
    qint64 pendingCount = 0;
    qint64 conflictCount = 0;
    // What the newest unresolved conflicts are about, in Arabic, newest first (a few at most).
    QStringList conflictNotes {};
    std::optional<QDateTime> lastSyncTime {};
    // How the last run of this program ended, whoever started it; none before the first.
    std::optional<SyncResult> lastResult {};
};

} // namespace ledrovo
