/*
 * Accepts loopback connections, cuts the bytes that arrive into HTTP requests and answers them
 * from a script or through a second server on this machine. A connection's state lives in a Link:
 * _accept creates it, _read collects its bytes and logs a whole request, and _scriptFor then looks
 * for an answer, by request number first and by route second. From there _answer, _passOn or
 * _write puts the bytes on the socket, and _close ends the Link. Socket signals, timers and
 * relayed replies run on the owner's event loop, so a test must keep that loop turning.
 */
#include "tools/cloud-server/HostileServer.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace testsupport
{

// Held by shared_ptr in _links, while the signal handlers carry the bare pointer. _close takes the
// Link off the list and so has to cut those handlers first.
struct HostileServer::Link
{
    QTcpSocket* socket = nullptr;
    // What the client sent that is not yet a whole request.
    QByteArray pending;
    // The body still to trickle, and its timer.
    QByteArray trickled;
    QTimer* trickleTimer = nullptr;
    // A streamed body: what is still to go of it.
    std::optional<HostileServer::Answer::Stream> stream;
    // Filler bytes queued so far; the body sent ahead of them, the tail and the chunk framing are
    // not counted.
    qint64 streamed = 0;
    bool isClosed = false;
};

namespace
{

// A status without a case gets the word "Status", so a script may use other numbers too.
QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// The head of a request as method, path, query-less path and lower-case headers; the program's client never
// sends chunks, so the body is as long as its Content-Length.
HostileServer::Received readHead(const QByteArray& head)
{
    HostileServer::Received request;
    const QList<QByteArray> lines = head.split('\n');
    // value() gives an empty array past the end, so a short request line yields an empty method or
    // path instead of an assertion.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    // Parsing drops the query: "/api/v1/contacts?page_size=5" is logged and matched as
    // "/api/v1/contacts".
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    request.path = target.path();
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray& line = lines.at(index);
        const qsizetype colon = line.indexOf(':');
        // A line with nothing before its colon is skipped, and a repeated header keeps its last
        // value.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return request;
}

} // namespace

HostileServer::HostileServer(std::optional<quint16> standInPort)
    : _standInPort(standInPort)
{
    // Port 0 lets the system pick a free port, which baseUrl reads back.
    if (!_listener.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the hostile server could not listen");
    connect(&_listener, &QTcpServer::newConnection, this, &HostileServer::_accept);
    // What the stand-in answers is relayed as it is: a redirect of its own would be the test's business.
    _network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HostileServer::~HostileServer()
{
    // Looped over as a copy, because _close removes the link from _links.
    const QList<std::shared_ptr<Link>> links = _links;
    for (const std::shared_ptr<Link>& link : links)
        _close(link.get());
}

QUrl HostileServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_listener.serverPort()));
}

void HostileServer::answerRequest(int number, Answer answer)
{
    _byNumber.insert(number, std::move(answer));
}

void HostileServer::answerRoute(const QString& route, Answer answer, int times)
{
    // Scripting a route again replaces its answer and starts its count afresh.
    _byRoute.insert(route, RouteScript {std::move(answer), times});
}

void HostileServer::reset()
{
    // Open connections and answers already under way are left alone.
    _byNumber.clear();
    _byRoute.clear();
    _received.clear();
}

QStringList HostileServer::requests() const
{
    QStringList routes;
    for (const Received& request : _received)
        routes.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    return routes;
}

HostileServer::Answer HostileServer::page(int status, const QByteArray& body, const QByteArray& contentType)
{
    Answer answer;
    answer.status = status;
    answer.headers = {{"Content-Type", contentType}};
    answer.body = body;
    return answer;
}

HostileServer::Answer HostileServer::json(int status, const QByteArray& body)
{
    return page(status, body, "application/json");
}

HostileServer::Answer HostileServer::redirect(int status, const QUrl& location)
{
    Answer answer = page(status, "<html>Moved</html>");
    answer.headers.append({"Location", location.toEncoded()});
    return answer;
}

HostileServer::Answer HostileServer::passedOn()
{
    Answer answer;
    answer.isPassedOn = true;
    return answer;
}

void HostileServer::_accept()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = _listener.nextPendingConnection()) {
        socket->setParent(this);
        auto link = std::make_shared<Link>();
        link->socket = socket;
        Link* raw = link.get();
        _links.append(link);
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { _read(raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] { _close(raw); });
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // read now.
        _read(raw);
    }
}

std::optional<HostileServer::Answer> HostileServer::_scriptFor(const Received& request)
{
    // _read has already logged the request, so the size of the log is its number: 1 for the first
    // after a reset.
    const auto numbered = _byNumber.constFind(int(_received.size()));
    if (numbered != _byNumber.constEnd())
        return *numbered;
    const QString route = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    const auto scripted = _byRoute.find(route);
    if (scripted == _byRoute.end())
        return std::nullopt;
    // Copied before the erase below destroys the script.
    Answer answer = scripted->answer;
    // With times 2 the count goes 2, 1, 0 and the script is gone after the second answer; a count
    // that starts at 0 is not touched and lasts.
    if (scripted->remaining > 0 && --scripted->remaining == 0)
        _byRoute.erase(scripted);
    return answer;
}

void HostileServer::_read(Link* link)
{
    // A request may come in pieces, or several in one read: an unfinished one stays in pending
    // until the next call, and the loop takes whole ones in order.
    link->pending += link->socket->readAll();
    for (;;) {
        const qsizetype headEnd = link->pending.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Received request = readHead(link->pending.left(headEnd));
        const qsizetype bodyLength = request.headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n": a head of 60 bytes with a Content-Length of 10
        // needs 74 bytes in pending.
        const qsizetype total = headEnd + 4 + bodyLength;
        if (link->pending.size() < total)
            return;
        request.body = link->pending.mid(headEnd + 4, bodyLength);
        link->pending.remove(0, total);
        // Logged before the script is looked up, since _scriptFor counts this request too.
        _received.append(request);

        const std::optional<Answer> scripted = _scriptFor(request);
        if (scripted && !scripted->isPassedOn)
            _answer(link, request, *scripted);
        else if (_standInPort)
            _passOn(link, request);
        else
            _write(link, 404, {{"Content-Type", "application/json"}}, R"({"detail":"Not Found"})");
    }
}

void HostileServer::_answer(Link* link, const Received&, const Answer& answer)
{
    // The kinds of answer exclude one another in this order: a stream, then missing bytes, then a
    // trickle, then a plain answer.
    if (answer.stream) {
        _startStream(link, answer);
        return;
    }
    // A body of 10 bytes with 5 missing is announced as 15. disconnectFromHost lets the written
    // bytes go out before it closes.
    if (answer.missingBytes > 0) {
        _write(link, answer.status, answer.headers, answer.body, answer.body.size() + answer.missingBytes);
        link->socket->disconnectFromHost();
        return;
    }
    if (!answer.trickleInterval) {
        _write(link, answer.status, answer.headers, answer.body);
        return;
    }
    // The head announces the whole length; the body follows a byte at a time.
    _write(link, answer.status, answer.headers, QByteArray(), answer.body.size());
    link->trickled = answer.body;
    link->trickleTimer = new QTimer(this);
    link->trickleTimer->setInterval(*answer.trickleInterval);
    connect(link->trickleTimer, &QTimer::timeout, this, [link] {
        if (link->isClosed || link->trickled.isEmpty()) {
            link->trickleTimer->stop();
            return;
        }
        link->socket->write(link->trickled.left(1));
        link->trickled.remove(0, 1);
    });
    link->trickleTimer->start();
}

void HostileServer::_startStream(Link* link, const Answer& answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "Transfer-Encoding: chunked\r\n\r\n";
    link->socket->write(head);
    // Chunk sizes are hexadecimal, so 26 bytes are announced as "1a". An empty body is skipped
    // because a chunk of size 0 would end the answer.
    if (!answer.body.isEmpty())
        link->socket->write(QByteArray::number(answer.body.size(), 16) + "\r\n" + answer.body + "\r\n");
    link->stream = answer.stream;
    // As the socket drains, this signal calls for more; the direct call below queues the first
    // pieces.
    connect(link->socket, &QTcpSocket::bytesWritten, this, [this, link] { _continueStream(link); });
    _continueStream(link);
}

// Keeps a few chunks in flight: only as much is made as the connection takes.
void HostileServer::_continueStream(Link* link)
{
    constexpr qint64 pieceBytes = 256 * 1024;
    // Stops queuing once 1 MiB (4 times 256 KiB) waits in the socket, which bounds the memory used
    // however long the stream is.
    while (!link->isClosed && link->stream && link->socket->bytesToWrite() < 4 * pieceBytes) {
        Answer::Stream& stream = *link->stream;
        if (link->streamed >= stream.bytes) {
            if (stream.closesEarly) {
                link->stream.reset();
                link->socket->disconnectFromHost();
                return;
            }
            QByteArray end;
            if (!stream.tail.isEmpty())
                end += QByteArray::number(stream.tail.size(), 16) + "\r\n" + stream.tail + "\r\n";
            end += "0\r\n\r\n";
            link->socket->write(end);
            link->stream.reset();
            return;
        }
        QByteArray piece;
        // A stream of 600 KiB goes out as pieces of 256, 256 and 88 KiB.
        const qint64 size = std::min(pieceBytes, stream.bytes - link->streamed);
        piece.reserve(size);
        // The filler must not be empty here, as each pass has to add bytes. The last copy is cut
        // to fit: 3 bytes of filler fill 8 as 3, 3 and 2.
        while (piece.size() < size)
            piece += stream.filler.left(size - piece.size());
        link->streamed += size;
        link->socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
    }
}

void HostileServer::_passOn(Link* link, const Received& request)
{
    QUrl target(QStringLiteral("http://127.0.0.1:%1").arg(*_standInPort));
    target.setPath(request.path);
    QNetworkRequest forwarded(target);
    for (auto header = request.headers.cbegin(); header != request.headers.cend(); ++header) {
        // These three belong to the client's own connection; the network manager sets its own for
        // the new one.
        if (header.key() != "host" && header.key() != "content-length" && header.key() != "connection")
            forwarded.setRawHeader(header.key(), header.value());
    }
    QNetworkReply* reply = _network.sendCustomRequest(forwarded, request.method, request.body);
    const std::weak_ptr<Link> alive = [this, link] {
        for (const std::shared_ptr<Link>& held : _links) {
            if (held.get() == link)
                return std::weak_ptr<Link>(held);
        }
        return std::weak_ptr<Link>();
    }();
    connect(reply, &QNetworkReply::finished, this, [this, reply, alive] {
        reply->deleteLater();
        const std::shared_ptr<Link> held = alive.lock();
        if (!held || held->isClosed)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            _close(held.get());
            return;
        }
        QList<QPair<QByteArray, QByteArray>> headers;
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
            const QByteArray lowered = name.toLower();
            // The reply is relayed whole with a length that _write computes, so the headers that
            // framed the original are dropped.
            if (lowered != "content-length" && lowered != "connection" && lowered != "transfer-encoding")
                headers.append({name, value});
        }
        _write(held.get(), status.toInt(), headers, reply->readAll());
    });
}

void HostileServer::_write(Link* link,
                           int status,
                           const QList<QPair<QByteArray, QByteArray>>& headers,
                           const QByteArray& body,
                           std::optional<qsizetype> announcedLength)
{
    if (link->isClosed)
        return;
    const qsizetype announced = announcedLength.value_or(body.size());
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(announced) + "\r\n\r\n";
    link->socket->write(head + body);
}

void HostileServer::_close(Link* link)
{
    if (link->isClosed)
        return;
    link->isClosed = true;
    if (link->trickleTimer) {
        // Stopped now: the link goes at once, the timer only later.
        link->trickleTimer->stop();
        disconnect(link->trickleTimer, nullptr, this, nullptr);
        link->trickleTimer->deleteLater();
    }
    // Cut before abort(), which emits disconnected and would otherwise call back into this method.
    disconnect(link->socket, nullptr, this, nullptr);
    link->socket->abort();
    link->socket->deleteLater();
    // May free the Link, so it comes last; a caller that needs the Link afterwards must hold a
    // shared_ptr of its own.
    _links.removeIf([link](const std::shared_ptr<Link>& held) { return held.get() == link; });
}

} // namespace testsupport
