#pragma once

#include "data/sync/SyncStatus.h"
#include "platform/state/AsyncValue.h"
#include "providers/dashboard/DashboardState.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace ledrovo
{

class DashboardPage;
class ProviderContainer;
class Router;

// The home screen: the month's figures, alerts, the two charts, the latest entries, the sync state and the
// shortcuts to every work screen. Desktop layout from 1200 pixels, one column below. Its state lives in the
// dashboard notifier and the sync status. The frame of the layout (its bars and shortcuts) is built once; a change
// of either state changes only what shows it.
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
    // The frame of the layout the width asks for, then both states in it.
    void _build();
    void _showState();
    void _showSync();
    QWidget* _desktopFrame();
    QWidget* _mobileFrame();
    void _showInBody(QWidget* notice);
    void _buildThenShow(quint64 showing, QList<std::function<void()>> steps);
    QWidget* _recentSection(const DashboardState& state);
    void _open(const QString& path);
    void _startSync();
    QCoro::Task<> _reloadThenSync();
    void _showSyncSheet();

    ProviderContainer& _container;
    // Gone when the window closes with this screen still standing: the root scope ends before the shell's pages.
    QPointer<ProviderContainer> _containerAlive;
    Router& _router;
    QVBoxLayout* _column;
    QWidget* _frame = nullptr;
    // Where the page of figures, or what stands in its place, goes.
    QVBoxLayout* _body = nullptr;
    QScrollArea* _pageArea = nullptr;
    DashboardPage* _page = nullptr;
    // The spinner or the failure, in place of the page.
    QWidget* _notice = nullptr;
    // What shows the sync state: the indicator of the app bar (mobile); the word of the toolbar and of the status
    // bar (desktop).
    QWidget* _syncIndicator = nullptr;
    QWidget* _toolbarSync = nullptr;
    QWidget* _statusBarSync = nullptr;
    QLabel* _lastRefreshLabel = nullptr;
    QLabel* _recentCountLabel = nullptr;
    QWidget* _refreshButton = nullptr;
    // Counts the states shown, so that the steps of one left over when the next came stop.
    quint64 _showing = 0;
    QList<QMetaObject::Connection> _listeners;
    bool _isDesktopLayout = false;
    bool _isReloading = false;
    bool _loadOnShow = false;
};

} // namespace ledrovo
