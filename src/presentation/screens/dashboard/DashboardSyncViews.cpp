/*
 * Turns a snapshot of the sync state into widgets for the two dashboard layouts. The three views
 * that take an AsyncValue settle loading and error first and read the value after that, while the
 * sheet's content takes a status already read. Widgets are returned without a parent, so the
 * caller has to place them in a layout or delete them. Nothing here watches the state: a widget
 * goes on showing the snapshot it was built from until the caller replaces it.
 */
#include "presentation/screens/dashboard/DashboardSyncViews.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/KitWidgets.h"
#include "platform/services/Clock.h"
#include "presentation/widgets/dashboard/DashboardTexts.h"
#include "providers/sync/CloudSyncNotifier.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace DashboardSyncViews
{

namespace
{

// The context has to match the one in the translation files; Qt returns the Arabic source text
// itself when it finds no translation.
QString dashboardSyncViewsText(const char* text)
{
    return QCoreApplication::translate("DashboardScreen", text);
}

QWidget* spinner(int sizePixels)
{
    auto* spinner = new CircularProgressIndicator;
    spinner->setFixedSize(sizePixels, sizePixels);
    return spinner;
}

// Being offline outranks a run in progress: with isOnline false and isSyncing true the icon is
// CloudOff.
IconName stateIcon(const SyncStatus& sync)
{
    return !sync.isOnline ? IconName::CloudOff : sync.isSyncing ? IconName::Sync : IconName::CloudDone;
}

} // namespace

QLabel* smallText(const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    setTextStyle(label, TextStyle::BodySmall);
    return label;
}

QWidget* indicator(const AsyncValue<SyncStatus>& status, QObject* context, std::function<void()> showSheet)
{
    // Loading and error return early because the code below needs a value to read. Both give a
    // plain widget without a click, so the sheet cannot be opened from them.
    if (status.isLoading())
        return spinner(24);
    if (status.hasError())
        return iconLabel(IconName::ErrorOutline, 24, AppTheme::current().danger.foreground);
    const SyncStatus sync = status.value();
    const ThemeData& theme = AppTheme::current();
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("syncIndicatorButton"));
    button->setIcon(
        Icons::icon(stateIcon(sync), IconStyle::Outlined, sync.isOnline ? QColor() : theme.warning.foreground));
    // The icon alone does not say what waits: the tip gives the state and the counts of the sheet it opens.
    QStringList tip {sync.isSyncing      ? dashboardSyncViewsText("جاري المزامنة...")
                         : sync.isOnline ? dashboardSyncViewsText("متصل")
                                         : dashboardSyncViewsText("غير متصل")};
    // A count of zero adds no line. Online with 3 pending entries, no conflicts and no earlier
    // run, the tip has two lines: the state and the pending count.
    if (sync.pendingCount > 0)
        tip << dashboardSyncViewsText("قيود معلقة: ") + QString::number(sync.pendingCount);
    if (sync.conflictCount > 0)
        tip << dashboardSyncViewsText("تعارضات: ") + QString::number(sync.conflictCount);
    // How the last run ended (the one this button started, once it finished) closes the tip.
    if (sync.lastResult)
        tip << CloudSyncNotifier::outcomeText(*sync.lastResult);
    button->setToolTip(tip.join(QLatin1Char('\n')));
    if (sync.pendingCount > 0 || sync.conflictCount > 0) {
        // The dot on the icon's corner: red with a conflict, amber with changes waiting.
        button->setProperty("dot", sync.conflictCount >= 1 ? QStringLiteral("conflict") : QStringLiteral("pending"));
        // A tool button shows its icon alone by default, so without this style the dot set as its
        // text would stay invisible.
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setText(QStringLiteral("●"));
        Tones::apply(button, sync.conflictCount >= 1 ? Tone::Danger : Tone::Warning);
    }
    // Applied after the dot's tone, so a failed last run asks for Danger even where changes are
    // merely waiting. With 2 pending, no conflict and a failed run, the tone asked for last is
    // Danger while the "dot" property stays "pending".
    if (sync.lastResult && !sync.lastResult->success)
        Tones::apply(button, Tone::Danger);
    // With `context` as the receiver, Qt drops the connection when that object is destroyed, and
    // the callback can no longer run on a screen that is gone.
    QObject::connect(button, &QToolButton::clicked, context, std::move(showSheet));
    return button;
}

QWidget* sheetContent(const SyncStatus& sync, QObject* context, std::function<void()> syncNow)
{
    const ThemeData& theme = AppTheme::current();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("syncSheet"));
    auto* column = new QVBoxLayout(content);
    auto* state = new QHBoxLayout;
    state->addWidget(iconLabel(sync.isOnline ? IconName::CloudDone : IconName::CloudOff,
                               24,
                               sync.isOnline ? theme.success.foreground : theme.warning.foreground));
    state->addWidget(new QLabel(sync.isOnline ? dashboardSyncViewsText("متصل") : dashboardSyncViewsText("غير متصل")));
    state->addStretch();
    column->addLayout(state);
    column->addWidget(smallText(dashboardSyncViewsText("قيود معلقة: ") + QString::number(sync.pendingCount),
                                QStringLiteral("pendingCountLabel")));
    column->addWidget(smallText(dashboardSyncViewsText("تعارضات: ") + QString::number(sync.conflictCount),
                                QStringLiteral("conflictCountLabel")));
    // Both the time and the outcome are optional: before there is a first sync to tell of, their
    // rows are left out instead of shown empty.
    if (sync.lastSyncTime)
        column->addWidget(smallText(dashboardSyncViewsText("آخر مزامنة: ")
                                        + DashboardTexts::elapsed(*sync.lastSyncTime, Clock::now()),
                                    QStringLiteral("lastSyncLabel")));
    if (sync.lastResult) {
        QLabel* outcome = smallText(CloudSyncNotifier::outcomeText(*sync.lastResult), QStringLiteral("lastRunLabel"));
        outcome->setWordWrap(true);
        Tones::apply(outcome, sync.lastResult->success ? Tone::Success : Tone::Danger);
        column->addWidget(outcome);
    }
    auto* syncNowButton = new QPushButton(Icons::icon(IconName::Sync), dashboardSyncViewsText("مزامنة الآن"));
    syncNowButton->setObjectName(QStringLiteral("syncNowButton"));
    // Follows the connection as it was when the sheet was built; a change while the sheet is open
    // does not reach this button.
    syncNowButton->setEnabled(sync.isOnline);
    // The callback runs before the sheet closes, so it should start the work and return: a
    // blocking one would keep the sheet on screen. The sheet is looked up at the click because
    // this content is built before it is placed in one, and the test for null covers content shown
    // elsewhere.
    QObject::connect(syncNowButton, &QPushButton::clicked, context, [syncNow = std::move(syncNow), syncNowButton] {
        syncNow();
        if (BottomSheet* sheet = BottomSheet::of(syncNowButton))
            sheet->close();
    });
    column->addWidget(syncNowButton);
    return content;
}

// Icon and word are chosen separately: the icon's colour follows the connection alone, while the
// word can also tell of a failed run.
QWidget* toolbarStatus(const AsyncValue<SyncStatus>& status)
{
    const ThemeData& theme = AppTheme::current();
    if (status.isLoading())
        return spinner(16);
    if (status.hasError())
        return iconLabel(IconName::ErrorOutline, 16, theme.danger.foreground);
    const SyncStatus sync = status.value();
    const QColor color = sync.isOnline ? theme.success.foreground : theme.warning.foreground;
    const bool lastRunFailed = sync.lastResult && !sync.lastResult->success;
    // The first match wins: syncing, offline, failed, online. Offline after a failed run therefore
    // reads as offline, since the missing connection is the present state and the failure is left
    // to the tip.
    const QString text = sync.isSyncing ? dashboardSyncViewsText("جاري المزامنة...")
        : !sync.isOnline                ? dashboardSyncViewsText("غير متصل")
        : lastRunFailed                 ? dashboardSyncViewsText("فشلت المزامنة")
                                        : dashboardSyncViewsText("متصل");
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(iconLabel(stateIcon(sync), 16, color));
    QLabel* label = smallText(text, QStringLiteral("toolbarSyncLabel"));
    if (sync.lastResult)
        label->setToolTip(CloudSyncNotifier::outcomeText(*sync.lastResult));
    // The same conditions that lead to the failure word above, so the label turns red just when it
    // says so. Change the two together.
    if (lastRunFailed && !sync.isSyncing && sync.isOnline)
        Tones::apply(label, Tone::Danger);
    layout->addWidget(label);
    return holder;
}

// The branches share one object name, so the label is found under it in whatever state it was
// built. A run in progress or a failed one makes no difference here; the word tells of the
// connection alone.
QWidget* statusBarWord(const AsyncValue<SyncStatus>& status)
{
    if (status.isLoading())
        return smallText(QStringLiteral("..."), QStringLiteral("statusBarSyncLabel"));
    if (status.hasError())
        return smallText(dashboardSyncViewsText("خطأ"), QStringLiteral("statusBarSyncLabel"));
    const bool isOnline = status.value().isOnline;
    QLabel* label = smallText(QStringLiteral("● ")
                                  + (isOnline ? dashboardSyncViewsText("متصل") : dashboardSyncViewsText("غير متصل")),
                              QStringLiteral("statusBarSyncLabel"));
    Tones::apply(label, isOnline ? Tone::Success : Tone::Warning);
    return label;
}

} // namespace DashboardSyncViews

} // namespace ledrovo
