#pragma once

// A server that answers what a test scripts, the way broken or hostile servers and what stands between
// the program and its server (a captive portal, a redirecting proxy) answer: a chosen status, headers and
// body, a body trickled one byte at a time, or the request passed on to the cloud-server stand-in. It
// listens on a free port of 127.0.0.1, runs on the test's own event loop and keeps every request it got.
//
//     HostileServer hostile(server.port());
//     hostile.answerRoute(QStringLiteral("POST /api/v1/contacts"), HostileServer::page(200, "<html>Log in</html>"));
//     installation.sync();   // every other request reaches the stand-in

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace testsupport
{

class HostileServer : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers {};
        QByteArray body {};
        // When set, the body goes out one byte per interval after the head.
        std::optional<std::chrono::milliseconds> trickleInterval {};
        // Pass the request on to the stand-in and relay its answer; the fields above are ignored.
        bool isPassedOn = false;
        // The head announces this many bytes more than the body has, and the connection closes after the body.
        qsizetype missingBytes = 0;
        // When set, the body is `body` followed by a stream made as it goes out (so an answer of hundreds of
        // megabytes is never held here), sent in chunks without an announced length.
        struct Stream
        {
            QByteArray filler {}; // repeated until `bytes` have gone
            qint64 bytes = 0;
            QByteArray tail {};
            // The connection closes before the last chunk, as a server that dies half-way.
            bool closesEarly = false;
        };
        std::optional<Stream> stream {};
    };

    struct Received
    {
        QByteArray method;
        QString path; // without the query
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    // With a stand-in port, unscripted requests are passed on to it; without one they get a 404.
    explicit HostileServer(std::optional<quint16> standInPort = std::nullopt);
    ~HostileServer() override;

    QUrl baseUrl() const;

    // The request with this number (counted from 1 since the last reset) gets the answer.
    void answerRequest(int number, Answer answer);
    // Requests to "METHOD /path" (the path without its query) get the answer, `times` times (0: every one).
    void answerRoute(const QString& route, Answer answer, int times = 0);
    // No script left; the count and the log start again.
    void reset();

    const QList<Received>& received() const { return _received; }
    // The requests got, as "METHOD /path".
    QStringList requests() const;

    static Answer page(int status, const QByteArray& body, const QByteArray& contentType = "text/html");
    static Answer json(int status, const QByteArray& body);
    static Answer redirect(int status, const QUrl& location);
    static Answer passedOn();

private:
    struct Link;
    struct RouteScript
    {
        Answer answer;
        int remaining = 0; // 0: for ever
    };

    void _accept();
    void _read(Link* link);
    void _answer(Link* link, const Received& request, const Answer& answer);
    void _passOn(Link* link, const Received& request);
    // Writes the head and the body; the head announces `announcedLength` when given (a trickled body).
    void _write(Link* link,
                int status,
                const QList<QPair<QByteArray, QByteArray>>& headers,
                const QByteArray& body,
                std::optional<qsizetype> announcedLength = std::nullopt);
    void _close(Link* link);
    void _startStream(Link* link, const Answer& answer);
    void _continueStream(Link* link);
    std::optional<Answer> _scriptFor(const Received& request);

    std::optional<quint16> _standInPort;
    QTcpServer _listener;
    QNetworkAccessManager _network;
    QList<std::shared_ptr<Link>> _links;
    QHash<int, Answer> _byNumber;
    QHash<QString, RouteScript> _byRoute;
    QList<Received> _received;
};

} // namespace testsupport
