/*
 * Passes HTTP between a client and a server on the loopback address and applies the chosen fault
 * on the way. Each client connection becomes a Link with a server socket of its own: _readClient
 * splits the client's bytes into whole requests and forwards, cuts or answers them, and
 * _readServer handles what comes back. Socket signals on one event loop drive it all, so the
 * shared state needs no lock. A link ends through _close, and _die ends all of them along with the
 * listener until heal().
 */
#include "tools/cloud-server/FaultProxy.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <stdexcept>

namespace testsupport
{

struct FaultProxy::Link
{
    QTcpSocket* client = nullptr;
    QTcpSocket* server = nullptr;
    // What the client sent that is not yet a whole request.
    QByteArray fromClient;
    // Whole requests waiting for the connection to the server.
    QByteArray toServer;
    // The answer to the request in flight is thrown away, and the connection closed.
    bool dropsAnswer = false;
    // The answer to the request in flight waits here until release().
    bool holdsAnswer = false;
    QByteArray held;
    // What came of the answer so far, while its head has not come whole (a cut half-way through its body).
    QByteArray headSeen;
    bool isClosed = false;
};

namespace
{

// The length of the body announced in a request head; the program's client never sends chunks.
qsizetype contentLength(const QByteArray& head)
{
    // Splitting at the line feed leaves a carriage return that trimmed() removes: "Content-Length:
    // 42" gives 42. Without such a header the body counts as empty.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

FaultProxy::FaultProxy(quint16 serverPort)
    : _serverPort(serverPort)
{
    if (!_listener.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the fault proxy could not listen");
    // Port 0 lets the system choose a free port. The number is kept because a closed listener no
    // longer reports it, and heal() must listen on the same one for baseUrl() to stay valid.
    _port = _listener.serverPort();
    connect(&_listener, &QTcpServer::newConnection, this, &FaultProxy::_accept);
}

FaultProxy::~FaultProxy()
{
    // A copy, because _close removes the link from _links during the loop.
    const QList<std::shared_ptr<Link>> links = _links;
    for (const std::shared_ptr<Link>& link : links)
        _close(link.get());
}

QUrl FaultProxy::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port));
}

void FaultProxy::cutAtRoute(const QString& route, int occurrence, Cut cut)
{
    // This must come first: cutAt clears _cutRoute.
    cutAt(occurrence, cut, false);
    _cutRoute = route;
}

void FaultProxy::cutAt(int requestNumber, Cut cut, bool serverDies)
{
    _cutRoute.clear();
    _routeRequests = 0;
    _cutAt = requestNumber;
    _cut = cut;
    _serverDies = serverDies;
    _hasCut = false;
    _requests.clear();
}

void FaultProxy::release()
{
    for (const std::shared_ptr<Link>& link : _links) {
        if (!link->holdsAnswer)
            continue;
        // Cleared before writing, so any later piece of the answer goes straight through
        // _readServer.
        link->holdsAnswer = false;
        link->client->write(link->held);
        link->held.clear();
    }
}

void FaultProxy::answerWith(int status, const QString& route, const QString& spared)
{
    _answerStatus = status;
    _answerRoute = route;
    _sparedRoute = spared;
}

void FaultProxy::heal()
{
    release();
    _answerStatus = 0;
    _answerRoute.clear();
    _sparedRoute.clear();
    // Requests are numbered from 1, so 0 matches none of them.
    _cutAt = 0;
    _cutRoute.clear();
    _routeRequests = 0;
    _hasCut = false;
    _isDead = false;
    _requests.clear();
    if (!_listener.isListening() && !_listener.listen(QHostAddress::LocalHost, _port))
        throw std::runtime_error("the fault proxy could not listen again");
}

void FaultProxy::_accept()
{
    while (QTcpSocket* client = _listener.nextPendingConnection()) {
        client->setParent(this);
        if (_isDead) {
            client->abort();
            client->deleteLater();
            continue;
        }
        auto link = std::make_shared<Link>();
        link->client = client;
        link->server = new QTcpSocket(this);
        Link* raw = link.get();
        _links.append(link);
        connect(client, &QTcpSocket::readyRead, this, [this, raw] { _readClient(raw); });
        connect(client, &QTcpSocket::disconnected, this, [this, raw] { _close(raw); });
        // Sends what _readClient queued while this connection was still opening.
        connect(link->server, &QTcpSocket::connected, this, [raw] {
            raw->server->write(raw->toServer);
            raw->toServer.clear();
        });
        connect(link->server, &QTcpSocket::readyRead, this, [this, raw] { _readServer(raw); });
        connect(link->server, &QTcpSocket::disconnected, this, [this, raw] { _close(raw); });
        link->server->connectToHost(QHostAddress::LocalHost, _serverPort);
        // Bytes that arrived before readyRead was connected would raise no signal, so they are
        // read here.
        _readClient(raw);
    }
}

void FaultProxy::_readClient(Link* link)
{
    link->fromClient += link->client->readAll();
    // One read may hold part of a request or several, so the loop runs until no whole request is
    // left. The rest stays in fromClient for the next read.
    for (;;) {
        const qsizetype headEnd = link->fromClient.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = link->fromClient.left(headEnd);
        const qsizetype total = headEnd + 4 + contentLength(head);
        if (link->fromClient.size() < total)
            return;
        const QByteArray request = link->fromClient.left(total);
        link->fromClient.remove(0, total);

        const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
        // "POST /tenant HTTP/1.1" is recorded as "POST /tenant", the form that routes are compared
        // with.
        _requests.append(QString::fromLatin1(requestLine.value(0) + ' ' + requestLine.value(1)));
        if (_isDead) {
            _close(link);
            return;
        }
        const bool isSpared = !_sparedRoute.isEmpty() && _requests.last().startsWith(_sparedRoute);
        // An empty _answerRoute is a prefix of every request. Requests answered here are recorded
        // in _requests but never reach the route count below.
        if (_answerStatus != 0 && _requests.last().startsWith(_answerRoute) && !isSpared) {
            const QByteArray body = "{\"detail\":\"answered by the proxy\"}";
            link->client->write("HTTP/1.1 " + QByteArray::number(_answerStatus)
                                + " Refused\r\nContent-Type: application/json\r\nContent-Length: "
                                + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            continue;
        }
        const bool isOnRoute = !_cutRoute.isEmpty() && _requests.last().startsWith(_cutRoute);
        if (isOnRoute)
            ++_routeRequests;
        // With a route set, requests to other routes get 0, which no occurrence counted from 1
        // matches. _hasCut limits the cut to one request.
        const int number = _cutRoute.isEmpty() ? int(_requests.size()) : (isOnRoute ? _routeRequests : 0);
        if (!_hasCut && number == _cutAt) {
            _hasCut = true;
            if (_cut == Cut::DropRequest) {
                _close(link);
                if (_serverDies)
                    _die();
                return;
            }
            if (_cut == Cut::HoldAnswer)
                link->holdsAnswer = true;
            else
                link->dropsAnswer = true;
        }
        if (link->server->state() == QAbstractSocket::ConnectedState)
            link->server->write(request);
        else
            link->toServer += request;
    }
}

void FaultProxy::_readServer(Link* link)
{
    const QByteArray answer = link->server->readAll();
    if (link->holdsAnswer) {
        link->held += answer;
        return;
    }
    if (!link->dropsAnswer) {
        link->client->write(answer);
        return;
    }
    if (_cut == Cut::CutAnswerHalfway) {
        // The head goes whole, so the client takes the answer as begun (and does not send the request again).
        link->headSeen += answer;
        const qsizetype headEnd = link->headSeen.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            link->client->write(answer);
            return;
        }
        // Finds where the body starts within this piece. With a head of 100 bytes, a first piece
        // of 60 and a second of 80, headSeen holds 140 and the body starts at 100 - 60 = 40; of
        // its 40 bytes 20 are sent, so 60 of the 80 go out.
        const qsizetype bodyStart = std::max<qsizetype>(0, headEnd + 4 - (link->headSeen.size() - answer.size()));
        const qsizetype bodyBytes = answer.size() - bodyStart;
        if (bodyBytes <= 0) {
            link->client->write(answer);
            return;
        }
        link->client->write(answer.left(bodyStart + bodyBytes / 2));
        // _close aborts the socket, which discards unsent data, so the half answer is pushed out
        // first.
        link->client->flush();
    }
    // The server has handled the request: it dies, or the connection does, before the answer is out.
    _close(link);
    if (_serverDies)
        _die();
}

void FaultProxy::_close(Link* link)
{
    if (link->isClosed)
        return;
    link->isClosed = true;
    for (QTcpSocket* socket : {link->client, link->server}) {
        // Disconnected first, because abort() emits a signal that would call back into _close, and
        // the handlers hold a bare pointer to the link. Deletion is deferred since this may run
        // inside a signal of the same socket.
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    // This may destroy the link, so callers must not touch it after _close returns.
    _links.removeIf([link](const std::shared_ptr<Link>& held) { return held.get() == link; });
}

void FaultProxy::_die()
{
    _isDead = true;
    _listener.close();
    const QList<std::shared_ptr<Link>> links = _links;
    for (const std::shared_ptr<Link>& link : links)
        _close(link.get());
}

} // namespace testsupport
