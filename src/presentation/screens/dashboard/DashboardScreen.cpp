#include "presentation/screens/dashboard/DashboardScreen.h"

#include "gui/router/Router.h"
#include "gui/ui/BottomSheet.h"
#include "kit/ResponsiveContext.h"
#include "kit/WidgetSwap.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/dashboard/DashboardSections.h"
#include "presentation/screens/dashboard/DashboardShortcuts.h"
#include "presentation/screens/dashboard/DashboardSyncViews.h"
#include "presentation/widgets/dashboard/DashboardTexts.h"
#include "providers/DatabaseProviders.h"
#include "providers/dashboard/DashboardProviders.h"
#include "providers/dashboard/DashboardSync.h"
#include "providers/sync/SyncProviders.h"

#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace ledrovo
{

namespace
{

QCoro::Task<> pushRoute(Router& router, QString path)
{
    co_await router.push(path);
}

} // namespace

DashboardScreen::DashboardScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _containerAlive(&container)
    , _router(router)
    , _column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("dashboardScreen"));
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _listeners = {_container.listen(dashboardNotifierProvider, this, [this](const DashboardState&) { _showState(); }),
                  _container.listen(syncStatusProvider, this, [this](const AsyncValue<SyncStatus>&) { _showSync(); })};
    // A notifier built for this screen is reading already; one kept from an earlier visit holds what it read
    // then, and is read again when the screen shows.
    _loadOnShow = !_container.notifier(dashboardNotifierProvider).state().isLoading;
    _build();
}

void DashboardScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A notifier this screen built reads the figures for its first showing. They are read again each time the
    // user comes back to it, anew or from a screen opened over it (a sale, an invoice, an entry may have moved them
    // meanwhile). A window coming back from being minimised changes nothing.
    if (event->spontaneous())
        return;
    if (_loadOnShow)
        startDetached(_container.notifier(dashboardNotifierProvider).loadDashboard(),
                      QStringLiteral("Loading the dashboard"));
    _loadOnShow = true;
}

DashboardScreen::~DashboardScreen()
{
    // Leaving the dashboard lets its notifier go; coming back starts from a fresh one. Not listening any more
    // first, so that nothing reads (and so builds) a new one on the way out.
    for (const QMetaObject::Connection& listener : _listeners)
        disconnect(listener);
    if (_containerAlive)
        _container.invalidate(dashboardNotifierProvider);
}

void DashboardScreen::refresh()
{
    startDetached(_container.notifier(dashboardNotifierProvider).loadDashboard(),
                  QStringLiteral("Loading the dashboard"));
    _startSync();
}

void DashboardScreen::_startSync()
{
    startDetached(DashboardSync::syncNow(_container), QStringLiteral("Syncing from the dashboard"));
}

QCoro::Task<> DashboardScreen::_reloadThenSync()
{
    QPointer<DashboardScreen> self(this);
    DashboardNotifier& notifier = _container.notifier(dashboardNotifierProvider);
    ProviderContainer& container = _container;
    _isReloading = true;
    if (_refreshButton)
        _refreshButton->setEnabled(false);
    co_await notifier.loadDashboard();
    if (self)
        co_await DashboardSync::syncNow(container);
    if (self) {
        _isReloading = false;
        if (_refreshButton)
            _refreshButton->setEnabled(true);
    }
}

void DashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ResponsiveContext(event->size().width()).useDesktopLayout() != _isDesktopLayout)
        _build();
}

void DashboardScreen::_open(const QString& path)
{
    startDetached(pushRoute(_router, path), QStringLiteral("Opening ") + path);
}

void DashboardScreen::_build()
{
    _isDesktopLayout = ResponsiveContext(width()).useDesktopLayout();
    if (_frame) {
        // The page goes at once: taken out of the tree with the rest, its shortcuts and figures would all be styled
        // again on the way out. A new width handles no click of theirs.
        delete _pageArea;
        _column->removeWidget(_frame);
        WidgetSwap::retire(_frame);
    }
    _pageArea = nullptr;
    _page = nullptr;
    _notice = nullptr;
    _syncIndicator = nullptr;
    _toolbarSync = nullptr;
    _statusBarSync = nullptr;
    _lastRefreshLabel = nullptr;
    _recentCountLabel = nullptr;
    _refreshButton = nullptr;
    _frame = _isDesktopLayout ? _desktopFrame() : _mobileFrame();
    _column->addWidget(_frame);
    _showState();
}

void DashboardScreen::_showState()
{
    if (!_body)
        return;
    const DashboardState state = _container.read(dashboardNotifierProvider);
    if (_lastRefreshLabel) {
        const QString refreshed
            = state.lastRefresh ? DashboardTexts::elapsed(*state.lastRefresh, Clock::now()) : tr("لم يتم التحديث");
        _lastRefreshLabel->setText(tr("آخر تحديث: ") + refreshed);
        _recentCountLabel->setText(QString::number(state.transactions.size()) + tr(" قيد حديث"));
        _recentCountLabel->setVisible(!state.transactions.isEmpty());
    }
    ++_showing;
    if (!_page) {
        // Built with the frame, and styled with it when the screen first shows, while the figures are read.
        const DashboardShortcuts::Opener open = [this](const QString& path) { return [this, path] { _open(path); }; };
        _page = DashboardPage::inScrollArea(
            _isDesktopLayout, DashboardShortcuts::shortcuts(_isDesktopLayout, open), &_pageArea);
        _pageArea->hide();
        _body->addWidget(_pageArea, 1);
    }
    if (state.isLoading) {
        _showInBody(DashboardSections::loading());
        return;
    }
    // Figures never read are not zero: a book that could not be read says so, with a way to try again.
    if (state.error && !state.stats) {
        _showInBody(DashboardSections::failure(*state.error, [this] {
            if (!_container.read(currentTenantIdProvider))
                _container.invalidate(tenantInitializerProvider);
            refresh();
        }));
        return;
    }
    QList<std::function<void()>> steps = _page->figureSteps(state, [this, state] { return _recentSection(state); });
    if (_pageArea->isHidden()) {
        _buildThenShow(_showing, std::move(steps));
        return;
    }
    // A page in sight takes the new figures at once.
    for (const std::function<void()>& step : steps)
        step();
    _showInBody(nullptr);
}

// The sections of a page of figures are built and styled one per event, out of sight, then the page shows in place
// of the spinner.
void DashboardScreen::_buildThenShow(quint64 showing, QList<std::function<void()>> steps)
{
    if (showing != _showing)
        return;
    if (steps.isEmpty()) {
        _showInBody(nullptr);
        return;
    }
    steps.takeFirst()();
    QTimer::singleShot(0, this, [this, showing, steps] { _buildThenShow(showing, steps); });
}

void DashboardScreen::_showInBody(QWidget* notice)
{
    if (_notice) {
        // It may be handling the click that led here (the failure's "try again").
        _body->removeWidget(_notice);
        WidgetSwap::retire(_notice);
    }
    _notice = notice;
    if (notice)
        _body->addWidget(notice, 1);
    _pageArea->setVisible(!notice);
}

void DashboardScreen::_showSync()
{
    const AsyncValue<SyncStatus> status = _container.read(syncStatusProvider);
    if (_syncIndicator)
        WidgetSwap::replace(_syncIndicator, DashboardSyncViews::indicator(status, this, [this] { _showSyncSheet(); }));
    if (_toolbarSync)
        WidgetSwap::replace(_toolbarSync, DashboardSyncViews::toolbarStatus(status));
    if (_statusBarSync)
        WidgetSwap::replace(_statusBarSync, DashboardSyncViews::statusBarWord(status));
}

QWidget* DashboardScreen::_recentSection(const DashboardState& state)
{
    if (!state.transactions.isEmpty())
        return new RecentTransactionsList(
            state.transactions, Clock::now(), [this] { _open(QStringLiteral("/transactions")); });
    return DashboardSections::noEntriesCard(this, [this] { _open(QStringLiteral("/transactions/new")); });
}

void DashboardScreen::_showSyncSheet()
{
    const AsyncValue<SyncStatus> status = _container.read(syncStatusProvider);
    if (!status.hasData())
        return;
    QWidget* content = DashboardSyncViews::sheetContent(status.value(), this, [this] { _startSync(); });
    startDetached(
        [](QPointer<DashboardScreen> self, QWidget* sheetContent) -> QCoro::Task<> {
            if (!self)
                co_return;
            DashboardScreen* anchor = self.data();
            co_await BottomSheet::show(anchor, sheetContent);
        }(QPointer<DashboardScreen>(this), content),
        QStringLiteral("Showing the sync state"));
}

} // namespace ledrovo
