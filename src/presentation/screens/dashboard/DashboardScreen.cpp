#include "presentation/screens/dashboard/DashboardScreen.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/ResponsiveContext.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/dashboard/DashboardSections.h"
#include "presentation/screens/dashboard/DashboardShortcuts.h"
#include "presentation/screens/dashboard/DashboardSyncViews.h"
#include "presentation/widgets/dashboard/DashboardActions.h"
#include "presentation/widgets/dashboard/DashboardTexts.h"
#include "providers/DatabaseProviders.h"
#include "providers/dashboard/DashboardProviders.h"
#include "providers/sync/CloudSyncNotifier.h"
#include "providers/sync/SyncProviders.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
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

// Its outcome shows in the next sync status, not here.
QCoro::Task<> runSync(std::shared_ptr<SyncService> sync)
{
    co_await sync->forceSync();
}

// Out of the tree at once (it may still be handling the click that led here), deleted later.
void retire(QWidget* widget)
{
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

// A small part of a bar in place of the one before, where that one stood.
void replace(QWidget*& slot, QWidget* next)
{
    QWidget* old = std::exchange(slot, next);
    // The item that held the old one is ours to delete.
    delete old->parentWidget()->layout()->replaceWidget(old, next);
    retire(old);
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
    startDetached(runSync(_container.read(syncServiceProvider)), QStringLiteral("Syncing from the dashboard"));
}

QCoro::Task<> DashboardScreen::_reloadThenSync()
{
    QPointer<DashboardScreen> self(this);
    DashboardNotifier& notifier = _container.notifier(dashboardNotifierProvider);
    std::shared_ptr<SyncService> sync = _container.read(syncServiceProvider);
    _isReloading = true;
    if (_refreshButton)
        _refreshButton->setEnabled(false);
    co_await notifier.loadDashboard();
    if (self)
        co_await sync->forceSync();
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
        retire(_frame);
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
        retire(_notice);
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
        replace(_syncIndicator, DashboardSyncViews::indicator(status, this, [this] { _showSyncSheet(); }));
    if (_toolbarSync)
        replace(_toolbarSync, DashboardSyncViews::toolbarStatus(status));
    if (_statusBarSync)
        replace(_statusBarSync, DashboardSyncViews::statusBarWord(status));
}

QWidget* DashboardScreen::_recentSection(const DashboardState& state)
{
    if (!state.transactions.isEmpty())
        return new RecentTransactionsList(
            state.transactions, Clock::now(), [this] { _open(QStringLiteral("/transactions")); });
    return DashboardSections::noEntriesCard(this, [this] { _open(QStringLiteral("/transactions/new")); });
}

QWidget* DashboardScreen::_desktopFrame()
{
    const AsyncValue<SyncStatus> status = _container.read(syncStatusProvider);
    auto* screen = new QWidget;
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(ThemeData::Spacing::medium, 0, ThemeData::Spacing::medium, 0);
    auto* titleLabel = new QLabel(tr("لوحة التحكم"));
    setTextStyle(titleLabel, TextStyle::TitleMedium);
    titleRow->addWidget(titleLabel);
    titleRow->addStretch();
    _toolbarSync = DashboardSyncViews::toolbarStatus(status);
    titleRow->addWidget(_toolbarSync);
    auto* newEntry = new ToolbarButton(
        IconName::Add,
        tr("قيد جديد"),
        [this] { _open(QStringLiteral("/transactions/new")); },
        QStringLiteral("Ctrl+N"));
    newEntry->setObjectName(QStringLiteral("newEntryToolbarButton"));
    auto* newInvoice
        = new ToolbarButton(IconName::ReceiptLong, tr("فاتورة جديدة"), [this] { _open(QStringLiteral("/invoices")); });
    newInvoice->setObjectName(QStringLiteral("newInvoiceToolbarButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { refresh(); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("refreshToolbarButton"));
    auto* settings
        = new ToolbarButton(IconName::Settings, tr("الإعدادات"), [this] { _open(QStringLiteral("/settings")); });
    settings->setObjectName(QStringLiteral("settingsToolbarButton"));
    column->addWidget(
        new DesktopToolbar({newEntry, newInvoice, new ToolbarSeparator, refreshButton}, title, {settings}));
    _body = new QVBoxLayout;
    column->addLayout(_body, 1);
    _lastRefreshLabel = DashboardSyncViews::smallText({}, QStringLiteral("lastRefreshLabel"));
    _recentCountLabel = DashboardSyncViews::smallText({}, QStringLiteral("recentCountLabel"));
    _statusBarSync = DashboardSyncViews::statusBarWord(status);
    column->addWidget(new DesktopStatusBar({_lastRefreshLabel, _recentCountLabel}, {_statusBarSync}));
    return screen;
}

QWidget* DashboardScreen::_mobileFrame()
{
    auto* page = new PageScaffold(tr("ليدروفي"));
    _syncIndicator
        = DashboardSyncViews::indicator(_container.read(syncStatusProvider), this, [this] { _showSyncSheet(); });
    page->addAction(_syncIndicator);
    auto* refreshButton = new QToolButton;
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setIcon(Icons::icon(IconName::Refresh));
    refreshButton->setToolTip(tr("تحديث"));
    // The pull-to-refresh of a touch screen: the figures first, then a sync; the button waits for both.
    refreshButton->setEnabled(!_isReloading);
    connect(refreshButton, &QToolButton::clicked, this, [this] {
        startDetached(_reloadThenSync(), QStringLiteral("Refreshing the dashboard"));
    });
    page->addAction(refreshButton);
    _refreshButton = refreshButton;
    auto* settings = new QToolButton;
    settings->setObjectName(QStringLiteral("settingsButton"));
    settings->setIcon(Icons::icon(IconName::Settings));
    settings->setToolTip(tr("الإعدادات"));
    connect(settings, &QToolButton::clicked, this, [this] { _open(QStringLiteral("/settings")); });
    page->addAction(settings);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _body = new QVBoxLayout;
    column->addLayout(_body, 1);
    // The sheet outlives a new layout of the page; the choices reach the screen only while it is there.
    const auto guardedOpen = [self = QPointer<DashboardScreen>(this)](const QString& path) {
        return [self, path] {
            if (self)
                self->_open(path);
        };
    };
    QPushButton* quickAdd = DashboardActions::quickAddButton(guardedOpen(QStringLiteral("/invoices")),
                                                             guardedOpen(QStringLiteral("/invoices")),
                                                             guardedOpen(QStringLiteral("/transactions/new")));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::large);
    bottom->addStretch();
    bottom->addWidget(quickAdd);
    column->addLayout(bottom);
    page->setBody(body);
    return page;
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
