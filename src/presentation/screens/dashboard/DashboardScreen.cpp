#include "presentation/screens/dashboard/DashboardScreen.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"
#include "kit/NoticeBox.h"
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
#include "presentation/widgets/dashboard/DashboardCards.h"
#include "presentation/widgets/dashboard/DashboardCharts.h"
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
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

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
    _listeners = {_container.listen(dashboardNotifierProvider, this, [this](const DashboardState&) { _render(); }),
                  _container.listen(syncStatusProvider, this, [this](const AsyncValue<SyncStatus>&) { _render(); })};
    // A notifier built for this screen is reading already; one kept from an earlier visit holds what it read
    // then, and is read again when the screen shows.
    _loadOnShow = !_container.notifier(dashboardNotifierProvider).state().isLoading;
    _render();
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
    co_await notifier.loadDashboard();
    if (self)
        co_await sync->forceSync();
    if (self) {
        _isReloading = false;
        _render();
    }
}

void DashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ResponsiveContext(event->size().width()).useDesktopLayout() != _isDesktopLayout)
        _render();
}

void DashboardScreen::_open(const QString& path)
{
    startDetached(pushRoute(_router, path), QStringLiteral("Opening ") + path);
}

void DashboardScreen::_render()
{
    const DashboardState state = _container.read(dashboardNotifierProvider);
    _isDesktopLayout = ResponsiveContext(width()).useDesktopLayout();
    QWidget* next = _isDesktopLayout ? _desktopLayout(state) : _mobileLayout(state);
    if (_content) {
        // Out of the tree at once (the old layout may still be handling the click that led here), deleted later.
        _column->removeWidget(_content);
        _content->hide();
        _content->setParent(nullptr);
        _content->deleteLater();
    }
    _content = next;
    _column->addWidget(_content);
}

QWidget* DashboardScreen::_sections(const DashboardState& state, bool isDesktop)
{
    if (state.isLoading)
        return DashboardSections::loading();
    // Figures never read are not zero: a book that could not be read says so, with a way to try again.
    if (state.error && !state.stats)
        return DashboardSections::failure(*state.error, [this] {
            if (!_container.read(currentTenantIdProvider))
                _container.invalidate(tenantInitializerProvider);
            refresh();
        });
    const DashboardShortcuts::Opener open = [this](const QString& path) { return [this, path] { _open(path); }; };
    return DashboardSections::page(
        state, isDesktop, DashboardShortcuts::shortcuts(isDesktop, open), _recentSection(state));
}

QWidget* DashboardScreen::_recentSection(const DashboardState& state)
{
    if (!state.transactions.isEmpty())
        return new RecentTransactionsList(
            state.transactions, Clock::now(), [this] { _open(QStringLiteral("/transactions")); });
    return DashboardSections::noEntriesCard(this, [this] { _open(QStringLiteral("/transactions/new")); });
}

QWidget* DashboardScreen::_desktopLayout(const DashboardState& state)
{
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
    titleRow->addWidget(_toolbarSyncStatus());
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
    column->addWidget(_sections(state, true), 1);
    const QString refreshed
        = state.lastRefresh ? DashboardTexts::elapsed(*state.lastRefresh, Clock::now()) : tr("لم يتم التحديث");
    QList<QWidget*> start {
        DashboardSyncViews::smallText(tr("آخر تحديث: ") + refreshed, QStringLiteral("lastRefreshLabel"))};
    if (!state.transactions.isEmpty())
        start.append(DashboardSyncViews::smallText(QString::number(state.transactions.size()) + tr(" قيد حديث"),
                                                   QStringLiteral("recentCountLabel")));
    column->addWidget(new DesktopStatusBar(start, {_statusBarSync()}));
    return screen;
}

QWidget* DashboardScreen::_mobileLayout(const DashboardState& state)
{
    auto* page = new PageScaffold(tr("ليدروفي"));
    page->addAction(_syncIndicator());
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
    column->addWidget(_sections(state, false), 1);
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

QWidget* DashboardScreen::_syncIndicator()
{
    return DashboardSyncViews::indicator(_container.read(syncStatusProvider), this, [this] { _showSyncSheet(); });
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

QWidget* DashboardScreen::_toolbarSyncStatus()
{
    return DashboardSyncViews::toolbarStatus(_container.read(syncStatusProvider));
}

QWidget* DashboardScreen::_statusBarSync()
{
    return DashboardSyncViews::statusBarWord(_container.read(syncStatusProvider));
}

} // namespace ledrovo
