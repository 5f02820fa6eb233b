#pragma once

#include "EntityStore.h"
#include "ServerStore.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

class QHttpServerRequest;
class QTcpSocket;

namespace cloudserver
{

// The answer to one request, before it is written.
struct Reply
{
    int status = 200;
    QJsonValue body;
};

// A chosen answer for a route, set by tests through the control routes: a status with a body, a delay, or both.
struct Fault
{
    std::optional<int> status;
    QJsonValue body;
    int delayMs = 0;
    int remaining = 1; // how many requests it answers; 0 = until cleared
};

// The cloud-account, entity and sync endpoints of the REST server. Every authenticated request is
// checked against its bearer token, an "X-Tenant-ID" header must name the token's own tenant, and
// every row read or written belongs to the token's tenant. Password keys are derived on a pool of
// worker threads, so a log-in never holds up the other requests.
class CloudServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    CloudServer(ServerStore& store, bool testControl);
    ~CloudServer() override;

    void setOwnDefaults(bool ownDefaults) { _entities.setOwnDefaults(ownDefaults); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    using Respond = std::function<void(const Reply&)>;

    // Answers through `respond`, at once or after a worker finished.
    void _dispatch(const QString& method, const QString& path, const QHttpServerRequest& request, Respond respond);
    Reply
    _route(const QString& method, const QString& path, const QHttpServerRequest& request, const QJsonObject& body);
    Reply _entityRoute(const TokenOwner& owner,
                       const QString& method,
                       const QString& path,
                       const QHttpServerRequest& request,
                       const QJsonObject& body);
    Reply _pull(const TokenOwner& owner, const QJsonObject& body);
    Reply _control(const QString& method, const QString& path, const QHttpServerRequest& request);
    void _register(const QJsonObject& body, Respond respond);
    void _login(const QJsonObject& body, Respond respond);
    void _finishLogin(const QString& email, const QString& password, Respond respond);
    // How long the next log-in of the address waits, after its recent failures.
    int _loginDelayMs(const QString& email);
    void _recordLoginFailure(const QString& email);
    void _purge();
    Reply _refresh(const QJsonObject& body);
    Reply _deleteMe(const TokenOwner& owner);
    Reply _patchTenant(const TokenOwner& owner, const QJsonObject& body);
    // The token's owner, or the 401/403 answer that refuses the request.
    std::optional<TokenOwner> _authenticate(const QHttpServerRequest& request, Reply& refusal);

    struct LoginFailures
    {
        int count = 0;
        qint64 lastAtMs = 0;
    };

    ServerStore& _store;
    EntityStore _entities;
    bool _testControl;
    QHash<QString, LoginFailures> _loginFailures; // by e-mail address in lower case
    QTimer _purgeTimer;
    QHash<QString, Fault> _faults; // "METHOD /path"
    QHash<QString, int> _requestCounts; // "METHOD /path"
    QHash<QString, QJsonObject> _lastHeaders; // "METHOD /path"
    // Declared last, so it is destroyed (waiting for its jobs) before the members they answer through.
    QThreadPool _hashers;
};

} // namespace cloudserver
