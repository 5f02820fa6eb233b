#pragma once

// The sync and backup screen ("/settings/sync"): the live sync status, the changes waiting, a manual
// sync, and the cloud backup, local backup and restore entries. Its state and actions live in
// CloudSyncNotifier; this class lays them out. Wide windows get the desktop toolbar (back, title, sync) over
// a centred column; narrow ones the app bar over the full width. F5 and the app bar's refresh button run a
// manual sync in place of a pull-down gesture.

#include "data/sync/SyncStatus.h"
#include "platform/state/AsyncValue.h"
#include "providers/sync/CloudSyncNotifier.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QBoxLayout;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ledrovo
{

class DesktopToolbar;
class ProviderContainer;
class Router;

class BusyButton;
class PageScaffold;

class CloudSyncScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int contentMaximumWidthPixels = 800;

    CloudSyncScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    bool isDesktopLayout() const { return _isDesktop; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _applyLayout();
    QWidget* _buildStatusCard();
    QWidget* _buildMessageCard();
    QWidget* _buildPendingCard();
    QWidget* _buildActionsCard();
    QWidget* _buildBackupSection();
    QWidget* _buildInfoCard();
    void _renderStatus(const AsyncValue<SyncStatus>& status);
    void _renderPending(const AsyncValue<qint64>& count);
    void _renderState(const CloudSyncState& state);
    QCoro::Task<> _performSync();
    QCoro::Task<> _performCloudBackup();
    QCoro::Task<> _performLocalBackup();
    QCoro::Task<> _restoreBackup();
    void _showNotice(const CloudSyncNotice& notice);

    ProviderContainer& _container;
    Router& _router;
    PageScaffold* _page = nullptr;
    DesktopToolbar* _desktopBar = nullptr;
    BusyButton* _toolbarSyncButton = nullptr;
    QWidget* _content = nullptr;
    QBoxLayout* _centring = nullptr;
    bool _isDesktop = false;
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
    QFrame* _messageCard = nullptr;
    QLabel* _messageLabel = nullptr;
    QLabel* _pendingTextLabel = nullptr;
    QProgressBar* _pendingProgressBar = nullptr;
    BusyButton* _syncButton = nullptr;
};

} // namespace ledrovo
