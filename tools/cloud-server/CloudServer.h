#pragma once

#include "ServerStore.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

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

// The cloud-account endpoints of the REST server. Every authenticated request is checked against its
// bearer token, and an "X-Tenant-ID" header must name the token's own tenant.
class CloudServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    CloudServer(ServerStore& store, bool testControl);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Reply _route(const QString& method, const QString& path, const QHttpServerRequest& request);
    Reply _control(const QString& method, const QString& path, const QHttpServerRequest& request);
    Reply _register(const QJsonObject& body);
    Reply _login(const QJsonObject& body);
    Reply _refresh(const QJsonObject& body);
    Reply _deleteMe(const TokenOwner& owner);
    Reply _patchTenant(const TokenOwner& owner, const QJsonObject& body);
    // The token's owner, or the 401/403 answer that refuses the request.
    std::optional<TokenOwner> _authenticate(const QHttpServerRequest& request, Reply& refusal);

    ServerStore& _store;
    bool _testControl;
    QHash<QString, Fault> _faults; // "METHOD /path"
    QHash<QString, int> _requestCounts; // "METHOD /path"
    QHash<QString, QJsonObject> _lastHeaders; // "METHOD /path"
};

} // namespace cloudserver
