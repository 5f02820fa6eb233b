/*
 * Keeps one date and time as its whole state and derives the date text, the calendar's opening day
 * and the day's document from it. Stepping moves that moment by calendar days, while picking
 * replaces it with the start of a day. The figures come in as an argument, so the caller must pass
 * the summary read for the selected day.
 */
#include "providers/dailysummary/DailySummaryState.h"

#include "platform/text/Formatters.h"

#include <algorithm>

namespace ledrovo
{

DailySummaryNotifier::DailySummaryNotifier(QDateTime now)
    : StateNotifier(std::move(now))
{
}

// By calendar day, keeping the time of day: across a clock change a day is not always 86,400 seconds, and a
// picked midnight stepped by seconds could land on the same day again.
void DailySummaryNotifier::nextDay()
{
    setState(state().addDays(1));
}

void DailySummaryNotifier::previousDay()
{
    setState(state().addDays(-1));
}

void DailySummaryNotifier::pickDay(const QDate& day)
{
    setState(day.startOfDay());
}

QString DailySummaryNotifier::dateText() const
{
    return Formatters::dateTime(state(), QStringLiteral("EEEE، d MMMM yyyy"));
}

bool DailySummaryNotifier::isToday(const QDateTime& now) const
{
    return state().date() == now.date();
}

QDate DailySummaryNotifier::pickerInitialDay(const QDateTime& now) const
{
    // std::clamp needs its limits in order, which holds while `now` is 31 December 2019 or later.
    // A selected 5 May 2019 opens on 1 January 2020.
    return std::clamp(state().date(), firstPickerDay(), lastPickerDay(now));
}

QString DailySummaryNotifier::moneyText(double amount, int decimals)
{
    return Formatters::fixed(amount, decimals) + QStringLiteral(" ج.س");
}

DailySummaryPdfData DailySummaryNotifier::document(const DailySummaryData& summary) const
{
    DailySummaryPdfData document {
        .day = state(),
        .debtsCollected = summary.collected > 0 ? std::optional<double>(summary.collected) : std::nullopt,
        .debtsPaid = summary.paidOut > 0 ? std::optional<double>(summary.paidOut) : std::nullopt,
        .expenses = summary.totalExpenses,
        .revenue = summary.totalRevenue,
        .debtDecimals = summary.decimalsOf(DailySummaryReader::sheetCurrency),
    };
    for (const TransactionSummary& line : summary.transactions)
        document.transactions.append({line.description, line.amount, line.isIncome, line.accountName});
    return document;
}

} // namespace ledrovo
