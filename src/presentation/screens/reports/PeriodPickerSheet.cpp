/*
 * Lets the user choose the day or the period that the reports cover. The constructor builds both
 * modes at once, a calendar and a pair of date fields, and keeps them in a stack. Changes to the
 * mode or the fields go into _start, _end and _isPeriodMode, after which _refresh brings the
 * widgets into line. A choice leaves through dateChosen or periodChosen; the fields' days wait for
 * the apply button, while a calendar click is sent at once.
 */
#include "presentation/screens/reports/PeriodPickerSheet.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Chips.h"
#include "gui/ui/DatePickerDialog.h"
#include "gui/ui/Icons.h"
#include "kit/KitWidgets.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

const QString fieldDatePattern = QString::fromLatin1(Formatters::dayPattern);

// The label stands on the first line and the day on the second, with dashes while no day is set.
QString fieldText(const QString& label, const std::optional<QDateTime>& day)
{
    return label + QStringLiteral("\n") + (day ? Formatters::dateTime(*day, fieldDatePattern) : QStringLiteral("---"));
}

} // namespace

PeriodPickerSheet::PeriodPickerSheet(const ReportsState& state, QWidget* parent)
    : QWidget(parent)
    , _start(state.periodStart)
    , _end(state.periodEnd)
    , _isPeriodMode(state.isPeriodMode)
{
    setObjectName(QStringLiteral("periodPickerSheet"));
    auto* title = new QLabel(tr("اختر التاريخ"));
    setTextStyle(title, TextStyle::TitleMedium);
    _modeChips = new ChoiceChips({tr("تاريخ"), tr("فترة")});
    _modeChips->setObjectName(QStringLiteral("pickerModeChips"));
    // Set before the signal is connected: a change reported now would reach _refresh, which uses
    // widgets that are created further down.
    _modeChips->setSelectedIndex(_isPeriodMode ? 1 : 0);
    connect(_modeChips, &ChoiceChips::selectedIndexChanged, this, [this](int index) { setPeriodMode(index == 1); });
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(_modeChips);

    auto* chipsRow = new QHBoxLayout;
    chipsRow->setSpacing(ThemeData::Spacing::small);
    const QList<std::tuple<QuickDate, QString, QString>> chips {
        {QuickDate::Today, tr("اليوم"), QStringLiteral("todayChip")},
        {QuickDate::ThisMonth, tr("هذا الشهر"), QStringLiteral("thisMonthChip")},
        {QuickDate::LastMonth, tr("الشهر الماضي"), QStringLiteral("lastMonthChip")},
        {QuickDate::ThisYear, tr("هذه السنة"), QStringLiteral("thisYearChip")},
        {QuickDate::LastYear, tr("السنة الماضية"), QStringLiteral("lastYearChip")},
    };
    for (const auto& [quickDate, label, name] : chips) {
        auto* chip = new Chip(label);
        // The chips act as plain buttons, so none stays marked after a click.
        chip->setCheckable(false);
        chip->setObjectName(name);
        connect(chip, &QPushButton::clicked, this, [this, quickDate] { applyQuickDate(quickDate); });
        chipsRow->addWidget(chip);
    }
    chipsRow->addStretch();

    // One date: a calendar from the first offered day to today, opened on the as-of day (moved inside).
    const QDate first = ReportsNotifier::firstPickerDay();
    const QDate today = Clock::now().date();
    _calendar = new QCalendarWidget;
    _calendar->setObjectName(QStringLiteral("reportCalendar"));
    _calendar->setDateRange(first, today);
    _calendar->setSelectedDate(ReportsNotifier::dayWithin(state.asOfDate.date(), first, today));
    _calendar->setFixedHeight(300);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The signal is clicked, not a change of selection, so moving through the days with the
    // keyboard does not send a choice.
    connect(_calendar, &QCalendarWidget::clicked, this, [this](QDate day) { emit dateChosen(day.startOfDay()); });

    // A period: the two fields and "تطبيق".
    _startButton = new QPushButton;
    _startButton->setObjectName(QStringLiteral("periodStartButton"));
    _startButton->setIcon(Icons::icon(IconName::Calendar));
    _endButton = new QPushButton;
    _endButton->setObjectName(QStringLiteral("periodEndButton"));
    _endButton->setIcon(Icons::icon(IconName::Calendar));
    connect(_startButton, &QPushButton::clicked, this, [this] {
        startDetached(pickStart(), QStringLiteral("PeriodPickerSheet::pickStart"));
    });
    connect(_endButton, &QPushButton::clicked, this, [this] {
        startDetached(pickEnd(), QStringLiteral("PeriodPickerSheet::pickEnd"));
    });
    _applyButton = new QPushButton(tr("تطبيق"));
    _applyButton->setObjectName(QStringLiteral("applyPeriodButton"));
    // The button is disabled while a day is missing, and the test here also protects the two
    // dereferences.
    connect(_applyButton, &QPushButton::clicked, this, [this] {
        if (_start && _end)
            emit periodChosen(*_start, *_end);
    });
    auto* period = new QWidget;
    auto* periodLayout = new QVBoxLayout(period);
    auto* fields = new QHBoxLayout;
    fields->addWidget(_startButton);
    fields->addWidget(_endButton);
    periodLayout->addLayout(fields);
    periodLayout->addWidget(_applyButton);
    periodLayout->addStretch();

    // The order matters: _refresh shows page 0 for one date and page 1 for a period, the same
    // indexes as the mode chips.
    _modes = new QStackedWidget;
    _modes->addWidget(_calendar);
    _modes->addWidget(period);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    layout->setSpacing(ThemeData::Spacing::medium);
    layout->addLayout(titleRow);
    layout->addLayout(chipsRow);
    layout->addWidget(_modes);
    // Comes last because it sets texts and states on the stack and the buttons, which must all
    // exist by now.
    _refresh();
}

// Serves both a click on the mode chips and a call from code; in the second case setting the index
// brings the chips into step. The days in the fields are kept when the mode changes.
void PeriodPickerSheet::setPeriodMode(bool isPeriodMode)
{
    _isPeriodMode = isPeriodMode;
    _modeChips->setSelectedIndex(isPeriodMode ? 1 : 0);
    _refresh();
}

// What a chip does depends on the mode. For one date the end of its range is the chosen day, so a
// range from 1 to 31 January gives 31 January. For a period the whole range is sent at once,
// except for Today.
void PeriodPickerSheet::applyQuickDate(QuickDate chip)
{
    const QuickDateRange range = ReportsNotifier::quickDateRange(chip, Clock::now());
    if (!_isPeriodMode) {
        emit dateChosen(range.end);
        return;
    }
    if (chip == QuickDate::Today) {
        // Today fills both fields and waits for "تطبيق".
        _start = range.start;
        _end = range.end;
        _refresh();
        return;
    }
    emit periodChosen(range.start, range.end);
}

// Offers the days from the first picker day to today, opening on the present start, or on today
// when none is set.
QCoro::Task<> PeriodPickerSheet::pickStart()
{
    // The sheet can be deleted while the dialog is open. The guard lives in the coroutine and
    // turns null then, so it must be tested before any member is used again. A dialog left without
    // a day changes nothing.
    QPointer<PeriodPickerSheet> self(this);
    const QDate first = ReportsNotifier::firstPickerDay();
    const QDate last = Clock::now().date();
    const QDate initial = ReportsNotifier::dayWithin(_start.value_or(Clock::now()).date(), first, last);
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, initial, first, last);
    if (!self || !picked)
        co_return;
    _start = picked->startOfDay();
    _refresh();
}

// The chosen start limits the days offered: with a start on 10 March and today 20 March, the
// dialog runs from 10 to 20 March. Without a start it begins at the first picker day.
QCoro::Task<> PeriodPickerSheet::pickEnd()
{
    QPointer<PeriodPickerSheet> self(this);
    const QDate last = Clock::now().date();
    const QDate first = ReportsNotifier::dayWithin(
        _start ? _start->date() : ReportsNotifier::firstPickerDay(), ReportsNotifier::firstPickerDay(), last);
    // An earlier end may lie before the start chosen since, so it is moved into the offered days
    // before the dialog opens on it.
    const QDate initial = ReportsNotifier::dayWithin(_end.value_or(Clock::now()).date(), first, last);
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, initial, first, last);
    if (!self || !picked)
        co_return;
    _end = picked->startOfDay();
    _refresh();
}

// Must follow each change to the mode or to either day, as the widgets do not watch these members
// themselves.
void PeriodPickerSheet::_refresh()
{
    _modes->setCurrentIndex(_isPeriodMode ? 1 : 0);
    _startButton->setText(fieldText(tr("من"), _start));
    _endButton->setText(fieldText(tr("إلى"), _end));
    _applyButton->setEnabled(_start && _end);
}

} // namespace ledrovo
