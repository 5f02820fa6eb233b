#include "GuardedTcpServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace cloudserver
{

namespace
{

const QByteArray headerEnd = QByteArrayLiteral("\r\n\r\n");
// How much of a refused request is read from the network at once, to be thrown away.
constexpr qint64 refusedReadBufferBytes = 16 * 1024;

// The value of a header in a raw header block, empty when absent.
QByteArray headerValue(const QByteArray& block, const QByteArray& name)
{
    for (const QByteArray& line : block.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

GuardedTcpServer::GuardedTcpServer(ConnectionLimits limits, QObject* parent)
    : QTcpServer(parent)
    , _limits(limits)
{
}

void GuardedTcpServer::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server connects its own reader, so the guard sees each chunk first.
    new ConnectionGuard(socket, _limits);
    addPendingConnection(socket);
}

ConnectionGuard::ConnectionGuard(QTcpSocket* socket, ConnectionLimits limits)
    : QObject(socket)
    , _socket(socket)
    , _limits(limits)
    , _stallTimer(new QTimer(this))
{
    _stallTimer->setSingleShot(true);
    _stallTimer->setInterval(_limits.stalledRequestMs);
    connect(_stallTimer, &QTimer::timeout, this, [this] { _socket->abort(); });
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionGuard::_onReadyRead);
}

void ConnectionGuard::_onReadyRead()
{
    if (_state == State::Refused) {
        _discardInput();
        return;
    }
    _scan(_socket->peek(_socket->bytesAvailable()));
    if (_state == State::Refused) {
        _discardInput();
        return;
    }
    // Between two requests the connection may rest; half-way through one it may not.
    if (_state == State::Body || !_headers.isEmpty())
        _stallTimer->start();
    else
        _stallTimer->stop();
}

void ConnectionGuard::_scan(const QByteArray& bytes)
{
    qsizetype position = 0;
    while (position < bytes.size() && _state != State::Refused) {
        if (_state == State::Body) {
            const qint64 taken = std::min<qint64>(_bodyLeft, bytes.size() - position);
            _bodyLeft -= taken;
            position += taken;
            if (_bodyLeft == 0)
                _state = State::Headers;
            continue;
        }
        // Look for the end of the header block across the chunk boundary as well.
        const qsizetype carried = std::min<qsizetype>(_headers.size(), headerEnd.size() - 1);
        const QByteArray window = _headers.right(carried) + bytes.mid(position);
        const qsizetype end = window.indexOf(headerEnd);
        if (end < 0) {
            _headers += bytes.mid(position);
            if (_headers.size() > _limits.maxHeaderBytes)
                _refuse(431, "Request Header Fields Too Large", "The request headers are too large");
            return;
        }
        const qsizetype consumed = end + headerEnd.size() - carried;
        _headers += bytes.mid(position, consumed);
        position += consumed;
        if (_headers.size() > _limits.maxHeaderBytes) {
            _refuse(431, "Request Header Fields Too Large", "The request headers are too large");
            return;
        }
        if (!_startBody())
            return;
    }
}

bool ConnectionGuard::_startBody()
{
    const QByteArray block = _headers;
    _headers.clear();
    if (!headerValue(block, "transfer-encoding").isEmpty()) {
        _refuse(411, "Length Required", "Send the body with a Content-Length");
        return false;
    }
    const QByteArray length = headerValue(block, "content-length");
    bool valid = true;
    const qint64 bodyBytes = length.isEmpty() ? 0 : length.toLongLong(&valid);
    if (!valid || bodyBytes < 0) {
        _refuse(400, "Bad Request", "The Content-Length is not a number");
        return false;
    }
    if (bodyBytes > _limits.maxBodyBytes) {
        _refuse(413, "Payload Too Large", "The request body is too large");
        return false;
    }
    _bodyLeft = bodyBytes;
    _state = bodyBytes > 0 ? State::Body : State::Headers;
    return true;
}

void ConnectionGuard::_discardInput()
{
    // Drain what the refused client still sends, without keeping it. The HTTP server reads inside a
    // transaction of the socket, which keeps every byte read until it ends; ended here, the drained bytes go.
    _socket->skip(_socket->bytesAvailable());
    if (_socket->isTransactionStarted())
        _socket->commitTransaction();
}

void ConnectionGuard::_refuse(int status, const char* reason, const char* detail)
{
    _state = State::Refused;
    // The HTTP server must not see this request or anything after it: its reader would start a new
    // transaction and hold the rest of the body. Only this guard reads the connection from now on,
    // a small piece at a time, so a huge upload neither fills the memory nor holds up other clients.
    disconnect(_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connect(_socket, &QTcpSocket::readyRead, this, &ConnectionGuard::_onReadyRead);
    _socket->setReadBufferSize(refusedReadBufferBytes);
    const QByteArray body = QByteArrayLiteral("{\"detail\":\"") + detail + "\"}";
    const QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
    _socket->write(answer);
    _socket->flush();
    // The client may still be sending; it reads the answer, then the connection ends.
    _stallTimer->stop();
    QTimer::singleShot(_limits.stalledRequestMs, _socket, [socket = _socket] { socket->abort(); });
    connect(_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (_socket->bytesToWrite() == 0)
            _socket->disconnectFromHost();
    });
}

} // namespace cloudserver
