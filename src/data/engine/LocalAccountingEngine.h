#pragma once

// The reports of one tenant's books, derived from its posted entries: an account's balance, the
// trial balance, an account's ledger and the accounting equation. Writes nothing and keeps
// nothing between calls; every figure is read fresh on the database's worker.
//
// Every balance lies on the account's normal side: debit − credit for an account whose type's
// normal balance is "debit", credit − debit otherwise (also when the type is missing).

#include "data/database/LedgerSums.h"
#include "data/engine/AccountLedger.h"
#include "data/engine/AccountingEquation.h"
#include "data/engine/TrialBalance.h"

#include <QCoro/QCoroTask>

namespace ledrovo
{

class AppDatabase;

// The statements of the reports: the trial balance and the balance sheet's equation up to a day, and the
// income statement's equation over a period.
struct DatedStatements
{
    TrialBalance trialBalance;
    AccountingEquation balanceSheet;
    AccountingEquation incomeStatement;

    bool operator==(const DatedStatements&) const = default;
};

class LocalAccountingEngine
{
public:
    explicit LocalAccountingEngine(AppDatabase& database);

    // Over all posted entries; 0.0 for an unknown account.
    QCoro::Task<double> getAccountBalance(QString accountId);
    // The same for every account of the tenant that is not deleted, by account id, in one read.
    QCoro::Task<QHash<QString, double>> getAccountBalances(QString tenantId);

    // Every account of the tenant that is not deleted and has a non-zero balance, in code order.
    // One grouped read of the lines, however many accounts the tenant has.
    QCoro::Task<TrialBalance> getTrialBalance(QString tenantId);

    // Every posted line of the account, oldest entry first, with the running balance; the last
    // balance is the account's balance. Throws "Account not found: <id>" for an unknown account.
    QCoro::Task<AccountLedger> getAccountLedger(QString accountId);

    // Sums the balances by account type code; accounts without a known type are left out.
    QCoro::Task<AccountingEquation> verifyAccountingEquation(QString tenantId);

    // The same statements over the posted entries dated within the range, both ends included: from
    // the first entry to a day gives the balances on that day, a period gives its movements.
    QCoro::Task<TrialBalance> getTrialBalance(QString tenantId, DateRange dates);
    QCoro::Task<AccountingEquation> verifyAccountingEquation(QString tenantId, DateRange dates);
    // The three statements in one read on the worker: the balances within `balances` are read once for the
    // trial balance and the balance sheet, the movements within `period` for the income statement.
    QCoro::Task<DatedStatements> getDatedStatements(QString tenantId, DateRange balances, DateRange period);

private:
    AppDatabase& _database;
};

} // namespace ledrovo
