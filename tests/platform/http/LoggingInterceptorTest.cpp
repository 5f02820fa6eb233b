/*
 * Sends requests through an HttpClient that has a LoggingInterceptor, with local test servers
 * answering, and inspects the lines the interceptor hands to its sink. Each sink appends to a
 * QStringList, so a test can check which values were masked, how much of a body was kept and how
 * many lines were written. The tests also check what the caller and the next interceptor receive,
 * because logging must not alter an answer or a failure. The text rules for a body are checked
 * directly on bodyPrefix, without a server.
 */
#include "platform/http/LoggingInterceptor.h"

#include "platform/http/HttpClient.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/HostileServer.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

TEST(LoggingInterceptorTest, noLineCarriesAPasswordATokenOrTheAuthorizationHeader)
{
    testsupport::CloudServerProcess server;
    QStringList lines;
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    // The sink holds `lines` by reference, so the list is declared before the client and outlives
    // the interceptor the client keeps.
    client.addInterceptor(std::make_shared<LoggingInterceptor>([&lines](const QString& line) { lines << line; }));

    const QString password = QStringLiteral("hunter2-secret");
    HttpRequest registration;
    registration.method = "POST";
    registration.path = QStringLiteral("/api/v1/auth/register");
    // Gives the header a value that can be searched for later; without it the check on the masked
    // header would have nothing to find.
    registration.headers.set("Authorization", "Bearer old-access-token");
    registration.body = Json::object({{"email", "amna@example.com"},
                                      {"password", password.toStdString()},
                                      {"full_name", "Amna"},
                                      {"tenant_name", "Shop"}});
    const HttpResponse response = testsupport::waitForTask(client.send(registration));
    // The server chooses the tokens while the test runs, so they are read from the parsed answer.
    // `at` throws when a key is absent, which ends the test before the checks on the log.
    const std::string accessToken = response.body.at("tokens").at("access_token");
    const std::string refreshToken = response.body.at("tokens").at("refresh_token");

    // A refused request takes the error path, so a token sent in a request body is covered there
    // as well as on the successful path above.
    HttpRequest refresh;
    refresh.method = "POST";
    refresh.path = QStringLiteral("/api/v1/auth/refresh");
    refresh.body = Json::object({{"refresh_token", "not-a-valid-token"}});
    EXPECT_THROW(testsupport::waitForTask(client.send(refresh)), HttpException);

    // Two exchanges give at least a request line and an outcome line each. The test stops here if
    // they are missing, since an empty log would pass all the "does not contain" checks below.
    ASSERT_GE(lines.size(), 4);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(password));
    EXPECT_FALSE(all.contains(QString::fromStdString(accessToken)));
    EXPECT_FALSE(all.contains(QString::fromStdString(refreshToken)));
    EXPECT_FALSE(all.contains(QStringLiteral("old-access-token")));
    EXPECT_FALSE(all.contains(QStringLiteral("not-a-valid-token")));
    // What is not secret is still there to read.
    EXPECT_TRUE(all.contains(QStringLiteral("amna@example.com")));
    EXPECT_TRUE(all.contains(QStringLiteral("Authorization: <redacted>")));
    // Masking goes by the exact key: `token_type` has "token" in its name, yet its value must stay
    // readable.
    EXPECT_TRUE(all.contains(QStringLiteral("\"token_type\":\"bearer\""))) << all.toStdString();
}

// An answer of megabytes is logged by its start: one such line would hold the program up while it is written.
TEST(LoggingInterceptorTest, aHugeAnswerIsLoggedByItsStart)
{
    testsupport::HostileServer server;
    // The body is 5,242,880 letters plus 11 bytes of JSON around them.
    const QByteArray huge = R"({"name":")" + QByteArray(5 * 1024 * 1024, 'x') + R"("})";
    server.answerRoute(QStringLiteral("GET /api/v1/contacts"), testsupport::HostileServer::json(200, huge));
    QStringList lines;
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    client.addInterceptor(std::make_shared<LoggingInterceptor>([&lines](const QString& line) { lines << line; }));

    const HttpResponse response = testsupport::waitForTask(client.get(QStringLiteral("/api/v1/contacts")));

    // Only the log line is shortened; the caller still gets every byte.
    EXPECT_EQ(response.rawBody.size(), huge.size());
    // One line for the request and one for the answer, so `last()` below is the answer's line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_LT(lines.last().size(), 10000);
    // A shortened body ends with its full size, in the form "… (N bytes)".
    EXPECT_TRUE(lines.last().contains(QStringLiteral("bytes)")));
}

// "خطأ في الخادم" in windows-1256, as an Arabic server's error page comes.
const QByteArray arabicPageIn1256 = "<html><body>\xCE\xD8\xC3 \xDD\xED \xC7\xE1\xCE\xC7\xCF\xE3</body></html>";

// The parameter is the HTTP status the server sends with the page.
class LoggedErrorPage : public ::testing::TestWithParam<int>
{
};

// A page that is not UTF-8 is an HTTP error like any other, with the logging first in the chain: it logs the
// page's bytes escaped, and the status reaches the interceptors after it (a 401's refresh among them).
TEST_P(LoggedErrorPage, staysTheHttpErrorItIs)
{
    testsupport::HostileServer server;
    server.answerRoute(QStringLiteral("POST /api/v1/contacts"),
                       testsupport::HostileServer::page(GetParam(), arabicPageIn1256));
    QStringList lines;
    QStringList seenByNext;
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    client.addInterceptor(std::make_shared<LoggingInterceptor>([&lines](const QString& line) { lines << line; }));
    // Stands after the logging interceptor and notes the status of each error that reaches it, or
    // 0 for an error without one. Returning nullopt supplies no answer in the error's place, so
    // the exception still goes on to the caller.
    class Next : public HttpInterceptor
    {
    public:
        explicit Next(QStringList& seen)
            : _seen(seen)
        {
        }
        QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient&) override
        {
            _seen << QString::number(error.statusCode().value_or(0));
            co_return std::nullopt;
        }

    private:
        QStringList& _seen;
    };
    client.addInterceptor(std::make_shared<Next>(seenByNext));

    // Stays empty when nothing is thrown, so the assertion after the try block catches an
    // unexpected success before `failure` is dereferenced.
    std::optional<HttpException> failure;
    try {
        testsupport::waitForTask(client.post(QStringLiteral("/api/v1/contacts"), Json::object({{"name", "Amna"}})));
    } catch (const HttpException& error) {
        failure = error;
    }

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpFailureKind::BadResponse);
    EXPECT_EQ(failure->statusCode(), GetParam());
    // `rawBody` keeps the windows-1256 bytes as they came, while `body` holds a text form of them.
    EXPECT_EQ(failure->response()->rawBody, arabicPageIn1256);
    // The text kept for callers is UTF-8 that can be written out again.
    EXPECT_NO_THROW(failure->response()->body.dump());
    // Exactly one entry: the error reached the next interceptor once, with its status intact.
    EXPECT_EQ(seenByNext, QStringList {QString::number(GetParam())});
    ASSERT_EQ(lines.size(), 2);
    // The doubled backslashes in the literal are single ones in the line: byte 0xCE is logged as
    // the four characters \xCE.
    EXPECT_TRUE(lines.last().contains(QStringLiteral("<html><body>\\xCE\\xD8\\xC3 \\xDD\\xED")))
        << lines.last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Statuses, LoggedErrorPage, ::testing::Values(401, 502));

struct PrefixCase
{
    const char* name;
    QByteArray body;
    // Counted in bytes, not letters: "ab" and one Arabic letter make 4 bytes, so a limit of 3
    // falls inside the letter and the whole letter is dropped.
    qsizetype limit;
    const char* logged;
};

class BodyPrefix : public ::testing::TestWithParam<PrefixCase>
{
};

TEST_P(BodyPrefix, isOneLineWithoutSecrets)
{
    EXPECT_EQ(LoggingInterceptor::bodyPrefix(GetParam().body, GetParam().limit), QString::fromUtf8(GetParam().logged));
}

// In tokenCutByTheLimit the body has 31 bytes and the limit of 22 keeps 17 up to the token's
// opening quote plus "abcde". That unfinished string must be masked too, and the mask brings its
// own closing quote. In nestedTokensMasked the value `d\"ef` shows that an escaped quote does not
// end a secret. A null secret stays null, while a secret holding an object is replaced whole.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    BodyPrefix,
    ::testing::Values(
        PrefixCase {"utf8AsItStands", "{\"name\":\"\xD8\xA2\xD9\x85\xD9\x86\xD8\xA9\"}", 100, "{\"name\":\"آمنة\"}"},
        PrefixCase {"controlCharactersEscaped", "a\nb\r\tc\x01", 100, "a\\nb\\r\\tc\\x01"},
        PrefixCase {"nestedTokensMasked",
                    R"({"tokens":{"access_token":"abc","refresh_token" : "d\"ef"},"token_type":"bearer"})",
                    200,
                    R"({"tokens":{"access_token":"<redacted>","refresh_token" : "<redacted>"},"token_type":"bearer"})"},
        PrefixCase {"tokenCutByTheLimit",
                    R"({"access_token":"abcdefghijkl"})",
                    22,
                    R"({"access_token":"<redacted>"… (31 bytes))"},
        PrefixCase {"nullSecretKept",
                    R"({"password":null,"secret":{"a":"b"},"n":1})",
                    100,
                    R"({"password":null,"secret":"<redacted>","n":1})"},
        PrefixCase {"letterNotSplitAtTheLimit", "ab\xD8\xA2", 3, "ab… (4 bytes)"}),
    [](const auto& row) { return std::string(row.param.name); });

// With its level off the interceptor does nothing at all: no line is even built.
TEST(LoggingInterceptorTest, writesNothingWhileItsLevelIsOff)
{
    testsupport::HostileServer server;
    server.answerRoute(QStringLiteral("GET /api/v1/contacts"), testsupport::HostileServer::page(502, arabicPageIn1256));
    QStringList lines;
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    // The second argument tells whether the level is on. The 502 answer below would otherwise
    // produce both a request line and an error line.
    client.addInterceptor(
        std::make_shared<LoggingInterceptor>([&lines](const QString& line) { lines << line; }, [] { return false; }));

    EXPECT_THROW(testsupport::waitForTask(client.get(QStringLiteral("/api/v1/contacts"))), HttpException);
    EXPECT_TRUE(lines.isEmpty());
}

} // namespace
} // namespace ledrovo
