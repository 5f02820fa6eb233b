/*
 * Shows the state of cloud synchronisation and offers a manual sync and the backup actions, in one
 * page with two toolbars of which one is visible at a time. The constructor builds the cards,
 * applies the layout for the width, and only then listens to three providers, whose values the
 * render methods write into labels kept as members. User actions run as detached coroutines. A
 * sync reports back through the provider state, while the backup actions ask for confirmation
 * first and answer with a snack bar notice. Both sync buttons and the refresh button follow the
 * same syncing flag.
 */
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

namespace
{

// A status row: the icon, the label, and the value at the far end.
QWidget* statusRow(IconName icon, const QString& label, QLabel* value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(iconLabel(icon, 20));
    layout->addWidget(new QLabel(label));
    layout->addStretch();
    // The caller makes the value label and keeps the pointer, so that a later render can change
    // its text and tone. The row only styles and places it.
    setTextStyle(value, TextStyle::TitleMedium);
    layout->addWidget(value);
    return row;
}

QWidget* cardTitle(IconName icon, const QString& title)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(iconLabel(icon, 24));
    auto* label = new QLabel(title);
    setTextStyle(label, TextStyle::TitleMedium);
    layout->addWidget(label);
    layout->addStretch();
    return row;
}

// The widgets in a column with the card's inner margin, so that text does not run into the card's edge.
QWidget* padded(const QList<QWidget*>& widgets)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    setUniformMargins(column, ThemeData::Spacing::medium);
    column->setSpacing(ThemeData::Spacing::small);
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    return box;
}

Tone toneOf(SyncIndicatorTone tone)
{
    // The switch names each tone and has no default, so a compiler that warns about unhandled
    // enumerators can point here when one is added.
    switch (tone) {
    case SyncIndicatorTone::Synced:
        return Tone::Success;
    case SyncIndicatorTone::Pending:
        return Tone::Warning;
    case SyncIndicatorTone::Conflicts:
        return Tone::Danger;
    case SyncIndicatorTone::Syncing:
    case SyncIndicatorTone::Offline:
        return Tone::Normal;
    }
    // Reached only by a value outside the enumerators above.
    return Tone::Normal;
}

} // namespace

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
    // The slot does not wait for the sync. It starts the coroutine detached under a name, and the
    // result arrives later through the cloudSyncProvider listener. The toolbar button, the F5
    // shortcut and the button in the actions card start it the same way.
    connect(refresh, &QToolButton::clicked, this, [this] {
        startDetached(_performSync(), QStringLiteral("CloudSyncScreen::_performSync"));
    });
    _page->addAction(refresh);

    // Wide windows: back, the title, and the sync button that turns into a spinner while this screen syncs.
    // Not named "…BackButton": the router still gives the narrow layout's app bar its own back button.
    auto* back = new ToolbarButton(IconName::ArrowBack, tr("رجوع"), [this] { _router.pop(); });
    back->setObjectName(QStringLiteral("backToolbarButton"));
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("toolbarTitleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    setTextStyle(titleLabel, TextStyle::TitleMedium);
    _toolbarSyncButton = new BusyButton(syncLabel, IconName::Sync);
    _toolbarSyncButton->setObjectName(QStringLiteral("toolbarSyncButton"));
    _toolbarSyncButton->setToolTip(syncTip);
    connect(_toolbarSyncButton, &QPushButton::clicked, this, [this] {
        startDetached(_performSync(), QStringLiteral("CloudSyncScreen::_performSync"));
    });
    _desktopBar = new DesktopToolbar({back}, titleLabel, {_toolbarSyncButton});
    // With the width ignored, the bar's title and buttons add nothing to the page's minimum width,
    // so they do not stop the window from being made narrow. The height stays at the bar's own
    // hint.
    _desktopBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The key works wherever the focus is in this screen's window, not just when the screen itself
    // has it.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        startDetached(_performSync(), QStringLiteral("CloudSyncScreen::_performSync"));
    });

    _content = new QWidget;
    _content->setObjectName(QStringLiteral("cloudSyncContent"));
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    // The elements of a braced list are evaluated from left to right, so the builders run in the
    // order in which the cards stand on the page. Each also sets the label and button members that
    // the render methods write to.
    for (QWidget* part : {_buildStatusCard(),
                          _buildMessageCard(),
                          _buildPendingCard(),
                          _buildActionsCard(),
                          _buildBackupSection(),
                          _buildInfoCard()})
        column->addWidget(part);
    column->addStretch();
    auto* centred = new QWidget;
    _centring = new QHBoxLayout(centred);
    // No alignment is given: a widget that reaches its maximum width is then centred in its cell,
    // so changing that maximum in _applyLayout is enough to switch between the two layouts.
    _centring->addWidget(_content);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(_desktopBar);
    bodyLayout->addWidget(scrollingPage(centred), 1);
    _page->setBody(body);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
    // Needs the page, the desktop bar, the content and the centring layout, so it comes after all
    // of them. It also sets _isDesktop, which resizeEvent compares against.
    _applyLayout();

    // The listeners come last because their callbacks write to widgets made above. Registered
    // earlier, a callback could meet a label that does not exist yet.
    _container.listen(
        syncStatusProvider, this, [this](const AsyncValue<SyncStatus>& status) { _renderStatus(status); }, true);
    _container.listen(
        pendingSyncCountProvider, this, [this](const AsyncValue<qint64>& count) { _renderPending(count); }, true);
    // The previous flag lives behind a shared pointer because the lambda's own captures are const,
    // and so that copies of the lambda see the same flag. For the states false, true, false the
    // status is read again once, at the last one; a state that changes only the message leaves it
    // alone.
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
    // A resize sends many events; the layout is applied again only when the width crosses from one
    // mode to the other.
    if (ResponsiveContext::of(this).useDesktopLayout() != _isDesktop)
        _applyLayout();
}

void CloudSyncScreen::_applyLayout()
{
    _isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    // The app bar and the desktop bar are always set to opposite visibility, so the title and the
    // sync action appear once.
    _page->setAppBarVisible(!_isDesktop);
    _desktopBar->setVisible(_isDesktop);
    // Wide: a column of at most 800 pixels in the middle with a wide margin; narrow: the whole width.
    _content->setMaximumWidth(_isDesktop ? contentMaximumWidthPixels : QWIDGETSIZE_MAX);
    // These margins lie outside the content's maximum width, so they do not eat into the column.
    // Above, QWIDGETSIZE_MAX is Qt's default maximum and lifts the limit again when the window
    // turns narrow.
    setUniformMargins(_centring, _isDesktop ? ThemeData::Spacing::extraLarge : ThemeData::Spacing::large);
}

QWidget* CloudSyncScreen::_buildStatusCard()
{
    _indicatorLabel = new QLabel(tr("جاري التحميل..."));
    _indicatorLabel->setObjectName(QStringLiteral("statusIndicatorLabel"));
    auto* head = new QWidget;
    auto* headLayout = new QHBoxLayout(head);
    headLayout->addWidget(iconLabel(IconName::CloudSync, 32));
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(tr("حالة المزامنة"));
    setTextStyle(title, TextStyle::TitleMedium);
    titles->addWidget(title);
    titles->addWidget(_indicatorLabel);
    headLayout->addLayout(titles);
    headLayout->addStretch();

    _connectionValueLabel = new QLabel;
    _connectionValueLabel->setObjectName(QStringLiteral("connectionValueLabel"));
    _lastSyncValueLabel = new QLabel;
    _lastSyncValueLabel->setObjectName(QStringLiteral("lastSyncValueLabel"));
    _pendingValueLabel = new QLabel;
    _pendingValueLabel->setObjectName(QStringLiteral("pendingValueLabel"));
    _conflictsValueLabel = new QLabel;
    _conflictsValueLabel->setObjectName(QStringLiteral("conflictsValueLabel"));
    _conflictsRow = statusRow(IconName::Warning, tr("التعارضات"), _conflictsValueLabel);
    // Hidden explicitly, so that showing the card does not show the row with it. It stays hidden
    // until a status with conflicts calls setVisible; the notes and the last run's row work the
    // same way.
    _conflictsRow->hide();
    _conflictNotesLabel = new QLabel;
    _conflictNotesLabel->setObjectName(QStringLiteral("conflictNotesLabel"));
    _conflictNotesLabel->setWordWrap(true);
    _conflictNotesLabel->hide();
    // How the last run ended, whoever started it (the periodic run, the dashboard, this screen).
    // Its text can be long (a failure and the count waiting): it takes a line of its own under the row's title.
    _lastRunValueLabel = new QLabel;
    _lastRunValueLabel->setObjectName(QStringLiteral("lastRunValueLabel"));
    _lastRunValueLabel->setWordWrap(true);
    _lastRunRow = new QWidget;
    auto* lastRunLayout = new QVBoxLayout(_lastRunRow);
    auto* lastRunTitle = new QHBoxLayout;
    lastRunTitle->addWidget(iconLabel(IconName::CloudDone, 20));
    lastRunTitle->addWidget(new QLabel(tr("نتيجة آخر مزامنة")));
    lastRunTitle->addStretch();
    lastRunLayout->addLayout(lastRunTitle);
    lastRunLayout->addWidget(_lastRunValueLabel);
    _lastRunRow->hide();
    return card({head,
                 divider(),
                 statusRow(IconName::CloudSync, tr("الاتصال"), _connectionValueLabel),
                 statusRow(IconName::Sync, tr("آخر مزامنة"), _lastSyncValueLabel),
                 _lastRunRow,
                 statusRow(IconName::Info, tr("التغييرات المعلقة"), _pendingValueLabel),
                 _conflictsRow,
                 _conflictNotesLabel});
}

QWidget* CloudSyncScreen::_buildMessageCard()
{
    _messageLabel = new QLabel;
    _messageLabel->setObjectName(QStringLiteral("syncMessageLabel"));
    _messageLabel->setWordWrap(true);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("syncMessageCloseButton"));
    close->setText(QStringLiteral("×"));
    // The button clears the message in the notifier and does not hide the card itself. The card
    // disappears when _renderState sees a state without a message, so the two cannot disagree.
    connect(close, &QToolButton::clicked, this, [this] { _container.notifier(cloudSyncProvider).clearMessage(); });
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(_messageLabel, 1);
    layout->addWidget(close);
    _messageCard = card({row}, Tone::Success);
    _messageCard->hide();
    return _messageCard;
}

QWidget* CloudSyncScreen::_buildPendingCard()
{
    _pendingTextLabel = new QLabel(tr("جاري التحميل..."));
    _pendingTextLabel->setObjectName(QStringLiteral("pendingTextLabel"));
    _pendingTextLabel->setWordWrap(true);
    _pendingProgressBar = new QProgressBar;
    // An empty range turns the bar into a moving busy indicator, as there is no known share of the
    // work to show.
    _pendingProgressBar->setRange(0, 0);
    _pendingProgressBar->setTextVisible(false);
    _pendingProgressBar->hide();
    return card({cardTitle(IconName::Info, tr("التغييرات المعلقة")), padded({_pendingTextLabel, _pendingProgressBar})});
}

QWidget* CloudSyncScreen::_buildActionsCard()
{
    _syncButton = new BusyButton(tr("مزامنة الآن"), IconName::Sync);
    // This text replaces the label while the button is busy, which _renderState controls. The
    // toolbar's button is switched by the listener in the constructor.
    _syncButton->setBusyText(tr("جاري المزامنة..."));
    _syncButton->setObjectName(QStringLiteral("syncNowButton"));
    connect(_syncButton, &QPushButton::clicked, this, [this] {
        startDetached(_performSync(), QStringLiteral("CloudSyncScreen::_performSync"));
    });
    return card({cardTitle(IconName::Sync, tr("إجراءات المزامنة")), _syncButton});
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
    // The three tiles differ in words, tone and the coroutine they start; the chevron is the part
    // they share.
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
    return card({cardTitle(IconName::Backup, tr("النسخ الاحتياطي")), cloud, divider(), local, divider(), restore});
}

QWidget* CloudSyncScreen::_buildInfoCard()
{
    // The interval is written into the sentence and not read from a setting, so the text must be
    // changed by hand if the periodic run changes.
    auto* text
        = new QLabel(tr("تتم المزامنة تلقائياً كل 5 دقائق عند الاتصال بالإنترنت. يمكنك أيضاً المزامنة يدوياً في أي وقت."));
    text->setWordWrap(true);
    return card({cardTitle(IconName::Info, tr("معلومات المزامنة")), padded({text})});
}

void CloudSyncScreen::_renderStatus(const AsyncValue<SyncStatus>& status)
{
    // While loading, only the indicator's text changes. The rows below keep the figures of the
    // last status, so a reload does not blank the card.
    if (status.isLoading()) {
        _indicatorLabel->setText(tr("جاري التحميل..."));
        return;
    }
    if (status.hasError()) {
        _indicatorLabel->setText(tr("خطأ في تحميل الحالة"));
        Tones::apply(_indicatorLabel, Tone::Danger);
        return;
    }
    // Read only after the loading and error cases have returned, since neither of them has a
    // current status to show.
    const SyncStatus& current = status.value();
    const SyncIndicator indicator = CloudSyncNotifier::indicatorFor(current);
    _indicatorLabel->setText(indicator.text);
    Tones::apply(_indicatorLabel, toneOf(indicator.tone));
    _connectionValueLabel->setText(current.isOnline ? tr("متصل") : tr("غير متصل"));
    Tones::apply(_connectionValueLabel, current.isOnline ? Tone::Success : Tone::Danger);
    // The time is empty until a first sync is recorded. Otherwise the formatter is given the
    // moment of this render, so the text is brought up to date only when a status is rendered
    // again.
    _lastSyncValueLabel->setText(current.lastSyncTime
                                     ? CloudSyncNotifier::formatLastSync(*current.lastSyncTime, Clock::now())
                                     : tr("لم تتم المزامنة بعد"));
    _pendingValueLabel->setText(QString::number(current.pendingCount) + tr(" عنصر"));
    // A count of 0 gives the normal tone, a count of 3 the warning tone.
    Tones::apply(_pendingValueLabel, current.pendingCount < 1 ? Tone::Normal : Tone::Warning);
    _conflictsRow->setVisible(current.conflictCount > 0);
    _conflictsValueLabel->setText(QString::number(current.conflictCount) + tr(" تعارض"));
    Tones::apply(_conflictsValueLabel, Tone::Danger);
    // Each note becomes a line of its own with a bullet, so two notes give two lines in the one
    // label. Notes are shown only together with a conflict count above 0, and an empty list hides
    // the label so that it leaves no gap.
    QStringList notes;
    for (const QString& note : current.conflictNotes)
        notes.append(QStringLiteral("• ") + note);
    _conflictNotesLabel->setText(notes.join(QLatin1Char('\n')));
    _conflictNotesLabel->setVisible(current.conflictCount > 0 && !notes.isEmpty());
    // The row's visibility follows the optional, and the text is touched only when there is a
    // result. A hidden row may therefore still hold the words of an earlier run.
    _lastRunRow->setVisible(current.lastResult.has_value());
    if (current.lastResult) {
        _lastRunValueLabel->setText(CloudSyncNotifier::outcomeText(*current.lastResult));
        Tones::apply(_lastRunValueLabel, current.lastResult->success ? Tone::Success : Tone::Danger);
    }
}

void CloudSyncScreen::_renderPending(const AsyncValue<qint64>& count)
{
    // Hidden first, so that each early return below leaves the bar hidden. Only the last path,
    // with at least one change waiting, shows it again.
    _pendingProgressBar->hide();
    if (count.isLoading()) {
        _pendingTextLabel->setText(tr("جاري التحميل..."));
        return;
    }
    if (count.hasError()) {
        _pendingTextLabel->setText(tr("خطأ في تحميل الحالة"));
        return;
    }
    // A count of 0 reads as all changes synced, in the success tone; a count of 5 goes on to the
    // sentence below, with 5 in the place of %1.
    if (count.value() < 1) {
        _pendingTextLabel->setText(tr("جميع التغييرات متزامنة"));
        Tones::apply(_pendingTextLabel, Tone::Success);
        return;
    }
    _pendingTextLabel->setText(tr("لديك %1 تغيير ينتظر المزامنة مع الخادم.").arg(count.value()));
    Tones::apply(_pendingTextLabel, Tone::Normal);
    _pendingProgressBar->show();
}

void CloudSyncScreen::_renderState(const CloudSyncState& state)
{
    _syncButton->setBusy(state.isSyncing);
    // The card is visible exactly when the state carries a message, so the notifier alone decides
    // when it appears and goes.
    _messageCard->setVisible(state.syncMessage.has_value());
    if (state.syncMessage) {
        _messageLabel->setText(*state.syncMessage);
        // The tone is read from the wording: a message containing this word, "failed", is shown as
        // a danger and any other as a success. The notifier's failure messages must keep the word
        // for the colour to match.
        const Tone tone = state.syncMessage->contains(QStringLiteral("فشل")) ? Tone::Danger : Tone::Success;
        Tones::apply(_messageCard, tone);
        Tones::apply(_messageLabel, tone);
    }
}

QCoro::Task<> CloudSyncScreen::_performSync()
{
    // Nothing of the screen is used after the await, so no guard pointer is needed here, unlike in
    // the backup methods. The outcome reaches the page through the listener.
    CloudSyncNotifier& notifier = _container.notifier(cloudSyncProvider);
    co_await notifier.performSync();
}

void CloudSyncScreen::_showNotice(const CloudSyncNotice& notice)
{
    // Without a messenger for this widget the notice is dropped silently.
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this))
        messenger->showMessage(notice.text, notice.isError ? Tone::Danger : Tone::Success, notice.durationMs);
}

QCoro::Task<> CloudSyncScreen::_performCloudBackup()
{
    // The coroutine can outlive the screen, for instance when the user leaves while the dialog is
    // open. The guarded pointer becomes null when the screen is destroyed and is held in the
    // coroutine's own frame, so it can still be asked afterwards.
    const QPointer<CloudSyncScreen> self(this);
    ConfirmOptions options {QStringLiteral("cloudBackup"), tr("نسخ احتياطي للسحابة")};
    options.lines
        = {tr("سيتم حفظ جميع بياناتك في السحابة. هذه الميزة تتطلب تسجيل الدخول."), QString(), tr("هل تريد المتابعة؟")};
    options.confirmLabel = tr("نسخ احتياطي");
    const bool confirmed = co_await ConfirmDialog::ask(this, options);
    // Checked before any member is used: _container is reached through this, which is no longer
    // valid once the screen is gone. A refused dialog ends here too, before the notifier is
    // called.
    if (!self || !confirmed)
        co_return;
    CloudSyncNotifier& notifier = _container.notifier(cloudSyncProvider);
    const CloudSyncNotice notice = co_await notifier.startCloudBackup();
    // The screen is checked again because it may have gone during the second await. The backup
    // call has already ended by then, so only its notice is lost.
    if (self)
        _showNotice(notice);
}

QCoro::Task<> CloudSyncScreen::_performLocalBackup()
{
    // The same two checks as in _performCloudBackup: one after the dialog, before the container is
    // used, and one after the backup, before the notice.
    const QPointer<CloudSyncScreen> self(this);
    ConfirmOptions options {QStringLiteral("localBackup"), tr("نسخ احتياطي محلي")};
    options.lines = {tr("سيتم إنشاء نسخة احتياطية من قاعدة البيانات على جهازك."), QString(), tr("هل تريد المتابعة؟")};
    options.confirmLabel = tr("نسخ احتياطي");
    const bool confirmed = co_await ConfirmDialog::ask(this, options);
    if (!self || !confirmed)
        co_return;
    CloudSyncNotifier& notifier = _container.notifier(cloudSyncProvider);
    const CloudSyncNotice notice = co_await notifier.startLocalBackup();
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
    // One check is enough here, as nothing is awaited after the dialog.
    if (self && confirmed)
        _showNotice(CloudSyncNotifier::restoreNotice());
}

} // namespace ledrovo
