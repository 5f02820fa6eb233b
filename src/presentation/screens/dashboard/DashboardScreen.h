#pragma once

#include "data/sync/SyncStatus.h"
#include "platform/state/AsyncValue.h"
#include "providers/dashboard/DashboardState.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;
class Router;

// The home screen: the month's figures, alerts, the two charts, the latest entries, the sync state and the
// shortcuts to every work screen. Desktop layout from 1200 pixels, one column below. Its state lives in the
// dashboard notifier and the sync status; the widgets are built again from them on every change.
class DashboardScreen : public QWidget
{
    Q_OBJECT

public:
    DashboardScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~DashboardScreen() override;

    bool isDesktopLayout() const { return _isDesktopLayout; }
    // Starts a load of the figures and a sync, one after the other, waiting for neither.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _render();
    QWidget* _desktopLayout(const DashboardState& state);
    QWidget* _mobileLayout(const DashboardState& state);
    QWidget* _sections(const DashboardState& state, bool isDesktop);
    QWidget* _recentSection(const DashboardState& state);
    QWidget* _syncIndicator();
    QWidget* _toolbarSyncStatus();
    QWidget* _statusBarSync();
    void _open(const QString& path);
    void _startSync();
    QCoro::Task<> _reloadThenSync();
    void _showSyncSheet();

    ProviderContainer& _container;
    // Gone when the window closes with this screen still standing: the root scope ends before the shell's pages.
    QPointer<ProviderContainer> _containerAlive;
    Router& _router;
    QVBoxLayout* _column;
    QWidget* _content = nullptr;
    QList<QMetaObject::Connection> _listeners;
    bool _isDesktopLayout = false;
    bool _isReloading = false;
    bool _loadOnShow = false;
};

} // namespace ledrovo
