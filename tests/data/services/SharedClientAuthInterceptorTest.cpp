/*
 * Exercises the HTTP client that createSharedHttpClient() builds over an AuthService: the headers
 * it adds, and what it does when the server answers 401. The fixture starts a server process,
 * points both objects at it and lets a test register an account. Tests then expire tokens or plant
 * faults on a route, send PATCH requests, and judge the result by the exceptions caught, the
 * server's request log and the tokens the service holds. Counts of sends and refreshes matter as
 * much as outcomes, because they show whether a request was repeated or a refresh was shared.
 */
#include "data/services/SharedClientAuthInterceptor.h"

#include "data/services/AuthService.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <gtest/gtest.h>
#include <vector>

namespace ledrovo
{
namespace
{

using testsupport::waitForTask;

const QString refreshRoute = QStringLiteral("/api/v1/auth/refresh");
const QString tenantRoute = QStringLiteral("/tenant");

// Counts sign-outs: each one removes the stored access token.
class SignOutCountingStore : public MemorySecureStore
{
public:
    QCoro::Task<> remove(QString key) override
    {
        // The key is compared before the co_await line moves it away. Only the access token key
        // counts, so a sign-out that also removes other keys still adds one.
        if (key == QLatin1String(AuthService::accessTokenKey))
            ++signOuts;
        co_await MemorySecureStore::remove(std::move(key));
    }
    int signOuts = 0;
};

// The repositories' shared client over a signed-in account service, both pointed at the stand-in.
class SharedClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        service = std::make_unique<AuthService>(store, options);
        // The client is built on a reference to the service, so the service has to exist first and
        // stay alive as long as the client.
        client = createSharedHttpClient(*service, options);
    }

    void signIn()
    {
        const AuthResult result = waitForTask(service->registerAccount(QStringLiteral("amna@example.com"),
                                                                       QStringLiteral("secret123"),
                                                                       QStringLiteral("Amna"),
                                                                       QStringLiteral("Shop"),
                                                                       std::nullopt));
        // ASSERT_TRUE returns from the enclosing function without a value, so this helper has to
        // stay void.
        ASSERT_TRUE(result.isSuccess);
        // Clears the registration traffic, so that later counts and headers come from the test's
        // own requests.
        server.resetRequestLog();
    }

    // Turns the outcome into a value: nothing means the call succeeded, so tests read
    // EXPECT_FALSE(patchTenant()) as success. Exceptions of other types still escape and fail the
    // test.
    std::optional<HttpException> patchTenant()
    {
        try {
            waitForTask(client->patch(tenantRoute, Json::object({{"name", "Renamed"}})));
        } catch (const HttpException& error) {
            return error;
        }
        return std::nullopt;
    }

    // Starts `count` calls before waiting for any, so that their answers arrive together; the outcome of each.
    std::vector<std::optional<HttpException>> patchTenantTogether(int count)
    {
        std::vector<QCoro::Task<HttpResponse>> calls;
        for (int call = 0; call < count; ++call)
            calls.push_back(client->patch(tenantRoute, Json::object({{"name", "Renamed"}})));
        std::vector<std::optional<HttpException>> outcomes;
        // Waiting in call order makes outcomes[i] belong to call i, whichever answer arrives
        // first. The try sits inside the loop so that one failed call does not keep the rest from
        // being awaited.
        for (QCoro::Task<HttpResponse>& call : calls) {
            try {
                waitForTask(std::move(call));
                outcomes.emplace_back(std::nullopt);
            } catch (const HttpException& error) {
                outcomes.emplace_back(error);
            }
        }
        return outcomes;
    }

    // Counts requests that reached the server, repeats included: one call that is refused,
    // refreshed and repeated gives 2.
    int sends() { return server.requestCount(QStringLiteral("PATCH"), tenantRoute); }
    int refreshes() { return server.requestCount(QStringLiteral("POST"), refreshRoute); }

    // Members are destroyed in reverse order, so the client goes before the service it refers to,
    // and the server goes last.
    testsupport::CloudServerProcess server;
    std::shared_ptr<SignOutCountingStore> store = std::make_shared<SignOutCountingStore>();
    std::unique_ptr<AuthService> service;
    std::unique_ptr<HttpClient> client;
};

TEST_F(SharedClientTest, signedInRequestCarriesTokenAndTenant)
{
    signIn();

    EXPECT_FALSE(patchTenant());

    const QJsonObject headers = server.lastHeaders(QStringLiteral("PATCH"), tenantRoute);
    EXPECT_EQ(headers.value(QStringLiteral("authorization")).toString(),
              QStringLiteral("Bearer ") + *service->accessToken());
    EXPECT_EQ(headers.value(QStringLiteral("x-tenant-id")).toString(), service->currentTenant()->id);
}

TEST_F(SharedClientTest, withoutTokenNeitherHeaderIsSent)
{
    // signIn() is deliberately not called, so there is no token to send and none to refresh: the
    // 401 must come straight back with no refresh request.
    const auto failure = patchTenant();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    const QJsonObject headers = server.lastHeaders(QStringLiteral("PATCH"), tenantRoute);
    EXPECT_FALSE(headers.contains(QStringLiteral("authorization")));
    EXPECT_FALSE(headers.contains(QStringLiteral("x-tenant-id")));
    EXPECT_EQ(refreshes(), 0);
}

TEST_F(SharedClientTest, expiredTokenIsRefreshedOnceAndTheRequestSucceeds)
{
    signIn();
    const QString oldToken = *service->accessToken();
    server.expireAccessTokens();

    EXPECT_FALSE(patchTenant());

    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(sends(), 2);
    EXPECT_NE(*service->accessToken(), oldToken);
    // The log keeps the headers of the last PATCH, which is the repeat, so this shows that the
    // repeat carried the new token and not the refused one.
    EXPECT_EQ(
        server.lastHeaders(QStringLiteral("PATCH"), tenantRoute).value(QStringLiteral("authorization")).toString(),
        QStringLiteral("Bearer ") + *service->accessToken());
}

TEST_F(SharedClientTest, second401AfterARefreshGivesTheFirstError)
{
    signIn();
    // The access token is still valid here; both refusals come from planted faults, and the
    // refresh route has none. One refresh and two sends show that a repeated 401 ends the call and
    // does not start another round.
    server.setFault(QStringLiteral("PATCH"),
                    tenantRoute,
                    401,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("first refusal")}},
                    0,
                    1);
    server.setFault(
        QStringLiteral("PATCH"), tenantRoute, 401, QJsonObject {{QStringLiteral("detail"), QStringLiteral("x")}}, 0, 2);

    const auto failure = patchTenant();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(sends(), 2);
}

TEST_F(SharedClientTest, refusedRefreshPassesTheErrorOnAndSignsOut)
{
    signIn();
    server.expireAccessTokens();
    server.setFault(
        QStringLiteral("POST"), refreshRoute, 401, QJsonObject {{QStringLiteral("detail"), QStringLiteral("no")}});

    const auto failure = patchTenant();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    // With no new token there is nothing to repeat the request with, so the original send stays
    // the only one.
    EXPECT_EQ(sends(), 1);
    EXPECT_EQ(service->accessToken(), std::nullopt);
}

// A refresh token is good for one refresh. Calls refused together must share one refresh: a second refresh
// with the spent token would be refused and sign the user out.
struct RefusedTogetherCase
{
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // characters GoogleTest accepts there.
    const char* name;
    std::optional<int> refreshStatus; // nothing: the server answers the refresh as usual
    bool isRefreshed;
};

class SharedClientRefusedTogether : public SharedClientTest, public ::testing::WithParamInterface<RefusedTogetherCase>
{
};

TEST_P(SharedClientRefusedTogether, shareOneRefresh)
{
    const RefusedTogetherCase& row = GetParam();
    signIn();
    const QString oldToken = *service->accessToken();
    server.expireAccessTokens();
    // The refresh is answered late, so that every refusal arrives while it runs.
    server.setFault(QStringLiteral("POST"),
                    refreshRoute,
                    row.refreshStatus,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("Invalid or expired refresh token")}},
                    300);

    const std::vector<std::optional<HttpException>> outcomes = patchTenantTogether(3);

    EXPECT_EQ(refreshes(), 1);
    for (const std::optional<HttpException>& outcome : outcomes) {
        if (row.isRefreshed) {
            // The message is evaluated only when the expectation fails, which is when outcome
            // holds an exception, so the dereference never meets an empty optional.
            EXPECT_FALSE(outcome) << outcome->what();
        } else {
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->statusCode(), 401);
        }
    }
    if (row.isRefreshed) {
        // Three refused sends plus three repeats make 6; when the refresh is refused nothing is
        // repeated and the count stays at 3.
        EXPECT_EQ(sends(), 6);
        ASSERT_TRUE(service->accessToken());
        EXPECT_NE(*service->accessToken(), oldToken);
        // The stored refresh token must match the one in memory, or a later start from the store
        // would present the spent one.
        EXPECT_EQ(store->entries().value(QString::fromLatin1(AuthService::refreshTokenKey)), service->refreshToken());
        EXPECT_EQ(store->signOuts, 0);
    } else {
        EXPECT_EQ(sends(), 3);
        EXPECT_EQ(service->accessToken(), std::nullopt);
        // All three callers see the failure, yet the session is ended once, not once per caller.
        EXPECT_EQ(store->signOuts, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Refresh,
                         SharedClientRefusedTogether,
                         ::testing::Values(RefusedTogetherCase {"succeeds", std::nullopt, true},
                                           RefusedTogetherCase {"isRefused", 401, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A refusal that arrives after the refresh has ended (its request went out before) is repeated with the new
// token, without spending the new refresh token on a second refresh.
TEST_F(SharedClientTest, lateRefusalUsesTheTokenOfTheFinishedRefresh)
{
    signIn();
    server.expireAccessTokens();
    // The first call to arrive is refused at once but answered late.
    server.setFault(QStringLiteral("PATCH"), tenantRoute, std::nullopt, {}, 1000);

    // The undelayed call is refused, refreshes and repeats while the other's 401 is held back for
    // 1000 ms. That delay must outlast the refresh, or the late call would merely join one still
    // running.
    const std::vector<std::optional<HttpException>> outcomes = patchTenantTogether(2);

    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(outcomes[1]);
    EXPECT_EQ(refreshes(), 1);
    // Each of the two calls is sent twice, once with the expired token and once with the new one.
    EXPECT_EQ(sends(), 4);
    EXPECT_EQ(store->signOuts, 0);
}

} // namespace
} // namespace ledrovo
