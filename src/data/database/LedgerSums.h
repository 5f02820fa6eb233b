#pragma once

// The sums of posted transaction lines per account, read with grouped queries over the indexes
// the ledger creates, and the normal-balance rule that turns them into balances. Every balance,
// report and dashboard figure starts here. Thread: the database worker (the functions take the
// executor, so a caller can run several of them in one job).
//
// A line adds up by its account alone, whichever tenant its entry belongs to. Over all dates a
// line counts unless its entry is there with a status other than "posted"; over a date range it
// counts when its entry is posted and dated within the range. The sums of one account are always
// added up in the same order, so its figures agree wherever they are read.

#include "data/database/tables/AccountTypes.h"
#include "platform/sql/Executor.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ledrovo
{

struct LineSums
{
    double debit = 0.0;
    double credit = 0.0;
};

// The dates of posted entries from start to end, both inclusive (whole seconds).
struct DateRange
{
    QDateTime start;
    QDateTime end;
};

// Account id → the sums of its posted lines; accounts without posted lines are absent.
using SumsByAccount = QHash<QString, LineSums>;

namespace LedgerSums
{

// The indexes the ledger's reads rely on, as CREATE INDEX IF NOT EXISTS statements: run for a
// new file and at every open of an older one.
QStringList indexStatements();

// The sums of each listed account over all its posted lines. Read from the day sums (LedgerDaySums, brought up to
// date first, so this read may write them) and the lines whose entry is missing; an account whose result nearly
// cancels, and every account of a book whose day sums cannot be trusted, is added up from its own lines.
SumsByAccount postedTotals(sql::Executor& executor, const QStringList& accountIds);

// The sums of every account in each date range, one map per range in the order given. A line
// counts in the first range that holds its entry's date.
QList<SumsByAccount> postedTotalsByRange(sql::Executor& executor, const QList<DateRange>& ranges);

// The sums of each listed account over its posted lines in entries dated within the range, both ends
// included; accounts without such lines are absent. The whole days within the range are read from the day sums
// (LedgerDaySums, brought up to date first, so this read may write them), the parts of days at its ends from
// their entries joined to their lines. An account's figures depend on the range alone, not on the other accounts
// asked for. An account whose result nearly cancels is added up again from its own lines within the range, so
// that its balance is exactly 0 when they cancel.
SumsByAccount postedTotalsWithin(sql::Executor& executor, const QStringList& accountIds, const DateRange& range);

// Entry id → the sum of the debits of its lines (in line order), for each listed entry with lines.
QHash<QString, double> debitTotalsOfEntries(sql::Executor& executor, const QStringList& transactionIds);

// The normal-balance rule, the one place that owns it: the balance on the account's normal side is
// debit − credit when its type's normal side is the debit, credit − debit otherwise (also when
// the type is missing or names no side the program knows), each sum held at the ledger's unit first.
double balanceOnNormalSide(const std::optional<BalanceSide>& normalSide, const LineSums& sums);

// The query plans of the grouped reads, for the benchmark and the tests that pin the indexes:
// each row "<query>: <plan step>".
QStringList queryPlans(sql::Executor& executor);

} // namespace LedgerSums

} // namespace ledrovo
