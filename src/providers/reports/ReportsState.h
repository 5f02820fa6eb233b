#pragma once

// What the reports screen holds while it lives: the tab shown, the as-of date, the chosen period and whether
// the period is shown; the dates the statements cover follow from them. Also the quick date chips of the period
// picker. No widgets: tests drive it alone.
//
//     ReportsNotifier reports(Clock::now());
//     reports.choosePeriod(start, end);            // the header now reads "من ... إلى ..."
//     container.read(reportEquationsProvider(reports.dates()));

#include "platform/state/StateNotifier.h"
#include "providers/reports/ReportProviders.h"

#include <QDateTime>

#include <optional>

namespace ledrovo
{

struct ReportsState
{
    enum class Tab
    {
        TrialBalance,
        IncomeStatement,
        BalanceSheet,
    };

    Tab tab = Tab::TrialBalance;
    QDateTime asOfDate;
    std::optional<QDateTime> periodStart {};
    std::optional<QDateTime> periodEnd {};
    bool isPeriodMode = false;

    // The period is shown (and counts) only in period mode with both ends chosen.
    bool showsPeriod() const { return isPeriodMode && periodStart && periodEnd; }

    bool operator==(const ReportsState&) const = default;
};

// The five chips of the period picker, in their order on the sheet.
enum class QuickDate
{
    Today,
    ThisMonth,
    LastMonth,
    ThisYear,
    LastYear,
};

struct QuickDateRange
{
    QDateTime start;
    QDateTime end;

    bool operator==(const QuickDateRange&) const = default;
};

class ReportsNotifier : public StateNotifier<ReportsState>
{
public:
    explicit ReportsNotifier(QDateTime now);

    void selectTab(ReportsState::Tab tab);
    // A single day: the period mode goes off and the chosen period stays for later.
    void chooseDate(QDateTime day);
    void choosePeriod(QDateTime start, QDateTime end);
    // Flips the period mode; turned on with no period chosen, it chooses the as-of month up to the as-of day.
    void togglePeriodMode();

    // "حتى " and the as-of date, or "من " start " إلى " end while the period is shown.
    QString headerText() const;
    // Balances to the end of the as-of day; the income period is the shown period, else the first of January of
    // the as-of year to the as-of day.
    ReportDates dates() const;

    // The chip's start and end for the moment `now`: "now" itself where the chip says so, else 00:00 of the day.
    static QuickDateRange quickDateRange(QuickDate chip, const QDateTime& now);
    // The first day the picker offers.
    static QDate firstPickerDay() { return {2020, 1, 1}; }
    // The day a calendar from `first` to `last` opens on: the wanted day, moved inside that range.
    static QDate dayWithin(const QDate& wanted, const QDate& first, const QDate& last);
};

} // namespace ledrovo
