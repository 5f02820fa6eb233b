/*
 * Drives HttpClient against test servers and checks how calls end, either with a decoded answer or
 * with an HttpException of a given kind. Tests on the HttpClientTest fixture use its
 * CloudServerProcess, while redirects and trickled, oversized, long or cut answers are scripted
 * route by route on a HostileServer. A call is a coroutine task, so waitForTask, called directly
 * or through failureOf, runs it to its end before the result is checked. Accounts, faults and
 * routes have to be in place before the call that meets them.
 */
#include "platform/http/HttpClient.h"

#include "support/PeakMemory.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/HostileServer.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace ledrovo
{
namespace
{

using namespace std::chrono_literals;
using testsupport::CloudServerProcess;

// The route the fixture's tests post to. Without a matching account it answers 401, which gives a
// test an error status with no setup.
const QString loginPath = QStringLiteral("/api/v1/auth/login");

// No test registers this account, so a login with it is refused.
Json credentials()
{
    return Json::object({{"email", "nobody@example.com"}, {"password", "whatever1"}});
}

// Runs a call and answers the failure it ends with (or nothing when it succeeded).
std::optional<HttpException> failureOf(QCoro::Task<HttpResponse> call)
{
    // Only HttpException becomes a value. Any other exception leaves the function, so an
    // unexpected error is not mistaken for the failure under test.
    try {
        // The task is moved in, so a test that holds a task gives it up here and must not use it
        // afterwards.
        testsupport::waitForTask(std::move(call));
    } catch (const HttpException& error) {
        return error;
    }
    return std::nullopt;
}

// A listening socket whose accept queue is full, so a new connection never completes: the kernel drops its SYNs.
class UnansweredPort
{
public:
    UnansweredPort()
    {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the kernel for any free one. getsockname later writes the chosen
        // port back into this struct, which then serves as the target of the fillers.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 0);
        // Tells getsockname how much room the struct has; the call needs it filled in beforehand.
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // A backlog of 0 can still let a connection through on Linux, so several are tried to fill
        // the queue. The sockets are non-blocking because a connect that gets no reply would
        // otherwise hold up the constructor.
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            _fillers.push_back(filler);
        }
    }
    // The object owns the listener and the fillers, so it has to outlive the call aimed at its
    // port.
    ~UnansweredPort()
    {
        for (const int filler : _fillers)
            ::close(filler);
        ::close(_listener);
    }
    quint16 port() const { return _port; }

private:
    int _listener = -1;
    quint16 _port = 0;
    std::vector<int> _fillers;
};

// GoogleTest makes a new fixture object for each test, so accounts, faults and request counts are
// set on a server object of that test alone.
class HttpClientTest : public ::testing::Test
{
protected:
    // One value sets both the connect and the receive limit. The default of 30 seconds is for
    // tests that are not about time; the total time and size limits stay at their defaults.
    HttpOptions options(std::chrono::milliseconds timeout = 30000ms) const
    {
        HttpOptions result;
        result.baseUrl = server.baseUrl();
        result.connectTimeout = timeout;
        result.receiveTimeout = timeout;
        return result;
    }

    CloudServerProcess server;
};

TEST_F(HttpClientTest, sendsJsonHeadersAndKeepsTheErrorStatusAndBody)
{
    HttpClient client(options());

    const auto failure = failureOf(client.post(loginPath, credentials()));

    ASSERT_TRUE(failure);
    // A 401 is an answer, not a transport failure, so the exception still carries the response and
    // its decoded body.
    EXPECT_EQ(failure->kind(), HttpFailureKind::BadResponse);
    EXPECT_EQ(failure->statusCode(), 401);
    EXPECT_EQ(failure->response()->body.at("detail"), "Invalid email or password");
    // Read back from the server, so this checks what arrived and not what the client meant to
    // send.
    const QJsonObject headers = server.lastHeaders(QStringLiteral("POST"), loginPath);
    EXPECT_EQ(headers.value(QStringLiteral("content-type")).toString(), QStringLiteral("application/json"));
    EXPECT_EQ(headers.value(QStringLiteral("accept")).toString(), QStringLiteral("application/json"));
}

TEST_F(HttpClientTest, decodesASuccessfulJsonAnswer)
{
    // Without this the login below would end in 401. The password sent has to be the one
    // registerAccount sets, as it is not passed here.
    server.registerAccount(QStringLiteral("amna@example.com"));
    HttpClient client(options());

    const HttpResponse response = testsupport::waitForTask(
        client.post(loginPath, Json::object({{"email", "amna@example.com"}, {"password", "secret123"}})));

    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body.at("user").at("email"), "amna@example.com");
}

TEST_F(HttpClientTest, keepsAnErrorBodyThatIsNotJsonAsText)
{
    // Replaces the route's own answer with a status and a text that does not parse as JSON.
    server.setFault(QStringLiteral("POST"), loginPath, 502, QStringLiteral("Bad gateway"));
    HttpClient client(options());

    const auto failure = failureOf(client.post(loginPath, credentials()));

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpFailureKind::BadResponse);
    EXPECT_EQ(failure->statusCode(), 502);
    // The text is kept as a JSON string value, so the body can be read in the same way as a
    // decoded one.
    EXPECT_EQ(failure->response()->body, Json("Bad gateway"));
}

// A caller is told once its request has gone out, while the server is still working on the answer.
TEST_F(HttpClientTest, tellsTheCallerOnceTheRequestIsOutBeforeItsAnswer)
{
    // No status and no text are given, so the route still answers its own 401, as checked below,
    // only 1500 ms later.
    server.setFault(QStringLiteral("POST"), loginPath, std::nullopt, {}, 1500);
    HttpClient client(options());
    // The callback holds this by reference, so it must live until the call has ended.
    int sentCount = 0;
    HttpRequest request;
    request.method = "POST";
    request.path = loginPath;
    request.body = credentials();
    request.whenSent = [&sentCount] { ++sentCount; };

    // The task is kept instead of being waited for, so the test can look at it between the sending
    // and the answer.
    QCoro::Task<HttpResponse> call = client.send(std::move(request));

    // The wait ends before the 1500 ms delay does. If the callback has run by then, the answer
    // cannot be in yet, and the call must still be open.
    ASSERT_TRUE(testsupport::waitUntil([&sentCount] { return sentCount > 0; }, 1200));
    EXPECT_FALSE(call.isReady());
    const auto failure = failureOf(std::move(call));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    // Checked again after the end, because the arrival of the answer must not report the request a
    // second time.
    EXPECT_EQ(sentCount, 1);
}

TEST_F(HttpClientTest, serverDownIsAConnectionError)
{
    HttpClient client(options());
    // Stopped only after options() has read the address, so the client aims at a port where the
    // server no longer listens.
    server.stop();
    bool isSent = false;
    HttpRequest request;
    request.method = "POST";
    request.path = loginPath;
    request.body = credentials();
    request.whenSent = [&isSent] { isSent = true; };

    const auto failure = failureOf(client.send(std::move(request)));

    ASSERT_TRUE(failure);
    // The request never went out, so whenSent must stay silent; a caller may take it as the sign
    // that the server could have seen the request.
    EXPECT_FALSE(isSent);
    EXPECT_EQ(failure->kind(), HttpFailureKind::ConnectionError);
    EXPECT_FALSE(failure->response());
    EXPECT_TRUE(failure->message().toLower().contains(QStringLiteral("connection")));
}

TEST_F(HttpClientTest, slowAnswerIsAReceiveTimeout)
{
    // The answer is held for 5000 ms while the client waits 300 ms. Ending below 4000 ms shows
    // that the limit ended the call and not the answer, with room for a slow machine.
    server.setFault(QStringLiteral("POST"), loginPath, std::nullopt, {}, 5000);
    HttpClient client(options(300ms));
    QElapsedTimer elapsed;
    elapsed.start();

    const auto failure = failureOf(client.post(loginPath, credentials()));

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpFailureKind::ReceiveTimeout);
    EXPECT_TRUE(failure->message().toLower().contains(QStringLiteral("timeout")));
    EXPECT_LT(elapsed.elapsed(), 4000);
}

TEST_F(HttpClientTest, unansweredConnectionIsAConnectionTimeout)
{
    UnansweredPort port;
    // Both limits are 300 ms, but the connection never completes, so the connect limit has to be
    // the one reported.
    HttpOptions unanswered = options(300ms);
    unanswered.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port.port()));
    HttpClient client(unanswered);

    const auto failure = failureOf(client.post(loginPath, credentials()));

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpFailureKind::ConnectionTimeout);
}

struct RedirectCase
{
    const char* name;
    int status;
    // True points the redirect at a second server, false back at the one that sent it.
    bool toAnotherHost;
};

class HttpClientRedirect : public ::testing::TestWithParam<RedirectCase>
{
};

// A redirect is never followed: the signed-in headers and the body would go wherever it points, and that
// place's answer would be taken as the server's.
TEST_P(HttpClientRedirect, isAFailureThatSendsNothingOn)
{
    testsupport::HostileServer server;
    testsupport::HostileServer elsewhere;
    // The target answers 200 on both servers. A client that followed the redirect would therefore
    // succeed, and failureOf would return nothing.
    elsewhere.answerRoute(QStringLiteral("POST /api/v1/sync/pull"), testsupport::HostileServer::json(200, "{}"));
    server.answerRoute(QStringLiteral("POST /api/v1/sync/pull"), testsupport::HostileServer::json(200, "{}"));
    const QUrl home = GetParam().toAnotherHost ? elsewhere.baseUrl() : server.baseUrl();
    server.answerRoute(QStringLiteral("POST /api/v1/redirected"),
                       testsupport::HostileServer::redirect(GetParam().status,
                                                            home.resolved(QUrl(QStringLiteral("/api/v1/sync/pull")))));
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/v1/redirected");
    request.body = Json::object({{"since_version", 0}});
    // Headers of a signed-in caller, which must not travel to the redirect's target.
    request.headers.set("Authorization", "Bearer secret-token");
    request.headers.set("X-Tenant-ID", "tenant-1");

    const auto failure = failureOf(client.send(std::move(request)));

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpFailureKind::BadResponse);
    EXPECT_EQ(failure->statusCode(), GetParam().status);
    EXPECT_TRUE(failure->message().contains(QStringLiteral("redirect"))) << failure->message().toStdString();
    // The full list of requests is compared, which also catches a redirect followed back to the
    // same server, where the other server would see nothing.
    EXPECT_EQ(server.requests(), QStringList {QStringLiteral("POST /api/v1/redirected")});
    EXPECT_TRUE(elsewhere.received().isEmpty());
}

// Clients often turn a POST into a GET on 301 and 302, while 307 and 308 ask for the same method
// and body again, so both kinds are covered.
INSTANTIATE_TEST_SUITE_P(Cases,
                         HttpClientRedirect,
                         ::testing::Values(RedirectCase {"movedElsewhere", 301, true},
                                           RedirectCase {"foundElsewhere", 302, true},
                                           RedirectCase {"temporaryElsewhere", 307, true},
                                           RedirectCase {"permanentElsewhere", 308, true},
                                           RedirectCase {"foundOnTheSameServer", 302, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A server that sends a byte now and then never lets the receive time-out run out; the total time-out ends
// the call.
TEST(HttpClientDeadline, aTrickledAnswerEndsAtTheTotalTimeOut)
{
    testsupport::HostileServer server;
    testsupport::HostileServer::Answer trickled = testsupport::HostileServer::json(200, QByteArray(4000, '1'));
    // At a byte every 20 ms, 4000 bytes would take 80 seconds. Each gap is far below the receive
    // limit of 2000 ms, so only the total limit of 500 ms can end the call.
    trickled.trickleInterval = 20ms;
    server.answerRoute(QStringLiteral("GET /slow"), trickled);
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    options.receiveTimeout = 2000ms;
    options.totalTimeout = 500ms;
    HttpClient client(options);

    const auto failure = failureOf(client.get(QStringLiteral("/slow")));

    ASSERT_TRUE(failure);
    // The total limit reports the same kind as the receive limit, so the message is what tells the
    // two apart here.
    EXPECT_EQ(failure->kind(), HttpFailureKind::ReceiveTimeout);
    EXPECT_TRUE(failure->message().contains(QStringLiteral("Request timeout"))) << failure->message().toStdString();
}

// Records the order in which the hooks ran.
class RecordingInterceptor : public HttpInterceptor
{
public:
    // The log is held by reference and shared between recorders, so it must outlive the client
    // that keeps them.
    RecordingInterceptor(QString name, QStringList& log)
        : _name(std::move(name))
        , _log(log)
    {
    }

    // Returning nullopt answers nothing, so the request goes on to the next interceptor and then
    // out.
    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest&) override
    {
        _log << _name + QStringLiteral(".request");
        co_return std::nullopt;
    }
    QCoro::Task<> onResponse(HttpResponse&) override
    {
        _log << _name + QStringLiteral(".response");
        co_return;
    }
    // Returning nullopt leaves the failure unresolved: the next interceptor is asked, and the
    // caller gets the error if none resolves it.
    QCoro::Task<std::optional<HttpResponse>> onError(const HttpException&, HttpClient&) override
    {
        _log << _name + QStringLiteral(".error");
        co_return std::nullopt;
    }

private:
    QString _name;
    QStringList& _log;
};

// Answers every request itself, so nothing goes out.
class AnsweringInterceptor : public HttpInterceptor
{
public:
    // A response returned here, in place of nullopt, becomes the result of the call.
    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request) override
    {
        HttpResponse response;
        response.statusCode = 200;
        response.body = Json::object({{"answered", "locally"}});
        response.request = request;
        co_return response;
    }
};

// Repeats a failed call once with other credentials.
class RepeatingInterceptor : public HttpInterceptor
{
public:
    QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient& client) override
    {
        // The repeated call goes through the same client and so comes back to this interceptor if
        // it fails. The flag travels with the request and ends the chain there; without it a
        // lasting failure would be repeated without end.
        if (error.request().flags.contains(QStringLiteral("repeated")))
            co_return std::nullopt;
        HttpRequest repeated = error.request();
        repeated.flags.insert(QStringLiteral("repeated"));
        // Credentials of the account that the test registers, so the second attempt can succeed
        // where the first was refused.
        repeated.body = Json::object({{"email", "amna@example.com"}, {"password", "secret123"}});
        // The response of the repeat resolves the first call. If the repeat fails, its exception
        // leaves through this co_await.
        co_return co_await client.send(std::move(repeated));
    }
};

TEST_F(HttpClientTest, interceptorsRunInOrderForRequestsResponsesAndErrors)
{
    server.registerAccount(QStringLiteral("amna@example.com"));
    QStringList log;
    HttpClient client(options());
    // The order of adding is the order expected in the log.
    client.addInterceptor(std::make_shared<RecordingInterceptor>(QStringLiteral("first"), log));
    client.addInterceptor(std::make_shared<RecordingInterceptor>(QStringLiteral("second"), log));

    // The returned failure is not needed, only the log. The login is refused because credentials()
    // names another account than the registered one.
    failureOf(client.post(loginPath, credentials()));

    // Error hooks run in the order of the request hooks and not in reverse, and a failed call
    // passes through no response hook.
    EXPECT_EQ(log,
              QStringList({QStringLiteral("first.request"),
                           QStringLiteral("second.request"),
                           QStringLiteral("first.error"),
                           QStringLiteral("second.error")}));
}

TEST_F(HttpClientTest, requestInterceptorMayAnswerWithoutSending)
{
    HttpClient client(options());
    client.addInterceptor(std::make_shared<AnsweringInterceptor>());

    const HttpResponse response = testsupport::waitForTask(client.post(loginPath, credentials()));

    EXPECT_EQ(response.body.at("answered"), "locally");
    // Counted at the server, so a request that was sent and then ignored would show.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), loginPath), 0);
}

TEST_F(HttpClientTest, errorInterceptorMayResolveByRepeatingTheCall)
{
    server.registerAccount(QStringLiteral("amna@example.com"));
    HttpClient client(options());
    client.addInterceptor(std::make_shared<RepeatingInterceptor>());

    const HttpResponse response = testsupport::waitForTask(client.post(loginPath, credentials()));

    EXPECT_EQ(response.statusCode, 200);
    // Both attempts reached the server, the refused one and the repeat, yet the caller sees only
    // the second result.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), loginPath), 2);
}

// Sets the size limit and leaves the time limits at their defaults.
HttpOptions optionsFor(const testsupport::HostileServer& server, qint64 maxAnswerBytes)
{
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    options.maxAnswerBytes = maxAnswerBytes;
    return options;
}

constexpr qint64 oneMegabyte = 1024 * 1024;

struct OversizeCase
{
    const char* name;
    // A function and not a finished answer, so a body of several megabytes is built when its case
    // runs and not while the cases are being registered.
    testsupport::HostileServer::Answer (*answer)();
};

class HttpClientOversize : public ::testing::TestWithParam<OversizeCase>
{
};

// An answer past the limit fails the call whether it says its length, comes in chunks without one, or is small
// on the wire and large once inflated; none of it reaches the caller.
TEST_P(HttpClientOversize, failsAsTooLargeAndKeepsNothing)
{
    testsupport::HostileServer server;
    server.answerRoute(QStringLiteral("GET /big"), GetParam().answer());
    HttpClient client(optionsFor(server, oneMegabyte));

    const auto failure = failureOf(client.get(QStringLiteral("/big")));

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpFailureKind::AnswerTooLarge) << failure->message().toStdString();
    EXPECT_FALSE(failure->response());
    // Stops the test if there are no sizes, as the next lines read through them.
    ASSERT_TRUE(failure->answerSize());
    EXPECT_EQ(failure->answerSize()->limitBytes, oneMegabyte);
    // Bytes past the limit are not counted as received, even when a few kilobytes on the wire
    // inflate to four times the limit.
    EXPECT_LE(failure->answerSize()->receivedBytes, oneMegabyte);
    // Keeps the padding of the body out of the message.
    EXPECT_LT(failure->message().size(), 200);
    // The same client still answers a call within the limit.
    server.answerRoute(QStringLiteral("GET /small"), testsupport::HostileServer::json(200, R"({"ok":true})"));
    const HttpResponse small = testsupport::waitForTask(client.get(QStringLiteral("/small")));
    EXPECT_EQ(small.body.at("ok"), true);
}

// Two megabytes of padding against a limit of one, with the length stated ahead of the body.
testsupport::HostileServer::Answer announcedTooLong()
{
    return testsupport::HostileServer::json(200, R"({"pad":")" + QByteArray(2 * oneMegabyte, 'x') + R"("})");
}

testsupport::HostileServer::Answer chunkedWithoutLength()
{
    testsupport::HostileServer::Answer answer = testsupport::HostileServer::json(200, R"({"pad":")");
    // The parts are the piece to repeat, the bytes it fills in all, the text that closes the body,
    // and whether the connection is lost before the last chunk. Here 8 MB arrive against a limit
    // of 1 MB, so the client has to count as it reads.
    answer.stream = testsupport::HostileServer::Answer::Stream {"xxxxxxxx", 8 * oneMegabyte, R"("})", false};
    return answer;
}

// 4 MB of JSON deflated to a few kilobytes: far below the ratio at which Qt's own guard stops inflating.
testsupport::HostileServer::Answer deflatedUnderQtsGuard()
{
    const QByteArray json = R"({"pad":")" + QByteArray(4 * oneMegabyte, 'x') + R"("})";
    // qCompress puts four bytes of length ahead of the zlib data. They are cut off because the
    // deflate coding expects the zlib stream alone.
    testsupport::HostileServer::Answer answer = testsupport::HostileServer::json(200, qCompress(json).mid(4));
    answer.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
    return answer;
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         HttpClientOversize,
                         ::testing::Values(OversizeCase {"announcedTooLong", announcedTooLong},
                                           OversizeCase {"chunkedWithoutLength", chunkedWithoutLength},
                                           OversizeCase {"deflatedUnderQtsGuard", deflatedUnderQtsGuard}),
                         [](const auto& row) { return std::string(row.param.name); });

// An answer of many megabytes, read a slice per turn of the event loop, reaches the caller whole however it comes:
// with its length, in chunks without one, or inflated from a few kilobytes.
constexpr qint64 longPadBytes = 5 * oneMegabyte;

// The end member comes after the padding, so an answer that lost its last part cannot pass the
// test.
testsupport::HostileServer::Answer longWithLength()
{
    return testsupport::HostileServer::json(200, R"({"pad":")" + QByteArray(longPadBytes, 'x') + R"(","end":true})");
}

testsupport::HostileServer::Answer longInChunks()
{
    testsupport::HostileServer::Answer answer = testsupport::HostileServer::json(200, R"({"pad":")");
    // Same text as the answer with a length, but the padding is streamed, so nothing tells the
    // client the size beforehand.
    answer.stream = testsupport::HostileServer::Answer::Stream {"xxxxxxxx", longPadBytes, R"(","end":true})", false};
    return answer;
}

testsupport::HostileServer::Answer longDeflated()
{
    const QByteArray json = R"({"pad":")" + QByteArray(longPadBytes, 'x') + R"(","end":true})";
    // The first four bytes are qCompress's own length and not part of the stream, so they are
    // dropped here too.
    testsupport::HostileServer::Answer answer = testsupport::HostileServer::json(200, qCompress(json).mid(4));
    answer.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
    return answer;
}

// Takes OversizeCase as well, since a name and a function that builds the answer are all it needs.
class HttpClientLongAnswer : public ::testing::TestWithParam<OversizeCase>
{
};

TEST_P(HttpClientLongAnswer, arrivesWhole)
{
    testsupport::HostileServer server;
    server.answerRoute(QStringLiteral("GET /long"), GetParam().answer());
    // The limit is 20 MB for about 5 MB of answer, so the size check plays no part.
    HttpClient client(optionsFor(server, 4 * longPadBytes));

    const HttpResponse response = testsupport::waitForTask(client.get(QStringLiteral("/long")));

    // Stops the test if the body is no object, as the lookups below need one. Only the first 100
    // bytes are printed, because the whole body runs to megabytes.
    ASSERT_TRUE(response.body.is_object()) << response.rawBody.left(100).toStdString();
    EXPECT_EQ(response.body.at("pad").get<std::string>().size(), std::size_t(longPadBytes));
    EXPECT_EQ(response.body.at("end"), true);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         HttpClientLongAnswer,
                         ::testing::Values(OversizeCase {"withLength", longWithLength},
                                           OversizeCase {"inChunks", longInChunks},
                                           OversizeCase {"deflated", longDeflated}),
                         [](const auto& row) { return std::string(row.param.name); });

struct CutShortCase
{
    const char* name;
    testsupport::HostileServer::Answer (*answer)();
    // What the call ends in: a success cut short is a failure of its own; an error status stays that error.
    HttpFailureKind kind;
};

class HttpClientCutShort : public ::testing::TestWithParam<CutShortCase>
{
};

TEST_P(HttpClientCutShort, isAFailedCall)
{
    testsupport::HostileServer server;
    server.answerRoute(QStringLiteral("GET /cut"), GetParam().answer());
    HttpClient client(optionsFor(server, oneMegabyte));

    const auto failure = failureOf(client.get(QStringLiteral("/cut")));

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), GetParam().kind) << failure->message().toStdString();
    // A success cut short must withhold the partial answer and give its sizes instead. The error
    // page is held only to its kind.
    if (GetParam().kind == HttpFailureKind::AnswerCutShort) {
        EXPECT_FALSE(failure->response());
        ASSERT_TRUE(failure->answerSize());
    }
}

// A whole JSON object, then 1,000 bytes short of what the head announced, then a closed connection.
testsupport::HostileServer::Answer lengthBeyondTheBody()
{
    testsupport::HostileServer::Answer answer = testsupport::HostileServer::json(200, R"({"id":"c1"})");
    // What does arrive is valid JSON, so parsing alone would accept it; only the announced length
    // shows that something is missing.
    answer.missingBytes = 1000;
    return answer;
}

// A whole JSON object in the first chunk, then the connection lost before the last one.
testsupport::HostileServer::Answer connectionLostBeforeTheLastChunk()
{
    testsupport::HostileServer::Answer answer = testsupport::HostileServer::json(200, R"({"id":"c1"})");
    // The single space keeps the received text valid JSON, and the last value, true, drops the
    // connection. The missing final chunk is the only sign of the loss.
    answer.stream = testsupport::HostileServer::Answer::Stream {" ", 1, {}, true};
    return answer;
}

// Cut by the same 1,000 bytes as the success above, but with status 502, so the case shows which
// of the two faults is reported.
testsupport::HostileServer::Answer errorPageCutShort()
{
    testsupport::HostileServer::Answer answer = testsupport::HostileServer::page(502, "<html>Bad gateway");
    answer.missingBytes = 1000;
    return answer;
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    HttpClientCutShort,
    ::testing::Values(CutShortCase {"lengthBeyondTheBody", lengthBeyondTheBody, HttpFailureKind::AnswerCutShort},
                      CutShortCase {"connectionLostBeforeTheLastChunk",
                                    connectionLostBeforeTheLastChunk,
                                    HttpFailureKind::AnswerCutShort},
                      CutShortCase {"errorPageCutShort", errorPageCutShort, HttpFailureKind::BadResponse}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HttpClientUrl, joinsBaseAndPathWithOneSlash)
{
    HttpOptions options;
    // Nothing is sent in this test, so no server is needed. The base ends in a slash to meet both
    // a path that starts with one and a path that does not.
    options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    HttpClient client(options);
    HttpRequest request;

    request.path = QStringLiteral("/api/v1/auth/login");
    EXPECT_EQ(client.urlFor(request).toString(), QStringLiteral("http://127.0.0.1:9/api/v1/auth/login"));
    request.path = QStringLiteral("tenant");
    EXPECT_EQ(client.urlFor(request).toString(), QStringLiteral("http://127.0.0.1:9/tenant"));
    // A path that is a full address replaces the base instead of being joined to it.
    request.path = QStringLiteral("http://other.invalid/x");
    EXPECT_EQ(client.urlFor(request).toString(), QStringLiteral("http://other.invalid/x"));
}

// An answer handed on in pieces to a reader slower than the network (one that writes each piece to the database)
// arrives whole and in order, and what waits for the reader is not kept in memory, with or without a request body.
struct HandedOnCase
{
    const char* name;
    QByteArray method;
    std::optional<Json> body;
};

class HttpClientHandedOn : public ::testing::TestWithParam<HandedOnCase>
{
};

TEST_P(HttpClientHandedOn, waitsForASlowReaderOutsideTheMemory)
{
    constexpr qint64 answerBytes = 48LL * 1024 * 1024;
    QByteArray filler(4096, Qt::Uninitialized);
    // The letters run from a to w and start again: index 22 holds w, index 23 holds a. A byte that
    // slips by one place therefore meets a different letter.
    for (qsizetype index = 0; index < filler.size(); ++index)
        filler[index] = char('a' + index % 23);
    const QByteArray head = R"({"pad":")";
    const QByteArray tail = R"("})";
    testsupport::HostileServer server;
    testsupport::HostileServer::Answer answer = testsupport::HostileServer::json(200, head);
    answer.stream = testsupport::HostileServer::Answer::Stream {filler, answerBytes, tail, false};
    server.answerRoute(QString::fromLatin1(GetParam().method) + QStringLiteral(" /long"), answer);
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    struct Taken
    {
        qint64 bytes = 0;
        qint64 outOfOrder = 0;
        QByteArray end {};
    };
    // Shared between the test and the callback, which moves into the call with the request, so the
    // counts can still be read once the call is over.
    auto taken = std::make_shared<Taken>();
    HttpRequest request;
    request.method = GetParam().method;
    request.path = QStringLiteral("/long");
    request.body = GetParam().body;
    // The piece is taken by value, so it lives in the coroutine's own frame. The captures live in
    // the lambda object and are used only before the co_await.
    request.readBody = [taken, filler, head, tail](QByteArray piece) -> QCoro::Task<> {
        for (qsizetype index = 0; index < piece.size(); ++index) {
            // Position within the streamed part. The head has 8 bytes, so the first byte of the
            // answer gives -8 and is skipped, the ninth gives 0, and position 4100 is compared
            // with index 4 of the filler.
            const qint64 at = taken->bytes + index - head.size();
            if (at >= 0 && at < answerBytes && piece.at(index) != filler.at(qsizetype(at % filler.size())))
                ++taken->outOfOrder;
        }
        taken->bytes += piece.size();
        // Keeps just the last two bytes seen, joined across pieces, so a tail split between two
        // pieces is still recognised.
        taken->end = (taken->end + piece).right(tail.size());
        // Makes the reader slower than the server, so that received data piles up ahead of it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    };
    testsupport::HeapHighWater heap(5);

    testsupport::waitForTask(client.send(std::move(request)));
    heap.sample();

    // 8 bytes of head, 50,331,648 of filler and 2 of tail make 50,331,658. A piece lost or handed
    // over twice changes the sum.
    EXPECT_EQ(taken->bytes, head.size() + answerBytes + tail.size());
    EXPECT_EQ(taken->outOfOrder, 0);
    EXPECT_EQ(taken->end, tail);
    // A few pieces at most; the answer whole would be 48 MB and more.
    EXPECT_LT(heap.grownMb(), 20.0);
}

INSTANTIATE_TEST_SUITE_P(Requests,
                         HttpClientHandedOn,
                         ::testing::Values(HandedOnCase {"withoutABody", "GET", std::nullopt},
                                           HandedOnCase {"withABody", "POST", Json {{"since_version", 0}}}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
