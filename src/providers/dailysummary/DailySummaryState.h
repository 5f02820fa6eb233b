#pragma once

// The day the daily summary shows, stepped a day at a time or picked, with the texts the screen draws from it.
// No widgets: tests drive it alone.
//
//     DailySummaryNotifier day(Clock::now());
//     day.previousDay();                     // the same time of day, one day earlier
//     container.listen(dailySummaryProvider(day.state().date()), ...);

#include "data/repositories/DailySummaryReader.h"
#include "documents/DailySummaryPdfData.h"
#include "platform/money/Money.h"
#include "platform/state/StateNotifier.h"

#include <QDateTime>

namespace ledrovo
{

class DailySummaryNotifier : public StateNotifier<QDateTime>
{
public:
    explicit DailySummaryNotifier(QDateTime now);

    void nextDay();
    void previousDay();
    // A day picked from the calendar: its midnight.
    void pickDay(const QDate& day);

    // "EEEE، d MMMM yyyy" of the selected date.
    QString dateText() const;
    bool isToday(const QDateTime& now) const;

    // The calendar offers 1 January 2020 to tomorrow and opens on the selected day, moved inside that range.
    static QDate firstPickerDay() { return {2020, 1, 1}; }
    static QDate lastPickerDay(const QDateTime& now) { return now.date().addDays(1); }
    QDate pickerInitialDay(const QDateTime& now) const;

    // An amount with the decimals of its currency (the ledger's by default) and " ج.س".
    static QString moneyText(double amount, int decimals = Money::ledgerDecimals);
    // The selected day's sheet as its document: the debts collected and paid only when above 0, each entry line.
    DailySummaryPdfData document(const DailySummaryData& summary) const;
};

} // namespace ledrovo
