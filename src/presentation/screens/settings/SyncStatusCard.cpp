/*
 * Builds the card's widgets once and then refills them from each status given to render(). The
 * constructor keeps pointers to the labels and rows that change later, so render() only sets
 * texts, tones and visibility and creates no widgets. CloudSyncNotifier turns the status into
 * wording and an indicator, toneOf() maps the indicator's tone to the kit's, and Tones::apply()
 * puts it on the labels. The rows for the last run and the conflicts start hidden and show only
 * when a status has something for them.
 */
#include "presentation/screens/settings/SyncStatusCard.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/KitWidgets.h"
#include "platform/services/Clock.h"
#include "providers/sync/CloudSyncNotifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// A status row: the icon, the label, and the value at the far end.
QWidget* statusRow(IconName icon, const QString& label, QLabel* value)
{
    // The row has no parent yet. It takes over the value label through its layout, and the card's
    // column takes over the row when it is added, so nothing here is deleted by hand.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(iconLabel(icon, 20));
    layout->addWidget(new QLabel(label));
    layout->addStretch();
    setTextStyle(value, TextStyle::TitleMedium);
    layout->addWidget(value);
    return row;
}

Tone toneOf(SyncIndicatorTone tone)
{
    // Syncing and Offline are states to wait out rather than results, so they share the neutral
    // tone. There is no default branch; a value outside the listed cases falls through to the same
    // neutral tone below.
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
    return Tone::Normal;
}

} // namespace

SyncStatusCard::SyncStatusCard(QWidget* parent)
    : QFrame(parent)
{
    // The same text render() uses for loading, so the card reads correctly before the first status
    // arrives.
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
    // The row widget is kept apart from its value label because hiding the label alone would leave
    // the icon and the title standing.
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
    // As the kit's card: a rounded frame holding the rows in a column without gaps.
    setProperty("card", true);
    // Installing the layout on the card makes the card the parent of each part added below. The
    // order of the list is the order on screen, and hidden parts take no space in the column.
    auto* column = new QVBoxLayout(this);
    setUniformMargins(column, ThemeData::Spacing::extraSmall);
    column->setSpacing(0);
    const QList<QWidget*> parts {head,
                                 divider(),
                                 statusRow(IconName::CloudSync, tr("الاتصال"), _connectionValueLabel),
                                 statusRow(IconName::Sync, tr("آخر مزامنة"), _lastSyncValueLabel),
                                 _lastRunRow,
                                 statusRow(IconName::Info, tr("التغييرات المعلقة"), _pendingValueLabel),
                                 _conflictsRow,
                                 _conflictNotesLabel};
    for (QWidget* part : parts)
        column->addWidget(part);
}

void SyncStatusCard::render(const AsyncValue<SyncStatus>& status)
{
    // Only the indicator's text changes while loading. The other rows keep what the last loaded
    // status put there, so a reload does not blank the card.
    if (status.isLoading()) {
        _indicatorLabel->setText(tr("جاري التحميل..."));
        return;
    }
    // This must come before value() is read below, since a failed status has no value to rely on.
    // The rows again keep their last contents.
    if (status.hasError()) {
        _indicatorLabel->setText(tr("خطأ في تحميل الحالة"));
        Tones::apply(_indicatorLabel, Tone::Danger);
        return;
    }
    const SyncStatus& current = status.value();
    const SyncIndicator indicator = CloudSyncNotifier::indicatorFor(current);
    _indicatorLabel->setText(indicator.text);
    Tones::apply(_indicatorLabel, toneOf(indicator.tone));
    _connectionValueLabel->setText(current.isOnline ? tr("متصل") : tr("غير متصل"));
    Tones::apply(_connectionValueLabel, current.isOnline ? Tone::Success : Tone::Danger);
    // The time is optional and is dereferenced only when set; a device that has never synced gets
    // the fixed text instead.
    _lastSyncValueLabel->setText(current.lastSyncTime
                                     ? CloudSyncNotifier::formatLastSync(*current.lastSyncTime, Clock::now())
                                     : tr("لم تتم المزامنة بعد"));
    _pendingValueLabel->setText(QString::number(current.pendingCount) + tr(" عنصر"));
    // A count of 0 stays neutral, and from 1 upwards the label turns to the warning tone.
    Tones::apply(_pendingValueLabel, current.pendingCount < 1 ? Tone::Normal : Tone::Warning);
    _conflictsRow->setVisible(current.conflictCount > 0);
    _conflictsValueLabel->setText(QString::number(current.conflictCount) + tr(" تعارض"));
    Tones::apply(_conflictsValueLabel, Tone::Danger);
    QStringList notes;
    for (const QString& note : current.conflictNotes)
        notes.append(QStringLiteral("• ") + note);
    _conflictNotesLabel->setText(notes.join(QLatin1Char('\n')));
    // Both conditions are needed. With 2 conflicts and no notes, the row above shows and this
    // label stays hidden; with 0 conflicts, leftover notes stay hidden too.
    _conflictNotesLabel->setVisible(current.conflictCount > 0 && !notes.isEmpty());
    _lastRunRow->setVisible(current.lastResult.has_value());
    // The label keeps its old text when there is no result, which does no harm because the whole
    // row was hidden just above.
    if (current.lastResult) {
        _lastRunValueLabel->setText(CloudSyncNotifier::outcomeText(*current.lastResult));
        Tones::apply(_lastRunValueLabel, current.lastResult->success ? Tone::Success : Tone::Danger);
    }
}

} // namespace ledrovo
