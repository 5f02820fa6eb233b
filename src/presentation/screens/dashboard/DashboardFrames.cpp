/*
 * Builds the widget tree around the dashboard's page, one frame for each layout, and leaves the
 * middle empty. DashboardScreen::_build() clears the pointers to the bar widgets, calls the frame
 * function that the width asks for, then calls _showState() to fill the body and the labels. The
 * frames set just the members their own layout has; the rest stay null, and that is how
 * _showState() and _showSync() know what there is to update.
 */
#include "gui/theme/AppTheme.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/dashboard/DashboardScreen.h"
#include "presentation/screens/dashboard/DashboardSyncViews.h"
#include "presentation/widgets/dashboard/DashboardActions.h"
#include "providers/sync/SyncProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The frames of the two layouts: their bars, with what shows the sync state, and the place of the page.
namespace ledrovo
{

// Stacks the toolbar, the body and the status bar. _build() does not clear _body, so both frames
// must set it, or _showState() would go on using the layout of the frame that was retired.
QWidget* DashboardScreen::_desktopFrame()
{
    // Read once for the first look of both sync widgets; later changes arrive through _showSync(),
    // which replaces the widgets held in the members.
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
    // refresh() waits for neither the load nor the sync, so this button stays enabled, unlike the
    // mobile one.
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { refresh(); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("refreshToolbarButton"));
    auto* settings
        = new ToolbarButton(IconName::Settings, tr("الإعدادات"), [this] { _open(QStringLiteral("/settings")); });
    settings->setObjectName(QStringLiteral("settingsToolbarButton"));
    column->addWidget(
        new DesktopToolbar({newEntry, newInvoice, new ToolbarSeparator, refreshButton}, title, {settings}));
    // The stretch of 1 gives the body the height that the two bars leave.
    _body = new QVBoxLayout;
    column->addLayout(_body, 1);
    // Both labels start empty and get their text from _showState(). It tests _lastRefreshLabel
    // alone before writing to both, so the two must be created together.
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
    // Kept so that _reloadThenSync() can disable the button and enable it again. A resize during
    // the wait may build a new frame, so that method reads the member afresh afterwards instead of
    // holding on to the old button.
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
    // This row lies below _body, outside the scroll area, so the button stays in place while the
    // page scrolls. The stretch before it pushes it to the far end of the row.
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::large);
    bottom->addStretch();
    bottom->addWidget(quickAdd);
    column->addLayout(bottom);
    page->setBody(body);
    return page;
}

} // namespace ledrovo
