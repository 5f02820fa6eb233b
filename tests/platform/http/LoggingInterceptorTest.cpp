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
    client.addInterceptor(std::make_shared<LoggingInterceptor>([&lines](const QString& line) { lines << line; }));

    const QString password = QStringLiteral("hunter2-secret");
    HttpRequest registration;
    registration.method = "POST";
    registration.path = QStringLiteral("/api/v1/auth/register");
    registration.headers.set("Authorization", "Bearer old-access-token");
    registration.body = Json::object({{"email", "amna@example.com"},
                                      {"password", password.toStdString()},
                                      {"full_name", "Amna"},
                                      {"tenant_name", "Shop"}});
    const HttpResponse response = testsupport::waitForTask(client.send(registration));
    const std::string accessToken = response.body.at("tokens").at("access_token");
    const std::string refreshToken = response.body.at("tokens").at("refresh_token");

    HttpRequest refresh;
    refresh.method = "POST";
    refresh.path = QStringLiteral("/api/v1/auth/refresh");
    refresh.body = Json::object({{"refresh_token", "not-a-valid-token"}});
    EXPECT_THROW(testsupport::waitForTask(client.send(refresh)), HttpException);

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
    EXPECT_TRUE(all.contains(QStringLiteral("\"token_type\":\"bearer\"")));
}

// An answer of megabytes is logged by its start: one such line would hold the program up while it is written.
TEST(LoggingInterceptorTest, aHugeAnswerIsLoggedByItsStart)
{
    testsupport::HostileServer server;
    const QByteArray huge = R"({"name":")" + QByteArray(5 * 1024 * 1024, 'x') + R"("})";
    server.answerRoute(QStringLiteral("GET /api/v1/contacts"), testsupport::HostileServer::json(200, huge));
    QStringList lines;
    HttpOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    client.addInterceptor(std::make_shared<LoggingInterceptor>([&lines](const QString& line) { lines << line; }));

    const HttpResponse response = testsupport::waitForTask(client.get(QStringLiteral("/api/v1/contacts")));

    EXPECT_EQ(response.rawBody.size(), huge.size());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_LT(lines.last().size(), 10000);
    EXPECT_TRUE(lines.last().contains(QStringLiteral("characters)")));
}

} // namespace
} // namespace ledrovo
