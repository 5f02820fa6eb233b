// The data table over a journal of 100,000 posted entries in a temporary book: the time until the first rows
// are drawn in a shown table, beside the floor of the bare query for the same first page, and the heap the
// table holds once every entry is read, beside the same table empty. The table keeps the journal list's own
// row (what the list shows); the same measure over whole entry rows is given for reference. Run from a Release
// build:
//
//     build-release/tests/bench/DataTableBenchmark --benchmark_counters_tabular=true

#include "data/database/AppDatabase.h"
#include "kit/ColumnDescriptor.h"
#include "kit/DataTableView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "support/BookSeeder.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTableView>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>

using namespace ledrovo;

namespace
{

constexpr int entryCount = 100'000;
constexpr double megabyte = 1024.0 * 1024.0;
constexpr double memoryLimitMegabytes = 50.0;

// What the journal list shows of an entry, and the id that opens it.
struct JournalRow
{
    QUuid id;
    QDateTime date;
    QString number;
    QString description;
    QString status; // one shared text per status
};

JournalRow journalRow(const Transaction& entry)
{
    static const QString posted = entryStatusText(EntryStatus::Posted);
    static const QString draft = entryStatusText(EntryStatus::Draft);
    return JournalRow {QUuid::fromString(entry.id),
                       entry.transactionDate,
                       entry.transactionNumber.value_or(QString()),
                       entry.description.value_or(QString()),
                       entry.status == posted ? posted : (entry.status == draft ? draft : entry.status)};
}

template <typename Row>
QList<ColumnDescriptor<Row>> journalColumns(std::function<QDateTime(const Row&)> date,
                                            std::function<QString(const Row&)> number,
                                            std::function<QString(const Row&)> description,
                                            std::function<QString(const Row&)> status)
{
    using Column = ColumnDescriptor<Row>;
    return {Column::date(QStringLiteral("التاريخ"), std::move(date)),
            Column::text(QStringLiteral("الرقم"), std::move(number)),
            Column::text(QStringLiteral("البيان"), std::move(description)).withWidthShare(3),
            Column::text(QStringLiteral("الحالة"), std::move(status))};
}

QList<ColumnDescriptor<JournalRow>> listColumns()
{
    return journalColumns<JournalRow>([](const JournalRow& row) { return row.date; },
                                      [](const JournalRow& row) { return row.number; },
                                      [](const JournalRow& row) { return row.description; },
                                      [](const JournalRow& row) { return row.status; });
}

QList<ColumnDescriptor<Transaction>> wholeRowColumns()
{
    return journalColumns<Transaction>(
        [](const Transaction& entry) { return entry.transactionDate; },
        [](const Transaction& entry) { return entry.transactionNumber.value_or(QString()); },
        [](const Transaction& entry) { return entry.description.value_or(QString()); },
        [](const Transaction& entry) { return entry.status; });
}

// The newest entries first, one page at a time: the query a journal screen runs.
sql::Select<Transaction> pageQuery(AppDatabase& database, const QString& tenantId, qint64 offset, int count)
{
    return sql::select(database.transactions())
        .where(QStringLiteral("tenant_id = ?"), tenantId)
        .orderBy(QStringLiteral("transaction_date DESC"))
        .limit(count, offset);
}

// The journal list's loader: the page query, cut down to list rows on the database worker.
RecordTableModel<JournalRow>::PageLoader listLoader(AppDatabase& database, const QString& tenantId)
{
    return [&database, tenantId](qint64 offset, int count) {
        const sql::Select<Transaction> query = pageQuery(database, tenantId, offset, count);
        return database.run([query](sql::Executor& executor) {
            QList<JournalRow> rows;
            const QList<Transaction> entries = executor.get(query);
            rows.reserve(entries.size());
            for (const Transaction& entry : entries)
                rows.append(journalRow(entry));
            return rows;
        });
    };
}

RecordTableModel<Transaction>::PageLoader wholeRowLoader(AppDatabase& database, const QString& tenantId)
{
    return [&database, tenantId](qint64 offset, int count) {
        return database.get(pageQuery(database, tenantId, offset, count));
    };
}

// The bytes malloc hands out at the moment, mapped blocks included.
double heapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / megabyte;
}

// A shown table over the journal, as a screen holds it.
template <typename Row>
struct JournalTable
{
    JournalTable(QList<ColumnDescriptor<Row>> columns, int pageSize)
        : model(std::move(columns))
        , rows(&model)
    {
        model.setPageSize(pageSize);
        table.setRecordModel(&rows);
        table.resize(1280, 720);
        table.setLayoutDirection(Qt::RightToLeft);
        table.show();
        QCoreApplication::processEvents();
    }

    RecordTableModel<Row> model;
    RecordFilterProxyModel rows;
    DataTableView table;
};

// Runs the event loop until the table's rows area is painted with rows in the model.
class FirstRowsPainted : public QObject
{
public:
    FirstRowsPainted(QTableView* view, const RecordTableModelBase& model)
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
    const RecordTableModelBase& _model;
    QEventLoop _loop;
};

// Reads every entry into a shown table scrolled to its end and reports the heap it added over the empty table.
template <typename Row>
void measureMemory(benchmark::State& state,
                   const char* label,
                   QList<ColumnDescriptor<Row>> columns,
                   typename RecordTableModel<Row>::PageLoader loader,
                   bool mustFit)
{
    for (auto _ : state) {
        malloc_trim(0);
        const double before = heapInUseMegabytes();
        auto journal = std::make_unique<JournalTable<Row>>(columns, 5'000);
        const double empty = heapInUseMegabytes();
        journal->model.setLoader(loader);
        journal->model.fetchAll();
        testsupport::waitUntil([&] { return journal->model.hasLoadedAll(); }, 600'000);
        journal->table.tableView()->scrollToBottom();
        QCoreApplication::processEvents();
        malloc_trim(0);
        const double added = heapInUseMegabytes() - empty;
        state.counters["rows"] = journal->model.rowCount();
        state.counters["emptyTableMB"] = empty - before;
        state.counters["addedByRowsMB"] = added;
        std::fprintf(stderr,
                     "%s: %lld rows add %.1f MB to an empty table of %.1f MB\n",
                     label,
                     static_cast<long long>(journal->model.rowCount()),
                     added,
                     empty - before);
        if (journal->model.rowCount() != entryCount)
            state.SkipWithError("not every entry was read");
        else if (mustFit && added >= memoryLimitMegabytes)
            state.SkipWithError("the rows take 50 MB or more");
        journal.reset();
    }
}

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
                                             = pageQuery(database, tenantId, 0, RecordTableModelBase::defaultPageSize);
                                         benchmark::DoNotOptimize(testsupport::waitForTask(database.get(query)));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RegisterBenchmark("Table/firstRowsDrawn",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         state.PauseTiming();
                                         auto journal = std::make_unique<JournalTable<JournalRow>>(
                                             listColumns(), RecordTableModelBase::defaultPageSize);
                                         FirstRowsPainted painted(journal->table.tableView(), journal->model);
                                         state.ResumeTiming();
                                         journal->model.setLoader(listLoader(database, tenantId));
                                         painted.wait();
                                         state.PauseTiming();
                                         if (journal->model.rowCount() != RecordTableModelBase::defaultPageSize)
                                             state.SkipWithError("the table did not read exactly its first page");
                                         journal.reset();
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

    benchmark::RegisterBenchmark("Table/memoryWithAllRows",
                                 [&](benchmark::State& state) {
                                     measureMemory<JournalRow>(
                                         state, "list rows", listColumns(), listLoader(database, tenantId), true);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);

    // Informative: the same table keeping whole entry rows (every column of the table, sync columns included).
    benchmark::RegisterBenchmark(
        "Reference/memoryWithWholeEntryRows",
        [&](benchmark::State& state) {
            measureMemory<Transaction>(
                state, "whole entry rows", wholeRowColumns(), wholeRowLoader(database, tenantId), false);
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    testsupport::waitForTask(database.close());
    return 0;
}
