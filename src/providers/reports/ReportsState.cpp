/*
 * Holds what is selected on the reports screen and derives the header text and the statement dates
 * from it. Each change copies the current state, edits the copy and passes it whole to setState.
 * The header and the dates both branch on showsPeriod, so they describe the same choice, and both
 * dereference the period's ends after it, so it may be true only when both are set. The quick
 * ranges and the day limit depend on their arguments alone.
 */
#include "providers/reports/ReportsState.h"

#include "platform/text/Formatters.h"

#include <QCoreApplication>

#include <algorithm>

namespace ledrovo
{

namespace
{

const QString headerDatePattern = QStringLiteral("d MMMM yyyy");

QString reportsStateText(const char* text)
{
    return QCoreApplication::translate("ReportsScreen", text);
}

} // namespace

ReportsNotifier::ReportsNotifier(QDateTime now)
    : StateNotifier(ReportsState {.asOfDate = std::move(now)})
{
}

void ReportsNotifier::selectTab(ReportsState::Tab tab)
{
    ReportsState next = state();
    next.tab = tab;
    setState(std::move(next));
}

void ReportsNotifier::chooseDate(QDateTime day)
{
    ReportsState next = state();
    next.asOfDate = std::move(day);
    // The period itself is left in the state, so togglePeriodMode can bring it back later.
    next.isPeriodMode = false;
    setState(std::move(next));
}

void ReportsNotifier::choosePeriod(QDateTime start, QDateTime end)
{
    ReportsState next = state();
    next.periodStart = std::move(start);
    next.periodEnd = std::move(end);
    next.isPeriodMode = true;
    setState(std::move(next));
}

void ReportsNotifier::togglePeriodMode()
{
    ReportsState next = state();
    next.isPeriodMode = !next.isPeriodMode;
    // Turned on before any period was chosen, the switch shows one: the month of the as-of date up to that day.
    if (next.isPeriodMode && (!next.periodStart || !next.periodEnd)) {
        const QDate asOfDay = next.asOfDate.date();
        // An as-of date of 17 May gives 1 May to 17 May. A period with only one end set is
        // replaced as well, since both ends are needed.
        next.periodStart = QDate(asOfDay.year(), asOfDay.month(), 1).startOfDay();
        next.periodEnd = asOfDay.startOfDay();
    }
    setState(std::move(next));
}

QString ReportsNotifier::headerText() const
{
    const ReportsState& current = state();
    if (current.showsPeriod())
        return reportsStateText("من ") + Formatters::dateTime(*current.periodStart, headerDatePattern)
            + reportsStateText(" إلى ") + Formatters::dateTime(*current.periodEnd, headerDatePattern);
    return reportsStateText("حتى ") + Formatters::dateTime(current.asOfDate, headerDatePattern);
}

ReportDates ReportsNotifier::dates() const
{
    const ReportsState& current = state();
    const QDate asOfDay = current.asOfDate.date();
    if (current.showsPeriod()) {
        // A period chosen backwards covers the same days as the right way round.
        const QDate first = std::min(current.periodStart->date(), current.periodEnd->date());
        const QDate last = std::max(current.periodStart->date(), current.periodEnd->date());
        // Balances still run to the as-of day; the period only bounds the income range. A choice
        // of 20 March to 5 March gives 5 March 00:00:00 to 20 March 23:59:59.
        return {ReportDates::endOfDay(asOfDay), first.startOfDay(), ReportDates::endOfDay(last)};
    }
    // Without a period, income runs from 1 January of the as-of year: for 17 May 2024, from 1
    // January 2024 to the end of 17 May 2024.
    return {ReportDates::endOfDay(asOfDay), QDate(asOfDay.year(), 1, 1).startOfDay(), ReportDates::endOfDay(asOfDay)};
}

QuickDateRange ReportsNotifier::quickDateRange(QuickDate chip, const QDateTime& now)
{
    const QDate today = now.date();
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (chip) {
    case QuickDate::Today:
        // Both ends are the same moment, which is enough because dates() uses only their days and
        // widens them to whole ones.
        return {now, now};
    case QuickDate::ThisMonth:
        // The last day is found by stepping back from the first of the next month, which suits
        // months of any length: February 2024 ends on the 29th.
        return {firstOfMonth.startOfDay(), firstOfMonth.addMonths(1).addDays(-1).startOfDay()};
    case QuickDate::LastMonth:
        // Going back from January lands in December of the year before, because addMonths carries
        // into the year.
        return {firstOfMonth.addMonths(-1).startOfDay(), firstOfMonth.addDays(-1).startOfDay()};
    case QuickDate::ThisYear:
        // This range stops at the present moment, whereas the one for this month runs to the
        // month's last day.
        return {QDate(today.year(), 1, 1).startOfDay(), now};
    case QuickDate::LastYear:
        return {QDate(today.year() - 1, 1, 1).startOfDay(), QDate(today.year() - 1, 12, 31).startOfDay()};
    }
    return {now, now};
}

QDate ReportsNotifier::dayWithin(const QDate& wanted, const QDate& first, const QDate& last)
{
    // std::clamp is undefined when its lower bound is above its upper one, so a reversed range is
    // answered first, with its first day.
    if (last < first)
        return first;
    return std::clamp(wanted, first, last);
}

} // namespace ledrovo
