// The commerce lists (invoices, debts, contacts, stock items, products), the reports screen's three statements,
// one invoice and one contact's statement over a shop-sized book (see ShopBook.h), each beside a floor measured
// in the same run: a plain SQL read of the same rows through the SQLite C API, on a connection of its own to
// the same file. Compare the operations with their floors as ratios; absolute times depend on the machine
// and its load.
//
//     CommerceBenchmark [--entries=100000] [--book-dir=FOLDER] [--without-commerce-indexes] [--without-kept-zone]
//                       [--ratio-runs=15] [Google Benchmark flags]
//
// The book is kept in FOLDER (the temporary folder when none is named) and reused by later runs.
// The "Before/" rows measure what the screens did before they read pages (the whole watched list, the
// statements' joined date ranges, one invoice and one statement without the commerce indexes, a local-time
// conversion per date), so one run gives both sides. The program keeps the local zone loaded (LocalZone), and so
// does the benchmark unless --without-kept-zone asks for every date to look at the system zone again, as before. Before
// the timings it prints the query plans of the list reads; after them, each list's first page read by its reader and
// plainly, one after the other --ratio-runs times, with the median and range of the ratio.

#include "Median.h"
#include "PlainReader.h"
#include "ShopBook.h"
#include "data/database/AppDatabase.h"
#include "data/database/CommerceIndexes.h"
#include "data/database/LedgerSums.h"
#include "data/engine/LocalAccountingEngine.h"
#include "data/repositories/ContactListReader.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DailySummaryReader.h"
#include "data/repositories/DebtListReader.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InventoryRepository.h"
#include "data/repositories/InvoiceListReader.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/ProductListReader.h"
#include "data/repositories/ProductRepository.h"
#include "data/repositories/StockListReader.h"
#include "data/services/DashboardService.h"
#include "host/LocalZone.h"
#include "platform/services/Clock.h"
#include "providers/reports/ReportProviders.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

using namespace ledrovo;
using bench::medianOf;
using bench::PlainReader;
using bench::ShopBook;

namespace
{

constexpr int pageSize = 200;
// A reference: a copy made while the program's statics start could run before ShopBook.cpp's own and copy an
// empty id, and then every read finds nothing.
const QString& tenant = ShopBook::tenantId;

bool hasFailedCheck = false;

// The invoices' first page read plainly, the floor of the list's reads.
const char* const invoicesFirstPage = "SELECT * FROM invoices LEFT JOIN contacts ON contacts.id = invoices.contact_id "
                                      "WHERE invoices.tenant_id = ? AND invoices.deleted_at IS NULL "
                                      "ORDER BY invoices.invoice_date DESC, invoices.invoice_number DESC LIMIT 200";

void failCheck(benchmark::State& state, const char* message)
{
    hasFailedCheck = true;
    state.SkipWithError(message);
}

// The first delivery of a watched read (the whole list, as the screens read it before).
template <typename T>
T firstDelivery(
    const std::function<void(QObject*, std::function<void(const T&)>, std::function<void(const QString&)>)>& watch)
{
    QObject context;
    std::optional<T> result;
    QString error;
    watch(
        &context, [&result](const T& value) { result = value; }, [&error](const QString& text) { error = text; });
    while (!result && error.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    return std::move(*result);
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

// Everything the benchmarks read, over the one book.
struct Bench
{
    explicit Bench(const ShopBook& shopBook)
        : book(shopBook)
        , database([path = shopBook.path] { return path; })
        , plain(shopBook.path)
    {
    }
    ~Bench() { QCoro::waitFor(database.close()); }

    ShopBook book;
    AppDatabase database;
    PlainReader plain;
    InvoiceListReader invoiceReader {database};
    DebtListReader debtReader {database};
    ContactListReader contactReader {database};
    StockListReader stockReader {database};
    ProductListReader productReader {database};
    InvoiceRepository invoices {database};
    DebtRepository debts {database};
    ContactRepository contacts {database};
    InventoryRepository inventory {database};
    ProductRepository products {database};
    LocalAccountingEngine engine {database};
    DashboardService dashboard {database};
    DailySummaryReader dailySummary {database};
};

// The first page of one list: the rows its reader gives the screen, and the same rows read plainly (its floor).
// Each returns the number of rows it read.
struct FirstPage
{
    std::string list;
    std::function<qint64()> floor;
    std::function<qint64()> reader;
};

QList<FirstPage> firstPages(Bench& bench)
{
    return {
        {"Invoices",
         [&bench] { return bench.plain.read(invoicesFirstPage, {tenant}); },
         [&bench] {
             const InvoiceListQuery query {.tenantId = tenant};
             return qint64(QCoro::waitFor(bench.invoiceReader.page(query, 0, pageSize)).size());
         }},
        {"Debts",
         [&bench] {
             return bench.plain.read(
                 "SELECT * FROM debts LEFT JOIN contacts ON contacts.id = debts.contact_id "
                 "WHERE debts.tenant_id = ? AND debts.deleted_at IS NULL AND debts.debt_type = 'receivable' "
                 "ORDER BY debts.debt_date DESC LIMIT 200",
                 {tenant});
         },
         [&bench] {
             const DebtListQuery query {.tenantId = tenant, .debtType = DebtType::Receivable};
             return qint64(QCoro::waitFor(bench.debtReader.page(query, 0, pageSize)).size());
         }},
        {"Contacts",
         [&bench] {
             const qint64 rows = bench.plain.read(
                 "SELECT * FROM contacts WHERE tenant_id = ? AND deleted_at IS NULL ORDER BY name LIMIT 200", {tenant});
             bench.plain.read("SELECT contact_id, debt_type, SUM(remaining_amount) FROM debts "
                              "WHERE contact_id IN (SELECT id FROM contacts WHERE tenant_id = ? AND deleted_at IS NULL "
                              "                     ORDER BY name LIMIT 200) "
                              "AND status IN ('open', 'partial') AND deleted_at IS NULL GROUP BY contact_id, debt_type",
                              {tenant});
             return rows;
         },
         [&bench] {
             const ContactListQuery query {.tenantId = tenant};
             return qint64(QCoro::waitFor(bench.contactReader.page(query, 0, pageSize)).size());
         }},
        {"Stock",
         [&bench] {
             return bench.plain.read("SELECT * FROM inventory_items LEFT JOIN inventory_categories "
                                     "ON inventory_categories.id = inventory_items.category_id "
                                     "WHERE inventory_items.tenant_id = ? AND inventory_items.deleted_at IS NULL "
                                     "ORDER BY inventory_items.name LIMIT 200",
                                     {tenant});
         },
         [&bench] {
             const StockListQuery query {.tenantId = tenant};
             return qint64(QCoro::waitFor(bench.stockReader.page(query, 0, pageSize)).size());
         }},
        {"Products",
         [&bench] {
             return bench.plain.read(
                 "SELECT * FROM products WHERE tenant_id = ? AND deleted_at IS NULL ORDER BY name LIMIT 200", {tenant});
         },
         [&bench] {
             const ProductListQuery query {.tenantId = tenant};
             return qint64(QCoro::waitFor(bench.productReader.page(query, 0, pageSize)).size());
         }},
    };
}

// Each list's first page read by its reader and plainly, one after the other `runs` times: the medians of both, and
// the median and range of the reader's time over its floor's in the same run.
bool printFirstPageRatios(Bench& bench, int runs)
{
    bool isSound = true;
    std::printf("%-10s %10s %10s %18s   (first pages, medians of %d runs, ms; ratio = reader / floor)\n",
                "list",
                "floor",
                "reader",
                "ratio (range)",
                runs);
    for (const FirstPage& page : firstPages(bench)) {
        QList<double> floors, readers, ratios;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            const qint64 plainRows = page.floor();
            const double floorMs = double(clock.nsecsElapsed()) / 1e6;
            clock.restart();
            const qint64 readRows = page.reader();
            const double readerMs = double(clock.nsecsElapsed()) / 1e6;
            isSound = isSound && plainRows > 0 && readRows == plainRows;
            floors << floorMs;
            readers << readerMs;
            ratios << readerMs / floorMs;
        }
        std::printf("%-10s %10.2f %10.2f %6.2f (%.2f-%.2f)\n",
                    page.list.c_str(),
                    medianOf(floors),
                    medianOf(readers),
                    medianOf(ratios),
                    *std::min_element(ratios.cbegin(), ratios.cend()),
                    *std::max_element(ratios.cbegin(), ratios.cend()));
    }
    std::fflush(stdout);
    if (!isSound)
        std::printf("a reader's first page differs from its floor's rows\n");
    return isSound;
}

// The first page of each list as its reader reads it, beside the same rows read plainly.
void registerLists(Bench& bench)
{
    // A reader's page comes from the database worker; the floors read on the calling thread. What the trip to the
    // worker and back costs alone, with nothing read, to be taken off a reader's time beside its floor.
    registerTimed("Reference/WorkerRoundTrip", [&bench](benchmark::State&) {
        auto nothing = [](sql::Executor&) { return 0; };
        benchmark::DoNotOptimize(QCoro::waitFor(bench.database.run(nothing)));
    });
    for (const FirstPage& page : firstPages(bench)) {
        registerTimed(page.list + "/Floor/FirstPage", [floor = page.floor](benchmark::State& state) {
            if (floor() == 0)
                failCheck(state, "the floor read no rows");
        });
        registerTimed(page.list + "/Reader/FirstPage",
                      [reader = page.reader, rows = page.floor()](benchmark::State& state) {
                          if (reader() != rows)
                              failCheck(state, "the page differs from the floor's rows");
                      });
    }
    registerTimed("Invoices/Reader/Totals", [&bench](benchmark::State& state) {
        const InvoiceListQuery query {.tenantId = tenant};
        if (QCoro::waitFor(bench.invoiceReader.totals(query)).count() != bench.book.invoiceCount)
            failCheck(state, "the totals miss invoices");
    });
    // The list opening as the screen asks for it: the first page and the totals of its chips and cards. The totals
    // come from the sums the book keeps; before, they were added up over every invoice at each opening.
    registerTimed("Invoices/Reader/Opening", [&bench](benchmark::State& state) {
        const InvoiceListQuery query {.tenantId = tenant};
        if (QCoro::waitFor(bench.invoiceReader.page(query, 0, pageSize)).size()
                != std::min(pageSize, bench.book.invoiceCount)
            || QCoro::waitFor(bench.invoiceReader.totals(query)).count() != bench.book.invoiceCount)
            failCheck(state, "no full opening");
    });
    // Its floor: the same first page and the kept sums of the chips and cards, each read plainly.
    registerTimed("Invoices/Floor/Opening", [&bench](benchmark::State& state) {
        const qint64 rows = bench.plain.read(invoicesFirstPage, {tenant});
        const sql::Statement sums = InvoiceListReader::sumsStatement({.tenantId = tenant});
        if (rows != std::min(pageSize, bench.book.invoiceCount)
            || bench.plain.read(sums.text.toUtf8().constData(), {tenant}) == 0)
            failCheck(state, "the floor read no full opening");
    });
    registerTimed("Invoices/Before/TotalsOverEveryInvoice", [&bench](benchmark::State& state) {
        const sql::Statement statement = bench.invoiceReader.totalsStatement({.tenantId = tenant});
        if (bench.plain.read(statement.text.toUtf8().constData(), {tenant}) == 0)
            failCheck(state, "no totals");
    });
    registerTimed("Invoices/Reader/SearchFirstPage", [&bench](benchmark::State&) {
        const InvoiceListQuery query {.tenantId = tenant, .search = QStringLiteral("contact 0001")};
        benchmark::DoNotOptimize(QCoro::waitFor(bench.invoiceReader.page(query, 0, pageSize)));
    });
    // A text most invoices hold: the first page is found early on the date index.
    registerTimed("Invoices/Reader/CommonSearchFirstPage", [&bench](benchmark::State& state) {
        const InvoiceListQuery query {.tenantId = tenant, .search = QStringLiteral("contact")};
        if (QCoro::waitFor(bench.invoiceReader.page(query, 0, pageSize)).size()
            != std::min(pageSize, bench.book.invoiceCount))
            failCheck(state, "no full page");
    });
    // Texts that find 100, 1,000 and 11,111 contacts (a search lists at most 500).
    for (const char* text : {"contact 001", "contact 01", "contact 1"}) {
        registerTimed(std::string("Invoices/Reader/SearchFirstPage/") + text, [&bench, text](benchmark::State&) {
            const InvoiceListQuery query {.tenantId = tenant, .search = QString::fromLatin1(text)};
            benchmark::DoNotOptimize(QCoro::waitFor(bench.invoiceReader.page(query, 0, pageSize)));
        });
    }
    // The search as the list searched before: the walk down the date index joins every invoice to its contact; and
    // later: the contacts whose name holds the text read whole into the subquery's list first, whatever their number.
    for (const char* text : {"contact 0001", "contact 001", "contact 01", "contact 1", "contact"}) {
        const QString pattern = QStringLiteral("%") + QString::fromLatin1(text) + QStringLiteral("%");
        registerTimed(std::string("Invoices/Before/SearchJoinedWalk/") + text, [&bench, pattern](benchmark::State&) {
            bench.plain.read("SELECT * FROM invoices LEFT JOIN contacts ON contacts.id = invoices.contact_id "
                             "WHERE invoices.tenant_id = ? AND invoices.deleted_at IS NULL "
                             "AND (invoices.invoice_number LIKE ? ESCAPE '\\' OR contacts.name LIKE ? ESCAPE '\\') "
                             "ORDER BY invoices.invoice_date DESC, invoices.invoice_number DESC, invoices.rowid DESC "
                             "LIMIT 200",
                             {tenant, pattern, pattern});
        });
        registerTimed(std::string("Invoices/Before/SearchContactsSubquery/") + text,
                      [&bench, pattern](benchmark::State&) {
                          bench.plain.read(
                              "SELECT * FROM invoices LEFT JOIN contacts ON contacts.id = invoices.contact_id "
                              "WHERE invoices.tenant_id = ? AND invoices.deleted_at IS NULL "
                              "AND (invoices.invoice_number LIKE ? ESCAPE '\\' OR invoices.contact_id IN "
                              "(SELECT id FROM contacts WHERE name LIKE ? ESCAPE '\\')) "
                              "ORDER BY invoices.invoice_date DESC, invoices.invoice_number DESC, invoices.rowid DESC "
                              "LIMIT 200",
                              {tenant, pattern, pattern});
                      });
    }
    // Ordered by the shown status, on the index kept in that order.
    registerTimed("Invoices/Floor/StatusSortFirstPage", [&bench](benchmark::State& state) {
        const QByteArray text
            = QStringLiteral("SELECT * FROM invoices LEFT JOIN contacts ON contacts.id = invoices.contact_id "
                             "WHERE invoices.tenant_id = ? AND invoices.deleted_at IS NULL "
                             "ORDER BY %1, invoices.invoice_date, invoices.rowid LIMIT 200")
                  .arg(CommerceIndexes::invoiceShownStatusOrder(QStringLiteral("invoices.")))
                  .toUtf8();
        const qint64 rows = bench.plain.read(text.constData(), {tenant});
        if (rows != std::min(pageSize, bench.book.invoiceCount))
            failCheck(state, "the floor read no full page");
    });
    registerTimed("Invoices/Reader/StatusSortFirstPage", [&bench](benchmark::State& state) {
        const InvoiceListQuery query {.tenantId = tenant, .sortKey = InvoiceSortKey::Status, .descending = false};
        if (QCoro::waitFor(bench.invoiceReader.page(query, 0, pageSize)).size()
            != std::min(pageSize, bench.book.invoiceCount))
            failCheck(state, "no full page");
    });
    registerTimed("Invoices/Floor/WholeList", [&bench](benchmark::State&) {
        bench.plain.read("SELECT * FROM invoices LEFT JOIN contacts ON contacts.id = invoices.contact_id "
                         "WHERE invoices.tenant_id = ? AND invoices.deleted_at IS NULL "
                         "ORDER BY invoices.invoice_date DESC, invoices.invoice_number DESC",
                         {tenant});
    });
    registerTimed("Invoices/Before/WholeWatchedList", [&bench](benchmark::State& state) {
        const QList<InvoiceWithDetails> rows
            = firstDelivery<QList<InvoiceWithDetails>>([&bench](QObject* context, auto onData, auto onError) {
                  bench.invoices.watchInvoices(tenant, context, onData, onError);
              });
        if (rows.size() != bench.book.invoiceCount)
            failCheck(state, "the watched list misses invoices");
    });

    registerTimed("Debts/Reader/Totals", [&bench](benchmark::State& state) {
        const DebtListQuery query {.tenantId = tenant, .debtType = DebtType::Receivable};
        if (QCoro::waitFor(bench.debtReader.totals(query)).count() != bench.book.debtCount)
            failCheck(state, "the totals miss debts");
    });
    registerTimed("Debts/Floor/WholeList", [&bench](benchmark::State&) {
        bench.plain.read("SELECT * FROM debts LEFT JOIN contacts ON contacts.id = debts.contact_id "
                         "WHERE debts.tenant_id = ? AND debts.deleted_at IS NULL AND debts.debt_type = 'receivable' "
                         "ORDER BY debts.debt_date DESC",
                         {tenant});
    });
    registerTimed("Debts/Before/WholeWatchedList", [&bench](benchmark::State&) {
        benchmark::DoNotOptimize(
            firstDelivery<QList<DebtWithContact>>([&bench](QObject* context, auto onData, auto onError) {
                bench.debts.watchDebts(tenant, QStringLiteral("receivable"), context, onData, onError);
            }));
    });

    registerTimed("Contacts/Reader/Counts", [&bench](benchmark::State& state) {
        const ContactListQuery query {.tenantId = tenant};
        if (QCoro::waitFor(bench.contactReader.counts(query)).total != bench.book.contactCount)
            failCheck(state, "the counts miss contacts");
    });
    registerTimed("Contacts/Reader/SearchFirstPage", [&bench](benchmark::State&) {
        const ContactListQuery query {.tenantId = tenant, .search = QStringLiteral("0912")};
        benchmark::DoNotOptimize(QCoro::waitFor(bench.contactReader.page(query, 0, pageSize)));
    });
    registerTimed("Contacts/Floor/WholeList", [&bench](benchmark::State&) {
        bench.plain.read("SELECT * FROM contacts WHERE tenant_id = ? AND deleted_at IS NULL ORDER BY name", {tenant});
        bench.plain.read("SELECT contact_id, debt_type, SUM(remaining_amount) FROM debts "
                         "WHERE tenant_id = ? AND status IN ('open', 'partial') AND deleted_at IS NULL "
                         "GROUP BY contact_id, debt_type",
                         {tenant});
    });
    registerTimed("Contacts/Before/WholeWatchedList", [&bench](benchmark::State&) {
        benchmark::DoNotOptimize(
            firstDelivery<QList<ContactWithBalance>>([&bench](QObject* context, auto onData, auto onError) {
                bench.contacts.watchContactsWithBalance(tenant, std::nullopt, context, onData, onError);
            }));
    });

    registerTimed("Stock/Reader/Totals", [&bench](benchmark::State& state) {
        const StockListQuery query {.tenantId = tenant};
        if (QCoro::waitFor(bench.stockReader.totals(query)).count != bench.book.stockItemCount)
            failCheck(state, "the totals miss items");
    });
    registerTimed("Stock/Floor/WholeList", [&bench](benchmark::State&) {
        bench.plain.read("SELECT * FROM inventory_items LEFT JOIN inventory_categories "
                         "ON inventory_categories.id = inventory_items.category_id "
                         "WHERE inventory_items.tenant_id = ? AND inventory_items.deleted_at IS NULL "
                         "ORDER BY inventory_items.name",
                         {tenant});
    });
    registerTimed("Stock/Before/WholeWatchedList", [&bench](benchmark::State&) {
        benchmark::DoNotOptimize(
            firstDelivery<QList<InventoryItemWithCategory>>([&bench](QObject* context, auto onData, auto onError) {
                bench.inventory.watchItems(tenant, context, onData, onError);
            }));
    });

    registerTimed("Products/Reader/Counts", [&bench](benchmark::State&) {
        const ProductListQuery query {.tenantId = tenant};
        benchmark::DoNotOptimize(QCoro::waitFor(bench.productReader.counts(query)));
    });
    registerTimed("Products/Floor/WholeList", [&bench](benchmark::State&) {
        bench.plain.read("SELECT * FROM products WHERE tenant_id = ? AND deleted_at IS NULL ORDER BY name", {tenant});
    });
    registerTimed("Products/Before/WholeWatchedList", [&bench](benchmark::State&) {
        benchmark::DoNotOptimize(firstDelivery<QList<Product>>([&bench](QObject* context, auto onData, auto onError) {
            bench.products.watchProducts(tenant, std::nullopt, context, onData, onError);
        }));
    });
}

// The dates the reports screen opens with on the book's last day: balances up to it, income from the first
// day of its year.
ReportDates reportDates(const ShopBook& book)
{
    const QDate last = book.lastEntryDate().date();
    return {ReportDates::endOfDay(last), QDate(last.year(), 1, 1).startOfDay(), ReportDates::endOfDay(last)};
}

void registerReports(Bench& bench)
{
    registerTimed("Reports/Floor/PlainScanOfLines",
                  [&bench](benchmark::State&) { bench.plain.read("SELECT sum(debit) FROM transaction_lines"); });
    // As the reports screen reads them: the three statements from one grouped read.
    registerTimed("Reports/Statements", [&bench](benchmark::State& state) {
        const ReportDates dates = reportDates(bench.book);
        const DatedStatements statements
            = QCoro::waitFor(bench.engine.getDatedStatements(tenant, dates.balanceRange(), dates.incomeRange()));
        if (!statements.trialBalance.isBalanced || !statements.balanceSheet.isBalanced
            || statements.incomeStatement.revenue == 0.0)
            failCheck(state, "the statements are wrong");
    });
    // Each statement on its own, as the engine's single reads give them.
    registerTimed("Reports/StatementsOneByOne", [&bench](benchmark::State& state) {
        const ReportDates dates = reportDates(bench.book);
        const TrialBalance trialBalance = QCoro::waitFor(bench.engine.getTrialBalance(tenant, dates.balanceRange()));
        const AccountingEquation balanceSheet
            = QCoro::waitFor(bench.engine.verifyAccountingEquation(tenant, dates.balanceRange()));
        const AccountingEquation income
            = QCoro::waitFor(bench.engine.verifyAccountingEquation(tenant, dates.incomeRange()));
        if (!trialBalance.isBalanced || !balanceSheet.isBalanced || income.revenue == 0.0)
            failCheck(state, "the statements are wrong");
    });
    // What each statement cost before: a join of the entries and lines of its dates.
    registerTimed("Reports/Before/Statements", [&bench](benchmark::State&) {
        const ReportDates dates = reportDates(bench.book);
        auto read = [dates](sql::Executor& executor) {
            benchmark::DoNotOptimize(LedgerSums::postedTotalsByRange(executor, {dates.balanceRange()}));
            benchmark::DoNotOptimize(LedgerSums::postedTotalsByRange(executor, {dates.balanceRange()}));
            benchmark::DoNotOptimize(LedgerSums::postedTotalsByRange(executor, {dates.incomeRange()}));
        };
        QCoro::waitFor(bench.database.run(read));
    });
}

// A calendar month of local time, `monthsBack` before the one of `day`.
DateRange monthOf(const QDate& day, int monthsBack)
{
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(-monthsBack);
    return {first.startOfDay(), QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59))};
}

// The dashboard's figures as of the book's last day (its four reads, as one load starts them), beside the same sums
// read plainly: the months' sums of the revenue and expense accounts from the day sums, the all-time sums of the
// grouped accounts from their lines, and the five newest entries with their debits.
void registerDashboard(Bench& bench)
{
    const QDateTime now = bench.book.lastEntryDate();
    registerTimed("Dashboard/Floor/PlainSums", [&bench, now](benchmark::State& state) {
        if (bench.plain.readDashboardSums(tenant, now) == 0)
            failCheck(state, "the months have no sums");
    });
    registerTimed("Dashboard/Service/FourReads", [&bench, now](benchmark::State& state) {
        FixedClockScope clock(now);
        QCoro::Task<DashboardStats> stats = bench.dashboard.getDashboardStats(tenant);
        QCoro::Task<QList<MonthlyChartData>> chart = bench.dashboard.getMonthlyChartData(tenant);
        QCoro::Task<QList<ExpenseBreakdown>> expenses = bench.dashboard.getExpenseBreakdown(tenant);
        QCoro::Task<QList<RecentTransactionData>> entries = bench.dashboard.getRecentTransactions(tenant);
        const DashboardStats figures = QCoro::waitFor(std::move(stats));
        benchmark::DoNotOptimize(QCoro::waitFor(std::move(chart)));
        benchmark::DoNotOptimize(QCoro::waitFor(std::move(expenses)));
        benchmark::DoNotOptimize(QCoro::waitFor(std::move(entries)));
        if (figures.totalRevenue == 0.0)
            failCheck(state, "the month has no revenue");
    });
    registerTimed("Dashboard/Before/MonthsJoined", [&bench, now](benchmark::State&) {
        auto read = [now](sql::Executor& executor) {
            QList<DateRange> months;
            for (int monthsBack = 5; monthsBack >= 0; --monthsBack)
                months << monthOf(now.date(), monthsBack);
            benchmark::DoNotOptimize(LedgerSums::postedTotalsByRange(executor, months));
            benchmark::DoNotOptimize(
                LedgerSums::postedTotalsByRange(executor, {monthOf(now.date(), 0), monthOf(now.date(), 1)}));
            benchmark::DoNotOptimize(LedgerSums::postedTotalsByRange(executor, {monthOf(now.date(), 0)}));
        };
        QCoro::waitFor(bench.database.run(read));
    });
}

// A day halfway through the book.
QDate middleDay(const ShopBook& book)
{
    const QDate first = ShopBook::firstEntryDate.date();
    return first.addDays(first.daysTo(book.lastEntryDate().date()) / 2);
}

// The daily summary of a day in the middle of the book, beside the same rows read plainly.
void registerDailySummary(Bench& bench)
{
    const QDate day = middleDay(bench.book);
    registerTimed("DailySummary/Floor/PlainQueries", [&bench, day](benchmark::State& state) {
        if (bench.plain.readDailySummary(tenant, day) == 0)
            failCheck(state, "the day has no lines");
    });
    registerTimed("DailySummary/Reader/Day", [&bench, day](benchmark::State& state) {
        const DailySummaryData summary = QCoro::waitFor(bench.dailySummary.readDay(tenant, day));
        if (summary.transactions.isEmpty())
            failCheck(state, "the day has no lines");
    });
}

void registerSingleRecords(Bench& bench, const std::string& prefix)
{
    registerTimed(prefix + "OneInvoice/Floor", [&bench](benchmark::State&) {
        const QString id = bench.book.sampleInvoiceId();
        bench.plain.read("SELECT * FROM invoices WHERE id = ?", {id});
        bench.plain.read("SELECT * FROM invoice_lines WHERE invoice_id = ? ORDER BY line_order", {id});
        bench.plain.read("SELECT * FROM contacts WHERE id = (SELECT contact_id FROM invoices WHERE id = ?)", {id});
    });
    registerTimed(prefix + "OneInvoice/Repository", [&bench](benchmark::State& state) {
        const std::optional<InvoiceWithLines> invoice
            = QCoro::waitFor(bench.invoices.getInvoiceWithLines(bench.book.sampleInvoiceId()));
        if (!invoice || invoice->lines.size() != 3)
            failCheck(state, "the invoice is wrong");
    });
    registerTimed(prefix + "OneStatement/Floor", [&bench](benchmark::State&) {
        const QString id = bench.book.sampleContactId();
        bench.plain.read("SELECT * FROM debts WHERE contact_id = ? AND deleted_at IS NULL ORDER BY debt_date", {id});
        bench.plain.read("SELECT * FROM debt_payments WHERE debt_id IN "
                         "(SELECT id FROM debts WHERE contact_id = ? AND deleted_at IS NULL) ORDER BY payment_date",
                         {id});
    });
    registerTimed(prefix + "OneStatement/Repository", [&bench](benchmark::State& state) {
        if (QCoro::waitFor(bench.contacts.getContactStatement(bench.book.sampleContactId())).isEmpty())
            failCheck(state, "the statement is empty");
    });
}

// Every commerce index dropped for the "Before/" reads of one record, and created again after them.
void setCommerceIndexes(Bench& bench, bool present)
{
    auto change = [present](sql::Executor& executor) {
        for (const QString& statement : CommerceIndexes::indexStatements()) {
            if (present) {
                executor.execute(statement);
                continue;
            }
            const QString name = statement.section(QLatin1Char(' '), 5, 5);
            executor.execute(QStringLiteral("DROP INDEX IF EXISTS ") + name);
        }
    };
    QCoro::waitFor(bench.database.run(change));
}

void registerDates()
{
    constexpr int count = 10'000;
    const qint64 first = QDateTime(QDate(2024, 1, 1), QTime(9, 0)).toSecsSinceEpoch();
    // With TZ unset for the loop, as the program ran before it kept the zone (nothing else converts meanwhile).
    registerTimed("Dates/Before/LocalTimePerValue", [first](benchmark::State&) {
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        const QByteArray zone = qgetenv("TZ");
        qunsetenv("TZ");
        tzset();
        qint64 days = 0;
        for (int index = 0; index < count; ++index)
            days += QDateTime::fromSecsSinceEpoch(first + index * 600).date().day();
        benchmark::DoNotOptimize(days);
        if (hadZone)
            qputenv("TZ", zone);
        tzset();
    });
    registerTimed("Dates/KeptZone", [first](benchmark::State&) {
        qint64 days = 0;
        for (int index = 0; index < count; ++index)
            days += sql::ColumnType<QDateTime>::fromSql(sql::SqlValue(first + index * 600)).date().day();
        benchmark::DoNotOptimize(days);
    });
}

void printPlan(Bench& bench, const char* name, const sql::Statement& statement)
{
    auto explain = [statement](sql::Executor& executor) {
        return executor.select(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text, statement.arguments);
    };
    std::printf("plan of %s:\n", name);
    for (const sql::SqlRow& row : QCoro::waitFor(bench.database.run(explain)))
        std::printf("    %s\n", qPrintable(row.read<QString>(QStringLiteral("detail"))));
}

void printPlans(Bench& bench)
{
    const InvoiceListQuery invoices {.tenantId = tenant};
    printPlan(bench, "the invoices' first page", bench.invoiceReader.pageStatement(invoices, 0, pageSize));
    printPlan(bench, "the invoices' totals", bench.invoiceReader.totalsStatement(invoices));
    const InvoiceListQuery search {.tenantId = tenant, .search = QStringLiteral("contact 0001")};
    printPlan(bench, "the contacts an invoices' search finds", InvoiceListReader::contactsFoundStatement(search));
    auto found = [reader = bench.invoiceReader, search](sql::Executor& executor) {
        return reader.contactsFound(executor, search);
    };
    const std::optional<QStringList> contactsFound = QCoro::waitFor(bench.database.run(found));
    printPlan(bench,
              "the invoices' search of a rare text",
              bench.invoiceReader.pageStatement(search, 0, pageSize, contactsFound.value_or(QStringList())));
    printPlan(bench, "the invoices' search of a common text", bench.invoiceReader.pageStatement(search, 0, pageSize));
    const InvoiceListQuery byStatus {.tenantId = tenant, .sortKey = InvoiceSortKey::Status};
    printPlan(bench, "the invoices' first page by status", bench.invoiceReader.pageStatement(byStatus, 0, pageSize));
    const DebtListQuery debts {.tenantId = tenant, .debtType = DebtType::Receivable};
    printPlan(bench, "the debts' first page", bench.debtReader.pageStatement(debts, 0, pageSize));
    printPlan(bench, "the debts' totals", bench.debtReader.totalsStatement(debts));
    const ContactListQuery contacts {.tenantId = tenant};
    printPlan(bench, "the contacts' first page", bench.contactReader.pageStatement(contacts, 0, pageSize));
    printPlan(bench, "the contacts' balances", ContactListReader::balancesStatement({bench.book.sampleContactId()}));
    printPlan(bench, "the contacts' counts", bench.contactReader.countsStatement(contacts));
    const StockListQuery stock {.tenantId = tenant};
    printPlan(bench, "the stock's first page", bench.stockReader.pageStatement(stock, 0, pageSize));
    printPlan(bench, "the stock's totals", bench.stockReader.totalsStatement(stock));
    const ProductListQuery products {.tenantId = tenant};
    printPlan(bench, "the products' first page", bench.productReader.pageStatement(products, 0, pageSize));
    printPlan(bench, "the products' counts", bench.productReader.countsStatement(products));
    const QDate day = middleDay(bench.book);
    printPlan(bench, "the daily summary's payments", DailySummaryReader::dayPaymentsStatement(tenant, day));
    auto ledgerPlans = [](sql::Executor& executor) { return LedgerSums::queryPlans(executor); };
    std::printf("plans of the ledger's sums:\n");
    for (const QString& step : QCoro::waitFor(bench.database.run(ledgerPlans)))
        std::printf("    %s\n", qPrintable(step));
}

} // namespace

int main(int argc, char** argv)
{
    int entries = 100'000;
    bool isWithoutIndexes = false;
    bool isWithoutKeptZone = false;
    int ratioRuns = 15;
    QString bookFolder;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], "--entries=", 10) == 0)
            entries = std::atoi(argv[index] + 10);
        else if (std::strncmp(argv[index], "--book-dir=", 11) == 0)
            bookFolder = QString::fromLocal8Bit(argv[index] + 11);
        else if (std::strcmp(argv[index], "--without-commerce-indexes") == 0)
            isWithoutIndexes = true;
        else if (std::strcmp(argv[index], "--without-kept-zone") == 0)
            isWithoutKeptZone = true;
        else if (std::strncmp(argv[index], "--ratio-runs=", 13) == 0)
            ratioRuns = std::max(1, std::atoi(argv[index] + 13));
    }
    // As the program does, before any thread starts.
    if (!isWithoutKeptZone)
        host::LocalZone::keep();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    const ShopBook book = ShopBook::open(entries, bookFolder);
    Bench bench(book);
    // A book kept from a run before the day sums gets them here, once.
    QElapsedTimer opening;
    opening.start();
    QCoro::waitFor(bench.database.getSetting());
    std::printf("opening the book took %lld ms\n", static_cast<long long>(opening.elapsed()));
    // The library runs its benchmarks once a process: the reads of one record without the commerce indexes,
    // as every file was before, are a run of their own.
    if (isWithoutIndexes) {
        setCommerceIndexes(bench, false);
        registerSingleRecords(bench, "Before/");
        benchmark::RunSpecifiedBenchmarks();
        setCommerceIndexes(bench, true);
    } else {
        printPlans(bench);
        registerLists(bench);
        registerReports(bench);
        registerDashboard(bench);
        registerDailySummary(bench);
        registerSingleRecords(bench, "");
        registerDates();
        benchmark::RunSpecifiedBenchmarks();
        if (!printFirstPageRatios(bench, ratioRuns))
            hasFailedCheck = true;
    }
    benchmark::Shutdown();
    return hasFailedCheck ? 1 : 0;
}
