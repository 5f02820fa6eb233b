// The cloud-server stand-in under load: 50 clients, each on its own connection, pushing a contact
// and pulling the changes in turn, with and without other clients logging in at the same time,
// beside the floor: the same clients asking for a route the server refuses at once (401).
// Counters: requests per second, the 99th percentile of the answer time, both as ratios to the
// floor, the log-ins answered and turned away meanwhile, and the server's resident memory after the run.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

// The benchmark starts a real server process on a temporary database, registers its accounts over
// HTTP, and then drives all traffic from one thread through Qt's event loop. The order matters:
// the server's port must be known before any request, and accounts must exist before the clients
// that use their tokens or passwords. In the timed loops a client sends its next request from the
// callback of its previous answer, so it has at most one in flight. Callbacks hold references to
// local counters and vectors, so each function that starts requests waits for their answers before
// those locals go away.
constexpr int clientCount = 50;
// Even, so that a client's steps split into 30 pushes and 30 pulls; 50 clients make 3,000 answers
// for each call of drive().
constexpr int requestsPerClient = 60;
const QString password = QStringLiteral("secret123");

struct Server
{
    // Declared before the process, hence destroyed after it: the folder with the database is
    // removed only once the process object is gone.
    QTemporaryDir folder;
    QProcess process;
    quint16 port = 0;

    Server()
    {
        // Only the error channel is forwarded. Standard output stays piped, because the
        // constructor reads the port from it.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The real number of hashing rounds: log-ins cost what they cost in use.
        process.start(QStringLiteral(LEDROVO_CLOUD_SERVER_PROGRAM),
                      {QStringLiteral("--port"),
                       QStringLiteral("0"),
                       QStringLiteral("--database"),
                       folder.filePath(QStringLiteral("server.db"))});
        process.waitForStarted();
        QByteArray line;
        // The line can arrive in pieces, so they are gathered until a newline. The 30 seconds
        // limit each wait, not the whole loop.
        while (!line.contains('\n') && process.waitForReadyRead(30000))
            line += process.readAllStandardOutput();
        // The server was started with port 0, so the real number has to come from its first
        // output. The digits after the last colon count: a line ending in ":41234" gives 41234.
        // Text that is no number gives 0.
        port = static_cast<quint16>(line.trimmed().mid(line.trimmed().lastIndexOf(':') + 1).toUInt());
    }

    ~Server()
    {
        process.terminate();
        // Gives the server up to 10 seconds to stop by itself; QProcess kills a process still
        // running when it is destroyed.
        process.waitForFinished(10000);
    }

    double residentMegabytes() const
    {
        // Linux only: elsewhere the file does not open and the result is 0. The value is in kB, so
        // "VmRSS: 20480 kB" becomes 20.0.
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
        return 0;
    }
};

struct Session
{
    QByteArray token;
};

// One client: its own connection, one request at a time.
class Client
{
public:
    Client(quint16 port, Session session)
        : _port(port)
        , _session(std::move(session))
        , _network(std::make_unique<QNetworkAccessManager>())
    {
    }

    // Sends `path` with `body`, then calls `done` with the status and the time taken.
    void
    send(const QByteArray& method, const QString& path, const QJsonObject& body, std::function<void(int, qint64)> done)
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_port).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // A client without a token sends no Authorization header. The floor requests and the
        // log-ins both rely on this.
        if (!_session.token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + _session.token);
        // Shared with the callback, which runs after send() has returned. The clock starts before
        // the request is queued, so the time includes opening a connection and waiting for the
        // event loop.
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        QNetworkReply* reply
            = _network->sendCustomRequest(request, method, QJsonDocument(body).toJson(QJsonDocument::Compact));
        // Without an HTTP answer, such as a refused connection, the status attribute is empty and
        // becomes 0. The reply is freed with deleteLater because it is still emitting its signal
        // here.
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timer, done] {
            done(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), timer->nsecsElapsed() / 1000);
            reply->deleteLater();
        });
    }

private:
    quint16 _port;
    Session _session;
    // Connections are pooled per manager, and Qt opens only a few to one host, so a shared manager
    // would make clients queue behind each other.
    std::unique_ptr<QNetworkAccessManager> _network;
};

// Waits for `count` answers while the event loop runs.
void runUntil(const int& answered, int count)
{
    // The callbacks raise `answered` on this same thread while events are processed, so no lock is
    // needed. A count of 0 returns at once; there is no overall time limit.
    while (answered < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

QJsonObject registration(const QString& email)
{
    return QJsonObject {{QStringLiteral("email"), email},
                        {QStringLiteral("password"), password},
                        {QStringLiteral("full_name"), QStringLiteral("Load Client")},
                        {QStringLiteral("tenant_name"), QStringLiteral("Load Shop")}};
}

std::vector<Session> registerClients(quint16 port, int count, const QString& prefix)
{
    // Sized up front and filled by index, since all registrations are sent at once and may be
    // answered in any order.
    std::vector<Session> sessions(static_cast<std::size_t>(count));
    int answered = 0;
    // The managers must live until the last answer, because each owns its reply.
    std::vector<std::unique_ptr<QNetworkAccessManager>> networks;
    for (int index = 0; index < count; ++index) {
        networks.push_back(std::make_unique<QNetworkAccessManager>());
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/auth/register").arg(port)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QString email = QStringLiteral("%1%2@example.com").arg(prefix).arg(index);
        QNetworkReply* reply = networks.back()->post(request, QJsonDocument(registration(email)).toJson());
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, index, &sessions, &answered] {
            const QJsonObject tokens
                = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("tokens")).toObject();
            sessions[std::size_t(index)].token = tokens.value(QStringLiteral("access_token")).toString().toUtf8();
            ++answered;
            reply->deleteLater();
        });
    }
    runUntil(answered, count);
    return sessions;
}

struct Outcome
{
    double requestsPerSecond = 0;
    double p99Ms = 0;
    // Requests with no HTTP answer or a 5xx status. A 4xx is not counted, as the floor run expects
    // refusals.
    int failures = 0;
};

// Every client sends `requestsPerClient` requests one after another; `next` says which.
Outcome drive(std::vector<std::unique_ptr<Client>>& clients,
              const std::function<void(Client&, int step, std::function<void(int, qint64)>)>& next)
{
    std::vector<qint64> latencies;
    latencies.reserve(std::size_t(clients.size() * requestsPerClient));
    int answered = 0;
    int failures = 0;
    QElapsedTimer wall;
    wall.start();
    // Never resized after this, because the callbacks reach back into it by reference to start the
    // next step.
    std::vector<std::function<void(int)>> steps(clients.size());
    for (std::size_t index = 0; index < clients.size(); ++index) {
        steps[index] = [&, index](int step) {
            if (step == requestsPerClient)
                return;
            next(*clients[index], step, [&, index, step](int status, qint64 micros) {
                latencies.push_back(micros);
                if (status == 0 || status >= 500)
                    ++failures;
                ++answered;
                // Called from the event loop once an answer is in, so the 60 steps do not nest on
                // the stack.
                steps[index](step + 1);
            });
        };
        steps[index](0);
    }
    runUntil(answered, int(clients.size()) * requestsPerClient);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    std::sort(latencies.begin(), latencies.end());
    // With 3,000 sorted times the index is 2999 * 0.99 = 2969.01, cut to 2969, which leaves 30
    // slower answers above it.
    const qint64 p99 = latencies[std::size_t(double(latencies.size() - 1) * 0.99)];
    return Outcome {double(latencies.size()) / seconds, double(p99) / 1000.0, failures};
}

void pushAndPull(benchmark::State& state)
{
    const int loggingIn = int(state.range(0));
    Server server;
    std::vector<std::unique_ptr<Client>> clients;
    for (const Session& session : registerClients(server.port, clientCount, QStringLiteral("client")))
        clients.push_back(std::make_unique<Client>(server.port, session));
    std::vector<std::unique_ptr<Client>> anonymous;
    for (int index = 0; index < clientCount; ++index)
        anonymous.push_back(std::make_unique<Client>(server.port, Session {}));
    // The tokens are dropped: only the accounts are needed, and their "login0", "login1" addresses
    // must match those the log-in loop builds.
    registerClients(server.port, loggingIn, QStringLiteral("login"));

    for (auto _ : state) {
        // The floor is measured before any log-in starts, so it stays an unloaded reference in
        // both variants.
        const Outcome floor = drive(anonymous, [](Client& client, int, std::function<void(int, qint64)> done) {
            client.send("GET", QStringLiteral("/api/v1/contacts"), {}, std::move(done));
        });

        // Other clients keep logging in the whole time.
        bool storming = true;
        int loginsDone = 0;
        int loginsRefused = 0;
        int loginsInFlight = 0;
        // May reallocate while it grows: the callbacks look clients up by index and keep no
        // pointer to an element.
        std::vector<std::unique_ptr<Client>> loginClients;
        std::vector<std::function<void()>> loginSteps(static_cast<std::size_t>(loggingIn));
        for (int index = 0; index < loggingIn; ++index) {
            loginClients.push_back(std::make_unique<Client>(server.port, Session {}));
            loginSteps[std::size_t(index)] = [&, index] {
                if (!storming)
                    return;
                const QJsonObject body {{QStringLiteral("email"), QStringLiteral("login%1@example.com").arg(index)},
                                        {QStringLiteral("password"), password}};
                ++loginsInFlight;
                loginClients[std::size_t(index)]->send(
                    "POST", QStringLiteral("/api/v1/auth/login"), body, [&, index](int status, qint64) {
                        --loginsInFlight;
                        ++loginsDone;
                        if (status != 200)
                            ++loginsRefused;
                        loginSteps[std::size_t(index)]();
                    });
            };
            loginSteps[std::size_t(index)]();
        }

        const Outcome load = drive(clients, [](Client& client, int step, std::function<void(int, qint64)> done) {
            // Even steps push a contact under a fresh id, so no push repeats an earlier one; odd
            // steps pull, with the step itself, 1 to 59, as the version to start from.
            if (step % 2 == 0) {
                const QJsonObject contact {{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                           {QStringLiteral("contact_type"), QStringLiteral("customer")},
                                           {QStringLiteral("name"), QStringLiteral("Load contact")}};
                client.send("POST", QStringLiteral("/api/v1/contacts"), contact, std::move(done));
            } else {
                const QJsonObject pull {{QStringLiteral("device_id"), QStringLiteral("load")},
                                        {QStringLiteral("entity_types"), QJsonArray {QStringLiteral("contact")}},
                                        {QStringLiteral("since_version"), step}};
                client.send("POST", QStringLiteral("/api/v1/sync/pull"), pull, std::move(done));
            }
        });
        // Each log-in loop ends at its next answer. The wait below is required, since the
        // callbacks still refer to locals of this iteration; answers that arrive during it count
        // as log-ins too.
        storming = false;
        while (loginsInFlight > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

        state.counters["requests_per_second"] = load.requestsPerSecond;
        state.counters["p99_ms"] = load.p99Ms;
        state.counters["floor_requests_per_second"] = floor.requestsPerSecond;
        state.counters["floor_p99_ms"] = floor.p99Ms;
        // The two ratios point opposite ways: 2,000 against 8,000 requests per second gives 0.25,
        // while 20 ms against 5 ms gives 4.
        state.counters["throughput_ratio_to_floor"] = load.requestsPerSecond / floor.requestsPerSecond;
        state.counters["p99_ratio_to_floor"] = load.p99Ms / floor.p99Ms;
        state.counters["logins_meanwhile"] = loginsDone;
        // Log-ins the server turned away (busy or over a budget) would flatter the figures above.
        state.counters["logins_refused"] = loginsRefused;
        state.counters["failures"] = load.failures;
        state.counters["server_rss_mb"] = server.residentMegabytes();
    }
}

} // namespace

// One iteration already holds 3,000 floor and 3,000 load requests. Real time is used because the
// server's work happens in another process, outside this one's CPU time.
BENCHMARK(pushAndPull)->Arg(0)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, as the network classes and the waiting loops need its
    // event dispatcher.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
