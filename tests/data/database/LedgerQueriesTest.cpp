/*
 * Checks the ledger reads of the app database against small books written by each test: balances
 * of single accounts, lists of accounts and entries, and the query plans of two lookups. Accounts
 * and two-line entries go in through the helpers of the test class, which block on each write with
 * wait, so a later read sees the rows. The balance tests choose amounts whose sum tells which
 * entries were counted. The plan tests write no rows; they compare the steps SQLite reports with
 * the exact text expected.
 */
#include "data/database/AppDatabase.h"
#include "data/database/AppDatabaseFixture.h"

using namespace ledrovo;
using namespace Qt::StringLiterals;
using ledrovo::testing::AppDatabaseFixture;

namespace
{

// Midnight in local time, as no time zone is given. Tests that care about dates count days from
// here.
const QDateTime ledgerQueriesMoment = QDateTime(QDate(2025, 3, 1), QTime(0, 0));

class LedgerQueriesTest : public AppDatabaseFixture
{
protected:
    // Type 1 is expected to grow with debits and type 4 with credits. An entry's lines refer to
    // the id given here, not to the code.
    void addAccount(const QString& id, qint64 typeId, const QString& code, const QString& tenant = u"t1"_s)
    {
        const auto account = accountCompanion(id, tenant, typeId, code, ledgerQueriesMoment);
        wait(_database->insert(_database->accounts(), account));
    }

    // An entry of one debit and one credit line on the two accounts.
    void addEntry(const QString& id,
                  const QDateTime& date,
                  const QString& status,
                  const QString& debitAccount,
                  const QString& creditAccount,
                  double amount)
    {
        // The status goes in exactly as given and no posting step runs, so a test can write a
        // posted entry or a draft directly. The tenant is fixed to t1.
        const auto header = TransactionsCompanion {.id = id,
                                                   .tenantId = u"t1"_s,
                                                   .journalId = u"j"_s,
                                                   .transactionDate = date,
                                                   .status = status,
                                                   .createdAt = ledgerQueriesMoment,
                                                   .updatedAt = ledgerQueriesMoment};
        // Line ids come from the entry id, e1 giving e1-d and e1-c, so an entry id may be used
        // once per test. The line order 1 and 2 puts the debit first when the lines are read back.
        const auto debit = TransactionLinesCompanion {
            .id = id + u"-d"_s, .transactionId = id, .accountId = debitAccount, .debit = amount, .lineOrder = 1};
        const auto credit = TransactionLinesCompanion {
            .id = id + u"-c"_s, .transactionId = id, .accountId = creditAccount, .credit = amount, .lineOrder = 2};
        // Held in locals so that the lambda below copies the tables and does not reach through
        // this.
        const TransactionsTable transactions = _database->transactions();
        const TransactionLinesTable lines = _database->transactionLines();
        // One transaction holds all three inserts, so the header is not stored without its lines
        // if one of them fails.
        wait(_database->transaction([=](sql::Executor& executor) {
            executor.insert(transactions, header);
            executor.insert(lines, debit);
            executor.insert(lines, credit);
        }));
    }

    // With the default bounds no date limit is set.
    double balance(const QString& accountId, BalanceBounds bounds = {})
    {
        return wait(_database->calculateAccountBalance(accountId, bounds));
    }
};

TEST_F(LedgerQueriesTest, balancesSitOnTheAccountsNormalSide)
{
    addAccount(u"cash"_s, 1, u"1110"_s);
    addAccount(u"sales"_s, 4, u"4100"_s);
    addEntry(u"e1"_s, ledgerQueriesMoment, u"posted"_s, u"cash"_s, u"sales"_s, 100);
    addEntry(u"e2"_s, ledgerQueriesMoment, u"posted"_s, u"sales"_s, u"cash"_s, 30);
    // Cash is debited 100 and credited 30, sales the other way round. Each is read on its own
    // normal side, so both give 100 − 30 = 70 and neither is negative.
    EXPECT_DOUBLE_EQ(balance(u"cash"_s), 70);
    EXPECT_DOUBLE_EQ(balance(u"sales"_s), 70);
    // An id that no account has reads as zero and does not fail.
    EXPECT_DOUBLE_EQ(balance(u"unknown"_s), 0.0);
}

TEST_F(LedgerQueriesTest, draftsCountOnlyOncePosted)
{
    addAccount(u"cash"_s, 1, u"1110"_s);
    addAccount(u"sales"_s, 4, u"4100"_s);
    addEntry(u"e1"_s, ledgerQueriesMoment, u"draft"_s, u"cash"_s, u"sales"_s, 100);
    EXPECT_DOUBLE_EQ(balance(u"cash"_s), 0);
    // Only the status is set. The entry's lines stay as they were, so the move from 0 to 100 comes
    // from the status alone.
    const auto posted = TransactionsCompanion {.status = u"posted"_s};
    wait(_database->update(_database->transactions(), posted, sql::where(u"id = ?"_s, u"e1"_s)));
    EXPECT_DOUBLE_EQ(balance(u"cash"_s), 100);
}

TEST_F(LedgerQueriesTest, boundsAreInclusiveToTheSecond)
{
    addAccount(u"cash"_s, 1, u"1110"_s);
    addAccount(u"sales"_s, 4, u"4100"_s);
    const QDateTime first(QDate(2025, 3, 1), QTime(0, 0, 0));
    const QDateTime last(QDate(2025, 3, 31), QTime(23, 59, 59));
    // Each amount is a different power of ten, so the digits of a balance name the entries it
    // counted.
    addEntry(u"before"_s, first.addSecs(-1), u"posted"_s, u"cash"_s, u"sales"_s, 1);
    addEntry(u"onFirst"_s, first, u"posted"_s, u"cash"_s, u"sales"_s, 10);
    addEntry(u"onLast"_s, last, u"posted"_s, u"cash"_s, u"sales"_s, 100);
    addEntry(u"after"_s, last.addSecs(1), u"posted"_s, u"cash"_s, u"sales"_s, 1000);
    // 110 is 10 + 100: both bounds count, and the entries one second outside them do not.
    EXPECT_DOUBLE_EQ(balance(u"cash"_s, {.startDate = first, .endDate = last}), 110);
    // With asOf there is no lower bound, so the earlier entry counts too: 1 + 10 = 11.
    EXPECT_DOUBLE_EQ(balance(u"cash"_s, {.asOf = first}), 11);
    // A bound given with milliseconds still compares at the whole second.
    EXPECT_DOUBLE_EQ(balance(u"cash"_s, {.asOf = last.addMSecs(999)}), 111);
}

TEST_F(LedgerQueriesTest, anAccountWithoutItsTypeIsCreditNormal)
{
    addAccount(u"orphan"_s, 99, u"9999"_s);
    addAccount(u"cash"_s, 1, u"1110"_s);
    // The orphan account is debited, so a credit-normal reading gives 0 − 40 = −40. Read as
    // debit-normal it would be 40.
    addEntry(u"e1"_s, ledgerQueriesMoment, u"posted"_s, u"orphan"_s, u"cash"_s, 40);
    EXPECT_DOUBLE_EQ(balance(u"orphan"_s), -40);
}

TEST_F(LedgerQueriesTest, listsAccountsByCodeAsTextWithoutDeletedOnes)
{
    // As text 1000 sorts before 200, because the first characters decide; as numbers the order
    // would be reversed. The code 100 of tenant t2 would come first if the tenant filter let it
    // through.
    addAccount(u"a"_s, 1, u"200"_s);
    addAccount(u"b"_s, 1, u"1000"_s);
    addAccount(u"c"_s, 1, u"300"_s);
    addAccount(u"other"_s, 1, u"100"_s, u"t2"_s);
    // Deleting here means setting a time on the row. The row stays, which is why the read by id at
    // the end still finds it.
    const auto deleted = AccountsCompanion {.deletedAt = ledgerQueriesMoment};
    wait(_database->update(_database->accounts(), deleted, sql::where(u"id = ?"_s, u"c"_s)));

    QStringList codes;
    for (const Account& account : wait(_database->getAccountsByTenant(u"t1"_s)))
        codes << account.code;
    EXPECT_EQ(codes, (QStringList {u"1000"_s, u"200"_s}));
    // Reading by id finds deleted accounts of any tenant.
    EXPECT_TRUE(wait(_database->getAccountById(u"c"_s)).has_value());
}

TEST_F(LedgerQueriesTest, recentEntriesIncludeDraftsButThePostedListDoesNot)
{
    addAccount(u"cash"_s, 1, u"1110"_s);
    addAccount(u"sales"_s, 4, u"4100"_s);
    // Odd days are posted and even days are drafts: e1, e3, e5 and e7 against e2, e4 and e6.
    for (int day = 1; day <= 7; ++day)
        addEntry(u"e%1"_s.arg(day),
                 ledgerQueriesMoment.addDays(day),
                 day % 2 ? u"posted"_s : u"draft"_s,
                 u"cash"_s,
                 u"sales"_s,
                 1);

    // No count is passed, so the default of five applies: e7 down to e3. The second of them is e6,
    // a draft.
    const QList<Transaction> recent = wait(_database->getRecentTransactions(u"t1"_s));
    ASSERT_EQ(recent.size(), 5);
    EXPECT_EQ(recent.first().id, u"e7"_s);
    EXPECT_EQ(recent.at(1).status, u"draft"_s);

    // The four posted entries come newest first, so e7 leads and e1 ends the list.
    const QList<Transaction> posted = wait(_database->getTransactionsByTenant(u"t1"_s));
    ASSERT_EQ(posted.size(), 4);
    EXPECT_EQ(posted.first().id, u"e7"_s);
    EXPECT_EQ(posted.last().id, u"e1"_s);

    const QList<TransactionLine> lines = wait(_database->getTransactionLines(u"e1"_s));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.first().lineOrder, 1);
}

} // namespace

// The drafts and posted lists read a tenant's newest entries of one status: through their own index, not by
// walking the tenant's entries of every status newest first until 50 of the status turned up.
TEST_F(LedgerQueriesTest, theListsOfOneStatusReadTheirIndex)
{
    for (const QString& status : {u"draft"_s, u"posted"_s}) {
        // Tenant and status are equality terms and the date gives the order, so an index on the
        // three in that sequence can serve both the filter and the sort.
        const sql::Statement newest = sql::select(_database->transactions())
                                          .where(u"tenant_id = ?"_s, u"t1"_s)
                                          .where(u"status = ?"_s, status)
                                          .orderBy(u"transaction_date DESC"_s)
                                          .limit(50)
                                          .statement();
        QStringList steps;
        for (const sql::SqlRow& row :
             wait(_database->customSelect(u"EXPLAIN QUERY PLAN "_s + newest.text, newest.arguments)))
            steps << row.read<QString>(u"detail"_s);
        // The whole list is compared, so the plan must be this single step. A separate sorting
        // step would add a line and fail the test, even with the same index in use.
        EXPECT_EQ(steps,
                  QStringList {
                      u"SEARCH transactions USING INDEX transactions_tenant_status_date (tenant_id=? AND status=?)"_s})
            << status.toStdString();
    }
}

// A new entry's number is looked up among the tenant's numbers through an index, not by reading every entry.
TEST_F(LedgerQueriesTest, theNumberOfANewEntryIsLookedUpThroughItsIndex)
{
    // The values stay as placeholders in the text, so the arguments must be passed along with it
    // when the plan is asked for.
    const sql::Statement taken = sql::select(_database->transactions())
                                     .where(u"tenant_id = ? AND transaction_number = ?"_s, u"t1"_s, u"TXN-1"_s)
                                     .statement();
    QStringList steps;
    for (const sql::SqlRow& row : wait(_database->customSelect(u"EXPLAIN QUERY PLAN "_s + taken.text, taken.arguments)))
        steps << row.read<QString>(u"detail"_s);
    // Both columns must appear in the search term. An index used for the tenant alone would still
    // walk all of the tenant's entries, and its step would read differently.
    EXPECT_EQ(
        steps,
        QStringList {
            u"SEARCH transactions USING INDEX transactions_tenant_number (tenant_id=? AND transaction_number=?)"_s});
}
