#pragma once

// A proxy between the program and the cloud-server stand-in that cuts one request, the way a network
// or a server fails in the field. It runs on the test's own event loop and counts the HTTP requests it
// passes on; the request with the chosen number is cut:
//   - DropRequest: the connection is closed before the server sees the request;
//   - DropAnswer: the server handles the request, and the connection is closed before its answer
//     arrives (a create the server stored just before it died);
//   - HoldAnswer: the server handles the request, and its answer waits in the proxy until release(), so a
//     test can act while the program waits for it.
// Besides, answerWith() has the proxy answer requests itself with a status, as a gateway in front of the
// server does (access withdrawn, a size limit, a wrong address).
// With `serverDies` the proxy then refuses every connection until `heal()`, as a killed server does;
// without it only that connection goes (the client may send the request again on a new one).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <memory>

class QTcpSocket;

namespace testsupport
{

class FaultProxy : public QObject
{
    Q_OBJECT

public:
    enum class Cut
    {
        DropRequest,
        DropAnswer,
        // The server handles the request; its answer's head and the first half of what follows in that piece get
        // through.
        CutAnswerHalfway,
        HoldAnswer,
    };

    explicit FaultProxy(quint16 serverPort);
    ~FaultProxy() override;

    QUrl baseUrl() const;
    // Cuts the request with this number, counted from 1 after the call.
    void cutAt(int requestNumber, Cut cut, bool serverDies);
    // Cuts the request of this number among those to `route` ("METHOD /path"), counted from 1 after the call.
    void cutAtRoute(const QString& route, int occurrence, Cut cut);
    // Lets a held answer go on to the program.
    void release();
    // Until heal(), answers each request whose "METHOD /path" starts with `route` (every request for an empty one)
    // with `status` and a small JSON body; the server never sees them. Requests that start with `spared` (when given)
    // go through, as a renewal of the session past a gateway that refuses the rest.
    void answerWith(int status, const QString& route = {}, const QString& spared = {});
    // No cut waiting, nothing answered by the proxy, the server reachable again; the count starts again.
    void heal();
    // The requests passed on (or cut) since the last cutAt or heal, as "METHOD /path".
    const QStringList& requests() const { return _requests; }
    bool hasCut() const { return _hasCut; }

private:
    struct Link;

    void _accept();
    void _readClient(Link* link);
    void _readServer(Link* link);
    void _close(Link* link);
    void _die();

    quint16 _serverPort;
    quint16 _port = 0;
    QTcpServer _listener;
    QList<std::shared_ptr<Link>> _links;
    QStringList _requests;
    int _cutAt = 0;
    QString _cutRoute;
    int _routeRequests = 0;
    Cut _cut = Cut::DropRequest;
    bool _serverDies = false;
    bool _isDead = false;
    bool _hasCut = false;
    int _answerStatus = 0;
    QString _answerRoute;
    QString _sparedRoute;
};

} // namespace testsupport
