#pragma once

// The sums of each account's posted lines per day, kept in the file beside the ledger, so that a date range reads
// one row per account and day instead of joining every entry of the range to its lines. Thread: the database
// worker (the functions take the executor).
//
// The sums live in tables of their own, outside the declared schema: ledger_day_sums holds an account's debit and
// credit sums of one day, ledger_changed_days the days whose sums no longer hold, ledger_day_zone the UTC offset
// that cuts the dates into days. Triggers on the entries and their lines only mark a day as changed, whichever
// code writes them (a line that arrives before its entry marks nothing; its entry marks the day when it comes).
// Before a read the sums of the marked days are added up again from their lines (bringUpToDate). A day's sums are
// therefore always the sums of its lines, read the same way each time, never a running total that additions and
// removals have rounded.
//
// Lines whose entry is missing count in the balances over all dates, but no day holds them: ledger_loose_entries
// keeps the ids of the entries such lines name (marked by triggers as well), and they are read from their lines.
//
// A day runs from midnight to midnight at the UTC offset the file had when its day sums were first made, so the
// local days the screens ask for fall on whole days. Ranges that cut a day are read exactly all the same: the parts
// of days at their ends are read from the lines.
//
// The days of each calendar month are added up once more in ledger_month_sums (each account's days in day order),
// whenever the days are: a range of many days reads its whole months there and only the days at its ends from the
// day sums, some thirty rows per account and range instead of one per day. Months are those of the years 1 to 9999;
// a day outside them belongs to no month and is always read as a day.

#include "data/database/LedgerSums.h"
#include "platform/sql/Executor.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace ledrovo::LedgerDaySums
{

constexpr qint64 secondsPerDay = 86400;

// Creates the tables, their index and the triggers where they are missing. A file that had no day sums yet gets
// them added up from its posted entries, with days cut at `utcOffsetSeconds`. Run at every open.
void prepare(sql::Executor& executor, int utcOffsetSeconds);

// Adds up again the sums of the days marked as changed (nothing to do when none is). One database transaction
// (a savepoint inside the caller's). False when the sums cannot be trusted and the lines must be read instead: a
// book open for reading only, whose marked days cannot be added up (or that has no day sums at all).
bool bringUpToDate(sql::Executor& executor);

// The sums of each listed account over every day (after bringUpToDate), plus its lines whose entry is missing;
// accounts without either are absent. Read as sumsOfDays over all days, then those lines are added.
SumsByAccount sumsOfEveryDay(sql::Executor& executor, const QStringList& accountIds);

// Empties the day sums and the marks, for a book whose entries have all been deleted.
void clear(sql::Executor& executor);

// A date range (whole seconds, both ends included) cut into the whole days it covers and the parts of days at its
// ends: a range within one day, or across one midnight, is all parts.
struct RangeDays
{
    struct Days
    {
        qint64 first = 0;
        qint64 last = 0;
    };
    std::optional<Days> wholeDays;
    QList<DateRange> dayParts;
};
RangeDays cut(sql::Executor& executor, qint64 startSeconds, qint64 endSeconds);

// Whole days cut into the calendar months they cover and the days before and after those months. Without a whole
// month among them, all of them are days before (`months` is empty).
struct MonthCut
{
    struct Months
    {
        qint64 first = 0; // year * 12 + month - 1
        qint64 last = 0;
    };
    std::optional<RangeDays::Days> daysBefore;
    std::optional<Months> months;
    std::optional<RangeDays::Days> daysAfter;
};
MonthCut cutIntoMonths(RangeDays::Days days);

// The sums of each listed account over the whole days from first to last (after bringUpToDate): for each account
// the days before the first whole month, then the whole months in order, then the days after them, each stretch read
// in date order; accounts without posted lines on those days are absent.
SumsByAccount sumsOfDays(sql::Executor& executor, const QStringList& accountIds, RangeDays::Days days);

// The query plans of the day sums' reads and of their adding up: each row "<query>: <plan step>".
QStringList queryPlans(sql::Executor& executor);

} // namespace ledrovo::LedgerDaySums
