// An installation pushing 10,000 queued contact creates to the cloud-server stand-in, two ways, each from a new
// book of its own holding the same kind of changes under new ids:
//   - ContactPush: the contact member's push as the program runs it (the records and their tenants in one
//     read, the bookkeeping written a batch of records per database transaction);
//   - SendAndMarkFloor: the same requests sent one after another through the same client, then the queue
//     emptied and the rows marked synced in one transaction through the SQLite C API.
// Each reports its wall time; the ratio counter is the time over the floor measured in the same run.
//
//     SyncPushBenchmark [--changes=N]

#include "../data/sync/SyncInstallation.h"
#include "data/sync/SyncedTables.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace ledrovo;
using ledrovo::testing::SyncInstallation;
using testsupport::waitForTask;

namespace
{

int changeCount = 10'000;
const QString email = QStringLiteral("owner@example.com");

struct Bench
{
    testsupport::CloudServerProcess server;
    double floorSeconds = 0.0;

    Bench() { server.registerAccount(email); }
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

void execute(sqlite3* connection, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "SQLite failed";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// A signed-in installation over a new book holding `changeCount` new contacts, each with its queued create.
struct QueuedBook
{
    SyncInstallation installation {bench().server.baseUrl()};
    SyncRun run;

    QueuedBook()
    {
        installation.logIn(email);
        installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts"));
        run.tenantId = installation.tenantId();
        run.deviceId = QStringLiteral("bench-device");
        sqlite3* connection = nullptr;
        const QByteArray path = installation.databasePath().toUtf8();
        sqlite3_open(path.constData(), &connection);
        const QByteArray tenant = run.tenantId.toUtf8();
        const QByteArray insert
            = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO contacts (id, tenant_id, name, contact_type, code, city, credit_limit, "
                             "is_active, created_at, updated_at, version, is_synced) "
                             "SELECT lower(hex(randomblob(16))), '%2', 'Customer ' || i, 'customer', "
                             "'CUS' || i, 'Khartoum', 500.0, 1, 0, 0, 1, 0 FROM n;"
                             "INSERT INTO pending_syncs (entity_type, entity_id, operation, payload, created_at) "
                             "SELECT 'contact', id, 'create', json_object('id', id, 'contact_type', contact_type, "
                             "'code', code, 'name', name, 'city', city, 'credit_limit', credit_limit, 'is_active', "
                             "json('true')), 0 FROM contacts ORDER BY rowid;")
                  .arg(changeCount)
                  .arg(QString::fromUtf8(tenant))
                  .toUtf8();
        execute(connection, "BEGIN");
        execute(connection, insert.constData());
        execute(connection, "COMMIT");
        sqlite3_close(connection);
    }

    void requireAllSent()
    {
        if (installation.count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")) != 0
            || installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE is_synced = 1")) != changeCount)
            throw std::runtime_error("the push did not send every change");
    }
};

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

void sendAndMarkFloor(benchmark::State& state)
{
    for (auto _ : state) {
        QueuedBook book;
        const QList<PendingSync> queued = book.installation.pending();
        const double seconds = secondsOf([&] {
            for (const PendingSync& record : queued) {
                HttpRequest request;
                request.method = "POST";
                request.path = QStringLiteral("/api/v1/contacts");
                request.body = Json::parse(record.payload.toStdString());
                waitForTask(book.installation.http().send(std::move(request)));
            }
            sqlite3* connection = nullptr;
            const QByteArray path = book.installation.databasePath().toUtf8();
            sqlite3_open(path.constData(), &connection);
            execute(connection, "BEGIN");
            execute(connection, "DELETE FROM pending_syncs");
            execute(connection, "UPDATE contacts SET is_synced = 1");
            execute(connection, "COMMIT");
            sqlite3_close(connection);
        });
        book.requireAllSent();
        bench().floorSeconds = seconds;
        report(state, seconds);
    }
}

void contactPush(benchmark::State& state)
{
    for (auto _ : state) {
        QueuedBook book;
        AppDatabase& database = book.installation.database();
        const PushMember contacts = pushMemberOf(database, syncedtables::contacts());
        const double seconds
            = secondsOf([&] { waitForTask(runPushLoop(database, book.installation.http(), book.run, contacts)); });
        book.requireAllSent();
        report(state, seconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    for (int index = 1; index < argc; ++index) {
        const QByteArray argument(argv[index]);
        if (argument.startsWith("--changes="))
            changeCount = argument.mid(int(qstrlen("--changes="))).toInt();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("SendAndMarkFloor", sendAndMarkFloor)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContactPush", contactPush)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
