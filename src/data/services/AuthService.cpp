/*
 * Runs the cloud account's calls and keeps the session they yield, in memory and in the secure
 * store. Log-in and registration share one path that parses the whole answer before it replaces
 * the session, then saves it; a later start reads it back. An interceptor on the service's own
 * client signs requests from the session in memory and, on a 401, asks for a refresh and repeats
 * the request once. Refreshes go through a single flight, and one that fails ends in a log-out.
 * Failed calls are turned into a kind of refusal, from which the user's text is made.
 */
#include "data/services/AuthService.h"

#include "data/api/ApiToken.h"
#include "data/errors/ErrorMessages.h"
#include "platform/money/BookCurrency.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"

namespace ledrovo
{

namespace
{

// Marks on requests of the service's own client.
const QString refreshRequestFlag = QStringLiteral("auth.refreshRequest");
const QString repeatedFlag = QStringLiteral("auth.repeatedAfterRefresh");

const QString unexpectedMessage = QStringLiteral("An unexpected error occurred");
const QString unexpectedMessageAr = QStringLiteral("حدث خطأ غير متوقع");
// A sign-in or refresh answer that names no access token: the server (or what stands in its way) did not
// sign anyone in, whatever its status says.
const QString invalidAnswerMessage = QStringLiteral("Invalid response from server");

// Returned as a value because its two users differ: sign-in turns it into a failure result, while
// the token refresh throws it.
DataRefusal answerWithoutToken()
{
    return DataRefusal(DataErrorKind::ServerAnswerInvalid, "The answer names no access token");
}

// What the server's "detail" (the first "msg" of a list) names, by the words the server uses for it.
DataErrorKind kindOfDetail(const QString& detail)
{
    // The first match wins, so the order of the tests matters. "Invalid email or password" must
    // meet the credentials test before the password tests, and "Password must have at least 8
    // characters" must meet the test for "8" before the plain "password" one, or it would come out
    // as PasswordRefused. Lower-casing first makes the match independent of case.
    const QString lowered = detail.toLower();
    const auto has = [&lowered](const char* part) { return lowered.contains(QLatin1String(part)); };
    if (has("email already registered") || has("email already exists"))
        return DataErrorKind::EmailTaken;
    if (has("invalid email") || has("invalid credentials"))
        return DataErrorKind::WrongCredentials;
    if (has("password") && has("8"))
        return DataErrorKind::PasswordTooShort;
    if (has("password"))
        return DataErrorKind::PasswordRefused;
    if (has("connection") || has("network") || has("timeout"))
        return DataErrorKind::AccountServerUnreachable;
    if (has("server") || has("500"))
        return DataErrorKind::AccountServerFailed;
    // Words that match nothing still mean that the server answered and refused, so the kind stays
    // general.
    return DataErrorKind::AccountCallRefused;
}

// By the status first: what the server's words say counts only where its status does not decide.
DataErrorKind kindOfFailure(const HttpException& failure, AuthService::Call call)
{
    const std::optional<HttpResponse>& response = failure.response();
    if (!response) {
        // Without a response there is no status to go by. These three kinds mean that an answer
        // had begun to arrive but was unusable, so the server is blamed and not the connection.
        const bool answerBroken = failure.kind() == HttpFailureKind::AnswerTooLarge
            || failure.kind() == HttpFailureKind::AnswerCutShort || failure.kind() == HttpFailureKind::BadResponse;
        return answerBroken ? DataErrorKind::AccountServerFailed : DataErrorKind::AccountServerUnreachable;
    }
    const int status = response->statusCode;
    // Decided before the body is read: a 503 whose detail says "Email already registered" is still
    // AccountServerFailed. A redirect that ends up here is no usable answer either.
    if (status >= 500 || (status >= 300 && status < 400))
        return DataErrorKind::AccountServerFailed;
    // Only while signing in does a 401 speak about the e-mail and password. For other account
    // calls it concerns the token, so the server's words decide below.
    if (status == 401 && call == AuthService::Call::SignIn)
        return DataErrorKind::WrongCredentials;
    // An error body without "detail" is not in the form this service reads its refusals from, so
    // it counts as a server failure.
    if (!response->body.is_object() || !response->body.contains("detail"))
        return DataErrorKind::AccountServerFailed;
    return kindOfDetail(AuthService::extractErrorMessage(failure));
}

QByteArray bearer(const QString& token)
{
    return "Bearer " + token.toUtf8();
}

} // namespace

// The hooks of the service's own client: the session's headers on every request, and one refresh and one
// repetition on 401. The refresh request and a repeated request never enter the 401 handling again.
class AuthServiceInterceptor : public HttpInterceptor
{
public:
    explicit AuthServiceInterceptor(AuthService& service)
        : _service(service)
    {
    }

    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request) override
    {
        // The server takes the refresh token from the body; the expired access token has no use there.
        if (_service._accessToken && !request.flags.contains(refreshRequestFlag))
            request.headers.set("Authorization", bearer(*_service._accessToken));
        if (_service._currentTenant && !_service._currentTenant->id.isEmpty())
            request.headers.set("X-Tenant-ID", _service._currentTenant->id.toUtf8());
        co_return std::nullopt;
    }

    QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient& client) override
    {
        const HttpRequest& failed = error.request();
        // The refresh is tried only for a 401 and only while a refresh token is held. The two
        // marks end the recursion: one stops a refused refresh from starting another, the other
        // stops a repeated request from being repeated again.
        if (error.statusCode() != 401 || !_service._refreshToken || failed.flags.contains(refreshRequestFlag)
            || failed.flags.contains(repeatedFlag))
            co_return std::nullopt;

        // A refused refresh has signed out already, once for every call that waited on it.
        std::optional<QString> rejectedToken = AuthService::bearerTokenOf(failed);
        // The token is taken from the failed request itself, because the one held now may already
        // be newer; the comparison of the two decides whether a refresh is needed.
        if (!co_await _service.refreshAfterRejection(std::move(rejectedToken)))
            co_return std::nullopt;
        HttpRequest repeated = failed;
        repeated.flags.insert(repeatedFlag);
        // The copy still carries the refused token in its header, so the new one has to replace
        // it.
        if (_service._accessToken)
            repeated.headers.set("Authorization", bearer(*_service._accessToken));
        try {
            // Awaited inside the try: handing the task on unawaited would let its exception pass
            // this handler by.
            co_return co_await client.send(std::move(repeated));
        } catch (const HttpException& repeatError) {
            AppLogger::e(QStringLiteral("Repeated request failed after a token refresh"), repeatError);
        }
        co_await _service.logout();
        co_return std::nullopt;
    }

private:
    AuthService& _service;
};

// The reverse of bearer(): "Bearer abc" gives "abc". A missing header or another scheme gives
// nothing, which refreshAfterRejection takes as a request that carried no token.
std::optional<QString> AuthService::bearerTokenOf(const HttpRequest& request)
{
    const std::optional<QByteArray> authorization = request.headers.value("Authorization");
    const QByteArray prefix = "Bearer ";
    if (!authorization || !authorization->startsWith(prefix))
        return std::nullopt;
    return QString::fromUtf8(authorization->mid(prefix.size()));
}

AuthService::AuthService(std::shared_ptr<SecureStore> store, HttpOptions httpOptions, Now now)
    : _store(std::move(store))
    , _now(now ? std::move(now) : Now([] { return Clock::now(); }))
    , _client(std::make_unique<HttpClient>(std::move(httpOptions)))
    , _refreshFlight(std::make_unique<TokenRefreshFlight>())
{
    // The interceptor refers to this service and reads its members at each request, so a log-in,
    // refresh or log-out takes effect without touching the client.
    _client->addInterceptor(std::make_shared<AuthServiceInterceptor>(*this));
}

AuthService::~AuthService() = default;

QCoro::Task<bool> AuthService::initialize()
{
    // The service may go (the program closing) while the keyring still answers: the reads are awaited
    // through a copy of the store, and nothing of the service is touched once it has gone.
    const std::weak_ptr<int> alive = _lifetime;
    const auto store = _store;
    try {
        std::optional<QString> accessToken = co_await store->read(QString::fromLatin1(accessTokenKey));
        std::optional<QString> refreshToken = co_await store->read(QString::fromLatin1(refreshTokenKey));
        const std::optional<QString> userData = co_await store->read(QString::fromLatin1(userDataKey));
        const std::optional<QString> tenantData = co_await store->read(QString::fromLatin1(tenantDataKey));
        // One check is enough: it stands after the last await and before the first use of a
        // member, and nothing suspends between here and the end.
        if (alive.expired())
            co_return false;
        _accessToken = std::move(accessToken);
        _refreshToken = std::move(refreshToken);
        // Reads back the JSON text that _saveAuthState wrote under the same key. Text that does
        // not parse throws and ends in the handler below with false.
        if (userData)
            _currentUser = ApiUser::fromJson(Json::parse(userData->toStdString()), _now());
        if (tenantData)
            _currentTenant = ApiTenant::fromJson(Json::parse(tenantData->toStdString()), _now());
        if (!_accessToken)
            co_return false;
        // Who the user is stays out of the log: an e-mail address is personal data.
        AppLogger::i(_currentUser ? QStringLiteral("Auth restored from storage")
                                  : QStringLiteral("Auth restored from storage without user data"));
        co_return true;
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Failed to restore the session"), error);
        co_return false;
    }
}

QCoro::Task<AuthResult> AuthService::login(QString email, QString password)
{
    Json body = Json::object();
    body["email"] = toUtf8(email);
    body["password"] = toUtf8(password);
    co_return co_await _signIn(
        QStringLiteral("/api/v1/auth/login"), std::move(body), false, QStringLiteral("LOGIN_FAILED"));
}

QCoro::Task<AuthResult> AuthService::registerAccount(
    QString email, QString password, QString fullName, QString businessName, std::optional<QString> phone)
{
    Json body = Json::object();
    body["email"] = toUtf8(email);
    body["password"] = toUtf8(password);
    body["full_name"] = toUtf8(fullName);
    body["tenant_name"] = toUtf8(businessName);
    body["tenant_name_ar"] = nullptr;
    // The key is sent in either case, with JSON null when no phone number was given.
    body["phone"] = phone ? Json(toUtf8(*phone)) : Json();
    body["currency_code"] = toUtf8(QString(BookCurrency::defaultCode));
    co_return co_await _signIn(
        QStringLiteral("/api/v1/auth/register"), std::move(body), true, QStringLiteral("REGISTER_FAILED"));
}

// Both sign-in calls end here. `tokensNested` tells where the answer keeps its tokens: under
// "tokens" for a registration, at the top level for a log-in; "user" and "tenant" are at the top
// level in both. `failureCode` is used only when the HTTP call itself fails; an unreadable answer
// or a failed save gives "UNKNOWN".
QCoro::Task<AuthResult> AuthService::_signIn(QString path, Json body, bool tokensNested, QString failureCode)
{
    std::optional<HttpException> clientFailure;
    try {
        const HttpResponse response = co_await _client->post(path, std::move(body));
        const Json& answer = response.body;
        const ApiToken token = ApiToken::fromJson(tokensNested ? answer.at("tokens") : answer);
        if (token.accessToken.isEmpty()) {
            AppLogger::e(QStringLiteral("Sign-in answer without an access token"));
            co_return AuthResult::failure(
                QStringLiteral("INVALID_RESPONSE"), invalidAnswerMessage, ErrorMessages::forUser(answerWithoutToken()));
        }
        ApiUser user = ApiUser::fromJson(answer.at("user"), _now());
        ApiTenant tenant = ApiTenant::fromJson(answer.at("tenant"), _now());
        // Without a tenant id every later request would go out with an empty "X-Tenant-ID".
        if (tenant.id.isEmpty())
            throw std::invalid_argument("the answer names no tenant id");
        // Set only once token, user and tenant have all been read, so a broken answer leaves an
        // earlier session as it was.
        _accessToken = token.accessToken;
        _refreshToken = token.refreshToken;
        _currentUser = user;
        _currentTenant = tenant;
        // The session is already in memory when it is saved. If a write throws, it is dropped
        // again and the error goes on to the handlers below, so a sign-in reported as failed does
        // not leave isSignedIn-style checks on accessToken() answering yes.
        try {
            co_await _saveAuthState();
        } catch (...) {
            _clearSession();
            throw;
        }
        AppLogger::i(tokensNested ? QStringLiteral("Registration successful") : QStringLiteral("Login successful"));
        co_return AuthResult::success(std::move(user), std::move(tenant));
    } catch (const HttpException& error) {
        clientFailure = error;
    } catch (const std::exception& error) {
        AppLogger::e(tokensNested ? QStringLiteral("Registration failed unexpectedly")
                                  : QStringLiteral("Login failed unexpectedly"),
                     error);
        co_return AuthResult::failure(QStringLiteral("UNKNOWN"), unexpectedMessage, unexpectedMessageAr);
    }
    // The log and the result's message take the server's own words, while the Arabic text is made
    // from the kind of failure.
    const QString message = extractErrorMessage(*clientFailure);
    AppLogger::e(tokensNested ? QStringLiteral("Registration failed") : QStringLiteral("Login failed"), message);
    co_return AuthResult::failure(
        failureCode, message, ErrorMessages::forUser(failureOf(*clientFailure, Call::SignIn)));
}

QCoro::Task<> AuthService::_saveAuthState()
{
    if (_accessToken)
        co_await _store->write(QString::fromLatin1(accessTokenKey), *_accessToken);
    if (_refreshToken)
        co_await _store->write(QString::fromLatin1(refreshTokenKey), *_refreshToken);
    if (_currentUser)
        co_await _store->write(QString::fromLatin1(userDataKey), fromUtf8(_currentUser->toJson().dump()));
    if (_currentTenant)
        co_await _store->write(QString::fromLatin1(tenantDataKey), fromUtf8(_currentTenant->toJson().dump()));
}

// Clears memory only; the stored copy is removed by logout().
void AuthService::_clearSession()
{
    _accessToken.reset();
    _refreshToken.reset();
    _currentUser.reset();
    _currentTenant.reset();
}

QCoro::Task<> AuthService::logout()
{
    // Memory is cleared before the first await, so whatever runs while the store is still removing
    // keys already sees a signed-out service.
    _clearSession();
    try {
        for (const char* key : {accessTokenKey, refreshTokenKey, userDataKey, tenantDataKey})
            co_await _store->remove(QString::fromLatin1(key));
        AppLogger::i(QStringLiteral("Logged out"));
    } catch (const std::exception& error) {
        // The session is gone from memory; a store that refuses the removal only means the next start may
        // restore it, which the user can end by logging out again.
        AppLogger::e(QStringLiteral("Logout could not clear the stored session"), error);
    }
}

QCoro::Task<DeleteAccountResult> AuthService::deleteAccount()
{
    // Without a token in memory the call ends here and no request is sent.
    if (!_accessToken)
        co_return DeleteAccountResult::failure(QStringLiteral("Not authenticated"), QStringLiteral("غير مسجل الدخول"));

    std::optional<HttpException> clientFailure;
    try {
        const HttpResponse response = co_await _client->deleteResource(QStringLiteral("/api/v1/auth/me"));
        QString message = QStringLiteral("Account deleted");
        QString messageAr = QStringLiteral("تم حذف الحساب");
        // An empty answer counts as success and keeps the default texts. An answer that is neither
        // empty nor an object throws, and the session stays because logout() has not been reached.
        if (!response.body.is_null()) {
            if (!response.body.is_object())
                throw std::invalid_argument("the answer to the account deletion is not a JSON object");
            if (const auto found = response.body.find("message"); found != response.body.end() && found->is_string())
                message = jsonText(*found);
            if (const auto found = response.body.find("message_ar"); found != response.body.end() && found->is_string())
                messageAr = jsonText(*found);
        }
        // Only a confirmed deletion ends the session here. A store error during this log-out is
        // caught inside logout(), so the deletion is still reported as done.
        co_await logout();
        AppLogger::i(QStringLiteral("Account deleted"));
        co_return DeleteAccountResult::success(message, messageAr);
    } catch (const HttpException& error) {
        clientFailure = error;
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Account deletion failed unexpectedly"), error);
        co_return DeleteAccountResult::failure(unexpectedMessage, unexpectedMessageAr);
    }
    const QString message = extractErrorMessage(*clientFailure);
    AppLogger::e(QStringLiteral("Account deletion failed"), message);
    co_return DeleteAccountResult::failure(message, ErrorMessages::forUser(failureOf(*clientFailure, Call::Account)));
}

QCoro::Task<std::optional<QString>> AuthService::getAccessToken()
{
    // Before initialize() has run, this reads the token from the store and keeps it. User and
    // tenant are not loaded with it.
    if (!_accessToken)
        _accessToken = co_await _store->read(QString::fromLatin1(accessTokenKey));
    // A copy: QCoro 0.8 moves from an lvalue given to co_return, which would empty the held token.
    co_return std::optional<QString>(_accessToken);
}

QCoro::Task<bool> AuthService::tryRefreshToken()
{
    // The lambda is no coroutine itself; it only returns the member's task, so that task does not
    // depend on the lambda's capture staying alive.
    auto refreshOrSignOut = [this] { return _refreshOrSignOut(); };
    const bool refreshed = co_await _refreshFlight->run(refreshOrSignOut);
    co_return refreshed;
}

QCoro::Task<bool> AuthService::refreshAfterRejection(std::optional<QString> rejectedToken)
{
    // The request went out before a refresh that has finished since: the token it was refused for is gone
    // already, and a second refresh would only spend the new refresh token.
    if (!_refreshFlight->isRunning() && _accessToken && _accessToken != rejectedToken)
        co_return true;
    const bool refreshed = co_await tryRefreshToken();
    co_return refreshed;
}

QCoro::Task<bool> AuthService::_refreshOrSignOut()
{
    if (!_refreshToken)
        co_return false;
    try {
        co_await _refreshAccessToken();
        co_return true;
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Token refresh failed"), error);
    }
    co_await logout();
    co_return false;
}

QCoro::Task<> AuthService::_refreshAccessToken()
{
    if (!_refreshToken)
        throw std::runtime_error("No refresh token");
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/v1/auth/refresh");
    request.body = Json::object({{"refresh_token", toUtf8(*_refreshToken)}});
    request.flags.insert(refreshRequestFlag);
    const HttpResponse response = co_await _client->send(std::move(request));
    const ApiToken token = ApiToken::fromJson(response.body);
    // Stored, an empty token would send every later request unsigned.
    if (token.accessToken.isEmpty())
        throw answerWithoutToken();
    _accessToken = token.accessToken;
    _refreshToken = token.refreshToken;
    co_await _store->write(QString::fromLatin1(accessTokenKey), token.accessToken);
    co_await _store->write(QString::fromLatin1(refreshTokenKey), token.refreshToken);
}

QString AuthService::extractErrorMessage(const HttpException& failure)
{
    if (const auto& response = failure.response(); response && response->body.is_object()) {
        const Json& body = response->body;
        if (const auto detail = body.find("detail"); detail != body.end()) {
            // The server's own words reach the screen: their start only, whatever it sends.
            if (detail->is_array() && !detail->empty() && detail->front().is_object()
                && detail->front().contains("msg"))
                return ErrorMessages::bounded(jsonText(detail->front().at("msg")));
            return ErrorMessages::bounded(jsonText(*detail));
        }
    }
    return failure.message().isEmpty() ? QStringLiteral("Unknown error") : failure.message();
}

DataRefusal AuthService::failureOf(const HttpException& failure, Call call)
{
    const QString detail = extractErrorMessage(failure);
    return DataRefusal(kindOfFailure(failure, call), detail.toStdString());
}

} // namespace ledrovo
