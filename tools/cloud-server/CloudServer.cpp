/*
 * Serves a JSON API for accounts, log-ins and per-tenant records, with extra routes that let tests
 * inject faults and read counters. handleRequest builds a respond callback around the socket,
 * applies a matching fault and hands the rest to _dispatch. Most routes answer at once through
 * _route, which authenticates before it reaches the entity store. Registration and log-in answer
 * later: _derivePasswordKey hashes on a thread pool and posts the result back to the server's
 * thread. The stores, login budgets and counters are therefore used from that one thread and need
 * no lock here.
 */
#include "CloudServer.h"

#include "SqliteStatement.h"
#include "platform/money/BookCurrency.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace cloudserver
{

namespace
{

// Paths under this prefix are the test routes; handleRequest declines them unless test control is
// on.
const QString controlPrefix = QStringLiteral("/_control/");

// Gives the first half of a route key such as "GET /tenant". Methods without a case share "OTHER",
// which no route here accepts.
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

// Password hashing yields the processor to the thread serving requests: a waiting log-in may take longer,
// but pushes and pulls keep their pace however many log-ins come in.
void lowerHashingThreadPriority()
{
#ifdef Q_OS_LINUX
    // One flag per pool thread, so the system call is made once for each thread and not for each
    // password.
    thread_local bool lowered = false;
    if (lowered)
        return;
    // Set before the attempt, so a failure is logged once per thread and not tried again.
    lowered = true;
    constexpr int hashingNiceness = 10;
    // On Linux the niceness is per thread: this pool thread alone runs at the lower priority.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), hashingNiceness) != 0)
        qWarning("Cannot lower the priority of a hashing thread: %s", std::strerror(errno));
#endif
}

// Both budgets answer with this same text, so a client is not told which of the two ran out.
Reply tooManyLogins()
{
    return detail(429, QStringLiteral("Too many failed log-ins; try again later"));
}

Reply serverBusy()
{
    return detail(503, QStringLiteral("The server is busy; try again shortly"));
}

// The shape a validation framework gives: a list of problems, each with its field and message.
Reply validationError(const QString& field, const QString& message)
{
    // For the e-mail field, loc becomes ["body", "email"].
    const QJsonObject problem {{QStringLiteral("loc"), QJsonArray {QStringLiteral("body"), field}},
                               {QStringLiteral("msg"), message},
                               {QStringLiteral("type"), QStringLiteral("value_error")}};
    return Reply {422, QJsonObject {{QStringLiteral("detail"), QJsonArray {problem}}}};
}

// A missing field, a value that is not a string and a blank string all count as not given; other
// text comes back trimmed.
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

// Returns the first match whatever its letter case. A missing header and an empty one look alike
// to the caller.
QString headerValue(const QHttpServerRequest& request, const char* name)
{
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value);
    }
    return QString();
}

} // namespace

// A failed log-in takes a try from its e-mail address and from its client address; both regain tries slowly.
constexpr int loginTriesPerAddress = 5;
// One try a minute, so an address with all 5 spent is full again after 5 minutes.
constexpr qint64 addressTryRefillMs = 60 * 1000;
constexpr int loginTriesPerClient = 20;
// One try every 5 seconds, so a client with all 20 spent is full again after 100 seconds.
constexpr qint64 clientTryRefillMs = 5 * 1000;
// Applies to each of the two budgets on its own. A key beyond the cap is not limited until _purge
// makes room.
constexpr qsizetype maxTrackedLoginKeys = 10000;
// Key derivations waiting on the hashing pool beyond which a log-in or registration is refused at once.
constexpr int maxKeysWaiting = 64;
constexpr int purgeIntervalMs = 10 * 60 * 1000;
// Also the page size used when a request names none or a bad one.
constexpr int maxPageSize = 100;
// The longest list of entity types a pull may name (repeats are dropped); a longer one is refused unread.
constexpr qsizetype maxPullEntityTypes = 64;

// The hashing pool gets a third of the ideal thread count, kept within 1 to 4: 2 gives 0 and is
// raised to 1, 8 gives 2, and 24 gives 8 and is cut to 4.
CloudServer::CloudServer(ServerStore& store, bool testControl)
    : _store(store)
    , _entities(store.connection())
    , _testControl(testControl)
    , _addressLogins(loginTriesPerAddress, addressTryRefillMs, maxTrackedLoginKeys)
    , _clientLogins(loginTriesPerClient, clientTryRefillMs, maxTrackedLoginKeys)
    , _unknownAddressPassword {ServerStore::newSalt() + ServerStore::newSalt(), ServerStore::newSalt()}
{
    // Must come before the _purge call below, which reads the elapsed time; the login budgets are
    // measured on this clock as well.
    _clock.start();
    // Hashing is meant to be slow: a few threads at most, so the ones serving requests keep a core.
    _hashers.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 3, 1, 4));
    _purgeTimer.setInterval(purgeIntervalMs);
    connect(&_purgeTimer, &QTimer::timeout, this, &CloudServer::_purge);
    _purgeTimer.start();
    // The timer first fires after a whole interval, so what expired while the server was down is
    // cleared now.
    _purge();
}

CloudServer::~CloudServer()
{
    // Hashing tasks hold a pointer to this object, so they must end before its members go. Results
    // they have queued are dropped with the object and their callers get no answer.
    _hashers.waitForDone();
}

void CloudServer::_purge()
{
    // An exception must not escape into the event loop, nor stop the server from starting. A
    // failed purge is logged, the budgets below are still purged, and the next tick tries again.
    try {
        _store.purgeExpiredTokens();
        _entities.purgeOrphans();
    } catch (const std::exception& error) {
        qWarning("Purging failed: %s", error.what());
    }
    // Drops keys whose tries have all come back, which makes room under the cap.
    _addressLogins.purge(_clock.elapsed());
    _clientLogins.purge(_clock.elapsed());
}

// Returns false to leave the request to missingHandler, and true once an answer has been given or
// arranged.
bool CloudServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString method = methodName(request.method());
    const QString path = request.url().path();
    // The path is taken without its query, so "GET /x?a=1" and "GET /x" share one key. Faults,
    // counts and last headers are looked up under it.
    const QString routeKey = method + QLatin1Char(' ') + path;

    Reply reply;
    int delayMs = 0;
    // True when _dispatch is to produce the answer, which may happen after this method has
    // returned.
    bool deferred = false;
    if (path.startsWith(controlPrefix)) {
        if (!_testControl)
            return false;
        reply = _control(method, path, request);
    } else {
        // The request log serves the test routes only; kept otherwise it would grow with every row id.
        if (_testControl) {
            _requestCounts[routeKey] += 1;
            // Replaced with each request to the route, so the test routes show the latest headers
            // only.
            QJsonObject headers;
            for (const auto& [key, value] : request.headers())
                headers.insert(QString::fromUtf8(key).toLower(), QString::fromUtf8(value));
            _lastHeaders[routeKey] = headers;
        }

        std::optional<Fault> fault;
        if (auto found = _faults.find(routeKey); found != _faults.end()) {
            // Copied before the entry may be erased. A fault with one time left is removed as it
            // is used; one that starts at 0 stays until the faults are cleared.
            fault = *found;
            if (found->remaining > 0 && --found->remaining == 0)
                _faults.erase(found);
        }
        // A fault without a status lets the request run as usual and just holds back its answer;
        // the work is done before the delay starts.
        delayMs = fault ? fault->delayMs : 0;
        if (fault && fault->status)
            reply = Reply {*fault->status, fault->body};
        else
            deferred = true;
    }

    // The responder can be moved but not copied, while the callback is copied into later tasks, so
    // they share it.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // Turns null when the socket is deleted, which can happen while a password is being hashed or
    // an answer is delayed.
    QPointer<QTcpSocket> alive(socket);
    const Respond respond = [this, responder, alive, delayMs](const Reply& answer) {
        // Ready-made JSON goes out untouched, an object or array is serialised, and a string is
        // sent as plain text. A null body, as in the 204 replies, sends the bare status.
        const auto write = [responder, answer] {
            const auto status = static_cast<QHttpServerResponder::StatusCode>(answer.status);
            // Compact, as a server sends JSON: a busy day's pull answer indented would be about twice its size.
            if (!answer.json.isEmpty())
                responder->write(answer.json, "application/json", status);
            else if (answer.body.isObject())
                responder->write(
                    QJsonDocument(answer.body.toObject()).toJson(QJsonDocument::Compact), "application/json", status);
            else if (answer.body.isArray())
                responder->write(
                    QJsonDocument(answer.body.toArray()).toJson(QJsonDocument::Compact), "application/json", status);
            else if (answer.body.isString())
                responder->write(answer.body.toString().toUtf8(), "text/plain", status);
            else
                responder->write(status);
        };
        // A client that gave up closed its connection; there is nobody left to answer.
        if (!alive || alive->state() != QAbstractSocket::ConnectedState)
            return;
        if (delayMs <= 0) {
            write();
            return;
        }
        // Looks at the connection again, because the client may leave during the delay. With this
        // object as context the timer does nothing once the server is gone.
        QTimer::singleShot(delayMs, this, [alive, write] {
            if (alive && alive->state() == QAbstractSocket::ConnectedState)
                write();
        });
    };
    if (deferred)
        _dispatch(method, path, request, respond);
    else
        respond(reply);
    return true;
}

// Gives unhandled requests the same JSON shape as the other 404 answers.
void CloudServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket)
        .write(QJsonDocument(QJsonObject {{QStringLiteral("detail"), QStringLiteral("Not Found")}}),
               QHttpServerResponder::StatusCode::NotFound);
}

void CloudServer::_dispatch(const QString& method,
                            const QString& path,
                            const QHttpServerRequest& request,
                            Respond respond)
{
    // Stays empty for methods other than POST and PATCH; a body sent with those is ignored.
    QJsonObject body;
    if (method == QLatin1String("POST") || method == QLatin1String("PATCH")) {
        const QByteArray raw = request.body();
        // Broken JSON gives a null document, so the isObject test below refuses it together with
        // arrays.
        const QJsonDocument document = QJsonDocument::fromJson(raw);
        // Only a POST that acts on a row already named by its path (an entry's posting) comes without a body.
        if (!document.isObject() && !(raw.trimmed().isEmpty() && method == QLatin1String("POST"))) {
            respond(detail(422, QStringLiteral("The request body must be a JSON object")));
            return;
        }
        body = document.object();
    }

    // Registration and log-in call respond themselves once hashing is done, so they leave before
    // the code that answers at once.
    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/auth/register")) {
        _register(body, respond);
        return;
    }
    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/auth/login")) {
        _login(body, request.remoteAddress(), respond);
        return;
    }
    Reply reply;
    try {
        reply = _route(method, path, request, body);
    } catch (const EntityError& error) {
        // The error carries its own status and extra fields; the fields are laid beside "detail"
        // in the answer.
        reply = detail(error.status(), error.detail());
        // toObject() gives a copy, so the changed object has to be put back into the reply.
        QJsonObject answer = reply.body.toObject();
        for (auto field = error.extra().begin(); field != error.extra().end(); ++field)
            answer.insert(field.key(), field.value());
        reply.body = answer;
    } catch (const std::exception& error) {
        // The cause goes to the log and the client gets a general message.
        qWarning("Request %s %s failed: %s", qPrintable(method), qPrintable(path), error.what());
        reply = detail(500, QStringLiteral("Internal server error"));
    }
    respond(reply);
}

Reply CloudServer::_route(const QString& method,
                          const QString& path,
                          const QHttpServerRequest& request,
                          const QJsonObject& body)
{
    // Comes before authentication, because a client refreshes when its access token may already
    // have expired.
    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/auth/refresh"))
        return _refresh(body);

    const bool isDeleteMe = method == QLatin1String("DELETE") && path == QLatin1String("/api/v1/auth/me");
    const bool isPatchTenant = method == QLatin1String("PATCH") && path == QLatin1String("/tenant");
    // An unknown path under /auth/ is no entity path, so it ends in the 404 below without a token
    // being asked for.
    const bool isEntityPath
        = path.startsWith(QLatin1String("/api/v1/")) && !path.startsWith(QLatin1String("/api/v1/auth/"));
    if (!isDeleteMe && !isPatchTenant && !isEntityPath)
        return detail(404, QStringLiteral("Not Found"));

    // Past this point the tenant comes from the token's owner, and the handlers below work within
    // that tenant.
    Reply refusal;
    const std::optional<TokenOwner> owner = _authenticate(request, refusal);
    if (!owner)
        return refusal;
    if (isDeleteMe)
        return _deleteMe(*owner);
    if (isPatchTenant)
        return _patchTenant(*owner, body);
    return _entityRoute(*owner, method, path, request, body);
}

// Finds the entity type by the start of the path, then chooses the operation from the method and
// the number of parts left over. A combination without a handler ends in the 404 at the bottom;
// refusals by the store arrive as exceptions that _dispatch turns into answers.
Reply CloudServer::_entityRoute(const TokenOwner& owner,
                                const QString& method,
                                const QString& path,
                                const QHttpServerRequest& request,
                                const QJsonObject& body)
{
    // Longer prefixes first: "/accounts/journals" is not an account id.
    static const QList<QPair<QString, QString>> bases {
        {QStringLiteral("/api/v1/accounts/journals"), QStringLiteral("journal")},
        {QStringLiteral("/api/v1/accounts"), QStringLiteral("account")},
        {QStringLiteral("/api/v1/transactions"), QStringLiteral("transaction")},
        {QStringLiteral("/api/v1/contacts"), QStringLiteral("contact")},
        {QStringLiteral("/api/v1/products"), QStringLiteral("product")},
        {QStringLiteral("/api/v1/invoices"), QStringLiteral("invoice")},
        {QStringLiteral("/api/v1/debts"), QStringLiteral("debt")},
        {QStringLiteral("/api/v1/exchange-rates"), QStringLiteral("exchange_rate")},
        {QStringLiteral("/api/v1/inventory/warehouses"), QStringLiteral("warehouse")},
        {QStringLiteral("/api/v1/inventory/categories"), QStringLiteral("inventory_category")},
        {QStringLiteral("/api/v1/inventory/items"), QStringLiteral("inventory_item")},
    };
    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/sync/pull"))
        return _pull(owner, body);

    // Trailing slashes are dropped, so "/api/v1/contacts/" lists the same as "/api/v1/contacts".
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    for (const auto& [base, entityType] : bases) {
        // Asking for the slash after the base keeps "/api/v1/accountsold" from matching
        // "/api/v1/accounts".
        if (trimmed != base && !trimmed.startsWith(base + QLatin1Char('/')))
            continue;
        // "/api/v1/debts/7/payments" leaves "7" and "payments"; the bare base leaves nothing.
        const QStringList rest = trimmed.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (rest.isEmpty()) {
            if (method == QLatin1String("GET")) {
                bool valid = false;
                int pageSize = QUrlQuery(request.url()).queryItemValue(QStringLiteral("page_size")).toInt(&valid);
                // A size that is missing, not a number or out of range falls back to 100: 250
                // gives 100 and 20 stays 20.
                if (!valid || pageSize < 1 || pageSize > maxPageSize)
                    pageSize = maxPageSize;
                const QJsonArray items = _entities.list(owner.tenantId, entityType, pageSize);
                return Reply {200,
                              QJsonObject {{QStringLiteral("items"), items}, {QStringLiteral("page_size"), pageSize}}};
            }
            if (method == QLatin1String("POST")) {
                // Posting a journal may update one that exists, whereas the other types are
                // created; both answer 201.
                const QJsonObject stored = entityType == QLatin1String("journal")
                    ? _entities.createOrUpdate(owner.tenantId, entityType, body)
                    : _entities.create(owner.tenantId, entityType, body);
                return Reply {201, stored};
            }
            break;
        }
        const QString id = rest.first();
        if (rest.size() == 1 && method == QLatin1String("PATCH"))
            return Reply {200, _entities.update(owner.tenantId, entityType, id, body)};
        if (rest.size() == 1 && method == QLatin1String("DELETE")) {
            // Deleting a transaction voids it through a method of its own instead of the general
            // removal.
            if (entityType == QLatin1String("transaction"))
                return Reply {200, _entities.voidTransaction(owner.tenantId, id)};
            return Reply {200, _entities.remove(owner.tenantId, entityType, id)};
        }
        if (rest.size() == 2 && method == QLatin1String("POST") && entityType == QLatin1String("transaction")
            && rest.at(1) == QLatin1String("post"))
            return Reply {200, _entities.postTransaction(owner.tenantId, id)};
        if (rest.size() == 2 && method == QLatin1String("POST") && entityType == QLatin1String("debt")
            && rest.at(1) == QLatin1String("payments"))
            return Reply {201, _entities.addDebtPayment(owner.tenantId, id, body)};
        // The base matched, so the search ends here; going on could take "journals" for the id of
        // an account.
        break;
    }
    return detail(404, QStringLiteral("Not Found"));
}

// Wrong shapes get 422, while a list that is too long or names an unknown type gets 400. One
// unknown type refuses the whole pull.
Reply CloudServer::_pull(const TokenOwner& owner, const QJsonObject& body)
{
    const QJsonValue types = body.value(QStringLiteral("entity_types"));
    if (!types.isArray())
        return validationError(QStringLiteral("entity_types"), QStringLiteral("must be a list of entity types"));
    const QJsonArray listed = types.toArray();
    // Counted before repeats are dropped, so 65 copies of one type are refused too.
    if (listed.size() > maxPullEntityTypes)
        return detail(400, QStringLiteral("Too many entity types"));
    QStringList entityTypes;
    for (const QJsonValue& type : listed) {
        if (!type.isString() || !EntityStore::isKnownType(type.toString()))
            return detail(400, QStringLiteral("Unknown entity type"));
        if (!entityTypes.contains(type.toString()))
            entityTypes.append(type.toString());
    }
    const QJsonValue since = body.value(QStringLiteral("since_version"));
    if (!since.isUndefined() && !since.isNull()
        && (!since.isDouble() || since.toDouble() < 0 || since.toDouble() != std::floor(since.toDouble())))
        return validationError(QStringLiteral("since_version"), QStringLiteral("must be a whole number of 0 or more"));
    // The store returns finished JSON in the third field; the body stays empty and handleRequest
    // sends the bytes without parsing them again.
    return Reply {200, {}, _entities.pull(owner.tenantId, entityTypes, static_cast<qint64>(since.toDouble()))};
}

// Returns the owner of the token, or nothing with refusal filled in; refusal is left as it was on
// success.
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
    // The header is optional. When sent it must name the token's own tenant, so it cannot be used
    // to choose another one.
    if (!tenantHeader.isEmpty() && tenantHeader != owner->tenantId) {
        refusal = detail(403, QStringLiteral("The tenant does not belong to this account"));
        return std::nullopt;
    }
    return owner;
}

// Checks the fields in turn and reports the first problem, then hashes the password and creates
// the account in the callback. Each path calls respond once.
void CloudServer::_register(const QJsonObject& body, Respond respond)
{
    NewAccount account;
    // toString() gives empty text for a missing field or a wrong type, which the checks below then
    // refuse.
    account.email = body.value(QStringLiteral("email")).toString().trimmed();
    // Not trimmed, unlike the other fields: spaces are part of a password.
    account.password = body.value(QStringLiteral("password")).toString();
    account.fullName = body.value(QStringLiteral("full_name")).toString().trimmed();
    account.tenantName = body.value(QStringLiteral("tenant_name")).toString().trimmed();
    account.tenantNameAr = optionalString(body, "tenant_name_ar");
    account.phone = optionalString(body, "phone");
    account.currencyCode = optionalString(body, "currency_code").value_or(QString(ledrovo::BookCurrency::defaultCode));

    if (!isEmailAddress(account.email))
        return respond(validationError(QStringLiteral("email"), QStringLiteral("value is not a valid email address")));
    if (account.password.size() < 8)
        return respond(
            validationError(QStringLiteral("password"), QStringLiteral("Password must be at least 8 characters")));
    if (account.fullName.isEmpty())
        return respond(validationError(QStringLiteral("full_name"), QStringLiteral("Full name is required")));
    if (account.tenantName.isEmpty())
        return respond(validationError(QStringLiteral("tenant_name"), QStringLiteral("Business name is required")));
    // Spares the cost of hashing when the address is already known to be taken.
    if (_store.emailTaken(account.email))
        return respond(detail(400, QStringLiteral("Email already registered")));

    const QByteArray salt = ServerStore::newSalt();
    const bool started
        = _derivePasswordKey(account.password, salt, [this, account, salt, respond](const QByteArray& key) {
              // The address may have been taken while the key was derived.
              if (_store.emailTaken(account.email))
                  return respond(detail(400, QStringLiteral("Email already registered")));
              // This runs from the event loop, outside the try in _dispatch, so it has to catch
              // its own errors and still answer.
              try {
                  const UserRecord user = _store.createAccount(account, ServerStore::PasswordRecord {key, salt});
                  const TokenPair tokens = _store.issueTokens(user.id, user.tenantId);
                  respond(Reply {201,
                                 QJsonObject {{QStringLiteral("tokens"), tokens.toJson()},
                                              {QStringLiteral("user"), user.toJson()},
                                              {QStringLiteral("tenant"), _store.tenantById(user.tenantId)->toJson()}}});
              } catch (const std::exception& error) {
                  qWarning("Registration failed: %s", error.what());
                  respond(detail(500, QStringLiteral("Internal server error")));
              }
          });
    // When nothing was started the callback will not run, so the answer has to come from here.
    if (!started)
        respond(serverBusy());
}

// Hashes on the pool and calls done later on the server's thread. Returns false, without ever
// calling done, when too many keys are pending.
bool CloudServer::_derivePasswordKey(const QString& password,
                                     const QByteArray& salt,
                                     std::function<void(const QByteArray& key)> done)
{
    // Counts keys being hashed as well as those queued: with 63 pending another is admitted, with
    // 64 it is refused.
    if (_keysWaiting >= maxKeysWaiting)
        return false;
    ++_keysWaiting;
    // Read here so that the pool thread does not touch the store.
    const int iterations = _store.passwordIterations();
    _hashers.start([this, password, salt, iterations, done = std::move(done)] {
        lowerHashingThreadPriority();
        const QByteArray key = ServerStore::derivePasswordKey(password, salt, iterations);
        // Queued to this object's thread, where done may use the store and the counters change
        // without a lock.
        QMetaObject::invokeMethod(
            this,
            [this, key, done] {
                // The place is freed before done runs, so it is given back whatever done does.
                --_keysWaiting;
                ++_keysDerived;
                done(key);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Takes a try from both budgets, hashes the password, and settles the tries when the key is ready.
// A wrong password keeps both tries spent.
void CloudServer::_login(const QJsonObject& body, const QHostAddress& client, Respond respond)
{
    const QString email = body.value(QStringLiteral("email")).toString().trimmed();
    const QString password = body.value(QStringLiteral("password")).toString();
    // Lower case, so different spellings of one address share a budget.
    const QString addressKey = email.toLower();
    const QString clientKey = client.toString();

    // The tries are taken before the password is checked, so attempts in parallel share them.
    const qint64 nowMs = _clock.elapsed();
    if (!_addressLogins.take(addressKey, nowMs))
        return respond(tooManyLogins());
    if (!_clientLogins.take(clientKey, nowMs)) {
        // The client's budget refused, so the address gets back the try it had just given.
        _addressLogins.giveBack(addressKey, nowMs);
        return respond(tooManyLogins());
    }

    const std::optional<UserRecord> user = _store.userByEmail(email);
    const std::optional<ServerStore::PasswordRecord> record = user ? _store.passwordRecord(user->id) : std::nullopt;
    // An unknown address is checked against a record no password matches, at the cost of a real one, so
    // neither the answer nor its time tells which addresses exist.
    const ServerStore::PasswordRecord checked = record.value_or(_unknownAddressPassword);
    // Set only when a password record exists too; without one the log-in cannot succeed, whatever
    // the key comparison says.
    const std::optional<UserRecord> owner = record ? user : std::nullopt;
    const bool started = _derivePasswordKey(
        password, checked.salt, [this, owner, checked, addressKey, clientKey, respond](const QByteArray& key) {
            // Compared before the owner is looked at, so an unknown address goes through the same
            // comparison as a known one.
            const bool matches = ServerStore::sameKey(checked.hash, key);
            if (!owner || !matches)
                return respond(detail(401, QStringLiteral("Invalid email or password")));
            // The right password spends nothing; the address starts again with all its tries.
            _clientLogins.giveBack(clientKey, _clock.elapsed());
            _addressLogins.forget(addressKey);
            // Told only after the right password; a wrong one gets the usual 401 even for a
            // disabled account.
            if (!owner->isActive)
                return respond(detail(403, QStringLiteral("This account is disabled")));
            // As in _register, errors in this callback are not seen by _dispatch and must be
            // answered here.
            try {
                QJsonObject answer = _store.issueTokens(owner->id, owner->tenantId).toJson();
                answer.insert(QStringLiteral("user"), owner->toJson());
                answer.insert(QStringLiteral("tenant"), _store.tenantById(owner->tenantId)->toJson());
                respond(Reply {200, answer});
            } catch (const std::exception& error) {
                qWarning("Log-in failed: %s", error.what());
                respond(detail(500, QStringLiteral("Internal server error")));
            }
        });
    if (!started) {
        // Refused unchecked: the attempt costs no try.
        _addressLogins.giveBack(addressKey, nowMs);
        _clientLogins.giveBack(clientKey, nowMs);
        respond(serverBusy());
    }
}

// Trades a refresh token for a new pair of tokens. An empty or missing one is refused without
// asking the store.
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

// Changes the tenant of the token's owner; a tenant id in the body does not choose which row is
// updated.
Reply CloudServer::_patchTenant(const TokenOwner& owner, const QJsonObject& body)
{
    for (const char* required : {"name", "currency_code"}) {
        const QJsonValue value = body.value(QLatin1String(required));
        // A field left out is fine, as a PATCH names just what changes. One that is sent must hold
        // text, so null and blanks are refused.
        if (!value.isUndefined() && (!value.isString() || value.toString().trimmed().isEmpty()))
            return validationError(QString::fromLatin1(required), QStringLiteral("must be a non-empty text"));
    }
    return Reply {200, _store.updateTenant(owner.tenantId, body).toJson()};
}

// Answers the test routes, which ask for no token. They are not counted in the request log and no
// fault applies to them.
Reply CloudServer::_control(const QString& method, const QString& path, const QHttpServerRequest& request)
{
    // A missing or broken body becomes an empty object, so each field falls back to its default.
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QUrlQuery query(request.url());
    if (path == QLatin1String("/_control/faults") && method == QLatin1String("POST")) {
        Fault fault;
        if (body.contains(QStringLiteral("status")))
            fault.status = body.value(QStringLiteral("status")).toInt();
        fault.body = body.value(QStringLiteral("body"));
        fault.delayMs = body.value(QStringLiteral("delay_ms")).toInt();
        // Without "times" a fault serves once. Status 503 with times 2 on "POST /api/v1/contacts"
        // refuses two requests and lets the third through; 0 keeps the fault until it is cleared.
        fault.remaining = body.value(QStringLiteral("times")).toInt(1);
        const QString key = body.value(QStringLiteral("method")).toString().toUpper() + QLatin1Char(' ')
            + body.value(QStringLiteral("path")).toString();
        // Replaces an earlier fault on the same route, with whatever count it had left.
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
        // A route not yet requested gives a count of 0 and no headers.
        return Reply {200,
                      QJsonObject {{QStringLiteral("count"), _requestCounts.value(key)},
                                   {QStringLiteral("last_headers"), _lastHeaders.value(key)}}};
    }
    // A server that lost one business's data, its account kept.
    if (path == QLatin1String("/_control/empty-tenant") && method == QLatin1String("POST")) {
        const QString tenantId = body.value(QStringLiteral("tenant_id")).toString();
        if (tenantId.isEmpty())
            return detail(422, QStringLiteral("tenant_id is required"));
        _entities.emptyTenant(tenantId);
        return Reply {204, QJsonValue()};
    }
    // Counts finished derivations, for registrations and log-ins together, so a test can tell
    // whether a request led to hashing.
    if (path == QLatin1String("/_control/counters") && method == QLatin1String("GET"))
        return Reply {200, QJsonObject {{QStringLiteral("password_keys_derived"), _keysDerived}}};
    if (path == QLatin1String("/_control/requests") && method == QLatin1String("DELETE")) {
        // Clears the log alone; faults that were set stay in force.
        _requestCounts.clear();
        _lastHeaders.clear();
        return Reply {204, QJsonValue()};
    }
    return detail(404, QStringLiteral("Not Found"));
}

} // namespace cloudserver
