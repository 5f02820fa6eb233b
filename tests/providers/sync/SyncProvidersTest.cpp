// The sync service of the provider graph: started when first read, told of each sign-in, stopped with
// the container.

#include "providers/sync/SyncProviders.h"

#include "data/repositories/ContactRepository.h"
#include "data/services/AuthService.h"
#include "data/services/SharedClientAuthInterceptor.h"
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
        server.registerAccount(QStringLiteral("owner@example.com"));
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        auto store = std::make_shared<MemorySecureStore>();
        const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
        container = std::make_unique<ProviderContainer>();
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

    ~SyncProvidersTest() override { container.reset(); }

    testsupport::CloudServerProcess server;
    testsupport::TemporaryFolder folder;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(SyncProvidersTest, theServiceStartsWhenReadRestartsOnSignInAndStopsWithTheContainer)
{
    std::shared_ptr<SyncService> service = container->read(syncServiceProvider);
    EXPECT_TRUE(service->isRunning());
    EXPECT_TRUE(service->hasPendingAutoRun());
    container->read(authProvider);
    service->stop();

    const bool signedIn = testsupport::waitForTask(
        container->notifier(authProvider).login(QStringLiteral("owner@example.com"), QStringLiteral("secret123")));

    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(service->isRunning());
    container.reset();
    EXPECT_FALSE(service->isRunning());
    EXPECT_FALSE(service->hasPendingAutoRun());
}

// The scope may end (the window closes, a provider the service watches changes) while a run is inside a
// repository: the run goes on after the service, the book and the client have left the scope, and must find them
// still there; the sanitizers catch a read of freed memory.
TEST_F(SyncProvidersTest, aRunInFlightKeepsItsBookAfterTheScopeEnds)
{
    // The repositories' client talks to the stand-in too.
    container->overrideWith(httpClientProvider, [this](Ref& ref) -> std::shared_ptr<HttpClient> {
        std::shared_ptr<AuthService> account = ref.watch(authServiceProvider);
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        return std::shared_ptr<HttpClient>(createSharedHttpClient(*account, options).release(),
                                           [account](HttpClient* client) { delete client; });
    });
    ASSERT_TRUE(testsupport::waitForTask(
        container->notifier(authProvider).login(QStringLiteral("owner@example.com"), QStringLiteral("secret123"))));
    std::shared_ptr<SyncService> service = container->read(syncServiceProvider);
    service->stop();
    const QString tenantId = container->read(authServiceProvider)->currentTenant()->id;
    ContactRepository contacts(*container->read(databaseProvider));
    NewContact contact {
        .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("آمنة")};
    testsupport::waitForTask(contacts.createContact(contact));
    // The contact's push is answered late, so the run is inside the repository when the scope ends.
    server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), std::nullopt, {}, 800);
    QCoro::Task<SyncResult> running = service->sync();
    ASSERT_TRUE(testsupport::eventually(
        [&] { return server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts")) > 0; }));

    service.reset();
    container.reset();
    const SyncResult result = testsupport::waitForTask(std::move(running));

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message.toStdString(), "Sync failed: Sync stopped");
}

} // namespace
} // namespace ledrovo
