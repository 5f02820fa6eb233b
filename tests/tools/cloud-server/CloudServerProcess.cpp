/*
 * Runs the server program as a child process on the loopback address and speaks HTTP to it.
 * Starting it blocks until its first output line tells the port, which is kept for the base URL
 * and for a restart. Every request goes through call, which pumps the event loop until the reply
 * is in. The methods for faults, token expiry, emptying a business, request logs and counters are
 * requests to paths under /_control; the --test-control argument is passed only if the constructor
 * was asked for it.
 */
#include "tools/cloud-server/CloudServerProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/prctl.h>

namespace testsupport
{

CloudServerProcess::CloudServerProcess(const QStringList& extraArguments, bool testControl)
    : _extraArguments(extraArguments)
    , _testControl(testControl)
{
    // Port 0 leaves the choice of a free port to the system, so test runs side by side do not
    // collide; the chosen one is read back from the output.
    _start(0);
}

void CloudServerProcess::restart()
{
    stop();
    // The same port and the same database file: clients holding the old base URL reach the new
    // process, and what was stored in the file is still there.
    _start(_port);
}

void CloudServerProcess::_start(quint16 port)
{
    QStringList arguments {QStringLiteral("--host"),
                           QStringLiteral("127.0.0.1"),
                           QStringLiteral("--port"),
                           QString::number(port),
                           QStringLiteral("--database"),
                           _folder.filePath(QStringLiteral("server.db")),
                           // Fewer hashing rounds keep the tests quick under the sanitizers.
                           QStringLiteral("--password-iterations"),
                           QStringLiteral("1000")};
    if (_testControl)
        arguments << QStringLiteral("--test-control");
    arguments << _extraArguments;
    // Only standard output is captured, since the port line is read from it; errors go straight to
    // the test's own error stream.
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes must not leave its server behind: it would keep the test's output open and the run
    // waiting for it.
    _process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    _process.start(QStringLiteral(LEDROVO_CLOUD_SERVER_PROGRAM), arguments);
    if (!_process.waitForStarted(10000))
        throw std::runtime_error("the cloud-server stand-in did not start");
    QByteArray output;
    // A server that exits early ends this wait at once instead of using up the 30 seconds; the
    // check of the line's beginning then rejects it.
    const bool listening = waitUntil(
        [&] {
            output += _process.readAllStandardOutput();
            return output.contains('\n') || _process.state() == QProcess::NotRunning;
        },
        30000);
    const QByteArray line = output.left(output.indexOf('\n')).trimmed();
    if (!listening || !line.startsWith("Listening on "))
        throw std::runtime_error("the cloud-server stand-in did not report its port: " + line.toStdString());
    _port = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).toUInt());
}

CloudServerProcess::~CloudServerProcess()
{
    stop();
}

void CloudServerProcess::stop()
{
    // Makes a repeated stop harmless, as when a test stops the server and the destructor follows.
    if (_process.state() == QProcess::NotRunning)
        return;
    // A polite end first, so the server can close its database; it is killed only after ten
    // seconds without an exit.
    _process.terminate();
    if (!_process.waitForFinished(10000)) {
        _process.kill();
        _process.waitForFinished(10000);
    }
}

QUrl CloudServerProcess::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port));
}

CloudServerProcess::Answer CloudServerProcess::call(const QString& method,
                                                    const QString& path,
                                                    const QJsonValue& body,
                                                    const QByteArray& token,
                                                    const QByteArray& tenantId)
{
    QUrl url = baseUrl();
    // The query is split off because setPath would take a question mark as part of the path and
    // encode it. "/_control/requests?method=GET" becomes the path "/_control/requests" and the
    // query "method=GET".
    const qsizetype queryStart = path.indexOf(QLatin1Char('?'));
    url.setPath(queryStart < 0 ? path : path.left(queryStart));
    if (queryStart >= 0)
        url.setQuery(path.mid(queryStart + 1));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token);
    if (!tenantId.isEmpty())
        request.setRawHeader("X-Tenant-ID", tenantId);
    QByteArray payload;
    // Only a JSON object is sent; any other value, undefined included, leaves the payload empty.
    if (body.isObject())
        payload = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = _network.sendCustomRequest(request, method.toLatin1(), payload);
    const bool finished = waitUntil([reply] { return reply->isFinished(); }, 30000);
    Answer answer;
    if (finished) {
        // Without an HTTP response, as when the connection is refused, the attribute is unset and
        // the status reads 0.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        // An empty or non-JSON reply becomes an empty array, on which toObject gives an empty
        // object, so callers reading a key get its default.
        answer.body = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    reply->deleteLater();
    return answer;
}

void CloudServerProcess::setFault(const QString& method,
                                  const QString& path,
                                  std::optional<int> status,
                                  const QJsonValue& body,
                                  int delayMs,
                                  int times)
{
    QJsonObject fault {{QStringLiteral("method"), method},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("delay_ms"), delayMs},
                       {QStringLiteral("times"), times}};
    // Status and body are left out of the request unless given. A JSON null counts as given and is
    // sent; only undefined means no body.
    if (status)
        fault.insert(QStringLiteral("status"), *status);
    if (!body.isUndefined())
        fault.insert(QStringLiteral("body"), body);
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/_control/faults"), fault).status, 200);
}

void CloudServerProcess::clearFaults()
{
    call(QStringLiteral("DELETE"), QStringLiteral("/_control/faults"));
}

void CloudServerProcess::expireAccessTokens()
{
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/_control/expire-access-tokens")).status, 204);
}

void CloudServerProcess::emptyBusiness(const QString& tenantId)
{
    const QJsonObject body {{QStringLiteral("tenant_id"), tenantId}};
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/_control/empty-tenant"), body).status, 204);
}

int CloudServerProcess::requestCount(const QString& method, const QString& path)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("method"), method);
    query.addQueryItem(QStringLiteral("path"), path);
    // call separates this query from the path again. Both values narrow the log to one kind of
    // request.
    const Answer answer = call(QStringLiteral("GET"), QStringLiteral("/_control/requests?") + query.toString());
    // An answer without a count reads as 0, the same as no matching request.
    return answer.body.toObject().value(QStringLiteral("count")).toInt();
}

QJsonObject CloudServerProcess::lastHeaders(const QString& method, const QString& path)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("method"), method);
    query.addQueryItem(QStringLiteral("path"), path);
    const Answer answer = call(QStringLiteral("GET"), QStringLiteral("/_control/requests?") + query.toString());
    return answer.body.toObject().value(QStringLiteral("last_headers")).toObject();
}

void CloudServerProcess::resetRequestLog()
{
    call(QStringLiteral("DELETE"), QStringLiteral("/_control/requests"));
}

int CloudServerProcess::passwordKeysDerived()
{
    const Answer answer = call(QStringLiteral("GET"), QStringLiteral("/_control/counters"));
    EXPECT_EQ(answer.status, 200);
    // -1 marks a missing counter, which a plain 0 would hide.
    return answer.body.toObject().value(QStringLiteral("password_keys_derived")).toInt(-1);
}

double CloudServerProcess::residentMegabytes() const
{
    // Linux's own account of the process. With no server running the process id is 0, no such file
    // exists, and the answer is -1.
    QFile status(QStringLiteral("/proc/%1/status").arg(_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The figure is in kilobytes: "VmRSS: 20480 kB" loses its label, is cut at the space to
        // 20480 and gives 20.0.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

QJsonObject CloudServerProcess::registerAccount(const QString& email, const QString& password)
{
    const QJsonObject body {{QStringLiteral("email"), email},
                            {QStringLiteral("password"), password},
                            {QStringLiteral("full_name"), QStringLiteral("Test User")},
                            {QStringLiteral("tenant_name"), QStringLiteral("Test Shop")}};
    const Answer answer = call(QStringLiteral("POST"), QStringLiteral("/api/v1/auth/register"), body);
    EXPECT_EQ(answer.status, 201);
    // The answered object holds the tokens, from which a test takes the one it hands to call. A
    // refused registration records a failure but lets the test go on, with an empty object if
    // there are none.
    return answer.body.toObject().value(QStringLiteral("tokens")).toObject();
}

} // namespace testsupport
