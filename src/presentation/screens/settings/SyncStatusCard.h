#pragma once

#include "data/sync/SyncStatus.h"
#include "platform/state/AsyncValue.h"

#include <QFrame>

class QLabel;

namespace ledrovo
{

// The sync screen's status card: the state in a word under its title, then the connection, the last sync, how the
// last run ended, the changes waiting and the conflicts with what the newest are about.
class SyncStatusCard : public QFrame
{
    Q_OBJECT

public:
    explicit SyncStatusCard(QWidget* parent = nullptr);

    void render(const AsyncValue<SyncStatus>& status);

private:
    QLabel* _indicatorLabel = nullptr;
    QLabel* _connectionValueLabel = nullptr;
    QLabel* _lastSyncValueLabel = nullptr;
    QLabel* _pendingValueLabel = nullptr;
    QLabel* _conflictsValueLabel = nullptr;
    QWidget* _conflictsRow = nullptr;
    // What the newest conflicts are about, one line each.
    QLabel* _conflictNotesLabel = nullptr;
    QLabel* _lastRunValueLabel = nullptr;
    QWidget* _lastRunRow = nullptr;
};

} // namespace ledrovo
