#include "presentation/screens/settings/CloudSyncScreen.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Tone.h"
#include "kit/BusyButton.h"
#include "kit/ConfirmDialog.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/PageScaffold.h"
#include "kit/ResponsiveContext.h"
#include "kit/ToolbarButton.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/settings/PendingChangesCard.h"
#include "presentation/screens/settings/SyncCardParts.h"
#include "presentation/screens/settings/SyncStatusCard.h"
#include "providers/sync/SyncProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace ledrovo
{

CloudSyncScreen::CloudSyncScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
{
    setObjectName(QStringLiteral("cloudSyncScreen"));
    const QString title = tr("المزامنة والنسخ الاحتياطي");
    const QString syncLabel = tr("مزامنة الآن");
    const QString syncTip = ToolbarButton::tooltipText(syncLabel, QStringLiteral("F5"));
    _page = new PageScaffold(title, this);

    // Narrow windows: the app bar's refresh button stands for pulling the page down.
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("refreshToolButton"));
    refresh->setIcon(Icons::icon(IconName::Refresh));
    refresh->setToolTip(syncTip);
    connect(refresh, &QToolButton::clicked, this, &CloudSyncScreen::_startSync);
    _page->addAction(refresh);

    _desktopBar = _buildDesktopBar(title, syncTip);

    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &CloudSyncScreen::_startSync);

    _page->setBody(_buildBody());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
    _applyLayout();

    _listen(refresh);
}

DesktopToolbar* CloudSyncScreen::_buildDesktopBar(const QString& title, const QString& syncTip)
{
    // Wide windows: back, the title, and the sync button that turns into a spinner while this screen syncs.
    // Not named "…BackButton": the router still gives the narrow layout's app bar its own back button.
    auto* back = new ToolbarButton(IconName::ArrowBack, tr("رجوع"), [this] { _router.pop(); });
    back->setObjectName(QStringLiteral("backToolbarButton"));
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("toolbarTitleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    setTextStyle(titleLabel, TextStyle::TitleMedium);
    _toolbarSyncButton = new BusyButton(tr("مزامنة الآن"), IconName::Sync);
    _toolbarSyncButton->setObjectName(QStringLiteral("toolbarSyncButton"));
    _toolbarSyncButton->setToolTip(syncTip);
    connect(_toolbarSyncButton, &QPushButton::clicked, this, &CloudSyncScreen::_startSync);
    auto* bar = new DesktopToolbar({back}, titleLabel, {_toolbarSyncButton});
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return bar;
}

QWidget* CloudSyncScreen::_buildBody()
{
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("cloudSyncContent"));
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    _statusCard = new SyncStatusCard;
    _pendingCard = new PendingChangesCard;
    const QList<QWidget*> parts {_statusCard,
                                 _buildMessageCard(),
                                 _pendingCard,
                                 _buildActionsCard(),
                                 _buildBackupSection(),
                                 SyncCardParts::infoCard()};
    for (QWidget* part : parts)
        column->addWidget(part);
    column->addStretch();
    auto* centred = new QWidget;
    _centring = new QHBoxLayout(centred);
    _centring->addWidget(_content);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(_desktopBar);
    bodyLayout->addWidget(scrollingPage(centred), 1);
    return body;
}

void CloudSyncScreen::_listen(QToolButton* refresh)
{
    _container.listen(
        syncStatusProvider, this, [this](const AsyncValue<SyncStatus>& status) { _statusCard->render(status); }, true);
    _container.listen(
        pendingSyncCountProvider, this, [this](const AsyncValue<qint64>& count) { _pendingCard->render(count); }, true);
    _container.listen(
        cloudSyncProvider,
        this,
        [this, refresh, wasSyncing = std::make_shared<bool>(false)](const CloudSyncState& state) {
            refresh->setEnabled(!state.isSyncing);
            _toolbarSyncButton->setBusy(state.isSyncing);
            _renderState(state);
            // The status stream ticks every 10 s; after this screen's own run it is read again at once.
            if (*wasSyncing && !state.isSyncing)
                _container.invalidate(syncStatusProvider);
            *wasSyncing = state.isSyncing;
        },
        true);
}

void CloudSyncScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ResponsiveContext::of(this).useDesktopLayout() != _isDesktop)
        _applyLayout();
}

void CloudSyncScreen::_applyLayout()
{
    _isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    _page->setAppBarVisible(!_isDesktop);
    _desktopBar->setVisible(_isDesktop);
    // Wide: a column of at most 800 pixels in the middle with a wide margin; narrow: the whole width.
    _content->setMaximumWidth(_isDesktop ? contentMaximumWidthPixels : QWIDGETSIZE_MAX);
    setUniformMargins(_centring, _isDesktop ? ThemeData::Spacing::extraLarge : ThemeData::Spacing::large);
}

QWidget* CloudSyncScreen::_buildMessageCard()
{
    _messageLabel = new QLabel;
    _messageLabel->setObjectName(QStringLiteral("syncMessageLabel"));
    _messageLabel->setWordWrap(true);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("syncMessageCloseButton"));
    close->setText(QStringLiteral("×"));
    connect(close, &QToolButton::clicked, this, [this] { _container.notifier(cloudSyncProvider).clearMessage(); });
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(_messageLabel, 1);
    layout->addWidget(close);
    _messageCard = card({row}, Tone::Success);
    _messageCard->hide();
    return _messageCard;
}

QWidget* CloudSyncScreen::_buildActionsCard()
{
    _syncButton = new BusyButton(tr("مزامنة الآن"), IconName::Sync);
    _syncButton->setBusyText(tr("جاري المزامنة..."));
    _syncButton->setObjectName(QStringLiteral("syncNowButton"));
    connect(_syncButton, &QPushButton::clicked, this, &CloudSyncScreen::_startSync);
    return card({SyncCardParts::title(IconName::Sync, tr("إجراءات المزامنة")), _syncButton});
}

QWidget* CloudSyncScreen::_buildBackupSection()
{
    auto* cloud = new ListTile(IconName::CloudSync, tr("نسخ احتياطي للسحابة"), tr("حفظ بياناتك في السحابة"));
    cloud->setObjectName(QStringLiteral("cloudBackupTile"));
    auto* local = new ListTile(IconName::Save, tr("نسخ احتياطي محلي"), tr("حفظ نسخة على الجهاز"), Tone::Success);
    local->setObjectName(QStringLiteral("localBackupTile"));
    auto* restore
        = new ListTile(IconName::Restore, tr("استعادة من نسخة"), tr("استعادة بياناتك من نسخة سابقة"), Tone::Warning);
    restore->setObjectName(QStringLiteral("restoreBackupTile"));
    for (ListTile* tile : {cloud, local, restore})
        tile->setTrailing(ListTile::chevron());
    connect(cloud, &ListTile::clicked, this, [this] {
        startDetached(_performCloudBackup(), QStringLiteral("CloudSyncScreen::_performCloudBackup"));
    });
    connect(local, &ListTile::clicked, this, [this] {
        startDetached(_performLocalBackup(), QStringLiteral("CloudSyncScreen::_performLocalBackup"));
    });
    connect(restore, &ListTile::clicked, this, [this] {
        startDetached(_restoreBackup(), QStringLiteral("CloudSyncScreen::_restoreBackup"));
    });
    return card(
        {SyncCardParts::title(IconName::Backup, tr("النسخ الاحتياطي")), cloud, divider(), local, divider(), restore});
}

void CloudSyncScreen::_renderState(const CloudSyncState& state)
{
    _syncButton->setBusy(state.isSyncing);
    _messageCard->setVisible(state.syncMessage.has_value());
    if (state.syncMessage) {
        _messageLabel->setText(*state.syncMessage);
        const Tone tone = state.syncMessage->contains(QStringLiteral("فشل")) ? Tone::Danger : Tone::Success;
        Tones::apply(_messageCard, tone);
        Tones::apply(_messageLabel, tone);
    }
}

void CloudSyncScreen::_startSync()
{
    startDetached(_performSync(), QStringLiteral("CloudSyncScreen::_performSync"));
}

QCoro::Task<> CloudSyncScreen::_performSync()
{
    CloudSyncNotifier& notifier = _container.notifier(cloudSyncProvider);
    co_await notifier.performSync();
}

void CloudSyncScreen::_showNotice(const CloudSyncNotice& notice)
{
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this))
        messenger->showMessage(notice.text, notice.isError ? Tone::Danger : Tone::Success, notice.durationMs);
}

QCoro::Task<> CloudSyncScreen::_performCloudBackup()
{
    ConfirmOptions options {QStringLiteral("cloudBackup"), tr("نسخ احتياطي للسحابة")};
    options.lines
        = {tr("سيتم حفظ جميع بياناتك في السحابة. هذه الميزة تتطلب تسجيل الدخول."), QString(), tr("هل تريد المتابعة؟")};
    co_await _confirmThenBackUp(options, &CloudSyncNotifier::startCloudBackup);
}

QCoro::Task<> CloudSyncScreen::_performLocalBackup()
{
    ConfirmOptions options {QStringLiteral("localBackup"), tr("نسخ احتياطي محلي")};
    options.lines = {tr("سيتم إنشاء نسخة احتياطية من قاعدة البيانات على جهازك."), QString(), tr("هل تريد المتابعة؟")};
    co_await _confirmThenBackUp(options, &CloudSyncNotifier::startLocalBackup);
}

QCoro::Task<> CloudSyncScreen::_confirmThenBackUp(ConfirmOptions options, BackupStart start)
{
    const QPointer<CloudSyncScreen> self(this);
    options.confirmLabel = tr("نسخ احتياطي");
    const bool confirmed = co_await ConfirmDialog::ask(this, options);
    if (!self || !confirmed)
        co_return;
    CloudSyncNotifier& notifier = _container.notifier(cloudSyncProvider);
    const CloudSyncNotice notice = co_await (notifier.*start)();
    if (self)
        _showNotice(notice);
}

QCoro::Task<> CloudSyncScreen::_restoreBackup()
{
    const QPointer<CloudSyncScreen> self(this);
    ConfirmOptions options {QStringLiteral("restoreBackup"), tr("استعادة من نسخة")};
    options.warning = tr("⚠️ تحذير: سيتم استبدال جميع بياناتك الحالية "
                         "بالبيانات من النسخة الاحتياطية.");
    options.lines = {tr("هذا الإجراء لا يمكن التراجع عنه. هل أنت متأكد؟")};
    options.confirmLabel = tr("استعادة");
    options.tone = Tone::Danger;
    const bool confirmed = co_await ConfirmDialog::ask(this, options);
    if (self && confirmed)
        _showNotice(CloudSyncNotifier::restoreNotice());
}

} // namespace ledrovo
