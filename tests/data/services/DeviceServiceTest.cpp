/*
 * Checks that the device id has the expected form, is kept in the secure store and outlives the
 * service object that made it. The tests give the service in-memory stores, one of which counts
 * its reads, and run its coroutines to completion with waitForTask.
 */
#include "data/services/DeviceService.h"

#include "support/WaitForTask.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using testsupport::waitForTask;

// Counts reads, so a test can tell a held id from one read again.
class CountingStore : public MemorySecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++reads;
        co_return co_await MemorySecureStore::read(std::move(key));
    }
    int reads = 0;
};

TEST(DeviceServiceTest, freshInstallationGetsAStableIdFormedFromItsSalt)
{
    auto store = std::make_shared<CountingStore>();
    DeviceService service(store);

    const QString id = waitForTask(service.getDeviceId());

    static const QRegularExpression form(
        QStringLiteral("^ledrovee_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(store->entries().value(QStringLiteral("ledrovee_device_id")), id);
    EXPECT_EQ(QStringLiteral("ledrovee_") + store->entries().value(QStringLiteral("ledrovee_device_salt")), id);

    // Taken after the first call, which may itself read the store. An unchanged count shows that
    // the second answer came from the service's own memory.
    const int readsBefore = store->reads;
    EXPECT_EQ(waitForTask(service.getDeviceId()), id);
    EXPECT_EQ(store->reads, readsBefore);

    DeviceService restarted(store);
    EXPECT_EQ(waitForTask(restarted.getDeviceId()), id);
}

TEST(DeviceServiceTest, twoFirstCallsAtOnceGetTheSameId)
{
    auto store = std::make_shared<MemorySecureStore>();
    DeviceService service(store);

    // Both calls are made before either is awaited, so the second can arrive while the first id is
    // still being formed.
    QCoro::Task<QString> first = service.getDeviceId();
    QCoro::Task<QString> second = service.getDeviceId();

    EXPECT_EQ(waitForTask(std::move(first)), waitForTask(std::move(second)));
}

} // namespace
} // namespace ledrovo
