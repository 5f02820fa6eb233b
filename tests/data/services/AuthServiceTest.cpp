/*
 * Checks the account service from registration to deletion, mostly against a local cloud server
 * process, and checks how its failures are worded. The fixture owns one server and one store per
 * test, and services are made over them as needed. A second service on the same store therefore
 * acts as a restarted program. Faults set on the server replace single answers, so a test sets
 * them after the steps that need real answers. The error-text cases need no server: they build the
 * failure by hand and call the static text functions.
 */
#include "data/services/AuthService.h"

#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace std::chrono_literals;
using testsupport::waitForTask;

const QString loginPath = QStringLiteral("/api/v1/auth/login");
const QString refreshPath = QStringLiteral("/api/v1/auth/refresh");
const QString tenantPath = QStringLiteral("/tenant");
const QString email = QStringLiteral("amna@example.com");
const QString password = QStringLiteral("secret123");

// The store belongs to the fixture and not to a service, so what is saved in it outlives the
// service that wrote it.
class AuthServiceTest : public ::testing::Test
{
protected:
    // One value sets both the connect and the receive limit. The default of 30 seconds keeps slow
    // runs from failing, and the timeout test passes a much shorter one.
    std::unique_ptr<AuthService> newService(std::chrono::milliseconds timeout = 30000ms)
    {
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        options.connectTimeout = timeout;
        options.receiveTimeout = timeout;
        return std::make_unique<AuthService>(store, options);
    }

    // Reads the store directly, past the service, so a test can compare what was saved with what
    // the service holds in memory.
    std::optional<QString> stored(const char* key) { return waitForTask(store->read(QString::fromLatin1(key))); }

    testsupport::CloudServerProcess server;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
};

// register → log in → restart restores the session → refresh → log out → log in → delete the account
TEST_F(AuthServiceTest, wholeSessionLifeAgainstTheServer)
{
    auto service = newService();
    const AuthResult registered = waitForTask(service->registerAccount(
        email, password, QStringLiteral("Amna"), QStringLiteral("Nile Trading"), std::nullopt));
    ASSERT_TRUE(registered.isSuccess) << registered.errorMessage.toStdString();
    EXPECT_EQ(registered.tenant->name, QStringLiteral("Nile Trading"));
    EXPECT_EQ(registered.tenant->currencyCode, QStringLiteral("SDG"));

    const AuthResult loggedIn = waitForTask(service->login(email, password));
    ASSERT_TRUE(loggedIn.isSuccess);
    EXPECT_EQ(loggedIn.user->email, email);
    EXPECT_EQ(stored(AuthService::accessTokenKey), service->accessToken());
    // The tenant is saved as JSON text and compared as text, so a change in how the tenant is
    // written out fails here too.
    EXPECT_EQ(stored(AuthService::tenantDataKey), fromUtf8(loggedIn.tenant->toJson().dump()));

    // A new service on the same store stands for a restart: it has no session of its own until
    // initialize() reads the saved one.
    auto restarted = newService();
    ASSERT_TRUE(waitForTask(restarted->initialize()));
    EXPECT_EQ(restarted->currentUser(), loggedIn.user);
    EXPECT_EQ(restarted->currentTenant(), loggedIn.tenant);

    // Copies are taken before the refresh, since the service replaces its own. Both must differ
    // afterwards: the server gives a new refresh token along with the new access token, and the
    // new one has to be saved or the next restart would hold the old one.
    const std::optional<QString> oldAccess = restarted->accessToken();
    const std::optional<QString> oldRefresh = restarted->refreshToken();
    ASSERT_TRUE(waitForTask(restarted->tryRefreshToken()));
    EXPECT_NE(restarted->accessToken(), oldAccess);
    EXPECT_NE(restarted->refreshToken(), oldRefresh);
    EXPECT_EQ(stored(AuthService::refreshTokenKey), restarted->refreshToken());
    // The refresh carries the refresh token in its body only.
    EXPECT_FALSE(server.lastHeaders(QStringLiteral("POST"), refreshPath).contains(QStringLiteral("authorization")));

    waitForTask(restarted->logout());
    EXPECT_EQ(restarted->accessToken(), std::nullopt);
    EXPECT_EQ(restarted->currentUser(), std::nullopt);
    for (const char* key : {AuthService::accessTokenKey,
                            AuthService::refreshTokenKey,
                            AuthService::userDataKey,
                            AuthService::tenantDataKey})
        EXPECT_EQ(stored(key), std::nullopt) << key;
    // A restart after log-out finds no saved token, so there is no session to restore.
    EXPECT_FALSE(waitForTask(newService()->initialize()));

    // The same service object can sign in again after a log-out. The log-in is needed here because
    // deleteAccount() refuses to run while signed out.
    ASSERT_TRUE(waitForTask(restarted->login(email, password)).isSuccess);
    const DeleteAccountResult deleted = waitForTask(restarted->deleteAccount());
    EXPECT_TRUE(deleted.isSuccess);
    EXPECT_EQ(deleted.messageAr, QStringLiteral("تم حذف الحساب"));
    EXPECT_EQ(restarted->accessToken(), std::nullopt);
    // These credentials worked a moment ago. That they fail now shows the account is gone on the
    // server and not just signed out here.
    EXPECT_FALSE(waitForTask(restarted->login(email, password)).isSuccess);
}

struct LoginFailureCase
{
    const char* name;
    const char* email;
    const char* password;
    const char* code;
    const char* messageAr;
};

// Takes the server and store from the fixture and adds only the parameter, so TEST_P can use
// newService() as the plain tests do.
class AuthServiceLoginFailure : public AuthServiceTest, public ::testing::WithParamInterface<LoginFailureCase>
{
};

TEST_P(AuthServiceLoginFailure, givesTheCodeAndArabicMessage)
{
    // The account is made through the server helper. Registering through the service would sign it
    // in, and the check for a missing access token below would then fail.
    server.registerAccount(email, password);
    const LoginFailureCase& failure = GetParam();
    auto service = newService();

    const AuthResult result
        = waitForTask(service->login(QString::fromUtf8(failure.email), QString::fromUtf8(failure.password)));

    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.errorCode, QString::fromUtf8(failure.code));
    EXPECT_EQ(result.errorMessageAr, QString::fromUtf8(failure.messageAr));
    EXPECT_EQ(service->accessToken(), std::nullopt);
}

// A wrong password and an unknown address give the same code and the same sentence, so the answer
// does not tell whether an address has an account.
INSTANTIATE_TEST_SUITE_P(Cases,
                         AuthServiceLoginFailure,
                         ::testing::Values(LoginFailureCase {"wrongPassword",
                                                             "amna@example.com",
                                                             "wrong-password",
                                                             "LOGIN_FAILED",
                                                             "البريد الإلكتروني أو كلمة المرور غير صحيحة"},
                                           LoginFailureCase {"unknownUser",
                                                             "nobody@example.com",
                                                             "secret123",
                                                             "LOGIN_FAILED",
                                                             "البريد الإلكتروني أو كلمة المرور غير صحيحة"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AuthServiceTest, serverDownAndTimeoutAreConnectionFailures)
{
    // The answer is held back for 5000 ms while the client waits 300 ms, so the client gives up
    // first.
    server.setFault(QStringLiteral("POST"), loginPath, std::nullopt, {}, 5000);
    const AuthResult timedOut = waitForTask(newService(300ms)->login(email, password));
    // A lost connection has the same code as a wrong password. Only the message tells the two
    // apart, so both are checked.
    EXPECT_EQ(timedOut.errorCode, QStringLiteral("LOGIN_FAILED"));
    EXPECT_EQ(timedOut.errorMessageAr, QStringLiteral("خطأ في الاتصال. تحقق من الإنترنت وحاول مرة أخرى"));

    // The service is made while the server still runs, because newService() asks it for its
    // address.
    auto service = newService();
    server.stop();
    const AuthResult down = waitForTask(service->login(email, password));
    EXPECT_EQ(down.errorCode, QStringLiteral("LOGIN_FAILED"));
    EXPECT_EQ(down.errorMessageAr, QStringLiteral("خطأ في الاتصال. تحقق من الإنترنت وحاول مرة أخرى"));
}

// A log-in answer with status 200, given as JSON text, that lacks something the service needs.
struct UnexpectedAnswerCase
{
    const char* name;
    const char* body;
};

class AuthServiceUnexpectedAnswer : public AuthServiceTest, public ::testing::WithParamInterface<UnexpectedAnswerCase>
{
};

// A log-in answer the program cannot use is a failed sign-in, and nothing of it is kept.
TEST_P(AuthServiceUnexpectedAnswer, isAnUnknownFailureThatKeepsNothing)
{
    // An empty text does not parse to an object, so the noBody row reaches the server as a null
    // value. The other rows are sent as the objects they spell out.
    const QJsonDocument body = QJsonDocument::fromJson(GetParam().body);
    server.setFault(QStringLiteral("POST"), loginPath, 200, body.isObject() ? QJsonValue(body.object()) : QJsonValue());
    auto service = newService();

    const AuthResult result = waitForTask(service->login(email, password));

    EXPECT_EQ(result.errorCode, QStringLiteral("UNKNOWN"));
    EXPECT_EQ(result.errorMessage, QStringLiteral("An unexpected error occurred"));
    EXPECT_EQ(result.errorMessageAr, QStringLiteral("حدث خطأ غير متوقع"));
    EXPECT_EQ(service->accessToken(), std::nullopt);
    EXPECT_EQ(service->currentTenant(), std::nullopt);
    // The whole store is checked and not just the token key, so a half-saved session of any shape
    // fails.
    EXPECT_TRUE(store->entries().isEmpty());
}

// The first four rows carry an access token next to the broken part. A service that saved the
// token before it had checked the user and the tenant would fail the checks for an empty store and
// a missing token.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AuthServiceUnexpectedAnswer,
    ::testing::Values(
        UnexpectedAnswerCase {"noUser", R"({"access_token":"a","refresh_token":"r","tenant":{"id":"t1"}})"},
        UnexpectedAnswerCase {"tenantWithoutId", R"({"access_token":"a","refresh_token":"r","user":{},"tenant":{}})"},
        UnexpectedAnswerCase {"emptyTenantId",
                              R"({"access_token":"a","refresh_token":"r","user":{},"tenant":{"id":""}})"},
        UnexpectedAnswerCase {"userOfWrongShape", R"({"access_token":"a","user":[],"tenant":{"id":"t1"}})"},
        UnexpectedAnswerCase {"noBody", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// One failed request as the HTTP client would report it, with the English text taken from it and
// the Arabic sentence that text maps to.
struct ErrorBodyCase
{
    const char* name;
    int status; // 0: no response
    const char* body;
    const char* message;
    const char* messageAr;
};

class AuthServiceErrorText : public ::testing::TestWithParam<ErrorBodyCase>
{
};

TEST_P(AuthServiceErrorText, takesTheMessageFromTheBodyAndMapsItToArabic)
{
    const ErrorBodyCase& row = GetParam();
    // Stays empty for status 0, the way a request that never got an answer is reported.
    std::optional<HttpResponse> response;
    if (row.status != 0) {
        response.emplace();
        response->statusCode = row.status;
        // With the last argument false, bad JSON gives a discarded value instead of an exception.
        // The raw text is then kept as a JSON string, so "Service Unavailable" is a body that is
        // neither an object nor empty.
        response->body = Json::parse(row.body, nullptr, false);
        if (response->body.is_discarded())
            response->body = Json(row.body);
    }
    const HttpFailureKind kind = row.status != 0 ? HttpFailureKind::BadResponse : HttpFailureKind::ConnectionError;
    // This is the text to fall back on when the body has no detail: status 500 with
    // {"error":"boom"} comes out as "The server answered with status 500".
    const QString clientMessage = row.status != 0 ? QStringLiteral("The server answered with status %1").arg(row.status)
                                                  : QStringLiteral("Connection error: Connection refused");
    const HttpException failure(kind, clientMessage, HttpRequest {}, response);

    const QString message = AuthService::extractErrorMessage(failure);

    EXPECT_EQ(message, QString::fromUtf8(row.message));
    // The Arabic sentence is chosen from the English message alone; the status and the kind of
    // failure are not passed in.
    EXPECT_EQ(AuthService::arabicErrorMessage(message), QString::fromUtf8(row.messageAr));
}

// A detail that is text is taken as it is, and from a list the first msg is taken. Any other
// detail is written out as JSON: [1,2] gives "[1,2]" and the number 500 gives "500". That last row
// has status 400 and still maps to the server-error sentence, because the mapping sees only the
// text. The rule on 8 characters has its own sentence and must win over the general one for
// passwords, which "Password too weak" gets.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AuthServiceErrorText,
    ::testing::Values(
        ErrorBodyCase {"detailText",
                       400,
                       R"({"detail":"Email already registered"})",
                       "Email already registered",
                       "البريد الإلكتروني مسجل مسبقاً. جرب تسجيل الدخول بدلاً من ذلك"},
        ErrorBodyCase {"emailAlreadyExists",
                       409,
                       R"({"detail":"A user with this email already exists"})",
                       "A user with this email already exists",
                       "البريد الإلكتروني مسجل مسبقاً. جرب تسجيل الدخول بدلاً من ذلك"},
        ErrorBodyCase {"invalidCredentials",
                       401,
                       R"({"detail":"Invalid credentials"})",
                       "Invalid credentials",
                       "البريد الإلكتروني أو كلمة المرور غير صحيحة"},
        ErrorBodyCase {"detailListFirstMsg",
                       422,
                       R"({"detail":[{"msg":"Password must be at least 8 characters"},{"msg":"second"}]})",
                       "Password must be at least 8 characters",
                       "كلمة المرور يجب أن تكون 8 أحرف على الأقل"},
        ErrorBodyCase {"otherPasswordText",
                       422,
                       R"({"detail":"Password too weak"})",
                       "Password too weak",
                       "كلمة المرور غير صالحة"},
        ErrorBodyCase {"detailListWithoutMsg", 422, R"({"detail":[1,2]})", "[1,2]", "فشلت العملية. حاول مرة أخرى"},
        ErrorBodyCase {"detailNumber", 400, R"({"detail":500})", "500", "خطأ في الخادم. حاول مرة أخرى لاحقاً"},
        ErrorBodyCase {"bodyWithoutDetail",
                       500,
                       R"({"error":"boom"})",
                       "The server answered with status 500",
                       "خطأ في الخادم. حاول مرة أخرى لاحقاً"},
        ErrorBodyCase {"plainTextBody",
                       503,
                       "Service Unavailable",
                       "The server answered with status 503",
                       "خطأ في الخادم. حاول مرة أخرى لاحقاً"},
        ErrorBodyCase {"noResponse",
                       0,
                       "",
                       "Connection error: Connection refused",
                       "خطأ في الاتصال. تحقق من الإنترنت وحاول مرة أخرى"},
        ErrorBodyCase {
            "somethingElse", 418, R"({"detail":"I am a teapot"})", "I am a teapot", "فشلت العملية. حاول مرة أخرى"}),
    [](const auto& row) { return std::string(row.param.name); });

// An access token alone counts as a session. Callers must therefore expect initialize() to return
// true while currentUser() is empty.
TEST_F(AuthServiceTest, storedTokenWithoutUserRestoresWithNoUserHeld)
{
    waitForTask(store->write(QString::fromLatin1(AuthService::accessTokenKey), QStringLiteral("access")));
    auto service = newService();

    EXPECT_TRUE(waitForTask(service->initialize()));
    EXPECT_EQ(service->currentUser(), std::nullopt);
}

// A user that is missing is accepted, but one that is saved and cannot be parsed is not:
// initialize() returns false and lets no exception out.
TEST_F(AuthServiceTest, unreadableStoredUserIsNoSession)
{
    waitForTask(store->write(QString::fromLatin1(AuthService::accessTokenKey), QStringLiteral("access")));
    waitForTask(store->write(QString::fromLatin1(AuthService::userDataKey), QStringLiteral("[not an object")));

    EXPECT_FALSE(waitForTask(newService()->initialize()));
}

// The refusal is made before any request, so the count of DELETE calls stays at zero and the
// message is the service's own.
TEST_F(AuthServiceTest, deleteAccountWhileSignedOutSendsNothing)
{
    const DeleteAccountResult result = waitForTask(newService()->deleteAccount());

    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.message, QStringLiteral("Not authenticated"));
    EXPECT_EQ(result.messageAr, QStringLiteral("غير مسجل الدخول"));
    EXPECT_EQ(server.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/v1/auth/me")), 0);
}

// A 401 to the refresh ends the session in memory and in the store. If the saved token stayed, the
// next start would restore a session the server has already refused.
TEST_F(AuthServiceTest, refusedRefreshSignsOut)
{
    auto service = newService();
    ASSERT_TRUE(waitForTask(service->registerAccount(
                                email, password, QStringLiteral("Amna"), QStringLiteral("Shop"), std::nullopt))
                    .isSuccess);
    // Set after the registration, which needs the server's own answer and leaves the service
    // signed in with a refresh token to send.
    server.setFault(
        QStringLiteral("POST"), refreshPath, 401, QJsonObject {{QStringLiteral("detail"), QStringLiteral("no")}});

    EXPECT_FALSE(waitForTask(service->tryRefreshToken()));
    EXPECT_EQ(service->accessToken(), std::nullopt);
    EXPECT_EQ(stored(AuthService::accessTokenKey), std::nullopt);
}

// The service's own client: an expired token on one of its calls is refreshed once and the call repeated.
TEST_F(AuthServiceTest, ownClientRefreshesOnceOn401AndRepeats)
{
    auto service = newService();
    ASSERT_TRUE(waitForTask(service->registerAccount(
                                email, password, QStringLiteral("Amna"), QStringLiteral("Shop"), std::nullopt))
                    .isSuccess);
    // The access token is now refused while the refresh token still works. Clearing the request
    // log afterwards lets the counts below start at zero.
    server.expireAccessTokens();
    server.resetRequestLog();

    const DeleteAccountResult deleted = waitForTask(service->deleteAccount());

    EXPECT_TRUE(deleted.isSuccess) << deleted.message.toStdString();
    // The calls run as DELETE refused with 401, POST to refresh, then DELETE with the new token.
    // That makes one refresh and two deletes; a higher count would mean the client keeps retrying.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), refreshPath), 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/v1/auth/me")), 2);
}

} // namespace
} // namespace ledrovo
