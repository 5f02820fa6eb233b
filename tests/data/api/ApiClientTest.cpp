/*
 * Runs ApiClient against a CloudServerProcess and checks both ends of a PATCH: what the caller
 * gets back and which headers the server received. gtest builds a new fixture for each test, so no
 * server state carries over, and options() points the client at that fixture's own server. Tests
 * that expect an error go through failureOf().
 */
#include "data/api/ApiClient.h"

#include "data/api/ApiException.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace std::chrono_literals;
using testsupport::waitForTask;

const QString tenantPath = QStringLiteral("/tenant");

class ApiClientTest : public ::testing::Test
{
protected:
    HttpOptions options() const
    {
        HttpOptions result;
        result.baseUrl = server.baseUrl();
        result.connectTimeout = 500ms;
        result.receiveTimeout = 500ms;
        return result;
    }

    // Returns the error by value, so its fields can be checked after the handler has ended. FAIL()
    // cannot be used in a function that returns a value, so ADD_FAILURE records the miss and an
    // empty exception lets the caller carry on.
    ApiException failureOf(ApiClient& client)
    {
        try {
            waitForTask(client.patch(tenantPath, Json::object({{"name", "Renamed"}})));
        } catch (const ApiException& error) {
            return error;
        }
        ADD_FAILURE() << "the call did not fail";
        return ApiException(QString(), QString());
    }

    testsupport::CloudServerProcess server;
};

TEST_F(ApiClientTest, patchesWithTheBearerTokenAndAnswersTheBody)
{
    const QJsonObject tokens = server.registerAccount(QStringLiteral("amna@example.com"));
    const QString token = tokens.value(QStringLiteral("access_token")).toString();
    ApiClient client(token, options());

    const Json answer = waitForTask(client.patch(tenantPath, Json::object({{"name", "Renamed"}})));

    EXPECT_EQ(answer.at("name"), "Renamed");
    EXPECT_EQ(server.lastHeaders(QStringLiteral("PATCH"), tenantPath).value(QStringLiteral("authorization")),
              QStringLiteral("Bearer ") + token);
}

TEST_F(ApiClientTest, withoutTokenSendsNoAuthorizationAndMapsTheRefusal)
{
    ApiClient client(std::nullopt, options());

    const ApiException failure = failureOf(client);

    EXPECT_EQ(failure.code(), QStringLiteral("UNAUTHORIZED"));
    EXPECT_EQ(failure.statusCode(), 401);
    // The 401 above shows that the request did reach the server, so a missing key here means the
    // header was not sent.
    EXPECT_FALSE(server.lastHeaders(QStringLiteral("PATCH"), tenantPath).contains(QStringLiteral("authorization")));
}

TEST_F(ApiClientTest, slowServerIsATimeout)
{
    server.setFault(QStringLiteral("PATCH"), tenantPath, std::nullopt, {}, 5000);
    ApiClient client(QStringLiteral("token"), options());

    // The answer is held back past the 500 ms receiveTimeout, so the client gives up before the
    // server can judge the unregistered token.
    EXPECT_EQ(failureOf(client).code(), QStringLiteral("TIMEOUT"));
}

} // namespace
} // namespace ledrovo
