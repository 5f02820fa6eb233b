/*
 * Stores, posts and reads journal entries, refusing any whose lines break the double-entry rules.
 * New entries pass through one line check that rounds amounts to the ledger's unit, and what it
 * returns is what gets inserted. Posting reads the stored lines back and sums them again, because
 * rows can reach the tables by other routes. The writing methods that take an executor do the work
 * on the worker, and their awaitable counterparts for entries wrap them in a job that carries a
 * copy of this object. The reads build a query and hand it to the database, with their limits
 * applied in SQL.
 */
#include "data/database/dao/TransactionDao.h"

#include "data/database/AppDatabase.h"
#include "data/database/dao/TransactionExceptions.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"
#include "platform/text/InputLimits.h"

#include <cmath>

namespace ledrovo
{

namespace
{

// The status column holds text, so the check on a row already read and the condition inside the
// posting update both compare with this same string.
const QString draftStatus = entryStatusText(EntryStatus::Draft);
const QString postedStatus = entryStatusText(EntryStatus::Posted);

constexpr qint64 watchedTransactionLimit = 50;
constexpr qint64 transactionRangeLimit = 100;

// The line set's totals are compared only once every line is well formed, so the first bad
// line decides the message.
struct Totals
{
    // Both sides start at the ledger's decimals, the scale the line amounts are held at before
    // they are added, so the comparison is between whole units and no floating-point residue can
    // unbalance an entry.
    Money::Amount debit = Money::Amount::zero(Money::ledgerDecimals);
    Money::Amount credit = Money::Amount::zero(Money::ledgerDecimals);
};

double amountOf(const sql::Value<double>& slot)
{
    // An absent side is stored as the column default, 0.
    return slot.isPresent() ? slot.value() : 0.0;
}

// The comparison is exact, with no tolerance: rounding has already happened line by line. The
// doubles are made only for the exception.
void checkBalance(const Totals& totals)
{
    // Balanced is the same whole number of the ledger's units on both sides.
    if (totals.debit != totals.credit)
        throw UnbalancedTransactionException(totals.debit.toDouble(), totals.credit.toDouble());
}

// The lines as they are stored, each amount held at the ledger's unit (a typed 100.004 is 100.00), once every line
// is well formed and their totals balance.
QList<TransactionLinesCompanion> checkedLines(QList<TransactionLinesCompanion> lines)
{
    // This also refuses an empty list, whose totals of zero on both sides would otherwise balance.
    if (lines.size() < 2)
        throw TransactionValidationException(DataErrorKind::EntryTooFewLines, "Transaction must have at least 2 lines");

    Totals totals;
    for (TransactionLinesCompanion& line : lines) {
        const double debit = amountOf(line.debit);
        const double credit = amountOf(line.credit);
        // The order of these checks decides the message. A debit of 5 with a credit of -5 passes
        // this test and the next one, and is refused as negative; a line with neither side set
        // reads as 0 and 0 and is refused as having no side.
        if (debit > 0 && credit > 0)
            throw TransactionValidationException(DataErrorKind::EntryLineBothSides,
                                                 "Line cannot have both debit and credit amounts");
        if (debit == 0 && credit == 0)
            throw TransactionValidationException(DataErrorKind::EntryLineNoSide,
                                                 "Line must have either debit or credit amount");
        if (debit < 0 || credit < 0)
            throw TransactionValidationException(DataErrorKind::NumberNegative,
                                                 "Debit and credit amounts must be non-negative");
        // NaN passes every comparison above and +infinity balances against itself, so neither
        // would be caught by the totals.
        if (!std::isfinite(debit) || !std::isfinite(credit))
            throw TransactionValidationException(DataErrorKind::NumberNotFinite,
                                                 "Debit and credit amounts must be finite numbers");
        // Two entries of 1e308 would make the trial balance infinite; no entry line goes past the amount bound.
        if (!InputLimits::isWithinAmountBound(debit) || !InputLimits::isWithinAmountBound(credit))
            throw TransactionValidationException(DataErrorKind::AmountTooLarge,
                                                 "Debit and credit amounts must be at most 10^12");
        // Each line is rounded before it is summed, so the totals match what is stored. Three
        // debits of 33.333 against a credit of 100 are held as 33.33 each, add up to 99.99 and are
        // refused, although the raw sum of 99.999 would have rounded to 100.00.
        const Money::Amount heldDebit = Money::held(debit, Money::ledgerDecimals);
        const Money::Amount heldCredit = Money::held(credit, Money::ledgerDecimals);
        // 0.001 is nothing at the unit: a line of it has no side.
        if (heldDebit.isZero() && heldCredit.isZero())
            throw TransactionValidationException(DataErrorKind::EntryLineNoSide,
                                                 "Line must have either debit or credit amount");
        // Only a slot the caller filled is overwritten. An absent one stays absent, so the insert
        // leaves it to the column default, and a null marker stays as it was.
        if (line.debit.isPresent() && !line.debit.isNullMarker())
            line.debit = heldDebit.toDouble();
        if (line.credit.isPresent() && !line.credit.isNullMarker())
            line.credit = heldCredit.toDouble();
        totals.debit += heldDebit;
        totals.credit += heldCredit;
    }
    checkBalance(totals);
    return lines;
}

} // namespace

TransactionDao::TransactionDao(AppDatabase& database)
    : _database(database)
    , _transactions(database.transactions())
    , _lines(database.transactionLines())
    , _journals(database.journals())
{
}

// The parameters are taken by value because the coroutine can outlive the caller's arguments. The
// lines are checked twice, here and again by the overload the job calls, the second time on
// amounts already held at the unit. A refusal is thrown to whoever awaits the task.
QCoro::Task<> TransactionDao::createTransaction(TransactionsCompanion header, QList<TransactionLinesCompanion> lines)
{
    // Refused entries never reach the worker.
    lines = checkedLines(std::move(lines));
    // The job holds its own copy of this object (tables and a database reference): the worker
    // may still run it after a caller that stopped waiting is gone.
    auto insertEntry = [dao = *this, entryHeader = std::move(header), entryLines = std::move(lines)](
                           sql::Executor& executor) { dao.createTransaction(executor, entryHeader, entryLines); };
    co_await _database.transaction(std::move(insertEntry));
}

// Nothing here fills in a line's transaction id from the header, so the caller sets it on every
// line. A caller that also queues the entry for the server should use the returned lines, since
// its own may still carry unrounded amounts.
QList<TransactionLinesCompanion> TransactionDao::createTransaction(sql::Executor& executor,
                                                                   const TransactionsCompanion& header,
                                                                   const QList<TransactionLinesCompanion>& lines) const
{
    const QList<TransactionLinesCompanion> held = checkedLines(lines);
    executor.transaction([&](sql::Executor& inner) {
        inner.insert(_transactions, header);
        for (const TransactionLinesCompanion& line : held)
            inner.insert(_lines, line);
    });
    return held;
}

QCoro::Task<> TransactionDao::postTransaction(QString transactionId)
{
    // The posting time is taken when the job is built, so waiting for the worker does not move it.
    auto post = [dao = *this, id = std::move(transactionId), postedAt = Clock::now()](sql::Executor& executor) {
        dao.postTransaction(executor, id, postedAt);
    };
    co_await _database.run(std::move(post));
}

void TransactionDao::postTransaction(sql::Executor& executor,
                                     const QString& transactionId,
                                     const QDateTime& postedAt) const
{
    const std::optional<Transaction> entry
        = executor.getSingleOrNull(sql::select(_transactions).where(QStringLiteral("id = ?"), transactionId));
    if (!entry)
        throw TransactionNotFoundException(DataErrorKind::EntryNotFound,
                                           "Transaction not found: " + transactionId.toStdString());
    if (entry->status != draftStatus)
        throw TransactionValidationException(DataErrorKind::EntryNotDraft, "Only draft transactions can be posted");

    // No order is asked for, since the lines are only counted and summed.
    const QList<TransactionLine> lines
        = executor.get(sql::select(_lines).where(QStringLiteral("transaction_id = ?"), transactionId));
    // A draft from the server may have lost lines since it was made.
    if (lines.size() < 2)
        throw TransactionValidationException(DataErrorKind::EntryTooFewLines, "Transaction must have at least 2 lines");
    // Stored amounts are held at the unit again before summing, so a stored 10.0005 against 10
    // still balances. The line rows themselves are not rewritten.
    Totals totals;
    for (const TransactionLine& line : lines) {
        totals.debit += Money::held(line.debit, Money::ledgerDecimals);
        totals.credit += Money::held(line.credit, Money::ledgerDecimals);
    }
    checkBalance(totals);

    // Only the three fields named here are set. The draft condition is tested by the update
    // itself: of two posts that both read a draft, the first changes 1 row and the second 0, which
    // is refused below. Clearing the synced flag undoes an earlier markAsSynced, as the row now
    // differs from what was synced.
    const int changed
        = executor.update(_transactions,
                          TransactionsCompanion {.status = postedStatus, .postedAt = postedAt, .isSynced = false},
                          sql::where(QStringLiteral("id = ? AND status = ?"), transactionId, draftStatus));
    // Another post got there between the read and this update.
    if (changed == 0)
        throw TransactionValidationException(DataErrorKind::EntryNotDraft, "Only draft transactions can be posted");
}

QCoro::Task<std::optional<Transaction>> TransactionDao::getTransactionById(QString transactionId)
{
    auto select = sql::select(_transactions).where(QStringLiteral("id = ?"), transactionId);
    co_return co_await _database.getSingleOrNull(std::move(select));
}

// An unknown id gives an empty list, the same as an entry without lines.
QCoro::Task<QList<TransactionLine>> TransactionDao::getTransactionLines(QString transactionId)
{
    auto select = sql::select(_lines)
                      .where(QStringLiteral("transaction_id = ?"), transactionId)
                      .orderBy(QStringLiteral("line_order ASC"));
    co_return co_await _database.get(std::move(select));
}

QCoro::Task<> TransactionDao::markAsSynced(QString transactionId, qint64 serverVersion)
{
    // Both fields go in one update, so the flag is not set without its version. The row is matched
    // by id alone, whatever its status.
    TransactionsCompanion changes {.serverVersion = serverVersion, .isSynced = true};
    sql::Condition byId = sql::where(QStringLiteral("id = ?"), transactionId);
    co_await _database.update(_transactions, std::move(changes), std::move(byId));
}

QCoro::Task<std::optional<Journal>> TransactionDao::getJournalById(QString journalId)
{
    auto select = sql::select(_journals).where(QStringLiteral("id = ?"), journalId);
    co_return co_await _database.getSingleOrNull(std::move(select));
}

QCoro::Task<> TransactionDao::insertJournal(JournalsCompanion journal)
{
    co_await _database.insert(_journals, std::move(journal));
}

void TransactionDao::insertJournal(sql::Executor& executor, const JournalsCompanion& journal) const
{
    executor.insert(_journals, journal);
}

// Deleted journals are left out here, while getJournalById still finds them, so an entry that
// refers to one can be shown.
QCoro::Task<QList<Journal>> TransactionDao::getJournalsByTenant(QString tenantId)
{
    auto select = sql::select(_journals)
                      .where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId)
                      .orderBy(QStringLiteral("code ASC"));
    co_return co_await _database.get(std::move(select));
}

sql::Subscription* TransactionDao::watchTransactions(const QString& tenantId,
                                                     const std::optional<QString>& status,
                                                     QObject* context,
                                                     std::function<void(const QList<Transaction>&)> onData,
                                                     std::function<void(const QString&)> onError) const
{
    auto query = sql::select(_transactions).where(QStringLiteral("tenant_id = ?"), tenantId);
    // The status narrows the tenant condition and is compared as plain text; one that no row
    // carries gives an empty list, not an error.
    if (status)
        query.where(QStringLiteral("status = ?"), *status);
    query.orderBy(QStringLiteral("transaction_date DESC")).limit(watchedTransactionLimit);
    return _database.watch(std::move(query), context, std::move(onData), std::move(onError));
}

// Both ends are inclusive, and a start after the end matches nothing. The limit cuts off the
// oldest entries: a range holding 130 returns the newest 100, with no sign that 30 were dropped.
QCoro::Task<QList<Transaction>> TransactionDao::getTransactions(QString tenantId, QDateTime start, QDateTime end)
{
    auto select = sql::select(_transactions)
                      .where(QStringLiteral("tenant_id = ? AND transaction_date >= ? AND transaction_date <= ?"),
                             tenantId,
                             start,
                             end)
                      .orderBy(QStringLiteral("transaction_date DESC"))
                      .limit(transactionRangeLimit);
    co_return co_await _database.get(std::move(select));
}

} // namespace ledrovo
