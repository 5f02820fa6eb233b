#include "CloudServer.h"

#include "SqliteStatement.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

namespace cloudserver
{

namespace
{

const QString controlPrefix = QStringLiteral("/_control/");

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    default:
        return QStringLiteral("OTHER");
    }
}

Reply detail(int status, const QString& text)
{
    return Reply {status, QJsonObject {{QStringLiteral("detail"), text}}};
}

// The shape a validation framework gives: a list of problems, each with its field and message.
Reply validationError(const QString& field, const QString& message)
{
    const QJsonObject problem {{QStringLiteral("loc"), QJsonArray {QStringLiteral("body"), field}},
                               {QStringLiteral("msg"), message},
                               {QStringLiteral("type"), QStringLiteral("value_error")}};
    return Reply {422, QJsonObject {{QStringLiteral("detail"), QJsonArray {problem}}}};
}

std::optional<QString> optionalString(const QJsonObject& body, const char* key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    return value.toString().trimmed();
}

bool isEmailAddress(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(text).hasMatch();
}

QString headerValue(const QHttpServerRequest& request, const char* name)
{
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value);
    }
    return QString();
}

} // namespace

CloudServer::CloudServer(ServerStore& store, bool testControl)
    : _store(store)
    , _testControl(testControl)
{
}

bool CloudServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString method = methodName(request.method());
    const QString path = request.url().path();
    const QString routeKey = method + QLatin1Char(' ') + path;

    Reply reply;
    int delayMs = 0;
    if (path.startsWith(controlPrefix)) {
        if (!_testControl)
            return false;
        reply = _control(method, path, request);
    } else {
        _requestCounts[routeKey] += 1;
        QJsonObject headers;
        for (const auto& [key, value] : request.headers())
            headers.insert(QString::fromUtf8(key).toLower(), QString::fromUtf8(value));
        _lastHeaders[routeKey] = headers;

        std::optional<Fault> fault;
        if (auto found = _faults.find(routeKey); found != _faults.end()) {
            fault = *found;
            if (found->remaining > 0 && --found->remaining == 0)
                _faults.erase(found);
        }
        if (fault && fault->status) {
            reply = Reply {*fault->status, fault->body};
        } else {
            try {
                reply = _route(method, path, request);
            } catch (const std::exception& error) {
                qWarning("Request %s failed: %s", qPrintable(routeKey), error.what());
                reply = detail(500, QStringLiteral("Internal server error"));
            }
        }
        delayMs = fault ? fault->delayMs : 0;
    }

    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    const auto write = [responder, reply] {
        const auto status = static_cast<QHttpServerResponder::StatusCode>(reply.status);
        if (reply.body.isObject())
            responder->write(QJsonDocument(reply.body.toObject()), status);
        else if (reply.body.isArray())
            responder->write(QJsonDocument(reply.body.toArray()), status);
        else if (reply.body.isString())
            responder->write(reply.body.toString().toUtf8(), "text/plain", status);
        else
            responder->write(status);
    };
    if (delayMs <= 0) {
        write();
    } else {
        QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(delayMs, this, [alive, write] {
            // A client that gave up closed its connection; there is nobody left to answer.
            if (alive && alive->state() == QAbstractSocket::ConnectedState)
                write();
        });
    }
    return true;
}

void CloudServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket)
        .write(QJsonDocument(QJsonObject {{QStringLiteral("detail"), QStringLiteral("Not Found")}}),
               QHttpServerResponder::StatusCode::NotFound);
}

Reply CloudServer::_route(const QString& method, const QString& path, const QHttpServerRequest& request)
{
    QJsonObject body;
    if (method == QLatin1String("POST") || method == QLatin1String("PATCH")) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parseError);
        if (!document.isObject())
            return detail(422, QStringLiteral("The request body must be a JSON object"));
        body = document.object();
    }

    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/auth/register"))
        return _register(body);
    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/auth/login"))
        return _login(body);
    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/auth/refresh"))
        return _refresh(body);

    const bool isDeleteMe = method == QLatin1String("DELETE") && path == QLatin1String("/api/v1/auth/me");
    const bool isPatchTenant = method == QLatin1String("PATCH") && path == QLatin1String("/tenant");
    if (!isDeleteMe && !isPatchTenant)
        return detail(404, QStringLiteral("Not Found"));

    Reply refusal;
    const std::optional<TokenOwner> owner = _authenticate(request, refusal);
    if (!owner)
        return refusal;
    return isDeleteMe ? _deleteMe(*owner) : _patchTenant(*owner, body);
}

std::optional<TokenOwner> CloudServer::_authenticate(const QHttpServerRequest& request, Reply& refusal)
{
    const QString authorization = headerValue(request, "Authorization");
    const QString prefix = QStringLiteral("Bearer ");
    if (!authorization.startsWith(prefix, Qt::CaseInsensitive)) {
        refusal = detail(401, QStringLiteral("Not authenticated"));
        return std::nullopt;
    }
    std::optional<TokenOwner> owner = _store.accessTokenOwner(authorization.mid(prefix.size()).trimmed());
    if (!owner) {
        refusal = detail(401, QStringLiteral("Could not validate credentials: the token is invalid or expired"));
        return std::nullopt;
    }
    const QString tenantHeader = headerValue(request, "X-Tenant-ID");
    if (!tenantHeader.isEmpty() && tenantHeader != owner->tenantId) {
        refusal = detail(403, QStringLiteral("The tenant does not belong to this account"));
        return std::nullopt;
    }
    return owner;
}

Reply CloudServer::_register(const QJsonObject& body)
{
    NewAccount account;
    account.email = body.value(QStringLiteral("email")).toString().trimmed();
    account.password = body.value(QStringLiteral("password")).toString();
    account.fullName = body.value(QStringLiteral("full_name")).toString().trimmed();
    account.tenantName = body.value(QStringLiteral("tenant_name")).toString().trimmed();
    account.tenantNameAr = optionalString(body, "tenant_name_ar");
    account.phone = optionalString(body, "phone");
    account.currencyCode = optionalString(body, "currency_code").value_or(QStringLiteral("SDG"));

    if (!isEmailAddress(account.email))
        return validationError(QStringLiteral("email"), QStringLiteral("value is not a valid email address"));
    if (account.password.size() < 8)
        return validationError(QStringLiteral("password"), QStringLiteral("Password must be at least 8 characters"));
    if (account.fullName.isEmpty())
        return validationError(QStringLiteral("full_name"), QStringLiteral("Full name is required"));
    if (account.tenantName.isEmpty())
        return validationError(QStringLiteral("tenant_name"), QStringLiteral("Business name is required"));
    if (_store.emailTaken(account.email))
        return detail(400, QStringLiteral("Email already registered"));

    const UserRecord user = _store.createAccount(account);
    const TokenPair tokens = _store.issueTokens(user.id, user.tenantId);
    return Reply {201,
                  QJsonObject {{QStringLiteral("tokens"), tokens.toJson()},
                               {QStringLiteral("user"), user.toJson()},
                               {QStringLiteral("tenant"), _store.tenantById(user.tenantId)->toJson()}}};
}

Reply CloudServer::_login(const QJsonObject& body)
{
    const QString email = body.value(QStringLiteral("email")).toString().trimmed();
    const QString password = body.value(QStringLiteral("password")).toString();
    const std::optional<UserRecord> user = _store.userByEmail(email);
    // One answer for an unknown address and a wrong password, so the answer does not tell which addresses exist.
    if (!user || !_store.passwordMatches(user->id, password))
        return detail(401, QStringLiteral("Invalid email or password"));
    if (!user->isActive)
        return detail(403, QStringLiteral("This account is disabled"));

    QJsonObject answer = _store.issueTokens(user->id, user->tenantId).toJson();
    answer.insert(QStringLiteral("user"), user->toJson());
    answer.insert(QStringLiteral("tenant"), _store.tenantById(user->tenantId)->toJson());
    return Reply {200, answer};
}

Reply CloudServer::_refresh(const QJsonObject& body)
{
    const QString refreshToken = body.value(QStringLiteral("refresh_token")).toString();
    const std::optional<TokenOwner> owner
        = refreshToken.isEmpty() ? std::nullopt : _store.consumeRefreshToken(refreshToken);
    if (!owner)
        return detail(401, QStringLiteral("Invalid or expired refresh token"));
    return Reply {200, _store.issueTokens(owner->userId, owner->tenantId).toJson()};
}

Reply CloudServer::_deleteMe(const TokenOwner& owner)
{
    _store.deleteAccount(owner.userId, owner.tenantId);
    return Reply {200,
                  QJsonObject {{QStringLiteral("message"), QStringLiteral("Account deleted")},
                               {QStringLiteral("message_ar"), QStringLiteral("تم حذف الحساب")}}};
}

Reply CloudServer::_patchTenant(const TokenOwner& owner, const QJsonObject& body)
{
    for (const char* required : {"name", "currency_code"}) {
        const QJsonValue value = body.value(QLatin1String(required));
        if (!value.isUndefined() && (!value.isString() || value.toString().trimmed().isEmpty()))
            return validationError(QString::fromLatin1(required), QStringLiteral("must be a non-empty text"));
    }
    return Reply {200, _store.updateTenant(owner.tenantId, body).toJson()};
}

Reply CloudServer::_control(const QString& method, const QString& path, const QHttpServerRequest& request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QUrlQuery query(request.url());
    if (path == QLatin1String("/_control/faults") && method == QLatin1String("POST")) {
        Fault fault;
        if (body.contains(QStringLiteral("status")))
            fault.status = body.value(QStringLiteral("status")).toInt();
        fault.body = body.value(QStringLiteral("body"));
        fault.delayMs = body.value(QStringLiteral("delay_ms")).toInt();
        fault.remaining = body.value(QStringLiteral("times")).toInt(1);
        const QString key = body.value(QStringLiteral("method")).toString().toUpper() + QLatin1Char(' ')
            + body.value(QStringLiteral("path")).toString();
        _faults.insert(key, fault);
        return Reply {200, QJsonObject {{QStringLiteral("route"), key}}};
    }
    if (path == QLatin1String("/_control/faults") && method == QLatin1String("DELETE")) {
        _faults.clear();
        return Reply {204, QJsonValue()};
    }
    if (path == QLatin1String("/_control/expire-access-tokens") && method == QLatin1String("POST")) {
        _store.expireAccessTokens();
        return Reply {204, QJsonValue()};
    }
    if (path == QLatin1String("/_control/requests") && method == QLatin1String("GET")) {
        const QString key = query.queryItemValue(QStringLiteral("method")).toUpper() + QLatin1Char(' ')
            + query.queryItemValue(QStringLiteral("path"));
        return Reply {200,
                      QJsonObject {{QStringLiteral("count"), _requestCounts.value(key)},
                                   {QStringLiteral("last_headers"), _lastHeaders.value(key)}}};
    }
    if (path == QLatin1String("/_control/requests") && method == QLatin1String("DELETE")) {
        _requestCounts.clear();
        _lastHeaders.clear();
        return Reply {204, QJsonValue()};
    }
    return detail(404, QStringLiteral("Not Found"));
}

} // namespace cloudserver
