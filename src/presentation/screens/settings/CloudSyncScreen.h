#pragma once

// The sync and backup screen ("/settings/sync"): the live sync status, the changes waiting, a manual
// sync, and the cloud backup, local backup and restore entries. Its state and actions live in
// CloudSyncNotifier; this class lays them out. Wide windows get the desktop toolbar (back, title, sync) over
// a centred column; narrow ones the app bar over the full width. F5 and the app bar's refresh button run a
// manual sync in place of a pull-down gesture.

#include "data/sync/SyncStatus.h"
#include "kit/ConfirmDialog.h"
#include "platform/state/AsyncValue.h"
#include "providers/sync/CloudSyncNotifier.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace ledrovo
{

class DesktopToolbar;
class ProviderContainer;
class Router;

class BusyButton;
class PageScaffold;
class PendingChangesCard;
class SyncStatusCard;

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
    using BackupStart = QCoro::Task<CloudSyncNotice> (CloudSyncNotifier::*)();

    DesktopToolbar* _buildDesktopBar(const QString& title, const QString& syncTip);
    QWidget* _buildBody();
    void _listen(QToolButton* refresh);
    void _applyLayout();
    QWidget* _buildMessageCard();
    QWidget* _buildActionsCard();
    QWidget* _buildBackupSection();
    void _renderState(const CloudSyncState& state);
    void _startSync();
    QCoro::Task<> _performSync();
    QCoro::Task<> _performCloudBackup();
    QCoro::Task<> _performLocalBackup();
    // Asks with `options` (the confirm button named for a backup), then runs the backup `start` begins.
    QCoro::Task<> _confirmThenBackUp(ConfirmOptions options, BackupStart start);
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
    SyncStatusCard* _statusCard = nullptr;
    PendingChangesCard* _pendingCard = nullptr;
    QFrame* _messageCard = nullptr;
    QLabel* _messageLabel = nullptr;
    BusyButton* _syncButton = nullptr;
};

} // namespace ledrovo
