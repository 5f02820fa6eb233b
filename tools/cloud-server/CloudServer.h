#pragma once

#include "EntityStore.h"
#include "LoginBudget.h"
#include "ServerStore.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

class QHostAddress;
class QHttpServerRequest;
class QTcpSocket;

namespace cloudserver
{

// The answer to one request, before it is written.
struct Reply
{
    int status = 200;
    QJsonValue body;
    // An answer already written as JSON text, sent as it is in place of `body` when not empty.
    QByteArray json {};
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
// every row read or written belongs to the token's tenant. Password keys are derived on a small pool
// of worker threads with a bounded queue, so log-ins never hold up the other requests; failed log-ins
// draw on a budget per e-mail address and per client address.
class CloudServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    CloudServer(ServerStore& store, bool testControl);
    ~CloudServer() override;

    void setOwnDefaults(bool ownDefaults) { _entities.setOwnDefaults(ownDefaults); }
    void setPullPageRows(int rows) { _entities.setPullPageRows(rows); }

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
    void _login(const QJsonObject& body, const QHostAddress& client, Respond respond);
    // Derives a password key on the hashing pool and hands it to `done` on this thread; false, starting
    // nothing, when too many keys are already waiting.
    bool _derivePasswordKey(const QString& password,
                            const QByteArray& salt,
                            std::function<void(const QByteArray& key)> done);
    void _purge();
    Reply _refresh(const QJsonObject& body);
    Reply _deleteMe(const TokenOwner& owner);
    Reply _patchTenant(const TokenOwner& owner, const QJsonObject& body);
    // The token's owner, or the 401/403 answer that refuses the request.
    std::optional<TokenOwner> _authenticate(const QHttpServerRequest& request, Reply& refusal);

    ServerStore& _store;
    EntityStore _entities;
    bool _testControl;
    QElapsedTimer _clock;
    LoginBudget _addressLogins; // by e-mail address in lower case
    LoginBudget _clientLogins; // by the client's network address
    // Stands in for the password record of an unknown address, so it costs a log-in what a known one does.
    ServerStore::PasswordRecord _unknownAddressPassword;
    int _keysWaiting = 0; // queued on the hashing pool or being derived there
    int _keysDerived = 0;
    QTimer _purgeTimer;
    QHash<QString, Fault> _faults; // "METHOD /path"
    QHash<QString, int> _requestCounts; // "METHOD /path"
    QHash<QString, QJsonObject> _lastHeaders; // "METHOD /path"
    // Declared last, so it is destroyed (waiting for its jobs) before the members they answer through.
    QThreadPool _hashers;
};

} // namespace cloudserver
