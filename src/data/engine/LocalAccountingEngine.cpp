/*
 * Computes balances, trial balances, account ledgers and the accounting equation from posted
 * journal lines. The tenant-wide reports share one path: accountTotalsOn reads the accounts and
 * their sums, then trialBalanceOf or equationOf turns these into a report without touching the
 * database again. Single balances are delegated to AppDatabase, and a ledger runs its own joined
 * query. Reads are passed as lambdas to the database's run, and the public methods are coroutines
 * whose results must be awaited. Totals are added as Money amounts in ledger units, so the balance
 * checks compare whole units and not doubles.
 */
#include "data/engine/LocalAccountingEngine.h"

#include "data/database/AppDatabase.h"
#include "data/database/LedgerSums.h"
#include "data/errors/DataError.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"

#include <cmath>
#include <stdexcept>

namespace ledrovo
{

namespace
{

// Bound as a query parameter by getAccountLedger. Taking it from entryStatusText keeps the filter
// equal to the text that the transactions table stores.
const QString enginePostedStatus = entryStatusText(EntryStatus::Posted);

// One account of a tenant with the sums of its posted lines.
struct AccountTotals
{
    QString code;
    QString nameEn;
    std::optional<QString> nameAr;
    // An account without a type code still appears in a trial balance but is added to none of the
    // five sums in equationOf.
    std::optional<QString> typeCode; // none when the account's type row is missing
    std::optional<BalanceSide> normalSide;
    LineSums sums;

    // Worked out afresh from the sums on each call. The sign matters to callers: a negative result
    // means that the account stands on the side opposite to its normal one.
    double balance() const { return LedgerSums::balanceOnNormalSide(normalSide, sums); }
};

// The tenant's accounts that are not deleted, in code order, with their type.
const QString tenantAccountsSql
    = QStringLiteral("SELECT a.id AS id, a.code AS code, a.name_en AS name_en, a.name_ar AS name_ar, "
                     "       ty.code AS type_code, ty.normal_balance AS normal_balance "
                     "FROM accounts a LEFT JOIN account_types ty ON ty.id = a.account_type_id "
                     "WHERE a.tenant_id = ? AND a.deleted_at IS NULL "
                     "ORDER BY a.code");

// The tenant's accounts that have posted lines, in code order, with their sums: one grouped read
// of the lines. Lines count by their account alone, whichever tenant their entry belongs to, as
// they do for a single account's balance. Accounts without posted lines have a balance of 0 and
// are left out.
// With dates, only the entries dated within them count.
QList<AccountTotals>
accountTotalsOn(sql::Executor& executor, const QString& tenantId, const std::optional<DateRange>& dates)
{
    const QList<sql::SqlRow> accounts = executor.select(tenantAccountsSql, sql::values(tenantId));
    QStringList ids;
    ids.reserve(accounts.size());
    for (const sql::SqlRow& account : accounts)
        ids << account.read<QString>(QStringLiteral("id"));
    // Both reads use the executor they are given, so a caller can combine several calls in one
    // run.
    const SumsByAccount sums
        = dates ? LedgerSums::postedTotalsWithin(executor, ids, *dates) : LedgerSums::postedTotals(executor, ids);

    QList<AccountTotals> totals;
    totals.reserve(sums.size());
    for (const sql::SqlRow& account : accounts) {
        // Walking the accounts, and not the sums, keeps the code order of the query, since the
        // sums are only looked up by id.
        const auto found = sums.constFind(account.read<QString>(QStringLiteral("id")));
        if (found == sums.cend())
            continue;
        totals.append(AccountTotals {
            .code = account.read<QString>(QStringLiteral("code")),
            .nameEn = account.read<QString>(QStringLiteral("name_en")),
            .nameAr = account.read<std::optional<QString>>(QStringLiteral("name_ar")),
            .typeCode = account.read<std::optional<QString>>(QStringLiteral("type_code")),
            .normalSide = balanceSideFromText(account.read<std::optional<QString>>(QStringLiteral("normal_balance"))),
            .sums = *found,
        });
    }
    return totals;
}

// The tenant id and dates are taken by value because a coroutine may resume after the caller's
// arguments are gone; the lambda then holds its own copies. The database is a plain reference and
// must outlive the task.
QCoro::Task<QList<AccountTotals>>
readAccountTotals(AppDatabase& database, QString tenantId, std::optional<DateRange> dates = std::nullopt)
{
    auto read = [tenantId, dates](sql::Executor& executor) { return accountTotalsOn(executor, tenantId, dates); };
    co_return co_await database.run(std::move(read));
}

// Declared ahead because the coroutines below call these two, while their bodies follow further
// down in the same unnamed namespace.
TrialBalance trialBalanceOf(const QList<AccountTotals>& accounts);
AccountingEquation equationOf(const QList<AccountTotals>& accounts);

} // namespace

LocalAccountingEngine::LocalAccountingEngine(AppDatabase& database)
    : _database(database)
{
}

// Takes an account id without a tenant, so the caller must already know that the account belongs
// to the tenant at hand.
QCoro::Task<double> LocalAccountingEngine::getAccountBalance(QString accountId)
{
    BalanceBounds allPostedEntries;
    co_return co_await _database.calculateAccountBalance(std::move(accountId), std::move(allPostedEntries));
}

// Unlike accountTotalsOn, this returns an entry for each account that is not deleted, with or
// without posted lines. With three accounts of which one has lines, the hash has three entries.
QCoro::Task<QHash<QString, double>> LocalAccountingEngine::getAccountBalances(QString tenantId)
{
    auto read = [tenantId](sql::Executor& executor) {
        const QList<sql::SqlRow> accounts = executor.select(tenantAccountsSql, sql::values(tenantId));
        QStringList ids;
        ids.reserve(accounts.size());
        for (const sql::SqlRow& account : accounts)
            ids << account.read<QString>(QStringLiteral("id"));
        const SumsByAccount sums = LedgerSums::postedTotals(executor, ids);
        QHash<QString, double> balances;
        balances.reserve(accounts.size());
        for (const sql::SqlRow& account : accounts) {
            const QString id = account.read<QString>(QStringLiteral("id"));
            const std::optional<BalanceSide> normalSide
                = balanceSideFromText(account.read<std::optional<QString>>(QStringLiteral("normal_balance")));
            // For an account without posted lines, value() yields empty sums and the balance comes
            // out as 0, so callers can tell a zero account from an unknown id.
            balances.insert(id, LedgerSums::balanceOnNormalSide(normalSide, sums.value(id)));
        }
        return balances;
    };
    co_return co_await _database.run(std::move(read));
}

QCoro::Task<TrialBalance> LocalAccountingEngine::getTrialBalance(QString tenantId)
{
    co_return trialBalanceOf(co_await readAccountTotals(_database, std::move(tenantId)));
}

// Entries before the start of the range do not count, so the rows show movement within the range.
// They equal closing balances only if the range reaches back to the first entry.
QCoro::Task<TrialBalance> LocalAccountingEngine::getTrialBalance(QString tenantId, DateRange dates)
{
    std::optional<DateRange> within = std::move(dates);
    co_return trialBalanceOf(co_await readAccountTotals(_database, std::move(tenantId), std::move(within)));
}

namespace
{
TrialBalance trialBalanceOf(const QList<AccountTotals>& accounts)
{
    // With no accounts the result has no rows, both totals are 0 and it counts as balanced.
    TrialBalance trialBalance;
    // The totals are counted in whole units of the ledger, each row held at the unit.
    Money::Amount totalDebit = Money::Amount::zero(Money::ledgerDecimals);
    Money::Amount totalCredit = Money::Amount::zero(Money::ledgerDecimals);
    for (const AccountTotals& account : accounts) {
        const double balance = account.balance();
        // The balance is counted in the ledger's units (LedgerSums::balanceOnNormalSide): an account whose debits
        // and credits cancel at the unit has no row, whatever the doubles leave (0.1 + 0.2 − 0.3).
        if (balance == 0.0)
            continue;
        // A negative balance lies on the side opposite to the account's normal side.
        const bool onDebitSide = (account.normalSide == BalanceSide::Debit) == (balance >= 0);
        // An account of normal side credit with balance -40 gives false == false, so it is shown
        // as a debit of 40; with +40 it is a credit of 40. An account with no normal side never
        // equals Debit and is therefore placed like a credit account.
        TrialBalanceEntry entry {
            .accountCode = account.code,
            .accountName = account.nameEn,
            .accountNameAr = account.nameAr.value_or(QString()),
            .debit = onDebitSide ? std::abs(balance) : 0.0,
            .credit = onDebitSide ? 0.0 : std::abs(balance),
        };
        totalDebit += Money::held(entry.debit, Money::ledgerDecimals);
        totalCredit += Money::held(entry.credit, Money::ledgerDecimals);
        trialBalance.entries.append(std::move(entry));
    }
    trialBalance.totalDebit = totalDebit.toDouble();
    trialBalance.totalCredit = totalCredit.toDouble();
    // Compared before any conversion back to double, so a rounding remainder cannot make equal
    // totals look different.
    trialBalance.isBalanced = totalDebit == totalCredit;
    trialBalance.generatedAt = Clock::now();
    return trialBalance;
}
} // namespace

// An unknown id is refused, while an existing account without posted lines gives an empty ledger.
// deleted_at is not checked, so an account marked deleted can still be read here although the
// tenant-wide reports leave it out.
QCoro::Task<AccountLedger> LocalAccountingEngine::getAccountLedger(QString accountId)
{
    const TransactionsTable transactions = _database.transactions();
    const TransactionLinesTable lines = _database.transactionLines();
    const AccountsTable accounts = _database.accounts();
    const AccountTypesTable accountTypes = _database.accountTypes();

    // Captures copies of the table objects and the id. The same table objects build the join and
    // later pick each row's columns out of it, so the two uses must stay matched.
    auto readLedger = [=](sql::Executor& executor) {
        const std::optional<Account> account
            = executor.getSingleOrNull(sql::select(accounts).where(QStringLiteral("id = ?"), accountId));
        if (!account)
            throw DataRefusal(DataErrorKind::AccountNotFound, "Account not found: " + accountId.toStdString());
        const std::optional<AccountType> type = executor.getSingleOrNull(
            sql::select(accountTypes).where(QStringLiteral("id = ?"), account->accountTypeId));
        // A missing account type does not stop the ledger; the balances are then computed with no
        // normal side.
        const std::optional<BalanceSide> normalSide
            = type ? balanceSideFromText(type->normalBalance) : std::optional<BalanceSide>();

        // Oldest entry first; entries of one date in the order they were written, then by line.
        const QList<sql::JoinedRow> rows = executor.getJoined(
            sql::select(lines)
                .innerJoin(transactions, QStringLiteral("transactions.id = transaction_lines.transaction_id"))
                .where(QStringLiteral("transaction_lines.account_id = ? AND transactions.status = ?"),
                       accountId,
                       enginePostedStatus)
                .orderBy(QStringLiteral("transactions.transaction_date ASC, transactions.created_at ASC, "
                                        "transactions.rowid ASC, transaction_lines.line_order ASC")));

        // Debits and credits run separately, as the account's balance sums them, so the last
        // running balance is that balance.
        AccountLedger ledger;
        ledger.entries.reserve(rows.size());
        double runningDebit = 0.0;
        double runningCredit = 0.0;
        // On a debit account, a debit of 100 followed by a credit of 30 gives running sums of
        // 100/0 and 100/30, hence balances of 100 and 70. The result depends on the query's order,
        // so rows must not be sorted again afterwards.
        for (const sql::JoinedRow& row : rows) {
            const TransactionLine line = row.read(lines);
            const Transaction entry = row.read(transactions);
            runningDebit += line.debit;
            runningCredit += line.credit;
            ledger.entries.append(LedgerEntry {
                .date = entry.transactionDate,
                .description = entry.description.value_or(QString()),
                .debit = line.debit,
                .credit = line.credit,
                .balance = LedgerSums::balanceOnNormalSide(normalSide, LineSums {runningDebit, runningCredit}),
            });
        }
        return ledger;
    };
    co_return co_await _database.run(std::move(readLedger));
}

QCoro::Task<AccountingEquation> LocalAccountingEngine::verifyAccountingEquation(QString tenantId)
{
    co_return equationOf(co_await readAccountTotals(_database, std::move(tenantId)));
}

// With a range, the asset, liability and equity figures cover just the movement inside it, as in
// the dated trial balance.
QCoro::Task<AccountingEquation> LocalAccountingEngine::verifyAccountingEquation(QString tenantId, DateRange dates)
{
    std::optional<DateRange> within = std::move(dates);
    co_return equationOf(co_await readAccountTotals(_database, std::move(tenantId), std::move(within)));
}

// Takes two ranges because a balance sheet usually accumulates from far back while an income
// statement covers one period, such as January to June against June alone. Both are read in a
// single run.
QCoro::Task<DatedStatements>
LocalAccountingEngine::getDatedStatements(QString tenantId, DateRange balances, DateRange period)
{
    auto read = [tenantId, balances, period](sql::Executor& executor) {
        const QList<AccountTotals> balanceTotals = accountTotalsOn(executor, tenantId, balances);
        // Equal ranges would give the same totals, so the second read is skipped and the first
        // list serves all three statements.
        const bool isSameRange = balances.start == period.start && balances.end == period.end;
        const QList<AccountTotals> periodTotals
            = isSameRange ? balanceTotals : accountTotalsOn(executor, tenantId, period);
        // The income statement is a full equation over the period, so its asset, liability and
        // equity figures are period movements too and not those of the balance sheet.
        return DatedStatements {
            .trialBalance = trialBalanceOf(balanceTotals),
            .balanceSheet = equationOf(balanceTotals),
            .incomeStatement = equationOf(periodTotals),
        };
    };
    co_return co_await _database.run(std::move(read));
}

namespace
{
AccountingEquation equationOf(const QList<AccountTotals>& accounts)
{
    // Counted in whole units of the ledger, each account's balance held at the unit.
    const Money::Amount nothing = Money::Amount::zero(Money::ledgerDecimals);
    Money::Amount assets = nothing;
    Money::Amount liabilities = nothing;
    Money::Amount equity = nothing;
    Money::Amount revenue = nothing;
    Money::Amount expenses = nothing;
    for (const AccountTotals& account : accounts) {
        const Money::Amount balance = Money::held(account.balance(), Money::ledgerDecimals);
        // A missing or different type code matches no branch and its balance is left out. If an
        // entry debits an asset by 50 and credits such an account by 50, assets gain 50, nothing
        // offsets them and the difference is 50.
        if (account.typeCode == QStringLiteral("asset"))
            assets += balance;
        else if (account.typeCode == QStringLiteral("liability"))
            liabilities += balance;
        else if (account.typeCode == QStringLiteral("equity"))
            equity += balance;
        else if (account.typeCode == QStringLiteral("revenue"))
            revenue += balance;
        else if (account.typeCode == QStringLiteral("expense"))
            expenses += balance;
    }
    // Income has to join the right-hand side because revenue and expenses are still in their own
    // accounts. With revenue 300 and expenses 120 it is 180; assets of 680 against liabilities of
    // 100 and equity of 400 then leave a difference of 0.
    const Money::Amount netIncome = revenue - expenses;
    const Money::Amount difference = assets - (liabilities + equity + netIncome);
    AccountingEquation equation;
    equation.assets = assets.toDouble();
    equation.liabilities = liabilities.toDouble();
    equation.equity = equity.toDouble();
    equation.revenue = revenue.toDouble();
    equation.expenses = expenses.toDouble();
    equation.netIncome = netIncome.toDouble();
    equation.difference = difference.toDouble();
    // Tested on the exact amount and not on the double stored above, so no tolerance is needed.
    equation.isBalanced = difference.isZero();
    return equation;
}
} // namespace

} // namespace ledrovo
