#pragma once

#include <QByteArray>
#include <QTcpServer>

class QTcpSocket;
class QTimer;

namespace cloudserver
{

struct ConnectionLimits
{
    qint64 maxBodyBytes = 1024 * 1024;
    qint64 maxHeaderBytes = 16 * 1024;
    // A request that stops arriving half-way is dropped after this long without a byte.
    int stalledRequestMs = 10000;
};

// Watches the bytes of each request before the HTTP server reads them: a header block above the
// limit is answered 431 and a declared body above the limit 413, both before the rest arrives, so
// no client can make the server hold a huge request in memory. A request that stalls half-sent is
// dropped. Assumes the HTTP server reads everything available on each readyRead, as it does.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit GuardedTcpServer(ConnectionLimits limits, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    ConnectionLimits _limits;
};

// The scanner of one connection; a child of its socket.
class ConnectionGuard : public QObject
{
    Q_OBJECT

public:
    ConnectionGuard(QTcpSocket* socket, ConnectionLimits limits);

private:
    enum class State
    {
        Headers,
        Body,
        Refused,
    };

    void _onReadyRead();
    void _scan(const QByteArray& bytes);
    // True when the header block is acceptable; otherwise the connection is refused.
    bool _startBody();
    void _refuse(int status, const char* reason, const char* detail);
    void _discardInput();

    QTcpSocket* _socket;
    ConnectionLimits _limits;
    State _state = State::Headers;
    QByteArray _headers;
    qint64 _bodyLeft = 0;
    QTimer* _stallTimer;
};

} // namespace cloudserver
