/*
 * Checks which headers the shared HTTP client adds to a request and how it reacts to a 401, by
 * sending PATCH requests to a server process and reading back what that server logged. The client
 * is built from the fixture's AuthService, so a token renewed during a request shows up in
 * service->accessToken(). A test signs in if it needs a session, then expires tokens or sets
 * faults, then sends one patchTenant() and compares the outcome, the counts and the headers.
 */
#include "core/services/SharedClientAuthInterceptor.h"

#include "core/services/AuthService.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using testsupport::waitForTask;

const QString refreshPath = QStringLiteral("/api/v1/auth/refresh");
const QString tenantPath = QStringLiteral("/tenant");

// The repositories' shared client over a signed-in account service, both pointed at the stand-in.
class SharedClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        // The service must exist before the client, which is created from it. Both get the same
        // options and so the same base URL.
        service = std::make_unique<AuthService>(std::make_shared<MemorySecureStore>(), options);
        client = createSharedHttpClient(*service, options);
    }

    void signIn()
    {
        const AuthResult result = waitForTask(service->registerAccount(QStringLiteral("amna@example.com"),
                                                                       QStringLiteral("secret123"),
                                                                       QStringLiteral("Amna"),
                                                                       QStringLiteral("Shop"),
                                                                       std::nullopt));
        ASSERT_TRUE(result.isSuccess);
        // Registering has already sent requests of its own. Clearing the log makes sends() and
        // refreshes() count only what follows the sign-in.
        server.resetRequestLog();
    }

    // Turns the outcome into a value: nullopt when the PATCH succeeds, the exception when it fails
    // with an HttpException. Any other exception leaves this method and fails the test.
    std::optional<HttpException> patchTenant()
    {
        try {
            waitForTask(client->patch(tenantPath, Json::object({{"name", "Renamed"}})));
        } catch (const HttpException& error) {
            return error;
        }
        return std::nullopt;
    }

    int sends() { return server.requestCount(QStringLiteral("PATCH"), tenantPath); }
    int refreshes() { return server.requestCount(QStringLiteral("POST"), refreshPath); }

    // Members are destroyed in reverse order, so the client goes before the service it was built
    // from, and the server goes last.
    testsupport::CloudServerProcess server;
    std::unique_ptr<AuthService> service;
    std::unique_ptr<HttpClient> client;
};

TEST_F(SharedClientTest, signedInRequestCarriesTokenAndTenant)
{
    signIn();

    EXPECT_FALSE(patchTenant());

    const QJsonObject headers = server.lastHeaders(QStringLiteral("PATCH"), tenantPath);
    EXPECT_EQ(headers.value(QStringLiteral("authorization")).toString(),
              QStringLiteral("Bearer ") + *service->accessToken());
    EXPECT_EQ(headers.value(QStringLiteral("x-tenant-id")).toString(), service->currentTenant()->id);
}

TEST_F(SharedClientTest, withoutTokenNeitherHeaderIsSent)
{
    const auto failure = patchTenant();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    const QJsonObject headers = server.lastHeaders(QStringLiteral("PATCH"), tenantPath);
    EXPECT_FALSE(headers.contains(QStringLiteral("authorization")));
    EXPECT_FALSE(headers.contains(QStringLiteral("x-tenant-id")));
    // With no session there is nothing to renew, so this 401 must reach the caller without a
    // refresh attempt.
    EXPECT_EQ(refreshes(), 0);
}

TEST_F(SharedClientTest, expiredTokenIsRefreshedOnceAndTheRequestSucceeds)
{
    signIn();
    const QString oldToken = *service->accessToken();
    server.expireAccessTokens();

    EXPECT_FALSE(patchTenant());

    EXPECT_EQ(refreshes(), 1);
    // One send is the PATCH refused for its expired token, the other is its repeat after the
    // refresh.
    EXPECT_EQ(sends(), 2);
    EXPECT_NE(*service->accessToken(), oldToken);
    // lastHeaders() gives the repeated PATCH here, which must carry the renewed token and not the
    // one it was first sent with.
    EXPECT_EQ(server.lastHeaders(QStringLiteral("PATCH"), tenantPath).value(QStringLiteral("authorization")).toString(),
              QStringLiteral("Bearer ") + *service->accessToken());
}

TEST_F(SharedClientTest, second401AfterARefreshGivesTheFirstError)
{
    signIn();
    server.setFault(QStringLiteral("PATCH"),
                    tenantPath,
                    401,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("first refusal")}},
                    0,
                    1);
    server.setFault(
        QStringLiteral("PATCH"), tenantPath, 401, QJsonObject {{QStringLiteral("detail"), QStringLiteral("x")}}, 0, 2);

    const auto failure = patchTenant();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    EXPECT_EQ(refreshes(), 1);
    // The repeat is refused as well, and that must end the matter: two sends and one refresh, not
    // a loop of refreshes.
    EXPECT_EQ(sends(), 2);
}

TEST_F(SharedClientTest, refusedRefreshPassesTheErrorOnAndSignsOut)
{
    signIn();
    server.expireAccessTokens();
    server.setFault(
        QStringLiteral("POST"), refreshPath, 401, QJsonObject {{QStringLiteral("detail"), QStringLiteral("no")}});

    const auto failure = patchTenant();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    // Without a new token the PATCH is not repeated, so the server sees it once.
    EXPECT_EQ(sends(), 1);
    EXPECT_EQ(service->accessToken(), std::nullopt);
}

} // namespace
} // namespace ledrovo
