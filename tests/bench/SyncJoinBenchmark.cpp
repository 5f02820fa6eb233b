// A second computer joining a shop's business: the bench's shop book (ShopBook) is taken up by a first installation,
// which queues every row of it and pushes them through its sync run; then a new installation joins with one sync
// run. Twice: through the stand-in, which answers a pull in pages, and through the stand-in sending every change at
// once (--pull-page-rows=0), as a server of the protocol alone may. For each it reports:
//   - push_s: the first installation's push of the whole book;
//   - join_s, join_peak_rss_mb (the kernel's resident high-water), join_stall_ms (the longest stall of the window's
//     thread, stall_busy_ms of it on a processor and stall_waiting_ms of it waiting for one; stall_own_ms, the longest
//     stall once such waits are taken out; stall_busiest_ms, the most the thread ran on a processor between two turns
//     of its event loop, whatever the machine's load): the join. The live heap is not sampled during the join: a
//     sample walks the allocator's free lists under its arenas' locks, for tens of milliseconds on a loaded machine,
//     and would stall the window's thread (and the database's) itself;
//   - the floors measured in the same run over the same rows: download_s, the pull requests' answers downloaded and
//     dropped; write_s, their rows split out and written as text into a plain table in one transaction; and
//     join_to_floor, the join over the two together;
//   - that every table of the two books holds the same rows, and, for three cuts of the join part-way through a
//     pull answer, that the run after the cut ends with the same book.
//
//     SyncJoinBenchmark [--entries=30000,100000] [--book-dir=DIR] [--cuts=0] [--servers=pages,whole]
//
// Each figure is printed (and flushed) as soon as it is measured: a long run shows how far it came.

#include "../data/sync/BookComparison.h"
#include "../data/sync/SyncInstallation.h"
#include "ShopBook.h"
#include "data/sync/SyncedTables.h"
#include "host/LocalZone.h"
#include "platform/http/JsonObjectStream.h"
#include "support/EventLoopHeartbeat.h"
#include "support/PeakMemory.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <cctype>
#include <cstdio>
#include <sqlite3.h>

using namespace ledrovo;
using ledrovo::testing::SyncInstallation;
using testsupport::waitForTask;

namespace
{

const QString email = QStringLiteral("owner@example.com");

// A whole sync run, however long a shop's book takes.
SyncResult syncOnce(SyncInstallation& installation)
{
    constexpr int hours = 4;
    return testsupport::runInEventLoop(installation.service().sync(), hours * 3600 * 1000);
}

double secondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The shop book's rows under the signed-in business, every one of them queued for the server as the program queues
// a book's rows for a server that lacks them.
void queueWholeBook(SyncInstallation& installation)
{
    const QString tenantId = installation.tenantId();
    auto queue = [tenantId, sync = SyncDao(installation.database())](sql::Executor& executor) {
        for (const sql::SqlRow& table : executor.select(QStringLiteral(
                 "SELECT m.name AS name FROM sqlite_master AS m WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
                 "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) AS c WHERE c.name = 'tenant_id')"))) {
            executor.execute(QStringLiteral("UPDATE OR IGNORE \"%1\" SET tenant_id = ? WHERE tenant_id = ?")
                                 .arg(table.read<QString>(QStringLiteral("name"))),
                             {sql::toSql(tenantId), sql::toSql(bench::ShopBook::tenantId)});
        }
        const QDateTime now = QDateTime::currentDateTime();
        for (const PushGroup& group : syncedtables::pushOrder()) {
            for (const SyncedMember& member : group.members)
                member.requeueForServer(executor, sync, tenantId, now);
        }
    };
    waitForTask(installation.database().transaction(std::move(queue)));
}

// The floors: each pull of a run asked from version 0, and again from the answer's "current_version" while that
// moves, each answer downloaded whole and set aside (a plain download); then the answers' rows split out and written
// as text into a plain table of a new file in one transaction (a plain write).
struct Floors
{
    double downloadSeconds = 0.0;
    double writeSeconds = 0.0;
    qint64 bytes = 0;
    qint64 rows = 0;
};

QByteArray pullBody(const QStringList& types, qint64 since)
{
    QByteArray list;
    for (const QString& type : types)
        list += (list.isEmpty() ? "\"" : ",\"") + type.toUtf8() + '"';
    return R"({"device_id":"floor","entity_types":[)" + list + R"(],"since_version":)" + QByteArray::number(since)
        + '}';
}

QList<QStringList> pullTypes()
{
    QList<QStringList> types {syncedtables::accountSnapshot().entityTypes};
    for (const PullGroup& group : syncedtables::feedPulls())
        types.append(group.entityTypes);
    types.append(syncedtables::entrySnapshot().entityTypes);
    return types;
}

Floors measureFloors(const QUrl& serverUrl, const QByteArray& token, const QByteArray& tenantId, const QString& folder)
{
    Floors floors;
    QNetworkAccessManager network;
    QList<QByteArray> answers;
    QElapsedTimer timer;
    timer.start();
    for (const QStringList& types : pullTypes()) {
        QNetworkRequest request(QUrl(serverUrl.toString() + QStringLiteral("/api/v1/sync/pull")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        request.setRawHeader("Authorization", "Bearer " + token);
        request.setRawHeader("X-Tenant-ID", tenantId);
        qint64 since = 0;
        for (;;) {
            QNetworkReply* reply = network.post(request, pullBody(types, since));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            answers.append(reply->readAll());
            reply->deleteLater();
            floors.bytes += answers.last().size();
            const QByteArray key = "\"current_version\":";
            const qsizetype at = answers.last().indexOf(key);
            qsizetype end = at + key.size();
            while (at >= 0 && end < answers.last().size() && std::isdigit(answers.last().at(end)))
                ++end;
            const qint64 version
                = at < 0 ? since : answers.last().mid(at + key.size(), end - at - key.size()).toLongLong();
            if (version <= since)
                break;
            since = version;
        }
    }
    floors.downloadSeconds = secondsSince(timer);

    const QByteArray path = (folder + QStringLiteral("/floor.db")).toUtf8();
    sqlite3* connection = nullptr;
    sqlite3_open(path.constData(), &connection);
    sqlite3_exec(connection, "CREATE TABLE rows (member TEXT, body TEXT)", nullptr, nullptr, nullptr);
    timer.restart();
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(connection, "INSERT INTO rows (member, body) VALUES (?, ?)", -1, &insert, nullptr);
    for (const QByteArray& answer : answers) {
        JsonObjectStream stream(answer.size() + 1);
        std::vector<JsonStreamValue> values;
        stream.read(answer, values);
        for (const JsonStreamValue& value : values) {
            if (!value.isElement)
                continue;
            const std::string text = value.value.dump();
            sqlite3_bind_text(insert, 1, value.key.c_str(), int(value.key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            ++floors.rows;
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
    floors.writeSeconds = secondsSince(timer);
    return floors;
}

bool reportDifference(const char* what, SyncInstallation& first, SyncInstallation& second)
{
    const testing::BookDifference difference = testing::compareBooks(first, second);
    if (difference.isEmpty()) {
        std::printf("  %s: every table holds the same rows\n", what);
        return true;
    }
    std::printf("  %s: the books differ\n%s\n", what, qPrintable(difference.summary()));
    return false;
}

struct ServerKind
{
    QByteArray key;
    const char* name;
    QStringList arguments;
};

// One shop book through one kind of server; false when a book did not end equal.
bool runOne(const bench::ShopBook& book, const ServerKind& kind, int cuts)
{
    std::printf("== %d entries through %s\n", book.entryCount, kind.name);
    QTemporaryDir folder;
    testsupport::CloudServerProcess server(kind.arguments);
    const QJsonObject tokens = server.registerAccount(email);
    SyncInstallation first(server.baseUrl(), {}, book.copyInto(folder));
    first.logIn(email);
    queueWholeBook(first);
    std::printf(
        "  book: %lld entries of the business\n",
        first.count(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE tenant_id = '%1'").arg(first.tenantId())));
    const qint64 queued = first.count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs"));
    QElapsedTimer timer;
    timer.start();
    const SyncResult pushed = syncOnce(first);
    std::printf("  push_s=%.1f of %lld records (%s)\n", secondsSince(timer), queued, qPrintable(pushed.message));
    if (!pushed.success)
        return false;

    SyncInstallation second(server.baseUrl());
    second.logIn(email);
    testsupport::PeakMemory::reset();
    const double residentBefore = testsupport::PeakMemory::currentMb();
    testsupport::EventLoopHeartbeat heartbeat;
    timer.restart();
    const SyncResult joined = syncOnce(second);
    const double joinSeconds = secondsSince(timer);
    heartbeat.beat();
    const double peakRss = testsupport::PeakMemory::peakMb() - residentBefore;

    std::printf("  join_s=%.2f (%s) join_peak_rss_mb=%.1f join_stall_ms=%.1f stall_busy_ms=%.1f "
                "stall_waiting_ms=%.1f stall_own_ms=%.1f stall_busiest_ms=%.1f\n",
                joinSeconds,
                qPrintable(joined.message),
                peakRss,
                heartbeat.longestMs(),
                heartbeat.longestBusyMs(),
                heartbeat.longestWaitingMs(),
                heartbeat.longestOwnMs(),
                heartbeat.busiestMs());

    const QByteArray token = tokens.value(QStringLiteral("access_token")).toString().toUtf8();
    const Floors floors = measureFloors(server.baseUrl(), token, first.tenantId().toUtf8(), folder.path());
    std::printf("  floors over %lld rows, %.1f MB at once: download_s=%.2f write_s=%.2f join_to_floor=%.2f\n",
                floors.rows,
                double(floors.bytes) / 1e6,
                floors.downloadSeconds,
                floors.writeSeconds,
                joinSeconds / std::max(1e-9, floors.downloadSeconds + floors.writeSeconds));
    bool equal = joined.success && reportDifference("join", first, second);

    server.resetRequestLog();
    SyncInstallation counted(server.baseUrl());
    counted.logIn(email);
    const int pulls = syncOnce(counted).success
        ? server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"))
        : 0;
    for (int cut = 1; cut <= cuts && pulls > 0; ++cut) {
        const int pull = std::max(1, pulls * cut / (cuts + 1));
        testsupport::FaultProxy proxy(server.port());
        SyncInstallation resumed(proxy.baseUrl());
        resumed.logIn(email);
        proxy.cutAtRoute(
            QStringLiteral("POST /api/v1/sync/pull"), pull, testsupport::FaultProxy::Cut::CutAnswerHalfway);
        const SyncResult cutRun = syncOnce(resumed);
        timer.restart();
        const SyncResult after = syncOnce(resumed);
        // A connection closed before any of its answer came is tried again by Qt itself, and the run goes through.
        std::printf("  cut at pull %d of %d: %s; next run %.2f s: %s\n",
                    pull,
                    pulls,
                    cutRun.success ? "the request was repeated and the run went through" : "the run failed",
                    secondsSince(timer),
                    qPrintable(after.message));
        equal = after.success && reportDifference("after the cut", first, resumed) && equal;
    }
    return equal;
}

} // namespace

int main(int argc, char** argv)
{
    host::LocalZone::keep();
    // Line by line, also into a file or a pipe: a run of a large book takes long, and what it measured so far shows.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    QCoreApplication application(argc, argv);
    QList<int> sizes {30'000, 100'000};
    QString bookDir;
    int cuts = 3;
    QList<QByteArray> servers {"pages", "whole"};
    for (int index = 1; index < argc; ++index) {
        const QByteArray argument(argv[index]);
        if (argument.startsWith("--entries=")) {
            sizes.clear();
            for (const QByteArray& size : argument.mid(int(qstrlen("--entries="))).split(','))
                sizes.append(size.toInt());
        } else if (argument.startsWith("--book-dir=")) {
            bookDir = QString::fromUtf8(argument.mid(int(qstrlen("--book-dir="))));
        } else if (argument.startsWith("--cuts=")) {
            cuts = argument.mid(int(qstrlen("--cuts="))).toInt();
        } else if (argument.startsWith("--servers=")) {
            servers = argument.mid(int(qstrlen("--servers="))).split(',');
        }
    }
    const QList<ServerKind> kinds {
        {"pages", "the stand-in (pages)", {}},
        {"whole", "a server sending everything at once", {QStringLiteral("--pull-page-rows=0")}}};
    bool equal = true;
    for (const int size : sizes) {
        const bench::ShopBook book = bench::ShopBook::open(size, bookDir);
        for (const ServerKind& kind : kinds) {
            if (servers.contains(kind.key))
                equal = runOne(book, kind, cuts) && equal;
        }
    }
    return equal ? 0 : 1;
}
