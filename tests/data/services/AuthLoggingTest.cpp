/*
 * Runs one account session against a local cloud server process, once per logger build, and checks
 * what reached the log. runSession() drives the account service and the device id through one
 * shared store and gathers the tokens on the way. The test then searches the captured lines for
 * those tokens and for the personal data. The capture has to exist before the session starts,
 * because it collects the lines as they are printed.
 */
#include "data/services/AuthService.h"
#include "data/services/DeviceService.h"
#include "support/LogCapture.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using testsupport::waitForTask;

const QString hudaEmail = QStringLiteral("huda.osman@example.com");
const QString hudaPassword = QStringLiteral("secret123");
const QString fullName = QStringLiteral("Huda Osman");

struct BuildCase
{
    const char* name;
    AppLogger::Build build;
};

// What the account service and the device id print over a whole session, as each build prints it.
class AuthLoggingTest : public ::testing::TestWithParam<BuildCase>
{
protected:
    // Every service made here uses the same store, so a second one can restore what the first one
    // saved.
    std::unique_ptr<AuthService> newService()
    {
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        return std::make_unique<AuthService>(store, options);
    }

    // Registration, a refused and a good log-in, a restore, a refused refresh (which signs out), the device id.
    void runSession()
    {
        auto service = newService();
        ASSERT_TRUE(waitForTask(service->registerAccount(
                                    hudaEmail, hudaPassword, fullName, QStringLiteral("Nile Trading"), std::nullopt))
                        .isSuccess);
        ASSERT_FALSE(waitForTask(service->login(hudaEmail, QStringLiteral("wrong-password"))).isSuccess);
        ASSERT_TRUE(waitForTask(service->login(hudaEmail, hudaPassword)).isSuccess);
        // The tokens are read after the good log-in and before the refused refresh, which leaves
        // the service without any to read.
        tokens << *service->accessToken() << *service->refreshToken();
        ASSERT_TRUE(waitForTask(newService()->initialize()));
        // The fault is set only now, so the calls above meet the server's own answers.
        server.setFault(QStringLiteral("POST"),
                        QStringLiteral("/api/v1/auth/refresh"),
                        401,
                        QJsonObject {{QStringLiteral("detail"), QStringLiteral("Invalid or expired refresh token")}});
        ASSERT_FALSE(waitForTask(service->tryRefreshToken()));

        DeviceService devices(store);
        waitForTask(devices.getDeviceId());
        // The second call finds the id the first one left, which gives the cached-ID line the
        // development case looks for.
        waitForTask(devices.getDeviceId());
    }

    testsupport::CloudServerProcess server;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    QStringList tokens;
};

TEST_P(AuthLoggingTest, printsNothingPastTheLoggerAndNoPersonalData)
{
    const testsupport::LogCapture capture(GetParam().build);

    runSession();

    EXPECT_EQ(capture.bypassingLines(), QStringList());
    const QStringList lines = capture.allLines();
    // tokens is filled by runSession(), so this list is complete only after the session has run.
    for (const QString& secret : QStringList {hudaEmail, fullName, hudaPassword} + tokens)
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(secret)) << secret.toStdString();
    // The release log must be empty, although the session includes failures that the development
    // build prints as errors.
    if (GetParam().build == AppLogger::Build::Release) {
        EXPECT_EQ(lines, QStringList());
    } else {
        EXPECT_TRUE(lines.contains(QStringLiteral("info Registration successful")));
        EXPECT_TRUE(lines.contains(QStringLiteral("info Login successful")));
        EXPECT_TRUE(lines.contains(QStringLiteral("info Auth restored from storage")));
        EXPECT_TRUE(lines.contains(QStringLiteral("debug DeviceService.getDeviceId: Using cached ID")));
        EXPECT_TRUE(lines.contains(QStringLiteral("error Token refresh failed")));
    }
}

INSTANTIATE_TEST_SUITE_P(Builds,
                         AuthLoggingTest,
                         ::testing::Values(BuildCase {"development", AppLogger::Build::Development},
                                           BuildCase {"release", AppLogger::Build::Release}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
