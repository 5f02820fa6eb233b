// An installation pushing 10,000 queued contact creates to the cloud-server stand-in, two ways, each from a new
// book of its own holding the same kind of changes under new ids:
//   - ContactPush: the contact member's push as the program runs it (the records and their tenants in one
//     read, the bookkeeping written a batch of records per database transaction);
//   - PlainFloor: the same requests written plainly one after another on one kept-alive connection (a socket,
//     the request's bytes, the answer read by its length), then the queue emptied and the rows marked synced in
//     one transaction through the SQLite C API;
//   - SendAndMarkFloor: the same, with the requests sent through the program's own client;
//   - NetworkManagerFloor: the same, with the requests sent through Qt's network manager alone, as plainly as it
//     is used (a reply at a time, its answer read whole): what the library the client stands on costs by itself.
// Each reports its wall time; the ratio counter is the time over the plain floor measured in the same run (the
// push's ratio_to_manager, over the network manager's floor). The program's push also reports the longest stall of the
// window's thread over its iterations (window_stall_ms, and the time the thread itself ran during that stall,
// stall_busy_ms: on a loaded machine a gap can be a wait for a processor) and that stall over the 16 ms of a frame
// (stall_to_frame); it runs `--push-runs` times (10), and stall_median_ms is the median of each run's longest stall.
// busiest_ms (and busiest_median_ms) is the most the thread ran within one stall: what the push's own work holds the
// window for, apart from waits for a processor. stall_waiting_ms is how much of the longest stall the thread sat
// ready to run with no processor free (the kernel's run-queue figure), and own_stall_ms (own_stall_median_ms, and
// over the 16 ms of a frame own_stall_to_frame) the longest stall of each run once those waits are taken out: what
// the thread's own running and blocking (a lock, the disk, a synchronous call) held the window for.
//
// WholeRunStall times a whole sync run (every push, then every pull) over a book holding `--run-records` queued
// records, a sixth of them for posted two-line entries (create and post) and the rest contact creates, and reports
// the run's time and the longest stall of the window's thread (and its busy time, and its wait for a processor) over
// the 16 ms of a frame, with the run's own stall and the most the thread ran in one stall (as the push reports them).
//
//     SyncPushBenchmark [--changes=N] [--run-records=N] [--push-runs=N]

#include "../data/sync/SyncInstallation.h"
#include "Median.h"
#include "data/repositories/TransactionLineInput.h"
#include "data/sync/SyncedTables.h"
#include "support/EventLoopHeartbeat.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace ledrovo;
using ledrovo::bench::medianOf;
using ledrovo::testing::SyncInstallation;
using testsupport::runInEventLoop;
using testsupport::waitForTask;

namespace
{

int changeCount = 10'000;
int runRecordCount = 30'000;
// The push's runs: its stall is the longest of them all.
int pushRunCount = 10;
const QString email = QStringLiteral("owner@example.com");
// The business of the whole runs, whose pulls hold only what those runs pushed.
const QString runEmail = QStringLiteral("busy@example.com");

struct Bench
{
    testsupport::CloudServerProcess server;
    QByteArray accessToken;
    double floorSeconds = 0.0;
    double managerSeconds = 0.0;

    Bench()
    {
        const QJsonObject tokens = server.registerAccount(email);
        accessToken = tokens.value(QStringLiteral("access_token")).toString().toUtf8();
        server.registerAccount(runEmail);
    }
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
    int queuedContacts = 0;

    explicit QueuedBook(int contacts = changeCount, const QString& account = email)
        : queuedContacts(contacts)
    {
        installation.logIn(account);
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
                  .arg(queuedContacts)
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
            || installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE is_synced = 1"))
                != queuedContacts)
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

// The queue emptied and every row marked synced in one transaction.
void markAllSent(QueuedBook& book)
{
    sqlite3* connection = nullptr;
    const QByteArray path = book.installation.databasePath().toUtf8();
    sqlite3_open(path.constData(), &connection);
    execute(connection, "BEGIN");
    execute(connection, "DELETE FROM pending_syncs");
    execute(connection, "UPDATE contacts SET is_synced = 1");
    execute(connection, "COMMIT");
    sqlite3_close(connection);
}

// One HTTP/1.1 connection kept open, each request written whole and its answer read by its length.
class PlainConnection
{
public:
    explicit PlainConnection(quint16 port)
    {
        _socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!_socket.waitForConnected(5000))
            throw std::runtime_error("no connection to the stand-in");
    }

    void post(const QByteArray& path, const QByteArray& body, const QByteArray& token, const QByteArray& tenant)
    {
        const QByteArray request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token
            + "\r\nX-Tenant-ID: " + tenant + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        _socket.write(request);
        QByteArray answer;
        qsizetype headerEnd = -1;
        qsizetype length = -1;
        while (headerEnd < 0 || answer.size() < headerEnd + 4 + length) {
            if (!_socket.waitForReadyRead(30000))
                throw std::runtime_error("the stand-in did not answer");
            answer += _socket.readAll();
            if (headerEnd < 0 && (headerEnd = answer.indexOf("\r\n\r\n")) >= 0) {
                const qsizetype field = answer.toLower().indexOf("content-length:");
                length = field >= 0
                    ? answer.mid(field + 15, answer.indexOf("\r\n", field) - field - 15).trimmed().toLongLong()
                    : 0;
            }
        }
        if (!answer.startsWith("HTTP/1.1 201"))
            throw std::runtime_error("the stand-in refused a create: " + answer.left(200).toStdString());
    }

private:
    QTcpSocket _socket;
};

void plainFloor(benchmark::State& state)
{
    for (auto _ : state) {
        QueuedBook book;
        const QList<PendingSync> queued = book.installation.pending();
        const double seconds = secondsOf([&] {
            PlainConnection connection(bench().server.port());
            const QByteArray tenant = book.run.tenantId.toUtf8();
            for (const PendingSync& record : queued)
                connection.post("/api/v1/contacts", record.payload.toUtf8(), bench().accessToken, tenant);
            markAllSent(book);
        });
        book.requireAllSent();
        bench().floorSeconds = seconds;
        report(state, seconds);
    }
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
                runInEventLoop(book.installation.http().send(std::move(request)));
            }
            markAllSent(book);
        });
        book.requireAllSent();
        report(state, seconds);
    }
}

void networkManagerFloor(benchmark::State& state)
{
    for (auto _ : state) {
        QueuedBook book;
        const QList<PendingSync> queued = book.installation.pending();
        QNetworkAccessManager manager;
        const QByteArray tenant = book.run.tenantId.toUtf8();
        const QUrl url(bench().server.baseUrl().toString() + QStringLiteral("/api/v1/contacts"));
        const double seconds = secondsOf([&] {
            for (const PendingSync& record : queued) {
                QNetworkRequest request(url);
                request.setRawHeader("Authorization", "Bearer " + bench().accessToken);
                request.setRawHeader("X-Tenant-ID", tenant);
                request.setRawHeader("Content-Type", "application/json");
                const std::unique_ptr<QNetworkReply> reply(manager.post(request, record.payload.toUtf8()));
                QEventLoop answered;
                QObject::connect(reply.get(), &QNetworkReply::finished, &answered, &QEventLoop::quit);
                answered.exec();
                if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 201)
                    throw std::runtime_error("the stand-in refused a create");
                reply->readAll();
            }
            markAllSent(book);
        });
        book.requireAllSent();
        bench().managerSeconds = seconds;
        report(state, seconds);
    }
}

void contactPush(benchmark::State& state)
{
    QList<double> stallsMs;
    QList<double> busiestMs;
    QList<double> ownStallsMs;
    double longestStallBusyMs = 0.0;
    double longestStallWaitingMs = 0.0;
    for (auto _ : state) {
        QueuedBook book;
        AppDatabase& database = book.installation.database();
        const PushMember contacts = pushMemberOf(database, syncedtables::contacts());
        testsupport::EventLoopHeartbeat heartbeat;
        const double seconds
            = secondsOf([&] { runInEventLoop(runPushLoop(database, book.installation.http(), book.run, contacts)); });
        heartbeat.beat();
        book.requireAllSent();
        report(state, seconds);
        if (bench().managerSeconds > 0.0)
            state.counters["ratio_to_manager"] = seconds / bench().managerSeconds;
        if (stallsMs.isEmpty() || heartbeat.longestMs() > *std::max_element(stallsMs.cbegin(), stallsMs.cend())) {
            longestStallBusyMs = heartbeat.longestBusyMs();
            longestStallWaitingMs = heartbeat.longestWaitingMs();
        }
        stallsMs.append(heartbeat.longestMs());
        busiestMs.append(heartbeat.busiestMs());
        ownStallsMs.append(heartbeat.longestOwnMs());
    }
    // Each run's longest stall: the median of the runs, and the longest of them all; the same of the most the thread
    // ran in one stall.
    state.counters["runs"] = double(stallsMs.size());
    state.counters["stall_median_ms"] = medianOf(stallsMs);
    state.counters["window_stall_ms"] = *std::max_element(stallsMs.cbegin(), stallsMs.cend());
    state.counters["stall_busy_ms"] = longestStallBusyMs;
    state.counters["stall_to_frame"] = state.counters["window_stall_ms"] / 16.0;
    state.counters["busiest_median_ms"] = medianOf(busiestMs);
    state.counters["busiest_ms"] = *std::max_element(busiestMs.cbegin(), busiestMs.cend());
    state.counters["stall_waiting_ms"] = longestStallWaitingMs;
    state.counters["own_stall_median_ms"] = medianOf(ownStallsMs);
    state.counters["own_stall_ms"] = *std::max_element(ownStallsMs.cbegin(), ownStallsMs.cend());
    state.counters["own_stall_to_frame"] = state.counters["own_stall_ms"] / 16.0;
}

// The entries of a busy day queued beside the contacts: a journal, two accounts and `count` posted two-line
// entries, each queued as its create and its posting, written in one database transaction as the program writes
// them.
void queueEntries(QueuedBook& book, int count)
{
    const qint64 accountType = book.installation.count(QStringLiteral("SELECT id FROM account_types LIMIT 1"));
    const QString tenant = book.run.tenantId;
    AccountRepository& accounts = book.installation.accounts();
    TransactionRepository& transactions = book.installation.transactions();
    auto write = [&accounts, &transactions, accountType, tenant, count](sql::Executor& executor) {
        const QDateTime now = QDateTime::currentDateTime();
        const Account cash = accounts.createAccount(executor,
                                                    NewAccount {.tenantId = tenant,
                                                                .accountTypeId = accountType,
                                                                .code = QStringLiteral("9101"),
                                                                .nameEn = QStringLiteral("Till")},
                                                    now);
        const Account sales = accounts.createAccount(executor,
                                                     NewAccount {.tenantId = tenant,
                                                                 .accountTypeId = accountType,
                                                                 .code = QStringLiteral("9102"),
                                                                 .nameEn = QStringLiteral("Sales")},
                                                     now);
        const Journal journal = transactions.createJournal(
            executor,
            NewJournal {.tenantId = tenant, .code = QStringLiteral("DAY"), .nameEn = QStringLiteral("Day")},
            now);
        for (int index = 0; index < count; ++index) {
            const NewTransaction sale {.tenantId = tenant,
                                       .journalId = journal.id,
                                       .transactionDate = now,
                                       .description = QStringLiteral("Sale %1").arg(index),
                                       .lines = {TransactionLineInput {.accountId = cash.id, .debit = 25.0},
                                                 TransactionLineInput {.accountId = sales.id, .credit = 25.0}}};
            const TransactionWithLines created = transactions.createTransaction(executor, sale, now);
            transactions.postTransaction(executor, created.transaction.id, now);
        }
    };
    // Setting up, not timed: a busy day of entries is written in one transaction, slowly on a loaded machine.
    waitForTask(book.installation.database().transaction(std::move(write)), 600000);
}

void wholeRunStall(benchmark::State& state)
{
    for (auto _ : state) {
        const int entries = runRecordCount / 6;
        QueuedBook book(runRecordCount - 2 * entries, runEmail);
        queueEntries(book, entries);
        testsupport::EventLoopHeartbeat heartbeat;
        SyncResult result;
        const double seconds = secondsOf([&] { result = runInEventLoop(book.installation.service().sync()); });
        heartbeat.beat();
        if (!result.success)
            throw std::runtime_error("the run failed: " + result.message.toStdString());
        state.SetIterationTime(seconds);
        state.counters["records"] = double(runRecordCount);
        state.counters["window_stall_ms"] = heartbeat.longestMs();
        state.counters["stall_busy_ms"] = heartbeat.longestBusyMs();
        state.counters["stall_to_frame"] = heartbeat.longestMs() / 16.0;
        state.counters["stall_waiting_ms"] = heartbeat.longestWaitingMs();
        state.counters["own_stall_ms"] = heartbeat.longestOwnMs();
        state.counters["busiest_ms"] = heartbeat.busiestMs();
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
        if (argument.startsWith("--run-records="))
            runRecordCount = argument.mid(int(qstrlen("--run-records="))).toInt();
        if (argument.startsWith("--push-runs="))
            pushRunCount = std::max(1, argument.mid(int(qstrlen("--push-runs="))).toInt());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PlainFloor", plainFloor)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SendAndMarkFloor", sendAndMarkFloor)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("NetworkManagerFloor", networkManagerFloor)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContactPush", contactPush)
        ->UseManualTime()
        ->Iterations(pushRunCount)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WholeRunStall", wholeRunStall)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
