// A new installation pulling 10,000 contacts from the cloud-server stand-in, three ways, each into a new
// book of its own and over the same answer from the server:
//   - ContactPull: the contacts' pull as a sync run makes it (the change feed and the list, pages of rows per
//     database transaction, one read of the stored rows per page);
//   - OneTransactionPerRow: the same rows written the way the pull did before, one upsert and one
//     database transaction per row;
//   - PlainSqlFloor: the same pull request, then the rows inserted through the SQLite C API with one
//     prepared statement in one transaction.
// Each reports its wall time; the ratio counter is the time over the floor measured in the same run. The
// program's pull also reports the longest stall of the window's thread over all its iterations (window_stall_ms,
// and the time the thread itself ran during that stall, stall_busy_ms; stall_to_frame, that stall over the 16 ms of
// a frame); ContactPullHeap, the same pull once more,
// how far the heap rose (heap_grown_mb).

#include "../data/sync/SyncInstallation.h"
#include "data/sync/PullRequest.h"
#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTables.h"
#include "data/sync/VersionedUpsert.h"
#include "host/LocalZone.h"
#include "support/EventLoopHeartbeat.h"
#include "support/PeakMemory.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

using namespace ledrovo;
using ledrovo::testing::SyncInstallation;
using testsupport::runInEventLoop;
using testsupport::waitForTask;

namespace
{

int contactCount = 10'000;
const QString email = QStringLiteral("owner@example.com");

struct Bench
{
    testsupport::CloudServerProcess server;
    double floorSeconds = 0.0;

    Bench()
    {
        const QJsonObject tokens = server.registerAccount(email);
        const QByteArray token = tokens.value(QStringLiteral("access_token")).toString().toUtf8();
        for (int index = 0; index < contactCount; ++index) {
            const QJsonObject contact {
                {QStringLiteral("contact_type"), QStringLiteral("customer")},
                {QStringLiteral("code"), QStringLiteral("CUS%1").arg(index, 5, 10, QLatin1Char('0'))},
                {QStringLiteral("name"), QStringLiteral("Customer %1").arg(index)},
                {QStringLiteral("phone"), QStringLiteral("0912%1").arg(index)},
                {QStringLiteral("city"), QStringLiteral("Khartoum")},
                {QStringLiteral("credit_limit"), 500.0}};
            if (server.call(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), contact, token).status != 201)
                throw std::runtime_error("the stand-in refused a contact");
        }
    }
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

// A signed-in installation over a new book, and the run a pull takes.
struct NewInstallation
{
    SyncInstallation installation {bench().server.baseUrl()};
    SyncRun run;

    NewInstallation()
    {
        installation.logIn(email);
        // Opens the book, so its tables are there for every way of writing into it.
        installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts"));
        run.tenantId = installation.tenantId();
        run.deviceId = QStringLiteral("bench-device");
    }
};

void requireAllPulled(SyncInstallation& installation)
{
    if (installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts")) != contactCount)
        throw std::runtime_error("the pull did not write every contact");
}

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void report(benchmark::State& state, double seconds)
{
    state.SetIterationTime(seconds);
    if (bench().floorSeconds > 0.0)
        state.counters["ratio_to_floor"] = seconds / bench().floorSeconds;
}

void plainSqlFloor(benchmark::State& state)
{
    for (auto _ : state) {
        NewInstallation fresh;
        const double seconds = secondsOf([&] {
            const QStringList types {QStringLiteral("contact")};
            const Json answer = runInEventLoop(requestPull(fresh.installation.http(), fresh.run, types));
            const QList<Json> changes = changesOf(answer, types, false);
            sqlite3* connection = nullptr;
            const QByteArray path = fresh.installation.databasePath().toUtf8();
            sqlite3_open(path.constData(), &connection);
            sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(connection,
                               "INSERT INTO contacts (id, tenant_id, name, contact_type, code, phone, city, "
                               "credit_limit, is_active, created_at, updated_at, version, is_synced) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 1)",
                               -1,
                               &insert,
                               nullptr);
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            for (const Json& change : changes) {
                const Json& payload = change["payload"];
                const auto text = [&](int index, const char* key) {
                    const std::string value = payload.value(key, std::string());
                    sqlite3_bind_text(insert, index, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
                };
                text(1, "id");
                text(2, "tenant_id");
                text(3, "name");
                text(4, "contact_type");
                text(5, "code");
                text(6, "phone");
                text(7, "city");
                sqlite3_bind_double(insert, 8, payload.value("credit_limit", 0.0));
                sqlite3_bind_int64(insert, 9, now);
                sqlite3_bind_int64(insert, 10, now);
                sqlite3_bind_int64(insert, 11, payload.value("version", qint64(1)));
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(connection);
        });
        requireAllPulled(fresh.installation);
        bench().floorSeconds = seconds;
        report(state, seconds);
    }
}

void pullContacts(NewInstallation& fresh)
{
    const PullGroup contacts = syncedtables::feedPulls().first();
    runInEventLoop(pullGroup(fresh.installation.database(), fresh.installation.http(), fresh.run, contacts));
}

void contactPull(benchmark::State& state)
{
    double longestStallMs = 0.0;
    double longestStallBusyMs = 0.0;
    for (auto _ : state) {
        NewInstallation fresh;
        testsupport::EventLoopHeartbeat heartbeat;
        const double seconds = secondsOf([&] { pullContacts(fresh); });
        heartbeat.beat();
        requireAllPulled(fresh.installation);
        report(state, seconds);
        if (heartbeat.longestMs() > longestStallMs) {
            longestStallMs = heartbeat.longestMs();
            longestStallBusyMs = heartbeat.longestBusyMs();
        }
        state.counters["window_stall_ms"] = longestStallMs;
        state.counters["stall_busy_ms"] = longestStallBusyMs;
        state.counters["stall_to_frame"] = longestStallMs / 16.0;
    }
}

// The heap's rise during the same pull, in a run of its own: reading the heap's size every millisecond takes the
// allocator's locks, which holds up the pull's threads and the window's thread and would colour the timings above.
void contactPullHeap(benchmark::State& state)
{
    for (auto _ : state) {
        NewInstallation fresh;
        testsupport::HeapHighWater heap;
        const double seconds = secondsOf([&] { pullContacts(fresh); });
        heap.sample();
        requireAllPulled(fresh.installation);
        state.SetIterationTime(seconds);
        state.counters["heap_grown_mb"] = heap.grownMb();
    }
}

// The pull as it was before it wrote in pages: one upsert, and so one database transaction, per row.
void oneTransactionPerRow(benchmark::State& state)
{
    for (auto _ : state) {
        NewInstallation fresh;
        AppDatabase& database = fresh.installation.database();
        const double seconds = secondsOf([&] {
            const QStringList types {QStringLiteral("contact")};
            const Json answer = runInEventLoop(requestPull(fresh.installation.http(), fresh.run, types));
            for (const Json& change : changesOf(answer, types, false)) {
                const Json& payload = change["payload"];
                const QDateTime now = QDateTime::currentDateTime();
                using namespace serverjson;
                const ContactsCompanion row {.id = requiredText(payload, "id"),
                                             .tenantId = requiredText(payload, "tenant_id"),
                                             .name = requiredText(payload, "name"),
                                             .contactType = requiredText(payload, "contact_type"),
                                             .code = optionalText(payload, "code"),
                                             .phone = optionalText(payload, "phone"),
                                             .city = optionalText(payload, "city"),
                                             .creditLimit = numberOr(payload, "credit_limit", 0.0),
                                             .isActive = true,
                                             .createdAt = now,
                                             .updatedAt = now,
                                             .version = versionOf(payload),
                                             .isSynced = true};
                const QString tenant = row.tenantId.value();
                const ServerRow<Contact> server = serverRowOf<Contact>(row, payload, row.id.value(), tenant);
                const QString entityType = QStringLiteral("contact");
                runInEventLoop(upsertByVersion(database, database.contacts(), entityType, tenant, server));
            }
        });
        requireAllPulled(fresh.installation);
        report(state, seconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // As the program does, before any thread starts: otherwise every date written re-reads the zone file.
    host::LocalZone::keep();
    QCoreApplication application(argc, argv);
    for (int index = 1; index < argc; ++index) {
        const QByteArray argument(argv[index]);
        if (argument.startsWith("--contacts="))
            contactCount = argument.mid(int(qstrlen("--contacts="))).toInt();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PlainSqlFloor", plainSqlFloor)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContactPull", contactPull)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContactPullHeap", contactPullHeap)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OneTransactionPerRow", oneTransactionPerRow)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
