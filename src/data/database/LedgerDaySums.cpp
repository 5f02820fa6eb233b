#include "data/database/LedgerDaySums.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <limits>

namespace ledrovo
{

namespace
{

const QString sumsTableName = QStringLiteral("ledger_day_sums");
const QString monthsTableName = QStringLiteral("ledger_month_sums");

const QStringList tableStatements {
    // Read by account and a stretch of days; a day's rows go together when it is added up again.
    QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_day_sums ("
                   "account_id TEXT NOT NULL, day INTEGER NOT NULL, debit REAL NOT NULL, credit REAL NOT NULL, "
                   "PRIMARY KEY (account_id, day)) WITHOUT ROWID"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS ledger_day_sums_day ON ledger_day_sums (day)"),
    // Read by account and a stretch of months; a month's rows go together when it is added up again.
    QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_month_sums ("
                   "account_id TEXT NOT NULL, month INTEGER NOT NULL, debit REAL NOT NULL, credit REAL NOT NULL, "
                   "PRIMARY KEY (account_id, month)) WITHOUT ROWID"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS ledger_month_sums_month ON ledger_month_sums (month)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_changed_days (day INTEGER PRIMARY KEY)"),
    // One row: the seconds added to a date (Unix seconds) before it is cut into days.
    QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_day_zone ("
                   "id INTEGER PRIMARY KEY CHECK (id = 1), utc_offset INTEGER NOT NULL)"),
};

// The entries that lines name but that may be missing (a line written before its entry, an entry removed before its
// lines): their lines count in the balances over all dates and no day holds them. Marked by triggers, checked when
// read, so a mark whose entry has come or whose lines have gone counts nothing.
const QString looseTableName = QStringLiteral("ledger_loose_entries");
const QString looseTableSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS ledger_loose_entries (transaction_id TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID");
const QString markEveryLooseEntrySql
    = QStringLiteral("INSERT OR IGNORE INTO ledger_loose_entries (transaction_id) "
                     "SELECT DISTINCT l.transaction_id FROM transaction_lines l "
                     "WHERE l.transaction_id IS NOT NULL "
                     "  AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = l.transaction_id)");
const QString hasLooseEntriesSql
    = QStringLiteral("SELECT EXISTS (SELECT 1 FROM ledger_loose_entries) AS has_loose_entries");
const QString clearSettledLooseEntriesSql
    = QStringLiteral("DELETE FROM ledger_loose_entries "
                     "WHERE EXISTS (SELECT 1 FROM transactions t WHERE t.id = ledger_loose_entries.transaction_id) "
                     "   OR NOT EXISTS (SELECT 1 FROM transaction_lines l "
                     "                  WHERE l.transaction_id = ledger_loose_entries.transaction_id)");

const QString zoneSql = QStringLiteral("INSERT OR IGNORE INTO ledger_day_zone (id, utc_offset) VALUES (1, ?)");
const QString offsetSql = QStringLiteral("SELECT utc_offset FROM ledger_day_zone WHERE id = 1");

// The day of a date held in Unix seconds, with the zone's row as z; rounds down for dates before 1970 as well.
QString dayOf(const QString& date)
{
    const QString shifted = QStringLiteral("(%1 + z.utc_offset)").arg(date);
    return QStringLiteral("(%1 - ((%1 % 86400) + 86400) % 86400) / 86400").arg(shifted);
}

// Days count from 1 January 1970; a month is year * 12 + month - 1, for the years 1 to 9999.
constexpr qint64 epochJulianDay = 2440588;

qint64 dayOfDate(const QDate& date)
{
    return date.toJulianDay() - epochJulianDay;
}

const qint64 firstDayOfAnyMonth = dayOfDate(QDate(1, 1, 1));
const qint64 lastDayOfAnyMonth = dayOfDate(QDate(9999, 12, 31));

std::optional<qint64> monthOf(qint64 day)
{
    if (day < firstDayOfAnyMonth || day > lastDayOfAnyMonth)
        return std::nullopt;
    const QDate date = QDate::fromJulianDay(day + epochJulianDay);
    return qint64(date.year()) * 12 + date.month() - 1;
}

qint64 firstDayOfMonth(qint64 month)
{
    return dayOfDate(QDate(int(month / 12), int(month % 12) + 1, 1));
}

qint64 lastDayOfMonth(qint64 month)
{
    return firstDayOfMonth(month + 1) - 1;
}

// Marks the days of the listed entries that are posted.
QString markEntriesSql(const QString& entryCondition)
{
    return QStringLiteral("INSERT OR IGNORE INTO ledger_changed_days (day) "
                          "SELECT %1 FROM transactions t CROSS JOIN ledger_day_zone z "
                          "WHERE %2 AND t.status = 'posted';")
        .arg(dayOf(QStringLiteral("t.transaction_date")), entryCondition);
}

// Marks the day of a date of an entry that is posted (`row` is NEW or OLD).
QString markDateSql(const QString& row)
{
    return QStringLiteral("INSERT OR IGNORE INTO ledger_changed_days (day) "
                          "SELECT %1 FROM ledger_day_zone z WHERE %2.status = 'posted';")
        .arg(dayOf(row + QStringLiteral(".transaction_date")), row);
}

QStringList triggerStatements()
{
    return {
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_day_sums_line_added AFTER INSERT ON transaction_lines "
                       "BEGIN %1 END")
            .arg(markEntriesSql(QStringLiteral("t.id = NEW.transaction_id"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_day_sums_line_removed AFTER DELETE ON transaction_lines "
                       "BEGIN %1 END")
            .arg(markEntriesSql(QStringLiteral("t.id = OLD.transaction_id"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_day_sums_line_changed "
                       "AFTER UPDATE OF transaction_id, account_id, debit, credit ON transaction_lines "
                       "WHEN OLD.transaction_id IS NOT NEW.transaction_id OR OLD.account_id IS NOT NEW.account_id "
                       "  OR OLD.debit IS NOT NEW.debit OR OLD.credit IS NOT NEW.credit "
                       "BEGIN %1 END")
            .arg(markEntriesSql(QStringLiteral("t.id IN (OLD.transaction_id, NEW.transaction_id)"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_day_sums_entry_added AFTER INSERT ON transactions "
                       "BEGIN %1 END")
            .arg(markDateSql(QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_day_sums_entry_removed AFTER DELETE ON transactions "
                       "BEGIN %1 END")
            .arg(markDateSql(QStringLiteral("OLD"))),
        // A new id detaches the lines of the old one and attaches those of the new one.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_day_sums_entry_changed "
                       "AFTER UPDATE OF id, transaction_date, status ON transactions "
                       "WHEN OLD.id IS NOT NEW.id OR OLD.transaction_date IS NOT NEW.transaction_date "
                       "  OR OLD.status IS NOT NEW.status "
                       "BEGIN %1 %2 END")
            .arg(markDateSql(QStringLiteral("OLD")), markDateSql(QStringLiteral("NEW"))),
    };
}

// Marks the entry a line names (`row` is NEW) when it is not there.
QString markLooseLineSql(const QString& row)
{
    return QStringLiteral("INSERT OR IGNORE INTO ledger_loose_entries (transaction_id) "
                          "SELECT %1.transaction_id WHERE %1.transaction_id IS NOT NULL "
                          "  AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = %1.transaction_id);")
        .arg(row);
}

// Marks an entry that goes (or takes another id) while lines still name it.
const QString markLeftLinesSql
    = QStringLiteral("INSERT OR IGNORE INTO ledger_loose_entries (transaction_id) "
                     "SELECT OLD.id WHERE OLD.id IS NOT NULL "
                     "  AND EXISTS (SELECT 1 FROM transaction_lines l WHERE l.transaction_id = OLD.id);");

QStringList looseTriggerStatements()
{
    return {
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_loose_line_added AFTER INSERT ON transaction_lines "
                       "BEGIN %1 END")
            .arg(markLooseLineSql(QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_loose_line_moved "
                       "AFTER UPDATE OF transaction_id ON transaction_lines "
                       "WHEN OLD.transaction_id IS NOT NEW.transaction_id BEGIN %1 END")
            .arg(markLooseLineSql(QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_loose_entry_removed AFTER DELETE ON transactions "
                       "BEGIN %1 END")
            .arg(markLeftLinesSql),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS ledger_loose_entry_renamed AFTER UPDATE OF id ON transactions "
                       "WHEN OLD.id IS NOT NEW.id BEGIN %1 END")
            .arg(markLeftLinesSql),
    };
}

const QString markEveryDaySql = QStringLiteral("INSERT OR IGNORE INTO ledger_changed_days (day) "
                                               "SELECT DISTINCT %1 FROM transactions t CROSS JOIN ledger_day_zone z "
                                               "WHERE t.status = 'posted'")
                                    .arg(dayOf(QStringLiteral("t.transaction_date")));
const QString hasChangedDaysSql
    = QStringLiteral("SELECT EXISTS (SELECT 1 FROM ledger_changed_days) AS has_changed_days");
const QString clearChangedSumsSql
    = QStringLiteral("DELETE FROM ledger_day_sums WHERE day IN (SELECT day FROM ledger_changed_days)");
// The entries of each changed day by date, then their lines: the same order each time a day is added up. Without
// statistics the planner would rather build a temporary index of every posted entry.
const QString addUpChangedDaysSql = QStringLiteral("INSERT INTO ledger_day_sums (account_id, day, debit, credit) "
                                                   "SELECT l.account_id, c.day, SUM(l.debit), SUM(l.credit) "
                                                   "FROM ledger_changed_days c CROSS JOIN ledger_day_zone z "
                                                   "  CROSS JOIN transactions t INDEXED BY transactions_date "
                                                   "  CROSS JOIN transaction_lines l "
                                                   "WHERE t.transaction_date >= c.day * 86400 - z.utc_offset "
                                                   "  AND t.transaction_date < (c.day + 1) * 86400 - z.utc_offset "
                                                   "  AND t.status = 'posted' AND l.transaction_id = t.id "
                                                   "GROUP BY c.day, l.account_id");
const QString clearChangedDaysSql = QStringLiteral("DELETE FROM ledger_changed_days");

// A month's sums: each account's days of the month in day order (through the primary key). All the accounts with days
// in the month (a book that had no month sums), or the listed ones.
const QString clearMonthSql = QStringLiteral("DELETE FROM ledger_month_sums WHERE month = ?");
const QString addUpMonthSql = QStringLiteral(
    "INSERT INTO ledger_month_sums (account_id, month, debit, credit) "
    "SELECT account_id, ?, SUM(debit), SUM(credit) FROM ledger_day_sums "
    "WHERE account_id IN (SELECT DISTINCT account_id FROM ledger_day_sums WHERE day >= ? AND day <= ?) "
    "  AND day >= ? AND day <= ? "
    "GROUP BY account_id");
const QString clearMonthOfAccountsSql = QStringLiteral(
    "DELETE FROM ledger_month_sums WHERE month = ? AND account_id IN (SELECT value FROM json_each(?))");
const QString addUpMonthOfAccountsSql
    = QStringLiteral("INSERT INTO ledger_month_sums (account_id, month, debit, credit) "
                     "SELECT account_id, ?, SUM(debit), SUM(credit) FROM ledger_day_sums "
                     "WHERE account_id IN (SELECT value FROM json_each(?)) AND day >= ? AND day <= ? "
                     "GROUP BY account_id");
const QString changedDaySumsSql = QStringLiteral("SELECT account_id, day, debit, credit FROM ledger_day_sums "
                                                 "WHERE day IN (SELECT day FROM ledger_changed_days)");
const QString daysWithSumsSql = QStringLiteral("SELECT DISTINCT day FROM ledger_day_sums");

// Adds up again the sums of the months that hold any of the listed days.
void addUpMonthsOf(sql::Executor& executor, const QString& daysQuery)
{
    QSet<qint64> months;
    for (const sql::SqlRow& row : executor.select(daysQuery)) {
        if (const std::optional<qint64> month = monthOf(row.read<qint64>(QStringLiteral("day"))))
            months.insert(*month);
    }
    QList<qint64> ordered(months.cbegin(), months.cend());
    std::sort(ordered.begin(), ordered.end());
    for (const qint64 month : std::as_const(ordered)) {
        const qint64 first = firstDayOfMonth(month);
        const qint64 last = lastDayOfMonth(month);
        executor.execute(clearMonthSql, sql::values(month));
        executor.execute(addUpMonthSql, sql::values(month, first, last, first, last));
    }
}

QString dayJsonList(const QStringList& values)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

// The sums of the days marked as changed, by account and day.
using SumsOfDays = QHash<std::pair<QString, qint64>, LineSums>;

SumsOfDays changedDaySums(sql::Executor& executor)
{
    SumsOfDays sums;
    for (const sql::SqlRow& row : executor.select(changedDaySumsSql))
        sums.insert({row.read<QString>(QStringLiteral("account_id")), row.read<qint64>(QStringLiteral("day"))},
                    LineSums {row.read<double>(QStringLiteral("debit")), row.read<double>(QStringLiteral("credit"))});
    return sums;
}

// Adds up again the month sums of the accounts whose sums of a day in the month differ from `before` (added, gone or
// changed): a day added up again for one entry leaves the other accounts of the day, and their months, as they were.
void addUpChangedMonths(sql::Executor& executor, const SumsOfDays& before, const SumsOfDays& after)
{
    QMap<qint64, QSet<QString>> accountsByMonth;
    const auto note = [&accountsByMonth](const std::pair<QString, qint64>& accountDay) {
        if (const std::optional<qint64> month = monthOf(accountDay.second))
            accountsByMonth[*month].insert(accountDay.first);
    };
    for (auto day = before.cbegin(); day != before.cend(); ++day) {
        const auto now = after.constFind(day.key());
        if (now == after.cend() || now->debit != day->debit || now->credit != day->credit)
            note(day.key());
    }
    for (auto day = after.cbegin(); day != after.cend(); ++day) {
        if (!before.contains(day.key()))
            note(day.key());
    }
    for (auto month = accountsByMonth.cbegin(); month != accountsByMonth.cend(); ++month) {
        QStringList accounts(month->cbegin(), month->cend());
        accounts.sort();
        const QString ids = dayJsonList(accounts);
        executor.execute(clearMonthOfAccountsSql, sql::values(month.key(), ids));
        executor.execute(addUpMonthOfAccountsSql,
                         sql::values(month.key(), ids, firstDayOfMonth(month.key()), lastDayOfMonth(month.key())));
    }
}

const QString daysSql = QStringLiteral("SELECT account_id, SUM(debit) AS debit, SUM(credit) AS credit "
                                       "FROM ledger_day_sums "
                                       "WHERE account_id IN (SELECT value FROM json_each(?)) AND day >= ? AND day <= ? "
                                       "GROUP BY account_id");
const QString monthsSql
    = QStringLiteral("SELECT account_id, SUM(debit) AS debit, SUM(credit) AS credit "
                     "FROM ledger_month_sums "
                     "WHERE account_id IN (SELECT value FROM json_each(?)) AND month >= ? AND month <= ? "
                     "GROUP BY account_id");
// The lines of the marked entries that are indeed missing, by account; each entry's lines in line order.
const QString looseLinesSql = QStringLiteral(
    "SELECT l.account_id AS account_id, SUM(l.debit) AS debit, SUM(l.credit) AS credit "
    "FROM ledger_loose_entries x CROSS JOIN transaction_lines l ON l.transaction_id = x.transaction_id "
    "WHERE NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = x.transaction_id) "
    "  AND l.account_id IN (SELECT value FROM json_each(?)) "
    "GROUP BY l.account_id");

bool hasTable(sql::Executor& executor, const QString& name)
{
    return !executor
                .select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
                        sql::values(name))
                .isEmpty();
}

qint64 floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

qint64 utcOffset(sql::Executor& executor)
{
    const QList<sql::SqlRow> rows = executor.select(offsetSql);
    return rows.isEmpty() ? 0 : rows.constFirst().read<qint64>(QStringLiteral("utc_offset"));
}

} // namespace

void LedgerDaySums::prepare(sql::Executor& executor, int utcOffsetSeconds)
{
    const bool isNew = !hasTable(executor, sumsTableName);
    const bool hasNoMonths = !hasTable(executor, monthsTableName);
    const bool hasNoLooseEntries = !hasTable(executor, looseTableName);
    for (const QString& statement : tableStatements)
        executor.execute(statement);
    executor.execute(looseTableSql);
    executor.execute(zoneSql, sql::values(qint64(utcOffsetSeconds)));
    for (const QString& statement : triggerStatements() + looseTriggerStatements())
        executor.execute(statement);
    // A file of an earlier version: its lines were written before the marks were kept.
    if (hasNoLooseEntries)
        executor.execute(markEveryLooseEntrySql);
    if (isNew) {
        executor.execute(markEveryDaySql);
        bringUpToDate(executor);
    } else if (hasNoMonths) {
        // A file of an earlier version: its months are added up from the day sums it has. Days still marked as
        // changed are added up again with their months on the next read.
        executor.transaction([](sql::Executor& inside) { addUpMonthsOf(inside, daysWithSumsSql); });
    }
}

bool LedgerDaySums::bringUpToDate(sql::Executor& executor)
{
    if (executor.isReadOnly()) {
        // Nothing can be added up: the sums hold only where they exist and no day waits.
        const qint64 sumsTables
            = executor
                  .select(QStringLiteral(
                      "SELECT COUNT(*) AS tables FROM sqlite_master WHERE type = 'table' AND name IN "
                      "('ledger_day_sums', 'ledger_month_sums', 'ledger_changed_days', 'ledger_day_zone', "
                      "'ledger_loose_entries')"))
                  .constFirst()
                  .read<qint64>(QStringLiteral("tables"));
        const bool hasSums = sumsTables == 5;
        return hasSums
            && executor.select(hasChangedDaysSql).constFirst().read<qint64>(QStringLiteral("has_changed_days")) == 0;
    }
    if (executor.select(hasLooseEntriesSql).constFirst().read<qint64>(QStringLiteral("has_loose_entries")) != 0)
        executor.execute(clearSettledLooseEntriesSql);
    if (executor.select(hasChangedDaysSql).constFirst().read<qint64>(QStringLiteral("has_changed_days")) == 0)
        return true;
    executor.transaction([](sql::Executor& inside) {
        const SumsOfDays before = changedDaySums(inside);
        inside.execute(clearChangedSumsSql);
        inside.execute(addUpChangedDaysSql);
        addUpChangedMonths(inside, before, changedDaySums(inside));
        inside.execute(clearChangedDaysSql);
    });
    return true;
}

void LedgerDaySums::clear(sql::Executor& executor)
{
    executor.execute(QStringLiteral("DELETE FROM ledger_day_sums"));
    executor.execute(QStringLiteral("DELETE FROM ledger_month_sums"));
    executor.execute(clearChangedDaysSql);
    executor.execute(clearSettledLooseEntriesSql);
}

LedgerDaySums::RangeDays LedgerDaySums::cut(sql::Executor& executor, qint64 startSeconds, qint64 endSeconds)
{
    RangeDays range;
    if (startSeconds > endSeconds)
        return range;
    const qint64 offset = utcOffset(executor);
    // The first day that starts within the range and the last that ends within it.
    const qint64 first = floorDivide(startSeconds + offset + secondsPerDay - 1, secondsPerDay);
    const qint64 last = floorDivide(endSeconds + offset + 1, secondsPerDay) - 1;
    if (first > last) {
        range.dayParts << DateRange {QDateTime::fromSecsSinceEpoch(startSeconds),
                                     QDateTime::fromSecsSinceEpoch(endSeconds)};
        return range;
    }
    range.wholeDays = RangeDays::Days {first, last};
    const qint64 wholeStart = first * secondsPerDay - offset;
    const qint64 wholeEnd = (last + 1) * secondsPerDay - offset - 1;
    if (startSeconds < wholeStart)
        range.dayParts << DateRange {QDateTime::fromSecsSinceEpoch(startSeconds),
                                     QDateTime::fromSecsSinceEpoch(wholeStart - 1)};
    if (wholeEnd < endSeconds)
        range.dayParts << DateRange {QDateTime::fromSecsSinceEpoch(wholeEnd + 1),
                                     QDateTime::fromSecsSinceEpoch(endSeconds)};
    return range;
}

LedgerDaySums::MonthCut LedgerDaySums::cutIntoMonths(RangeDays::Days days)
{
    MonthCut cut;
    if (days.first > days.last)
        return cut;
    const qint64 first = std::max(days.first, firstDayOfAnyMonth);
    const qint64 last = std::min(days.last, lastDayOfAnyMonth);
    if (first <= last) {
        // The first month that starts within the days and the last that ends within them.
        qint64 firstMonth = *monthOf(first);
        if (firstDayOfMonth(firstMonth) < first)
            ++firstMonth;
        qint64 lastMonth = *monthOf(last);
        if (lastDayOfMonth(lastMonth) > last)
            --lastMonth;
        if (firstMonth <= lastMonth)
            cut.months = MonthCut::Months {firstMonth, lastMonth};
    }
    if (!cut.months) {
        cut.daysBefore = days;
        return cut;
    }
    const qint64 monthsStart = firstDayOfMonth(cut.months->first);
    const qint64 monthsEnd = lastDayOfMonth(cut.months->last);
    if (days.first < monthsStart)
        cut.daysBefore = RangeDays::Days {days.first, monthsStart - 1};
    if (monthsEnd < days.last)
        cut.daysAfter = RangeDays::Days {monthsEnd + 1, days.last};
    return cut;
}

namespace
{

void addRows(const QList<sql::SqlRow>& rows, SumsByAccount& sums)
{
    for (const sql::SqlRow& row : rows) {
        LineSums& total = sums[row.read<QString>(QStringLiteral("account_id"))];
        total.debit += row.read<double>(QStringLiteral("debit"));
        total.credit += row.read<double>(QStringLiteral("credit"));
    }
}

SumsByAccount sumsOfDaysIn(sql::Executor& executor, const QString& ids, LedgerDaySums::RangeDays::Days days)
{
    SumsByAccount sums;
    const LedgerDaySums::MonthCut cut = LedgerDaySums::cutIntoMonths(days);
    if (cut.daysBefore)
        addRows(executor.select(daysSql, sql::values(ids, cut.daysBefore->first, cut.daysBefore->last)), sums);
    if (cut.months)
        addRows(executor.select(monthsSql, sql::values(ids, cut.months->first, cut.months->last)), sums);
    if (cut.daysAfter)
        addRows(executor.select(daysSql, sql::values(ids, cut.daysAfter->first, cut.daysAfter->last)), sums);
    return sums;
}

} // namespace

SumsByAccount LedgerDaySums::sumsOfDays(sql::Executor& executor, const QStringList& accountIds, RangeDays::Days days)
{
    if (accountIds.isEmpty())
        return {};
    return sumsOfDaysIn(executor, dayJsonList(accountIds), days);
}

SumsByAccount LedgerDaySums::sumsOfEveryDay(sql::Executor& executor, const QStringList& accountIds)
{
    if (accountIds.isEmpty())
        return {};
    const QString ids = dayJsonList(accountIds);
    SumsByAccount sums = sumsOfDaysIn(
        executor, ids, RangeDays::Days {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()});
    addRows(executor.select(looseLinesSql, sql::values(ids)), sums);
    return sums;
}

QStringList LedgerDaySums::queryPlans(sql::Executor& executor)
{
    const QList<std::pair<QString, std::pair<QString, sql::SqlValues>>> queries {
        {QStringLiteral("days"), {daysSql, sql::values(QStringLiteral("[]"), qint64(0), qint64(0))}},
        {QStringLiteral("months"), {monthsSql, sql::values(QStringLiteral("[]"), qint64(0), qint64(0))}},
        {QStringLiteral("loose lines"), {looseLinesSql, sql::values(QStringLiteral("[]"))}},
        {QStringLiteral("changed days cleared"), {clearChangedSumsSql, sql::SqlValues {}}},
        {QStringLiteral("changed days added up"), {addUpChangedDaysSql, sql::SqlValues {}}},
        {QStringLiteral("changed days read"), {changedDaySumsSql, sql::SqlValues {}}},
        {QStringLiteral("changed month cleared"),
         {clearMonthOfAccountsSql, sql::values(qint64(0), QStringLiteral("[]"))}},
        {QStringLiteral("changed month added up"),
         {addUpMonthOfAccountsSql, sql::values(qint64(0), QStringLiteral("[]"), qint64(0), qint64(0))}},
        {QStringLiteral("month cleared"), {clearMonthSql, sql::values(qint64(0))}},
        {QStringLiteral("month added up"),
         {addUpMonthSql, sql::values(qint64(0), qint64(0), qint64(0), qint64(0), qint64(0))}},
    };
    QStringList plans;
    for (const auto& [name, query] : queries) {
        for (const sql::SqlRow& step :
             executor.select(QStringLiteral("EXPLAIN QUERY PLAN ") + query.first, query.second))
            plans << name + QStringLiteral(": ") + step.read<QString>(QStringLiteral("detail"));
    }
    return plans;
}

} // namespace ledrovo
