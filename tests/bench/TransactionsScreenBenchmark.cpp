// The journal list screen over a book of 100,000 posted entries: the time from building the screen until its
// table has drawn its first rows, beside the floor of the bare query those rows come from (the tenant's newest
// entries). Run from a Release build:
//
//     build-release/tests/bench/TransactionsScreenBenchmark --benchmark_counters_tabular=true
//
// The screen should stay within twice the floor: its rows come from the database worker, and the table draws
// only the rows on the screen.

#include "data/database/AppDatabase.h"
#include "gui/router/Router.h"
#include "kit/DataTableView.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/transactions/TransactionsScreen.h"
#include "providers/DatabaseProviders.h"
#include "providers/auth/AuthProvider.h"
#include "support/BookSeeder.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace ledrovo;

namespace
{

int entryCount = 100'000;

// The query behind the list's "all" tab, as the repository watches it.
sql::Select<Transaction> newestEntries(AppDatabase& database, const QString& tenantId)
{
    return sql::select(database.transactions())
        .where(QStringLiteral("tenant_id = ?"), tenantId)
        .orderBy(QStringLiteral("transaction_date DESC"))
        .limit(50);
}

// Runs the event loop until the table's rows area has been painted with rows in its model, and tells how long
// after the clock given that paint was done. The paint runs inside the watcher, so the time is taken when the
// rows are on the screen, not when the loop next comes round (by then the view may be busy with its own later
// work).
class FirstRowsPainted : public QObject
{
public:
    FirstRowsPainted(QTableView* view, const QElapsedTimer& clock)
        : _view(view)
        , _clock(clock)
    {
        view->viewport()->installEventFilter(this);
    }

    // Stops watching once the rows are drawn: the table may go away before this watcher.
    qint64 wait()
    {
        if (_paintedNs < 0)
            _loop.exec();
        _view->viewport()->removeEventFilter(this);
        return _paintedNs;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != _view->viewport() || event->type() != QEvent::Paint || _view->model()->rowCount() == 0
            || _paintedNs >= 0)
            return false;
        _view->viewport()->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        _paintedNs = _clock.nsecsElapsed();
        QMetaObject::invokeMethod(&_loop, &QEventLoop::quit, Qt::QueuedConnection);
        return true;
    }

private:
    QTableView* _view;
    const QElapsedTimer& _clock;
    qint64 _paintedNs = -1;
    QEventLoop _loop;
};

// The program settles its tenant once, at start-up: the tenant initializer stores the signed-in tenant's id.
// Opening the list comes long after, so the timings start once that write is done (a write the list's watched
// query cannot yet tell apart from one to its own table would read the list twice).
void settleTenant(ProviderContainer& container)
{
    container.read(currentTenantIdProvider);
    testsupport::waitUntil([&container] { return container.read(tenantInitializerProvider).hasData(); });
    QCoreApplication::processEvents();
}

RouteTable emptyRoutes()
{
    return RouteTable {{{QStringLiteral("/"),
                         QStringLiteral("home"),
                         [](const RouteState&, QWidget* parent) { return new QWidget(parent); }}},
                       {}};
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    for (int index = 1; index < argc; ++index) {
        const QString argument = QString::fromLocal8Bit(argv[index]);
        if (argument.startsWith(u"--entries="))
            entryCount = argument.mid(10).toInt();
    }
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
    auto database = std::make_shared<AppDatabase>([path] { return path; });
    QElapsedTimer seeding;
    seeding.start();
    const QString tenantId
        = testsupport::waitForTask(testsupport::seedBook(*database, {.entries = entryCount}), 30 * 60 * 1000).tenantId;
    std::fprintf(stderr, "seeded %d entries in %lld ms\n", entryCount, static_cast<long long>(seeding.elapsed()));

    // Database work runs on the worker thread, so the figures that count are wall-clock times (UseRealTime).
    benchmark::RegisterBenchmark("Floor/newestEntriesQuery",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const auto query = newestEntries(*database, tenantId);
                                         benchmark::DoNotOptimize(testsupport::waitForTask(database->get(query)));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // Informative: the drafts tab's query, which walks the newest entries until it has 50 drafts.
    benchmark::RegisterBenchmark("Reference/draftsQuery",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         auto query = newestEntries(*database, tenantId);
                                         query.where(QStringLiteral("status = ?"), QStringLiteral("draft"));
                                         benchmark::DoNotOptimize(testsupport::waitForTask(database->get(query)));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RegisterBenchmark(
        "Screen/firstRowsDrawn",
        [&](benchmark::State& state) {
            // Only the time from building the screen until its rows are drawn counts (manual time).
            for (auto _ : state) {
                auto container = std::make_unique<ProviderContainer>();
                container->overrideWith(databaseProvider, [database](Ref&) { return database; });
                container->overrideWith(signedInTenantIdProvider,
                                        [tenantId](Ref&) { return std::optional<QString>(tenantId); });
                settleTenant(*container);
                Router router(emptyRoutes());
                QWidget window;
                window.setLayoutDirection(Qt::RightToLeft);
                window.resize(1280, 720);
                window.show();
                QCoreApplication::processEvents();
                QElapsedTimer clock;
                clock.start();
                auto* screen = new TransactionsScreen(*container, router, &window);
                screen->resize(window.size());
                screen->show();
                FirstRowsPainted painted(
                    screen->findChild<DataTableView*>(QStringLiteral("transactionsTable"))->tableView(), clock);
                state.SetIterationTime(double(painted.wait()) / 1e9);

                if (screen->tableModel()->rowCount() != 50)
                    state.SkipWithError("the list did not show the newest 50 entries");
                delete screen;
                container.reset();
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();

    // Informative: the same screen built, shown and painted with no business signed in, so no query runs;
    // what is left of the screen's time beside the floor is this widget work.
    benchmark::RegisterBenchmark(
        "Reference/screenWithoutQuery",
        [&](benchmark::State& state) {
            for (auto _ : state) {
                state.PauseTiming();
                auto container = std::make_unique<ProviderContainer>();
                container->overrideWith(databaseProvider, [database](Ref&) { return database; });
                container->overrideWith(signedInTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
                Router router(emptyRoutes());
                QWidget window;
                window.resize(1280, 720);
                window.show();
                QCoreApplication::processEvents();
                state.ResumeTiming();
                auto* screen = new TransactionsScreen(*container, router, &window);
                screen->resize(window.size());
                screen->show();
                screen->repaint();
                state.PauseTiming();
                delete screen;
                container.reset();
                state.ResumeTiming();
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    testsupport::waitForTask(database->close());
    return 0;
}
