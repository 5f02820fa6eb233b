// The ledger's hot reads over books of several sizes, each beside two floors measured in the
// same run on the same connection: one plain scan of the lines, and the best grouped query
// written by hand (the sums of the posted lines per account). Compare the operations with the
// floors as ratios; absolute times depend on the machine and its load.
//
//     LedgerBenchmark [--entries=10000,100000,300000] [--drafts=<n>] [Google Benchmark flags]
//
// Each book has 200 accounts and the given number of posted two-line entries with drafts spread
// evenly among them (one per hundred posted entries unless --drafts says how many), ten minutes
// apart, written in one database transaction with the rows the transaction repository writes. Before the timings it
// prints each book's file size, the size of the indexes and the query plans of the floors and of the ledger's grouped
// reads.

#include "data/database/AppDatabase.h"
#include "data/database/LedgerSums.h"
#include "data/database/dao/TransactionDao.h"
#include "data/engine/LocalAccountingEngine.h"
#include "data/repositories/TransactionRepository.h"
#include "data/services/DashboardService.h"
#include "platform/services/Clock.h"
#include "providers/dashboard/DashboardNotifier.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace ledrovo;

namespace
{

constexpr int accountCount = 200;
constexpr int postedPerDraft = 100;
const QString tenant = QStringLiteral("bench-tenant");
const QString journalId = QStringLiteral("bench-journal");
const QDateTime bookStart(QDate(2020, 1, 1), QTime(9, 0));
constexpr qint64 secondsBetweenEntries = 600;

// A result check that failed in any benchmark: the run then exits with 1.
bool hasFailedCheck = false;

void failCheck(benchmark::State& state, const char* message)
{
    hasFailedCheck = true;
    state.SkipWithError(message);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QDateTime entryDate(int index)
{
    return bookStart.addSecs(qint64(index) * secondsBetweenEntries);
}

// Accounts cycle through the five seed types; a few carry the names the dashboard groups by.
AccountsCompanion benchAccount(const QString& id, int index)
{
    static const std::array<const char*, 5> names {"Cash", "Accounts Payable", "Capital", "Sales", "Rent"};
    QString nameEn = QStringLiteral("%1 %2").arg(QLatin1String(names.at(std::size_t(index % 5)))).arg(index);
    if (index % 10 == 5)
        nameEn = QStringLiteral("Accounts Receivable %1").arg(index); // an asset
    return AccountsCompanion {.id = id,
                              .tenantId = tenant,
                              .accountTypeId = qint64(index % 5 + 1),
                              .code = QString::number(1000 + index),
                              .nameEn = nameEn,
                              .createdAt = bookStart,
                              .updatedAt = bookStart};
}

// The rows TransactionRepository writes for a two-line entry, posted at once: each entry debits
// one account and credits another.
void writeBook(
    sql::Executor& executor, const AppDatabase& database, const QStringList& accountIds, int entryCount, int draftCount)
{
    const AccountsTable accounts = database.accounts();
    const TransactionsTable transactions = database.transactions();
    const TransactionLinesTable lines = database.transactionLines();
    executor.insert(database.journals(),
                    JournalsCompanion {.id = journalId,
                                       .tenantId = tenant,
                                       .code = QStringLiteral("GJ"),
                                       .nameEn = QStringLiteral("General Journal"),
                                       .createdAt = bookStart,
                                       .updatedAt = bookStart});
    for (int index = 0; index < accountCount; ++index)
        executor.insert(accounts, benchAccount(accountIds[index], index));
    const qint64 total = qint64(entryCount) + draftCount;
    for (int index = 0; index < total; ++index) {
        // Exactly draftCount drafts, evenly spread.
        const bool isDraft = index * draftCount / total != (index + 1) * draftCount / total;
        const QString id = newId();
        const QDateTime date = entryDate(index);
        const double amount = 1.0 + (index % 997) * 0.37;
        executor.insert(transactions,
                        TransactionsCompanion {
                            .id = id,
                            .tenantId = tenant,
                            .journalId = journalId,
                            .transactionNumber = std::optional<QString>(QStringLiteral("TXN-")
                                                                        + QString::number(date.toMSecsSinceEpoch())),
                            .reference = std::optional<QString>(),
                            .transactionDate = date,
                            .description = std::optional<QString>(QStringLiteral("Entry %1").arg(index)),
                            .status = isDraft ? QStringLiteral("draft") : QStringLiteral("posted"),
                            .metadata = std::optional<QString>(),
                            .postedAt = isDraft ? std::optional<QDateTime>() : std::optional<QDateTime>(date),
                            .createdAt = date,
                            .updatedAt = date,
                            .serverVersion = qint64(0),
                            .isSynced = false,
                        });
        executor.insert(lines,
                        TransactionLinesCompanion {.id = newId(),
                                                   .transactionId = id,
                                                   .accountId = accountIds[index % accountCount],
                                                   .debit = amount,
                                                   .credit = 0.0,
                                                   .description = std::optional<QString>(),
                                                   .lineOrder = 1});
        executor.insert(lines,
                        TransactionLinesCompanion {.id = newId(),
                                                   .transactionId = id,
                                                   .accountId = accountIds[(index * 7 + 3) % accountCount],
                                                   .debit = 0.0,
                                                   .credit = amount,
                                                   .description = std::optional<QString>(),
                                                   .lineOrder = 2});
    }
}

const QString plainScanSql = QStringLiteral("SELECT sum(debit) FROM transaction_lines");

// The trial balance's sums by hand: one grouped pass over the lines, drafts left out through
// the set of entries that are not posted (few), whatever indexes the file has.
const QString groupedSql = QStringLiteral("SELECT account_id, sum(debit) AS debit, sum(credit) AS credit "
                                          "FROM transaction_lines "
                                          "WHERE transaction_id NOT IN (SELECT id FROM transactions "
                                          "                             WHERE status <> 'posted') "
                                          "GROUP BY account_id");

// One seeded book in a temporary folder with the objects that read it.
struct Book
{
    Book(int entries, int drafts)
        : entryCount(entries)
        , draftCount(drafts)
        , path(folder.filePath(QStringLiteral("ledrovo.db")))
        , database([file = path] { return file; })
        , engine(database)
        , repository(database)
        , dashboard(database)
    {
        for (int index = 0; index < accountCount; ++index)
            accountIds << newId();
        auto write
            = [this](sql::Executor& executor) { writeBook(executor, database, accountIds, entryCount, draftCount); };
        QCoro::waitFor(database.transaction(std::move(write)));
    }

    ~Book() { QCoro::waitFor(database.close()); }

    QDateTime lastEntryDate() const { return entryDate(entryCount + draftCount - 1); }

    int entryCount;
    int draftCount;
    QTemporaryDir folder;
    QString path;
    AppDatabase database;
    LocalAccountingEngine engine;
    TransactionRepository repository;
    DashboardService dashboard;
    QStringList accountIds;
};

qint64 pragmaValue(sql::Executor& executor, const char* pragma)
{
    return executor.select(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)))
        .first()
        .read<qint64>(QString::fromLatin1(pragma));
}

// The file's size, and what it would be without the indexes that the tables' own keys do not
// declare (measured on a compacted copy that drops them).
void printFileSizes(Book& book)
{
    const QString copy = book.folder.filePath(QStringLiteral("copy.db"));
    auto measure = [copy](sql::Executor& executor) {
        executor.execute(QStringLiteral("VACUUM INTO ?"), sql::values(copy));
        return pragmaValue(executor, "page_count") * pragmaValue(executor, "page_size");
    };
    const qint64 withIndexes = QCoro::waitFor(book.database.run(measure));
    const qint64 compacted = QFileInfo(copy).size();
    std::unique_ptr<sql::Executor> stripped = sql::Executor::open(copy);
    const QList<sql::SqlRow> indexes
        = stripped->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    QStringList names;
    for (const sql::SqlRow& index : indexes) {
        names << index.read<QString>(QStringLiteral("name"));
        stripped->execute(QStringLiteral("DROP INDEX ") + sql::quoteName(names.last()));
    }
    stripped->execute(QStringLiteral("VACUUM"));
    const qint64 withoutIndexes = pragmaValue(*stripped, "page_count") * pragmaValue(*stripped, "page_size");
    stripped.reset();
    std::printf(
        "book %d (%d drafts): file %.1f MB (compacted %.1f MB); without the indexes [%s] %.1f MB: the indexes cost "
        "%.1f MB (%.1f%%)\n",
        book.entryCount,
        book.draftCount,
        double(withIndexes) / 1e6,
        double(compacted) / 1e6,
        qPrintable(names.join(QStringLiteral(", "))),
        double(withoutIndexes) / 1e6,
        double(compacted - withoutIndexes) / 1e6,
        100.0 * double(compacted - withoutIndexes) / double(withoutIndexes));
}

void printPlan(Book& book, const char* name, const QString& query, const sql::SqlValues& arguments = {})
{
    QString explain = QStringLiteral("EXPLAIN QUERY PLAN ") + query;
    const QList<sql::SqlRow> rows = QCoro::waitFor(book.database.customSelect(std::move(explain), arguments));
    std::printf("plan of %s:\n", name);
    for (const sql::SqlRow& row : rows)
        std::printf("    %s\n", qPrintable(row.read<QString>(QStringLiteral("detail"))));
}

// The reads of the journal list and the daily summary as the transaction data access builds them.
void printSelectPlans(Book& book)
{
    const QDateTime day = entryDate(book.entryCount / 2);
    const sql::Statement firstPage = sql::select(book.database.transactions())
                                         .where(QStringLiteral("tenant_id = ?"), tenant)
                                         .orderBy(QStringLiteral("transaction_date DESC"))
                                         .limit(50)
                                         .statement();
    const sql::Statement dayEntries
        = sql::select(book.database.transactions())
              .where(
                  QStringLiteral("tenant_id = ? AND transaction_date >= ? AND transaction_date <= ?"), tenant, day, day)
              .orderBy(QStringLiteral("transaction_date DESC"))
              .limit(100)
              .statement();
    const sql::Statement entryLines = sql::select(book.database.transactionLines())
                                          .where(QStringLiteral("transaction_id = ?"), QString())
                                          .orderBy(QStringLiteral("line_order ASC"))
                                          .statement();
    const sql::Statement draftsPage = sql::select(book.database.transactions())
                                          .where(QStringLiteral("tenant_id = ?"), tenant)
                                          .where(QStringLiteral("status = ?"), QStringLiteral("draft"))
                                          .orderBy(QStringLiteral("transaction_date DESC"))
                                          .limit(50)
                                          .statement();
    printPlan(book, "the journal list's first page", firstPage.text, firstPage.arguments);
    printPlan(book, "the drafts list's first page", draftsPage.text, draftsPage.arguments);
    printPlan(book, "the entries of a day", dayEntries.text, dayEntries.arguments);
    printPlan(book, "an entry's lines", entryLines.text, entryLines.arguments);
}

template <typename Task>
void registerTimed(const std::string& name, Task task)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [task](benchmark::State& state) mutable {
                                     for (auto _ : state)
                                         task(state);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// The work runs on the database's worker thread, so the figures that count are wall-clock
// Thrown to roll back the writes of a timed posting.
struct PostingRolledBack
{
};

// A hundred two-line entries after the book's last one, written and posted as the transaction rules write them, in
// one database transaction that is rolled back, so that the book stays as it is. Without the day sums, their
// triggers are dropped inside that transaction first, as files were before they had them.
void postHundredEntries(sql::Executor& executor, Book& book, bool isWithoutDaySums)
{
    const TransactionDao dao(book.database);
    try {
        executor.transaction([&](sql::Executor& inside) {
            if (isWithoutDaySums) {
                for (const sql::SqlRow& row : inside.select(QStringLiteral(
                         "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'ledger_day_sums_%'")))
                    inside.execute(QStringLiteral("DROP TRIGGER ")
                                   + sql::quoteName(row.read<QString>(QStringLiteral("name"))));
            }
            for (int index = 0; index < 100; ++index) {
                const QString id = newId();
                const QDateTime date = book.lastEntryDate().addSecs(qint64(index + 1) * secondsBetweenEntries);
                const double amount = 1.0 + index * 0.37;
                dao.createTransaction(
                    inside,
                    TransactionsCompanion {.id = id,
                                           .tenantId = tenant,
                                           .journalId = journalId,
                                           .transactionDate = date,
                                           .status = QStringLiteral("draft"),
                                           .createdAt = date,
                                           .updatedAt = date},
                    {TransactionLinesCompanion {.id = newId(),
                                                .transactionId = id,
                                                .accountId = book.accountIds[index % accountCount],
                                                .debit = amount,
                                                .credit = 0.0,
                                                .lineOrder = 1},
                     TransactionLinesCompanion {.id = newId(),
                                                .transactionId = id,
                                                .accountId = book.accountIds[(index * 7 + 3) % accountCount],
                                                .debit = 0.0,
                                                .credit = amount,
                                                .lineOrder = 2}});
                dao.postTransaction(inside, id, date);
            }
            throw PostingRolledBack {};
        });
    } catch (const PostingRolledBack&) {
    }
}

// times (UseRealTime); this thread's CPU time only shows the waiting.
void registerBook(Book& book)
{
    const std::string prefix = std::to_string(book.entryCount) + "/";
    registerTimed(prefix + "Floor/PlainScan", [&book](benchmark::State&) {
        benchmark::DoNotOptimize(QCoro::waitFor(book.database.customSelect(plainScanSql)));
    });
    registerTimed(prefix + "Floor/GroupedByHand", [&book](benchmark::State&) {
        benchmark::DoNotOptimize(QCoro::waitFor(book.database.customSelect(groupedSql)));
    });
    // The write cost of the day sums' triggers: posting with them, and "Before/" without them.
    for (const bool isWithoutDaySums : {false, true}) {
        const std::string name = isWithoutDaySums ? "Write/Before/PostHundredEntries" : "Write/PostHundredEntries";
        registerTimed(prefix + name, [&book, isWithoutDaySums](benchmark::State&) {
            auto post = [&book, isWithoutDaySums](sql::Executor& executor) {
                postHundredEntries(executor, book, isWithoutDaySums);
            };
            QCoro::waitFor(book.database.run(std::move(post)));
        });
    }
    registerTimed(prefix + "Engine/getTrialBalance", [&book](benchmark::State& state) {
        const TrialBalance result = QCoro::waitFor(book.engine.getTrialBalance(tenant));
        if (!result.isBalanced || result.entries.size() != accountCount)
            failCheck(state, "the trial balance is wrong");
        benchmark::DoNotOptimize(result);
    });
    registerTimed(prefix + "Engine/verifyAccountingEquation", [&book](benchmark::State& state) {
        const AccountingEquation result = QCoro::waitFor(book.engine.verifyAccountingEquation(tenant));
        if (!result.isBalanced)
            failCheck(state, "the equation does not balance");
        benchmark::DoNotOptimize(result);
    });
    registerTimed(prefix + "Engine/getAccountBalance", [&book, index = 0](benchmark::State&) mutable {
        benchmark::DoNotOptimize(
            QCoro::waitFor(book.engine.getAccountBalance(book.accountIds[index++ % accountCount])));
    });
    registerTimed(prefix + "Engine/getAccountLedger", [&book, index = 0](benchmark::State&) mutable {
        benchmark::DoNotOptimize(QCoro::waitFor(book.engine.getAccountLedger(book.accountIds[index++ % accountCount])));
    });
    // The dashboard's month is the one of the book's last entry.
    auto dashboard = [&book](auto call) {
        return [&book, call](benchmark::State&) {
            FixedClockScope now(book.lastEntryDate());
            benchmark::DoNotOptimize(QCoro::waitFor(call(book.dashboard)));
        };
    };
    registerTimed(prefix + "Dashboard/getDashboardStats",
                  dashboard([](DashboardService& service) { return service.getDashboardStats(tenant); }));
    registerTimed(prefix + "Dashboard/getMonthlyChartData",
                  dashboard([](DashboardService& service) { return service.getMonthlyChartData(tenant); }));
    registerTimed(prefix + "Dashboard/getExpenseBreakdown",
                  dashboard([](DashboardService& service) { return service.getExpenseBreakdown(tenant); }));
    registerTimed(prefix + "Dashboard/getRecentTransactions",
                  dashboard([](DashboardService& service) { return service.getRecentTransactions(tenant); }));
    // A whole dashboard load as the screen starts it: the four reads together on the worker while this thread
    // keeps turning its event loop. The longest pause between ticks of a 1 ms timer here tells whether the
    // window would have stayed responsive.
    registerTimed(prefix + "Dashboard/loadDashboard", [&book](benchmark::State& state) {
        FixedClockScope now(book.lastEntryDate());
        const std::shared_ptr<DashboardService> service(&book.dashboard, [](DashboardService*) {});
        QElapsedTimer sinceTick;
        qint64 longestPauseMs = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(
            &ticks, &QTimer::timeout, [&] { longestPauseMs = std::max(longestPauseMs, sinceTick.restart()); });
        sinceTick.start();
        ticks.start();
        DashboardNotifier notifier(DashboardReads::of(service), tenant);
        QEventLoop loop;
        QObject::connect(&notifier, &StateNotifierBase::stateChanged, &loop, [&] {
            if (!notifier.state().isLoading)
                loop.quit();
        });
        if (notifier.state().isLoading)
            loop.exec();
        ticks.stop();
        if (!notifier.state().stats || notifier.state().error)
            failCheck(state, "the dashboard did not load");
        state.counters["longestPauseMs"]
            = benchmark::Counter(double(longestPauseMs), benchmark::Counter::kAvgIterations);
    });
    // The journal list's first page: the watched query's first delivery.
    registerTimed(prefix + "Journal/watchFirstPage", [&book](benchmark::State& state) {
        QEventLoop loop;
        QObject context;
        qsizetype delivered = -1;
        book.repository.watchTransactions(
            tenant,
            std::nullopt,
            &context,
            [&](const QList<Transaction>& page) {
                delivered = page.size();
                loop.quit();
            },
            [&](const QString&) { loop.quit(); });
        loop.exec();
        if (delivered <= 0)
            failCheck(state, "the first page is empty");
    });
    // The daily summary's entries of one day in the middle of the book, with their lines.
    registerTimed(prefix + "Daily/getTransactionsByDateRange", [&book](benchmark::State& state) {
        const QDate day = entryDate(book.entryCount / 2).date();
        const QDateTime start(day, QTime(0, 0, 0));
        const QDateTime end(day, QTime(23, 59, 59));
        const QList<TransactionWithLines> entries
            = QCoro::waitFor(book.repository.getTransactionsByDateRange(tenant, start, end));
        if (entries.isEmpty())
            failCheck(state, "the day has no entries");
        benchmark::DoNotOptimize(entries);
    });
}

struct Options
{
    std::vector<int> bookSizes {10'000, 100'000, 300'000};
    std::optional<int> draftCount; // one per hundred posted entries when not given
};

int numberOrExit(const QString& text, int smallest)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (!isNumber || number < smallest) {
        std::fprintf(stderr, "Not a valid number: %s\n", qPrintable(text));
        std::exit(2);
    }
    return number;
}

// Takes "--entries=<n>[,<n>...]" and "--drafts=<n>" out of the arguments.
Options takeOptions(int& argc, char** argv)
{
    Options options;
    const std::string entriesFlag = "--entries=";
    const std::string draftsFlag = "--drafts=";
    int kept = 0;
    for (int index = 0; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.rfind(entriesFlag, 0) == 0) {
            options.bookSizes.clear();
            const QString sizes = QString::fromStdString(argument.substr(entriesFlag.size()));
            for (const QString& size : sizes.split(QLatin1Char(',')))
                options.bookSizes.push_back(numberOrExit(size, 1));
        } else if (argument.rfind(draftsFlag, 0) == 0) {
            options.draftCount = numberOrExit(QString::fromStdString(argument.substr(draftsFlag.size())), 0);
        } else {
            argv[kept++] = argv[index];
        }
    }
    argc = kept;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const Options options = takeOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::vector<std::unique_ptr<Book>> books;
    for (const int entries : options.bookSizes) {
        books.push_back(std::make_unique<Book>(entries, options.draftCount.value_or(entries / postedPerDraft)));
        printFileSizes(*books.back());
        printPlan(*books.back(), "the plain scan", plainScanSql);
        printPlan(*books.back(), "the grouped query by hand", groupedSql);
        printSelectPlans(*books.back());
        auto ledgerPlans = [](sql::Executor& executor) { return LedgerSums::queryPlans(executor); };
        for (const QString& step : QCoro::waitFor(books.back()->database.run(ledgerPlans)))
            std::printf("plan of %s\n", qPrintable(step));
        registerBook(*books.back());
    }
    std::fflush(stdout);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    books.clear();
    return hasFailedCheck ? 1 : 0;
}
