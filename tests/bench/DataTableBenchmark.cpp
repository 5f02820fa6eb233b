// The data table over a journal of 100,000 posted entries in a temporary book: the time until the first rows
// are drawn in a shown table, beside the floor of the bare query for the same first page, and the heap the
// table holds once every entry is read, beside the same table empty. Run from a Release build:
//
//     build-release/tests/bench/DataTableBenchmark --benchmark_counters_tabular=true

#include "core/widgets/ColumnDescriptor.h"
#include "core/widgets/DataTableView.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "core/widgets/RecordTableModel.h"
#include "data/database/AppDatabase.h"
#include "support/BookSeeder.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>

using namespace ledrovo;

namespace
{

constexpr int entryCount = 100'000;
constexpr double megabyte = 1024.0 * 1024.0;

using EntryModel = RecordTableModel<Transaction>;

// The journal's columns as a list screen declares them.
QList<ColumnDescriptor<Transaction>> journalColumns()
{
    using Column = ColumnDescriptor<Transaction>;
    return {Column::date(QStringLiteral("التاريخ"), [](const Transaction& entry) { return entry.transactionDate; }),
            Column::text(QStringLiteral("الرقم"),
                         [](const Transaction& entry) { return entry.transactionNumber.value_or(QString()); }),
            Column::text(QStringLiteral("البيان"),
                         [](const Transaction& entry) { return entry.description.value_or(QString()); })
                .withWidthShare(3),
            Column::text(QStringLiteral("الحالة"), [](const Transaction& entry) { return entry.status; })};
}

// The newest entries first, one page at a time: the query a journal screen runs.
sql::Select<Transaction> pageQuery(AppDatabase& database, const QString& tenantId, qint64 offset, int count)
{
    return sql::select(database.transactions())
        .where(QStringLiteral("tenant_id = ?"), tenantId)
        .orderBy(QStringLiteral("transaction_date DESC"))
        .limit(count, offset);
}

// The bytes malloc hands out at the moment, mapped blocks included.
double heapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / megabyte;
}

// A shown table over the journal, as a screen holds it.
struct JournalTable
{
    JournalTable(AppDatabase& database, const QString& tenantId, int pageSize)
        : model(journalColumns())
        , rows(&model)
    {
        model.setPageSize(pageSize);
        table.setRecordModel(&rows);
        table.resize(1280, 720);
        table.setLayoutDirection(Qt::RightToLeft);
        table.show();
        QCoreApplication::processEvents();
        loader = [&database, tenantId](qint64 offset, int count) {
            return database.get(pageQuery(database, tenantId, offset, count));
        };
    }

    EntryModel model;
    RecordFilterProxyModel rows;
    DataTableView table;
    EntryModel::PageLoader loader;
};

// Runs the event loop until the table's rows area is painted with rows in the model.
class FirstRowsPainted : public QObject
{
public:
    FirstRowsPainted(QTableView* view, const EntryModel& model)
        : _view(view)
        , _model(model)
    {
        view->viewport()->installEventFilter(this);
    }

    void wait() { _loop.exec(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _view->viewport() && event->type() == QEvent::Paint && _model.rowCount() > 0) {
            // Let the paint finish first; the loop quits on its next turn.
            QMetaObject::invokeMethod(&_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QTableView* _view;
    const EntryModel& _model;
    QEventLoop _loop;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
    AppDatabase database([path] { return path; });
    QElapsedTimer seeding;
    seeding.start();
    const int seedTimeoutMs = 30 * 60 * 1000;
    const QString tenantId
        = testsupport::waitForTask(testsupport::seedBook(database, {.entries = entryCount}), seedTimeoutMs).tenantId;
    std::fprintf(stderr, "seeded %d entries in %lld ms\n", entryCount, static_cast<long long>(seeding.elapsed()));

    // Database work runs on the worker thread, so the figures that count are wall-clock times (UseRealTime).
    benchmark::RegisterBenchmark("Floor/firstPageQuery",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const auto query
                                             = pageQuery(database, tenantId, 0, EntryModel::defaultPageSize);
                                         benchmark::DoNotOptimize(testsupport::waitForTask(database.get(query)));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RegisterBenchmark("Table/firstRowsDrawn",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         state.PauseTiming();
                                         auto table = std::make_unique<JournalTable>(
                                             database, tenantId, EntryModel::defaultPageSize);
                                         FirstRowsPainted painted(table->table.tableView(), table->model);
                                         state.ResumeTiming();
                                         table->model.setLoader(table->loader);
                                         painted.wait();
                                         state.PauseTiming();
                                         if (table->model.rowCount() != EntryModel::defaultPageSize)
                                             state.SkipWithError("the table did not read exactly its first page");
                                         table.reset();
                                         state.ResumeTiming();
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // Informative: the whole journal in one query, what a table that reads everything first would wait for.
    benchmark::RegisterBenchmark("Reference/wholeJournalQuery",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const auto query = pageQuery(database, tenantId, 0, entryCount);
                                         benchmark::DoNotOptimize(testsupport::waitForTask(database.get(query)));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);

    // Heap held by a shown table with every entry read and scrolled to the end, beside the same table empty.
    benchmark::RegisterBenchmark("Table/memoryWithAllRows",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         malloc_trim(0);
                                         const double before = heapInUseMegabytes();
                                         auto table = std::make_unique<JournalTable>(database, tenantId, 5'000);
                                         const double empty = heapInUseMegabytes();
                                         table->model.setLoader(table->loader);
                                         table->model.fetchAll();
                                         testsupport::waitUntil([&] { return table->model.hasLoadedAll(); }, 600'000);
                                         table->table.tableView()->scrollToBottom();
                                         QCoreApplication::processEvents();
                                         const double loaded = heapInUseMegabytes();
                                         state.counters["rows"] = table->model.rowCount();
                                         state.counters["emptyTableMB"] = empty - before;
                                         state.counters["addedByRowsMB"] = loaded - empty;
                                         if (table->model.rowCount() != entryCount)
                                             state.SkipWithError("not every entry was read");
                                         else if (loaded - empty >= 50.0)
                                             state.SkipWithError("the rows take 50 MB or more");
                                         table.reset();
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    testsupport::waitForTask(database.close());
    return 0;
}
