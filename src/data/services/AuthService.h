#pragma once

#include "data/api/ApiTenant.h"
#include "data/api/ApiUser.h"
#include "data/services/AuthResult.h"
#include "data/services/TokenRefreshFlight.h"
#include "platform/http/HttpClient.h"
#include "platform/services/SecureStore.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ledrovo
{

// The client of the cloud account: log-in, registration, token refresh, account deletion, and the session
// (tokens, user, tenant) kept in memory and in the secure store so that the next start restores it.
// The root scope holds the program's one instance (authServiceProvider); it has its own HTTP client. UI thread
// only.
class AuthService
{
public:
    static constexpr const char* accessTokenKey = "ledrovee_access_token";
    static constexpr const char* refreshTokenKey = "ledrovee_refresh_token";
    static constexpr const char* userDataKey = "ledrovee_user_data";
    static constexpr const char* tenantDataKey = "ledrovee_tenant_data";

    // The time source; the injectable clock (Clock::now) when none is given.
    using Now = std::function<QDateTime()>;

    explicit AuthService(std::shared_ptr<SecureStore> store, HttpOptions httpOptions = {}, Now now = {});
    ~AuthService();
    AuthService(const AuthService&) = delete;
    AuthService& operator=(const AuthService&) = delete;

    // True when a stored session was found (an access token was stored). Never throws.
    QCoro::Task<bool> initialize();
    QCoro::Task<AuthResult> login(QString email, QString password);
    // `register` is a reserved word in C++; this is the registration of a new user with a new business.
    QCoro::Task<AuthResult> registerAccount(
        QString email, QString password, QString fullName, QString businessName, std::optional<QString> phone);
    // Forgets the session here; the server is not told. The device id stays.
    QCoro::Task<> logout();
    QCoro::Task<DeleteAccountResult> deleteAccount();
    QCoro::Task<std::optional<QString>> getAccessToken();
    // True when a new token pair was obtained; a refused refresh signs out. Never throws. Only one refresh runs
    // at a time: a call made while one runs waits for it and answers its outcome.
    QCoro::Task<bool> tryRefreshToken();
    // For a request refused with 401 that went out with `rejectedToken` (nothing when it carried none): true
    // when a newer access token is held to repeat it with. When a refresh has replaced the token since the
    // request went out, that token is used without a second refresh; otherwise as tryRefreshToken.
    QCoro::Task<bool> refreshAfterRejection(std::optional<QString> rejectedToken);

    const std::optional<QString>& accessToken() const { return _accessToken; }
    const std::optional<QString>& refreshToken() const { return _refreshToken; }
    const std::optional<ApiUser>& currentUser() const { return _currentUser; }
    const std::optional<ApiTenant>& currentTenant() const { return _currentTenant; }
    HttpClient& httpClient() { return *_client; }

    // The message of a failed call: the body's "detail" (or the first "msg" of a "detail" list), else the
    // client's own message, else "Unknown error".
    static QString extractErrorMessage(const HttpException& failure);
    // The token a request carried in its "Authorization" header, if any.
    static std::optional<QString> bearerTokenOf(const HttpRequest& request);
    // The Arabic text shown for an English (or server) message.
    static QString arabicErrorMessage(const QString& message);

private:
    friend class AuthServiceInterceptor;

    QCoro::Task<AuthResult> _signIn(QString path, Json body, bool tokensNested, QString failureCode);
    QCoro::Task<> _saveAuthState();
    QCoro::Task<> _refreshAccessToken();
    QCoro::Task<bool> _refreshOrSignOut();
    void _clearSession();

    std::shared_ptr<SecureStore> _store;
    Now _now;
    std::unique_ptr<HttpClient> _client;
    std::unique_ptr<TokenRefreshFlight> _refreshFlight;
    // Expires with the service, for the coroutines that outlive it.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
    std::optional<QString> _accessToken;
    std::optional<QString> _refreshToken;
    std::optional<ApiUser> _currentUser;
    std::optional<ApiTenant> _currentTenant;
};

} // namespace ledrovo
