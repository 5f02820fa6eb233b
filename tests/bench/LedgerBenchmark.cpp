// The engine's reports over a book of 100,000 posted two-line entries on 200 accounts, in a
// temporary file, beside the floor: one aggregate query that sums debit and credit per account.

#include "data/database/AppDatabase.h"
#include "data/engine/LocalAccountingEngine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace ledrovo;

namespace
{

constexpr int accountCount = 200;
constexpr int entryCount = 100'000;
const QString tenant = QStringLiteral("bench-tenant");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Accounts cycle through the five seed types; each entry debits one account and credits another.
QStringList buildBook(AppDatabase& database)
{
    const QDateTime start(QDate(2020, 1, 1), QTime(9, 0));
    QStringList accountIds;
    for (int index = 0; index < accountCount; ++index)
        accountIds << newId();

    const AccountsTable accounts = database.accounts();
    const TransactionsTable transactions = database.transactions();
    const TransactionLinesTable lines = database.transactionLines();
    QCoro::waitFor(database.transaction([&](sql::Executor& executor) {
        for (int index = 0; index < accountCount; ++index) {
            executor.insert(accounts,
                            AccountsCompanion {.id = accountIds[index],
                                               .tenantId = tenant,
                                               .accountTypeId = qint64(index % 5 + 1),
                                               .code = QString::number(1000 + index),
                                               .nameEn = QStringLiteral("Account %1").arg(index),
                                               .createdAt = start,
                                               .updatedAt = start});
        }
        for (int index = 0; index < entryCount; ++index) {
            const QString id = newId();
            const QDateTime date = start.addSecs(qint64(index) * 600);
            const double amount = 1.0 + (index % 997) * 0.37;
            executor.insert(transactions,
                            TransactionsCompanion {.id = id,
                                                   .tenantId = tenant,
                                                   .journalId = QStringLiteral("bench-journal"),
                                                   .transactionDate = date,
                                                   .status = QStringLiteral("posted"),
                                                   .postedAt = date,
                                                   .createdAt = date,
                                                   .updatedAt = date});
            executor.insert(lines,
                            TransactionLinesCompanion {.id = newId(),
                                                       .transactionId = id,
                                                       .accountId = accountIds[index % accountCount],
                                                       .debit = amount,
                                                       .credit = 0.0,
                                                       .lineOrder = 1});
            executor.insert(lines,
                            TransactionLinesCompanion {.id = newId(),
                                                       .transactionId = id,
                                                       .accountId = accountIds[(index * 7 + 3) % accountCount],
                                                       .debit = 0.0,
                                                       .credit = amount,
                                                       .lineOrder = 2});
        }
    }));
    return accountIds;
}

const QString floorSql = QStringLiteral("SELECT l.account_id, SUM(l.debit) AS debit, SUM(l.credit) AS credit "
                                        "FROM transaction_lines l JOIN transactions t ON t.id = l.transaction_id "
                                        "WHERE t.status = 'posted' GROUP BY l.account_id");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
    AppDatabase database([path] { return path; });
    LocalAccountingEngine engine(database);
    const QStringList accountIds = buildBook(database);

    // The work runs on the database's worker thread, so the figures that count are wall-clock
    // times (UseRealTime); this thread's CPU time only shows the waiting.

    benchmark::RegisterBenchmark("Floor/AggregateQuery",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(QCoro::waitFor(database.customSelect(floorSql)));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Engine/getTrialBalance",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const TrialBalance result = QCoro::waitFor(engine.getTrialBalance(tenant));
                                         if (!result.isBalanced || result.entries.isEmpty())
                                             state.SkipWithError("the book does not balance");
                                         benchmark::DoNotOptimize(result);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Engine/verifyAccountingEquation",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(
                                             QCoro::waitFor(engine.verifyAccountingEquation(tenant)));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "Engine/getAccountBalance",
        [&](benchmark::State& state) {
            int index = 0;
            for (auto _ : state)
                benchmark::DoNotOptimize(QCoro::waitFor(engine.getAccountBalance(accountIds[index++ % accountCount])));
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QCoro::waitFor(database.close());
    return 0;
}
