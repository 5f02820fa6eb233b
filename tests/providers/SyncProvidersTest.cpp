// The sync service of the provider graph: started when first read, told of each sign-in, stopped with
// the container.

#include "providers/sync/SyncProviders.h"

#include "core/services/AuthService.h"
#include "providers/DatabaseProviders.h"
#include "providers/ServiceProviders.h"
#include "providers/auth/AuthProvider.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

class SyncProvidersTest : public ::testing::Test
{
protected:
    SyncProvidersTest()
    {
        // The account must exist on the server before the test logs in with it.
        server.registerAccount(QStringLiteral("owner@example.com"));
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        auto store = std::make_shared<MemorySecureStore>();
        const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
        container = std::make_unique<ProviderContainer>();
        // The overrides run later, when a provider is first read, so they capture copies: the
        // constructor's locals are gone by then. The shared store is the same object for the auth
        // and the device service.
        container->overrideWith(authServiceProvider,
                                [store, options](Ref&) { return std::make_shared<AuthService>(store, options); });
        container->overrideWith(deviceServiceProvider,
                                [store](Ref&) { return std::make_shared<DeviceService>(store); });
        container->overrideWith(databaseProvider,
                                [path](Ref&) { return std::make_shared<AppDatabase>([path] { return path; }); });
        container->overrideWith(connectivityProvider, [](Ref&) -> std::shared_ptr<Connectivity> {
            return std::make_shared<RecordingConnectivity>();
        });
    }

    // Ends the services while the server and the folder are still there.
    ~SyncProvidersTest() override { container.reset(); }

    testsupport::CloudServerProcess server;
    testsupport::TemporaryFolder folder;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(SyncProvidersTest, theServiceStartsWhenReadRestartsOnSignInAndStopsWithTheContainer)
{
    // The test's own pointer keeps the service alive past the container, so its state can still be
    // asked for at the end.
    std::shared_ptr<SyncService> service = container->read(syncServiceProvider);
    EXPECT_TRUE(service->isRunning());
    EXPECT_TRUE(service->hasPendingAutoRun());
    // Brings up the auth state before the stop, leaving the login as the event that starts the
    // service again.
    container->read(authProvider);
    // Without this stop the service would still be running from the first read, and finding it
    // running after the login would show nothing.
    service->stop();

    const bool signedIn = testsupport::waitForTask(
        container->notifier(authProvider).login(QStringLiteral("owner@example.com"), QStringLiteral("secret123")));

    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(service->isRunning());
    container.reset();
    // Both are checked, since a stopped service with an automatic run still pending could act
    // after the container has gone.
    EXPECT_FALSE(service->isRunning());
    EXPECT_FALSE(service->hasPendingAutoRun());
}

} // namespace
} // namespace ledrovo
