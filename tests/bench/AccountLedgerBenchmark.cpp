// An account's ledger of 50,000 posted lines on the account page: the part the window waits for (the rows handed
// to the shown table's model and the table drawn) beside the floor of the ledger read itself, which runs on the
// database worker while the window stays free. Run from a Release build:
//
//     build-release/tests/bench/AccountLedgerBenchmark [--entries=50000] --benchmark_counters_tabular=true

#include "data/database/AppDatabase.h"
#include "data/engine/LocalAccountingEngine.h"
#include "gui/router/Router.h"
#include "kit/RecordTableModel.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/accounts/AccountDetailScreen.h"
#include "providers/DatabaseProviders.h"
#include "support/BookSeeder.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace ledrovo;

namespace
{

// Takes "--entries=<n>" out of the arguments.
int takeEntryCount(int& argc, char** argv)
{
    int entries = 50'000;
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], "--entries=", 10) == 0)
            entries = std::atoi(argv[index] + 10);
        else
            argv[kept++] = argv[index];
    }
    argc = kept;
    return entries;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int entryCount = takeEntryCount(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
    auto database = std::make_shared<AppDatabase>([path] { return path; });
    const testsupport::SeededBook book
        = testsupport::waitForTask(testsupport::seedBook(*database, {.entries = entryCount}), 30 * 60 * 1000);
    LocalAccountingEngine engine(*database);

    // The floor: the whole ledger read on the worker, nothing drawn.
    benchmark::RegisterBenchmark("Floor/ledgerRead",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const QString accountId = book.cashAccountId;
                                         benchmark::DoNotOptimize(
                                             testsupport::waitForTask(engine.getAccountLedger(accountId), 600'000));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // The account page opened until its ledger table holds every line; "uiThreadMs" is the longest single
    // stretch the window was busy (one event), which is what a user would feel as a freeze.
    benchmark::RegisterBenchmark(
        "Screen/ledgerShown",
        [&](benchmark::State& state) {
            for (auto _ : state) {
                state.PauseTiming();
                ProviderContainer container;
                container.overrideWith(databaseProvider, [database](Ref&) { return database; });
                container.overrideWith(signedInTenantIdProvider,
                                       [tenant = book.tenantId](Ref&) { return std::optional<QString>(tenant); });
                Router router(RouteTable {{{QStringLiteral("/"),
                                            QStringLiteral("home"),
                                            [](const RouteState&, QWidget* parent) { return new QWidget(parent); }}},
                                          {}});
                state.ResumeTiming();
                auto screen = std::make_unique<AccountDetailScreen>(container, router, book.cashAccountId);
                screen->resize(1280, 720);
                screen->show();
                qint64 longestEventMs = 0;
                QElapsedTimer turn;
                const bool isShown = testsupport::waitUntil(
                    [&] {
                        longestEventMs = std::max(longestEventMs, turn.isValid() ? turn.elapsed() : 0);
                        const bool done = screen->ledgerModel()->rowCount() == entryCount;
                        turn.start();
                        return done;
                    },
                    600'000);
                state.PauseTiming();
                if (!isShown)
                    state.SkipWithError("the ledger did not arrive");
                state.counters["longestTurnMs"] = static_cast<double>(longestEventMs);
                screen.reset();
                state.ResumeTiming();
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    testsupport::waitForTask(database->close());
    return 0;
}
