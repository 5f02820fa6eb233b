#include "data/database/LedgerSums.h"

#include "data/database/LedgerDaySums.h"
#include "platform/money/Money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>
#include <limits>

namespace ledrovo
{

namespace
{

// The lines of one account are read through transaction_lines_account_totals, a covering index
// in (account, entry) order, so a sum over a stretch of an account's lines is one sequential
// read of the index.
const QString allLinesSql = QStringLiteral("SELECT account_id, SUM(debit) AS debit, SUM(credit) AS credit "
                                           "FROM transaction_lines "
                                           "WHERE account_id IN (SELECT value FROM json_each(?)) "
                                           "GROUP BY account_id");
// When most accounts are asked for, one pass over the whole index is cheaper than a search for each
// account; the sums of the accounts not asked for are dropped.
const QString everyAccountSql = QStringLiteral("SELECT account_id, SUM(debit) AS debit, SUM(credit) AS credit "
                                               "FROM transaction_lines "
                                               "GROUP BY account_id");
const QString accountCountSql = QStringLiteral("SELECT COUNT(*) AS account_count FROM accounts");

// Entries that are not posted are few (drafts and voided entries): the sums of an account with lines
// in them are its all-lines sums less the sums of those lines, which costs a read of the few
// lines instead of a check of every line. The lines come in the covering index's order, so an
// account's unposted lines are subtracted in the same order wherever its sums are read.
const QString unpostedLinesSql
    = QStringLiteral("SELECT l.account_id AS account_id, l.transaction_id AS transaction_id, "
                     "       l.debit AS debit, l.credit AS credit "
                     "FROM transactions t CROSS JOIN transaction_lines l ON l.transaction_id = t.id "
                     "WHERE t.status <> 'posted' "
                     "ORDER BY l.account_id, l.transaction_id, l.debit, l.credit");
// The same for one account: its own lines checked, fewer than all unposted lines.
const QString unpostedLinesOfAccountSql
    = QStringLiteral("SELECT account_id, transaction_id, debit, credit FROM transaction_lines "
                     "WHERE account_id = ? "
                     "  AND +transaction_id IN (SELECT id FROM transactions WHERE status <> 'posted') "
                     "ORDER BY account_id, transaction_id, debit, credit");

// An account whose posted lines nearly cancel is added up again from its posted lines alone, in
// stretches. A stretch of one account's lines, each end an unposted entry that is left out; the first
// stretch has no lower end, the last no upper end. An account's stretches go in statements of
// up to 64 (UNION ALL keeps their order), the middle ones padded to a power of two with places
// that name no account and sum nothing, so that few statement texts are prepared.
const QString firstStretch = QStringLiteral("SELECT SUM(debit) AS debit, SUM(credit) AS credit FROM transaction_lines "
                                            "WHERE account_id = ? AND transaction_id < ?");
const QString middleStretch = QStringLiteral("SELECT SUM(debit) AS debit, SUM(credit) AS credit FROM transaction_lines "
                                             "WHERE account_id = ? AND transaction_id > ? AND transaction_id < ?");
const QString lastStretch = QStringLiteral("SELECT SUM(debit) AS debit, SUM(credit) AS credit FROM transaction_lines "
                                           "WHERE account_id = ? AND transaction_id > ?");
constexpr qsizetype largestStretchGroup = 64;

const QString entryDebitsSql = QStringLiteral("SELECT transaction_id, SUM(debit) AS debit "
                                              "FROM transaction_lines "
                                              "WHERE transaction_id IN (SELECT value FROM json_each(?)) "
                                              "GROUP BY transaction_id");

// The posted lines of one account in entries dated within a range.
const QString accountWithinSql
    = QStringLiteral("SELECT SUM(l.debit) AS debit, SUM(l.credit) AS credit "
                     "FROM transaction_lines l CROSS JOIN transactions t ON t.id = l.transaction_id "
                     "WHERE l.account_id = ? AND t.status = 'posted' "
                     "  AND t.transaction_date >= ? AND t.transaction_date <= ?");

// Entries by date, then their lines: a month of a large book reads that month only.
QString rangesSql(qsizetype rangeCount)
{
    QString cases;
    for (qsizetype index = 0; index < rangeCount; ++index)
        cases += QStringLiteral("WHEN t.transaction_date >= ? AND t.transaction_date <= ? THEN %1 ").arg(index);
    return QStringLiteral("SELECT CASE %1END AS range_index, l.account_id AS account_id, "
                          "       SUM(l.debit) AS debit, SUM(l.credit) AS credit "
                          "FROM transactions t CROSS JOIN transaction_lines l ON l.transaction_id = t.id "
                          "WHERE t.transaction_date >= ? AND t.transaction_date <= ? AND t.status = 'posted' "
                          "GROUP BY range_index, l.account_id")
        .arg(cases);
}

QString jsonList(const QStringList& values)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

void addToAccount(const sql::SqlRow& row, const QString& accountId, SumsByAccount& sums)
{
    const std::optional<double> debit = row.read<std::optional<double>>(QStringLiteral("debit"));
    if (!debit)
        return; // no lines in the stretch
    LineSums& total = sums[accountId];
    total.debit += *debit;
    total.credit += row.read<double>(QStringLiteral("credit"));
}

// Adds the sums of an account's lines between its unposted entries (sorted, at least one), in
// entry order: the same order at every call.
void addStretches(sql::Executor& executor, const QString& accountId, const QStringList& entries, SumsByAccount& sums)
{
    const qsizetype stretchCount = entries.size() + 1;
    for (qsizetype start = 0; start < stretchCount; start += largestStretchGroup) {
        const qsizetype end = std::min(start + largestStretchGroup, stretchCount);
        const bool hasFirst = start == 0;
        const bool hasLast = end == stretchCount;
        const qsizetype middleCount = end - start - (hasFirst ? 1 : 0) - (hasLast ? 1 : 0);
        qsizetype middlePlaces = middleCount == 0 ? 0 : 1;
        while (middlePlaces < middleCount)
            middlePlaces *= 2;

        QStringList parts;
        sql::SqlValues bounds;
        if (hasFirst) {
            parts << firstStretch;
            bounds << sql::values(accountId, entries.first());
        }
        // Stretch s (0 < s < stretchCount − 1) runs from entry s − 1 to entry s.
        const qsizetype firstMiddle = hasFirst ? 1 : start;
        for (qsizetype place = 0; place < middlePlaces; ++place) {
            parts << middleStretch;
            if (place < middleCount) {
                const qsizetype stretch = firstMiddle + place;
                bounds << sql::values(accountId, entries.at(stretch - 1), entries.at(stretch));
            } else {
                bounds << sql::SqlValue() << sql::SqlValue() << sql::SqlValue();
            }
        }
        if (hasLast) {
            parts << lastStretch;
            bounds << sql::values(accountId, entries.last());
        }
        for (const sql::SqlRow& row : executor.select(parts.join(QStringLiteral(" UNION ALL ")), bounds))
            addToAccount(row, accountId, sums);
    }
}

// An account's lines in entries that are not posted.
struct UnpostedLines
{
    QStringList entries; // sorted, each once
    LineSums sums; // added up in index order
};

// True when the balance of the posted sums, taken as an account's all-lines sums less its unposted lines'
// sums, may be no more than the roundings that separate it from the sums of the posted lines themselves:
// one per line added and one per subtraction, each at most a unit in the last place of the sums (amounts
// are not negative). A billionth of the sums covers the roundings of some four million lines.
bool isNearlyBalanced(const LineSums& all, const LineSums& posted)
{
    constexpr double largestRounding = 1e-9;
    return std::abs(posted.debit - posted.credit) <= largestRounding * (std::abs(all.debit) + std::abs(all.credit));
}

} // namespace

QStringList LedgerSums::indexStatements()
{
    return {
        // Balances and the trial balance: every sum read from the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS transaction_lines_account_totals "
                       "ON transaction_lines (account_id, transaction_id, debit, credit)"),
        // An entry's lines, in line order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS transaction_lines_entry "
                       "ON transaction_lines (transaction_id, line_order)"),
        // A tenant's newest entries and its entries of a day.
        QStringLiteral("CREATE INDEX IF NOT EXISTS transactions_tenant_date "
                       "ON transactions (tenant_id, transaction_date)"),
        // A tenant's newest entries of one status (the drafts and the posted lists): without it the
        // drafts list walks past every posted entry until it has found its drafts.
        QStringLiteral("CREATE INDEX IF NOT EXISTS transactions_tenant_status_date "
                       "ON transactions (tenant_id, status, transaction_date)"),
        // A new entry's number is checked against the tenant's numbers before it is taken.
        QStringLiteral("CREATE INDEX IF NOT EXISTS transactions_tenant_number "
                       "ON transactions (tenant_id, transaction_number)"),
        // The entries of a period, whichever tenant (lines count by their account).
        QStringLiteral("CREATE INDEX IF NOT EXISTS transactions_date ON transactions (transaction_date)"),
        // The few entries that are not posted.
        QStringLiteral("CREATE INDEX IF NOT EXISTS transactions_not_posted ON transactions (id) "
                       "WHERE status <> 'posted'"),
    };
}

namespace
{

// The sums of each listed account over its posted lines, read from the lines themselves.
SumsByAccount postedTotalsOfLines(sql::Executor& executor, const QStringList& accountIds)
{
    SumsByAccount sums;
    if (accountIds.isEmpty())
        return sums;
    // Account → its lines in entries that are not posted, in index order.
    QHash<QString, UnpostedLines> unposted;
    const QList<sql::SqlRow> unpostedLines = accountIds.size() == 1
        ? executor.select(unpostedLinesOfAccountSql, sql::values(accountIds.first()))
        : executor.select(unpostedLinesSql);
    for (const sql::SqlRow& row : unpostedLines) {
        UnpostedLines& lines = unposted[row.read<QString>(QStringLiteral("account_id"))];
        const QString entry = row.read<QString>(QStringLiteral("transaction_id"));
        if (lines.entries.isEmpty() || lines.entries.constLast() != entry)
            lines.entries << entry;
        lines.sums.debit += row.read<double>(QStringLiteral("debit"));
        lines.sums.credit += row.read<double>(QStringLiteral("credit"));
    }

    const qint64 accountCount
        = executor.select(accountCountSql).constFirst().read<qint64>(QStringLiteral("account_count"));
    const bool isMostAccounts = 2 * accountIds.size() > accountCount;
    const QSet<QString> asked
        = isMostAccounts ? QSet<QString>(accountIds.cbegin(), accountIds.cend()) : QSet<QString>();
    const QList<sql::SqlRow> allLines = isMostAccounts
        ? executor.select(everyAccountSql)
        : executor.select(allLinesSql, sql::values(jsonList(accountIds)));
    for (const sql::SqlRow& row : allLines) {
        const QString accountId = row.read<QString>(QStringLiteral("account_id"));
        if (isMostAccounts && !asked.contains(accountId))
            continue;
        sums.insert(accountId,
                    LineSums {row.read<double>(QStringLiteral("debit")), row.read<double>(QStringLiteral("credit"))});
    }
    for (auto account = unposted.cbegin(); account != unposted.cend(); ++account) {
        const auto all = sums.find(account.key());
        if (all == sums.end())
            continue; // not asked for
        const LineSums posted {all->debit - account->sums.debit, all->credit - account->sums.credit};
        if (!isNearlyBalanced(*all, posted)) {
            *all = posted;
            continue;
        }
        // The difference may be no more than the rounding of the subtraction: the posted lines are added up
        // themselves, so that an account whose posted lines cancel has a balance of exactly 0.
        sums.erase(all);
        addStretches(executor, account.key(), account->entries, sums);
    }
    return sums;
}

} // namespace

SumsByAccount LedgerSums::postedTotals(sql::Executor& executor, const QStringList& accountIds)
{
    if (accountIds.isEmpty())
        return {};
    // A book open for reading only may hold days not yet added up: then its lines are read.
    if (!LedgerDaySums::bringUpToDate(executor))
        return postedTotalsOfLines(executor, accountIds);
    SumsByAccount sums = LedgerDaySums::sumsOfEveryDay(executor, accountIds);
    // Each day's sums are rounded on their own: where the debits and credits nearly cancel, what is left may be no
    // more than those roundings, and the account's own lines are added up instead.
    QStringList nearlyBalanced;
    for (auto account = sums.cbegin(); account != sums.cend(); ++account) {
        if (isNearlyBalanced(*account, *account))
            nearlyBalanced << account.key();
    }
    for (const QString& accountId : nearlyBalanced)
        sums.remove(accountId);
    sums.insert(postedTotalsOfLines(executor, nearlyBalanced));
    return sums;
}

QList<SumsByAccount> LedgerSums::postedTotalsByRange(sql::Executor& executor, const QList<DateRange>& ranges)
{
    QList<SumsByAccount> sums(ranges.size());
    if (ranges.isEmpty())
        return sums;
    sql::SqlValues arguments;
    QDateTime first = ranges.first().start;
    QDateTime last = ranges.first().end;
    for (const DateRange& range : ranges) {
        arguments << sql::toSql(range.start) << sql::toSql(range.end);
        first = std::min(first, range.start);
        last = std::max(last, range.end);
    }
    arguments << sql::toSql(first) << sql::toSql(last);
    for (const sql::SqlRow& row : executor.select(rangesSql(ranges.size()), arguments)) {
        const std::optional<qint64> index = row.read<std::optional<qint64>>(QStringLiteral("range_index"));
        if (!index)
            continue; // between the ranges
        sums[*index].insert(
            row.read<QString>(QStringLiteral("account_id")),
            LineSums {row.read<double>(QStringLiteral("debit")), row.read<double>(QStringLiteral("credit"))});
    }
    return sums;
}

SumsByAccount
LedgerSums::postedTotalsWithin(sql::Executor& executor, const QStringList& accountIds, const DateRange& range)
{
    SumsByAccount sums;
    const qint64 start = range.start.toSecsSinceEpoch();
    const qint64 end = range.end.toSecsSinceEpoch();
    if (accountIds.isEmpty() || start > end)
        return sums;
    const QSet<QString> asked(accountIds.cbegin(), accountIds.cend());

    // A book open for reading only may hold days not yet added up: then the range is read from its lines.
    const LedgerDaySums::RangeDays days = LedgerDaySums::bringUpToDate(executor)
        ? LedgerDaySums::cut(executor, start, end)
        : LedgerDaySums::RangeDays {.wholeDays = std::nullopt, .dayParts = {range}};
    if (days.wholeDays)
        sums = LedgerDaySums::sumsOfDays(executor, accountIds, *days.wholeDays);
    // Then the earlier part of a day, then the later: the same order for every read of the range.
    for (const DateRange& part : days.dayParts) {
        const SumsByAccount partSums = postedTotalsByRange(executor, {part}).constFirst();
        for (auto account = partSums.cbegin(); account != partSums.cend(); ++account) {
            if (!asked.contains(account.key()))
                continue;
            LineSums& total = sums[account.key()];
            total.debit += account->debit;
            total.credit += account->credit;
        }
    }

    // Each day's sums are rounded on their own: where the debits and credits nearly cancel, what is left may be
    // no more than those roundings. The account's lines within the range are added up themselves.
    QStringList nearlyBalanced;
    for (auto account = sums.cbegin(); account != sums.cend() && days.wholeDays; ++account) {
        if (isNearlyBalanced(*account, *account))
            nearlyBalanced << account.key();
    }
    for (const QString& accountId : nearlyBalanced) {
        sums.remove(accountId);
        const sql::SqlRow row
            = executor.select(accountWithinSql, sql::values(accountId, range.start, range.end)).constFirst();
        addToAccount(row, accountId, sums);
    }
    return sums;
}

QHash<QString, double> LedgerSums::debitTotalsOfEntries(sql::Executor& executor, const QStringList& transactionIds)
{
    QHash<QString, double> debits;
    if (transactionIds.isEmpty())
        return debits;
    for (const sql::SqlRow& row : executor.select(entryDebitsSql, sql::values(jsonList(transactionIds))))
        debits.insert(row.read<QString>(QStringLiteral("transaction_id")), row.read<double>(QStringLiteral("debit")));
    return debits;
}

double LedgerSums::balanceOnNormalSide(const std::optional<BalanceSide>& normalSide, const LineSums& sums)
{
    // Each side held at the ledger's unit and subtracted exactly: 1234.57 + 1000.01 − 1234.57 is 1000.01, not the
    // 1000.0099999999998 the doubles leave.
    const Money::Amount debit = Money::held(sums.debit, Money::ledgerDecimals);
    const Money::Amount credit = Money::held(sums.credit, Money::ledgerDecimals);
    return (normalSide == BalanceSide::Debit ? debit - credit : credit - debit).toDouble();
}

QStringList LedgerSums::queryPlans(sql::Executor& executor)
{
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(0);
    const QList<std::pair<QString, std::pair<QString, sql::SqlValues>>> queries {
        {QStringLiteral("all lines"), {allLinesSql, sql::values(QStringLiteral("[]"))}},
        {QStringLiteral("every account"), {everyAccountSql, sql::SqlValues {}}},
        {QStringLiteral("unposted lines"), {unpostedLinesSql, sql::SqlValues {}}},
        {QStringLiteral("unposted lines of an account"), {unpostedLinesOfAccountSql, sql::values(QString())}},
        {QStringLiteral("stretches"), {middleStretch, sql::values(QString(), QString(), QString())}},
        {QStringLiteral("entry debits"), {entryDebitsSql, sql::values(QStringLiteral("[]"))}},
        {QStringLiteral("ranges"),
         {rangesSql(1),
          sql::SqlValues {sql::toSql(moment), sql::toSql(moment), sql::toSql(moment), sql::toSql(moment)}}},
    };
    QStringList plans;
    for (const auto& [name, query] : queries) {
        for (const sql::SqlRow& step :
             executor.select(QStringLiteral("EXPLAIN QUERY PLAN ") + query.first, query.second))
            plans << name + QStringLiteral(": ") + step.read<QString>(QStringLiteral("detail"));
    }
    return plans + LedgerDaySums::queryPlans(executor);
}

} // namespace ledrovo
