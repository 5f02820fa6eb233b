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

constexpr int rowGapPixels = 24;
constexpr int desktopContentMaximumWidth = 1400;

QCoro::Task<> pushRoute(Router& router, QString path)
{
    co_await router.push(path);
}

// Its outcome shows in the next sync status, not here.
QCoro::Task<> runSync(std::shared_ptr<SyncService> sync)
{
    co_await sync->forceSync();
}

QList<MonthlyData> monthlyData(const QList<MonthlyChartData>& months)
{
    QList<MonthlyData> data;
    for (const MonthlyChartData& month : months)
        data.append({month.monthLabel(), month.revenue, month.expense});
    return data;
}

QList<ExpenseCategory> expenseCategories(const QList<ExpenseBreakdown>& expenses)
{
    QList<ExpenseCategory> categories;
    for (int index = 0; index < expenses.size(); ++index)
        categories.append({expenses[index].name, expenses[index].amount, pieColor(index)});
    return categories;
}

QWidget* dashboardScreenRow(const QList<std::pair<QWidget*, int>>& items, int gap)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (const auto& [widget, stretch] : items) {
        if (widget)
            layout->addWidget(widget, stretch, Qt::AlignTop);
    }
    return holder;
}

QLabel* smallText(const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    setTextStyle(label, TextStyle::BodySmall);
    return label;
}

// Why the figures could not be read, with a way to try again, in place of the figures.
QWidget* failureSection(const QString& message, std::function<void()> retry)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("dashboardFailure"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(rowGapPixels, rowGapPixels, rowGapPixels, rowGapPixels);
    auto* notice = new NoticeBox(QStringLiteral("dashboardError"), Tone::Danger);
    notice->setMessage(message);
    auto* retryButton = new QPushButton(QCoreApplication::translate("DashboardScreen", "إعادة المحاولة"));
    retryButton->setObjectName(QStringLiteral("dashboardRetryButton"));
    retryButton->setProperty("variant", QStringLiteral("outlined"));
    QObject::connect(retryButton, &QPushButton::clicked, holder, std::move(retry));
    column->addStretch();
    column->addWidget(notice);
    column->addWidget(retryButton, 0, Qt::AlignHCenter);
    column->addStretch();
    return holder;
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
    if (state.isLoading) {
        auto* holder = new QWidget;
        auto* centre = new QVBoxLayout(holder);
        auto* spinner = new CircularProgressIndicator;
        spinner->setObjectName(QStringLiteral("dashboardProgressIndicator"));
        centre->addWidget(spinner, 0, Qt::AlignCenter);
        return holder;
    }
    // Figures never read are not zero: a book that could not be read says so, with a way to try again.
    if (state.error && !state.stats)
        return failureSection(*state.error, [this] {
            if (!_container.read(currentTenantIdProvider))
                _container.invalidate(tenantInitializerProvider);
            refresh();
        });
    QWidget* metrics = DashboardCards::metricsSection(state.stats);
    QWidget* chart = state.chartData.isEmpty() ? nullptr : new RevenueExpenseChart(monthlyData(state.chartData));
    QWidget* pie = state.expenses.isEmpty() ? nullptr : new ExpensePieChart(expenseCategories(state.expenses));
    QWidget* alerts = DashboardCards::alertsSection(state.stats);
    QWidget* recent = _recentSection(state);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    const int margin = isDesktop ? rowGapPixels : ThemeData::Spacing::large;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(isDesktop ? rowGapPixels : ThemeData::Spacing::large);
    // Figures read before a failed reading are shown as they were, under the failure.
    if (state.error) {
        auto* notice = new NoticeBox(QStringLiteral("dashboardError"), Tone::Danger);
        notice->setMessage(*state.error);
        column->addWidget(notice);
    }
    const auto open = [this](const QString& path) { return [this, path] { _open(path); }; };
    if (isDesktop) {
        page->setMaximumWidth(desktopContentMaximumWidth);
        const ThemeData& theme = AppTheme::current();
        const QList<QuickAction> actions {
            {QStringLiteral("posActionButton"),
             IconName::Wallet,
             tr("نقطة البيع"),
             theme.success.foreground,
             open(QStringLiteral("/pos")),
             QStringLiteral("Ctrl+P")},
            {QStringLiteral("newEntryActionButton"),
             IconName::Add,
             tr("قيد محاسبي جديد"),
             {},
             open(QStringLiteral("/transactions/new")),
             QStringLiteral("Ctrl+N")},
            {QStringLiteral("invoicesActionButton"),
             IconName::ReceiptLong,
             tr("إنشاء فاتورة"),
             {},
             open(QStringLiteral("/invoices")),
             {}},
            {QStringLiteral("inventoryActionButton"),
             IconName::Inventory,
             tr("إدارة المخزون"),
             {},
             open(QStringLiteral("/inventory")),
             {}},
            {QStringLiteral("debtsActionButton"),
             IconName::People,
             tr("الديون والمستحقات"),
             {},
             open(QStringLiteral("/debts")),
             {}},
            {QStringLiteral("exchangeRatesActionButton"),
             IconName::Currency,
             tr("أسعار الصرف"),
             {},
             open(QStringLiteral("/exchange-rates")),
             {}},
            {QStringLiteral("dailySummaryActionButton"),
             IconName::Calendar,
             tr("الكشف اليومي"),
             {},
             open(QStringLiteral("/daily-summary")),
             {}},
            {QStringLiteral("verifyTransferActionButton"),
             IconName::Check,
             tr("التحقق من التحويلات"),
             {},
             open(QStringLiteral("/verify-transfer")),
             {}},
        };
        column->addWidget(
            dashboardScreenRow({{metrics, 2}, {DashboardActions::quickActionsCard(actions), 1}}, rowGapPixels));
        if (chart || pie) {
            if (chart && pie)
                column->addWidget(dashboardScreenRow({{chart, 1}, {pie, 1}}, rowGapPixels));
            else
                column->addWidget(chart ? chart : pie);
        }
        column->addWidget(dashboardScreenRow({{alerts, 1}, {recent, 2}}, rowGapPixels));
    } else {
        const ThemeData& theme = AppTheme::current();
        const QList<QuickAction> actions {
            {QStringLiteral("posActionButton"),
             IconName::Wallet,
             tr("نقطة البيع"),
             theme.success.foreground,
             open(QStringLiteral("/pos")),
             {}},
            {QStringLiteral("newEntryActionButton"),
             IconName::Add,
             tr("قيد جديد"),
             theme.primary,
             open(QStringLiteral("/transactions/new")),
             {}},
            {QStringLiteral("invoicesActionButton"),
             IconName::ReceiptLong,
             tr("الفواتير"),
             theme.primary,
             open(QStringLiteral("/invoices")),
             {}},
            {QStringLiteral("inventoryActionButton"),
             IconName::Inventory,
             tr("المخزون"),
             theme.secondary,
             open(QStringLiteral("/inventory")),
             {}},
            {QStringLiteral("debtsActionButton"),
             IconName::People,
             tr("الديون"),
             theme.warning.foreground,
             open(QStringLiteral("/debts")),
             {}},
            {QStringLiteral("exchangeRatesActionButton"),
             IconName::Currency,
             tr("أسعار الصرف"),
             theme.secondary,
             open(QStringLiteral("/exchange-rates")),
             {}},
            // The narrow layout is also the one of a 1280-pixel window beside the navigation rail: it reaches
            // every screen the wide one does.
            {QStringLiteral("dailySummaryActionButton"),
             IconName::Calendar,
             tr("الكشف اليومي"),
             theme.primary,
             open(QStringLiteral("/daily-summary")),
             {}},
            {QStringLiteral("verifyTransferActionButton"),
             IconName::Check,
             tr("التحقق من التحويلات"),
             theme.success.foreground,
             open(QStringLiteral("/verify-transfer")),
             {}},
        };
        column->addWidget(metrics);
        column->addWidget(DashboardActions::quickActionsRow(actions));
        if (chart)
            column->addWidget(chart);
        if (pie)
            column->addWidget(pie);
        if (alerts)
            column->addWidget(alerts);
        column->addWidget(recent);
    }
    column->addStretch();
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch();
    centring->addWidget(page, 100);
    centring->addStretch();
    QScrollArea* scroll = scrollingPage(centred);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("dashboardScrollArea"));
    return scroll;
}

QWidget* DashboardScreen::_recentSection(const DashboardState& state)
{
    if (!state.transactions.isEmpty())
        return new RecentTransactionsList(
            state.transactions, Clock::now(), [this] { _open(QStringLiteral("/transactions")); });
    auto* empty = new QLabel(tr("لا توجد عمليات بعد"));
    empty->setAlignment(Qt::AlignCenter);
    auto* add = new QPushButton(Icons::icon(IconName::Add), tr("إضافة قيد جديد"));
    add->setObjectName(QStringLiteral("addFirstEntryButton"));
    add->setProperty("variant", QStringLiteral("outlined"));
    connect(add, &QPushButton::clicked, this, [this] { _open(QStringLiteral("/transactions/new")); });
    auto* buttonRow = dashboardScreenRow({{add, 0}}, 0);
    QFrame* frame
        = card({iconLabel(IconName::ReceiptLong, 64, AppTheme::current().onSurfaceVariant), empty, buttonRow});
    frame->layout()->setAlignment(Qt::AlignHCenter);
    frame->layout()->setContentsMargins(24, 24, 24, 24);
    frame->setObjectName(QStringLiteral("noEntriesCard"));
    return frame;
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
    QList<QWidget*> start {smallText(tr("آخر تحديث: ") + refreshed, QStringLiteral("lastRefreshLabel"))};
    if (!state.transactions.isEmpty())
        start.append(smallText(QString::number(state.transactions.size()) + tr(" قيد حديث"),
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
    const AsyncValue<SyncStatus> status = _container.read(syncStatusProvider);
    if (status.isLoading()) {
        auto* spinner = new CircularProgressIndicator;
        spinner->setFixedSize(24, 24);
        return spinner;
    }
    if (status.hasError())
        return iconLabel(IconName::ErrorOutline, 24, AppTheme::current().danger.foreground);
    const SyncStatus sync = status.value();
    const ThemeData& theme = AppTheme::current();
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("syncIndicatorButton"));
    const IconName icon = !sync.isOnline ? IconName::CloudOff : sync.isSyncing ? IconName::Sync : IconName::CloudDone;
    button->setIcon(Icons::icon(icon, IconStyle::Outlined, sync.isOnline ? QColor() : theme.warning.foreground));
    // The icon alone does not say what waits: the tip gives the state and the counts of the sheet it opens.
    QStringList tip {sync.isSyncing ? tr("جاري المزامنة...") : sync.isOnline ? tr("متصل") : tr("غير متصل")};
    if (sync.pendingCount > 0)
        tip << tr("قيود معلقة: ") + QString::number(sync.pendingCount);
    if (sync.conflictCount > 0)
        tip << tr("تعارضات: ") + QString::number(sync.conflictCount);
    // How the last run ended (the one this button started, once it finished) closes the tip.
    if (sync.lastResult)
        tip << CloudSyncNotifier::outcomeText(*sync.lastResult);
    button->setToolTip(tip.join(QLatin1Char('\n')));
    if (sync.pendingCount > 0 || sync.conflictCount > 0) {
        // The dot on the icon's corner: red with a conflict, amber with changes waiting.
        button->setProperty("dot", sync.conflictCount >= 1 ? QStringLiteral("conflict") : QStringLiteral("pending"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setText(QStringLiteral("●"));
        Tones::apply(button, sync.conflictCount >= 1 ? Tone::Danger : Tone::Warning);
    }
    if (sync.lastResult && !sync.lastResult->success)
        Tones::apply(button, Tone::Danger);
    connect(button, &QToolButton::clicked, this, &DashboardScreen::_showSyncSheet);
    return button;
}

void DashboardScreen::_showSyncSheet()
{
    const AsyncValue<SyncStatus> status = _container.read(syncStatusProvider);
    if (!status.hasData())
        return;
    const SyncStatus sync = status.value();
    const ThemeData& theme = AppTheme::current();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("syncSheet"));
    auto* column = new QVBoxLayout(content);
    auto* state = new QHBoxLayout;
    state->addWidget(iconLabel(sync.isOnline ? IconName::CloudDone : IconName::CloudOff,
                               24,
                               sync.isOnline ? theme.success.foreground : theme.warning.foreground));
    state->addWidget(new QLabel(sync.isOnline ? tr("متصل") : tr("غير متصل")));
    state->addStretch();
    column->addLayout(state);
    column->addWidget(
        smallText(tr("قيود معلقة: ") + QString::number(sync.pendingCount), QStringLiteral("pendingCountLabel")));
    column->addWidget(
        smallText(tr("تعارضات: ") + QString::number(sync.conflictCount), QStringLiteral("conflictCountLabel")));
    if (sync.lastSyncTime)
        column->addWidget(smallText(tr("آخر مزامنة: ") + DashboardTexts::elapsed(*sync.lastSyncTime, Clock::now()),
                                    QStringLiteral("lastSyncLabel")));
    if (sync.lastResult) {
        QLabel* outcome = smallText(CloudSyncNotifier::outcomeText(*sync.lastResult), QStringLiteral("lastRunLabel"));
        outcome->setWordWrap(true);
        Tones::apply(outcome, sync.lastResult->success ? Tone::Success : Tone::Danger);
        column->addWidget(outcome);
    }
    auto* syncNow = new QPushButton(Icons::icon(IconName::Sync), tr("مزامنة الآن"));
    syncNow->setObjectName(QStringLiteral("syncNowButton"));
    syncNow->setEnabled(sync.isOnline);
    connect(syncNow, &QPushButton::clicked, this, [this, syncNow] {
        _startSync();
        if (BottomSheet* sheet = BottomSheet::of(syncNow))
            sheet->close();
    });
    column->addWidget(syncNow);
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
    const AsyncValue<SyncStatus> status = _container.read(syncStatusProvider);
    const ThemeData& theme = AppTheme::current();
    if (status.isLoading()) {
        auto* spinner = new CircularProgressIndicator;
        spinner->setFixedSize(16, 16);
        return spinner;
    }
    if (status.hasError())
        return iconLabel(IconName::ErrorOutline, 16, theme.danger.foreground);
    const SyncStatus sync = status.value();
    const IconName icon = !sync.isOnline ? IconName::CloudOff : sync.isSyncing ? IconName::Sync : IconName::CloudDone;
    const QColor color = sync.isOnline ? theme.success.foreground : theme.warning.foreground;
    const bool lastRunFailed = sync.lastResult && !sync.lastResult->success;
    const QString text = sync.isSyncing ? tr("جاري المزامنة...")
        : !sync.isOnline                ? tr("غير متصل")
        : lastRunFailed                 ? tr("فشلت المزامنة")
                                        : tr("متصل");
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(iconLabel(icon, 16, color));
    QLabel* label = smallText(text, QStringLiteral("toolbarSyncLabel"));
    if (sync.lastResult)
        label->setToolTip(CloudSyncNotifier::outcomeText(*sync.lastResult));
    if (lastRunFailed && !sync.isSyncing && sync.isOnline)
        Tones::apply(label, Tone::Danger);
    layout->addWidget(label);
    return holder;
}

QWidget* DashboardScreen::_statusBarSync()
{
    const AsyncValue<SyncStatus> status = _container.read(syncStatusProvider);
    if (status.isLoading())
        return smallText(QStringLiteral("..."), QStringLiteral("statusBarSyncLabel"));
    if (status.hasError())
        return smallText(tr("خطأ"), QStringLiteral("statusBarSyncLabel"));
    const bool isOnline = status.value().isOnline;
    QLabel* label = smallText(QStringLiteral("● ") + (isOnline ? tr("متصل") : tr("غير متصل")),
                              QStringLiteral("statusBarSyncLabel"));
    Tones::apply(label, isOnline ? Tone::Success : Tone::Warning);
    return label;
}

} // namespace ledrovo
