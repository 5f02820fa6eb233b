/*
 * Writes, reads and removes secrets through the real keyring and through the in-memory store. The
 * keyring tests write with one store object and read with a new one on the same service and entry,
 * which stands for a restart of the program. All keys share a single keyring entry holding a JSON
 * map, so a write of one key must keep the others.
 */
#include "platform/services/SecureStore.h"

#include "platform/services/KeychainSecureStore.h"
#include "support/WaitForTask.h"

#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using testsupport::waitForTask;

// Each test gets a keyring service of its own and removes it afterwards. The keychain tests need a session bus
// with an unlocked keyring (CI runs them under dbus-run-session with gnome-keyring-daemon).
class KeychainSecureStoreTest : public ::testing::Test
{
protected:
    // Skipping here keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no session bus: the keyring cannot be reached";
    }

    void TearDown() override
    {
        // The same condition as in SetUp, because a skipped test comes through here as well and
        // has no keyring to clear.
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            waitForTask(KeychainSecureStore(service, entry).clear());
    }

    // Stores made here share the service and entry names but no object, so a second store has to
    // get its values from the keyring.
    std::unique_ptr<KeychainSecureStore> newStore() const
    {
        return std::make_unique<KeychainSecureStore>(service, entry);
    }

    // The raw text of the one keyring entry.
    QString storedText() const
    {
        QKeychain::ReadPasswordJob job(service);
        // The job lives on the stack. By default it would delete itself after finishing, which
        // must not happen to a local object.
        job.setAutoDelete(false);
        job.setKey(entry);
        bool finished = false;
        QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
        job.start();
        // The job reports its end by a signal, so the event loop has to run before the text can be
        // read.
        EXPECT_TRUE(testsupport::waitUntil([&finished] { return finished; }, 20000));
        return job.textData();
    }

    // The test framework builds a new fixture object for each test, so the random part differs
    // from test to test and runs do not meet in one keyring service.
    const QString service = QStringLiteral("LedrovoTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString entry = QStringLiteral("ledrovee_secure_storage");
};

TEST_F(KeychainSecureStoreTest, keepsEntriesAcrossStoresAsOneJsonMap)
{
    auto first = newStore();
    waitForTask(first->write(QStringLiteral("ledrovee_access_token"), QStringLiteral("access-1")));
    waitForTask(first->write(QStringLiteral("ledrovee_user_data"), QStringLiteral(R"({"email":"أمنة@example.com"})")));

    auto restarted = newStore();
    EXPECT_EQ(waitForTask(restarted->read(QStringLiteral("ledrovee_access_token"))), QStringLiteral("access-1"));
    EXPECT_EQ(waitForTask(restarted->read(QStringLiteral("ledrovee_user_data"))),
              QStringLiteral(R"({"email":"أمنة@example.com"})"));
    // A key that was never written reads as no value, not as an error. The read after it shows
    // that the miss did not disturb the keys that exist.
    EXPECT_EQ(waitForTask(restarted->read(QStringLiteral("ledrovee_refresh_token"))), std::nullopt);
    EXPECT_EQ(waitForTask(restarted->read(QStringLiteral("ledrovee_access_token"))), QStringLiteral("access-1"));

    // Reads around the store to check the stored form itself. The keys of a JSON object come back
    // sorted, so the expected list is in alphabetical order, not in order of writing.
    const QJsonObject stored = QJsonDocument::fromJson(storedText().toUtf8()).object();
    EXPECT_EQ(stored.keys(),
              QStringList({QStringLiteral("ledrovee_access_token"), QStringLiteral("ledrovee_user_data")}));
}

TEST_F(KeychainSecureStoreTest, removedEntryIsGoneAfterARestart)
{
    auto store = newStore();
    waitForTask(store->write(QStringLiteral("ledrovee_access_token"), QStringLiteral("access-1")));
    waitForTask(store->write(QStringLiteral("ledrovee_device_id"), QStringLiteral("ledrovee_x")));
    waitForTask(store->remove(QStringLiteral("ledrovee_access_token")));

    // Reading the other key too shows that the removal took one key out of the map and did not
    // drop the whole entry.
    auto restarted = newStore();
    EXPECT_EQ(waitForTask(restarted->read(QStringLiteral("ledrovee_access_token"))), std::nullopt);
    EXPECT_EQ(waitForTask(restarted->read(QStringLiteral("ledrovee_device_id"))), QStringLiteral("ledrovee_x"));
}

// Writes started together must all land: one map under one entry makes a lost update easy.
TEST_F(KeychainSecureStoreTest, writesStartedTogetherAllLand)
{
    auto store = newStore();
    // The tasks begin when they are created, so all five writes are under way before the first one
    // is waited for. Waiting inside the first loop would run them one after another and test
    // nothing about overlap.
    std::vector<QCoro::Task<>> writes;
    for (int i = 0; i < 5; ++i)
        writes.push_back(store->write(QStringLiteral("key_%1").arg(i), QStringLiteral("value_%1").arg(i)));
    for (auto& write : writes)
        waitForTask(std::move(write));

    // A new store reads what reached the keyring, so an update lost there cannot be covered up by
    // values the writing store may still hold.
    auto restarted = newStore();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(waitForTask(restarted->read(QStringLiteral("key_%1").arg(i))), QStringLiteral("value_%1").arg(i));
}

TEST(MemorySecureStoreTest, readsWhatWasWrittenUntilRemoved)
{
    MemorySecureStore store;
    waitForTask(store.write(QStringLiteral("ledrovee_access_token"), QStringLiteral("access-1")));
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("ledrovee_access_token"))), QStringLiteral("access-1"));
    // A second read sees the same value: reading must not hand the stored text away.
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("ledrovee_access_token"))), QStringLiteral("access-1"));
    waitForTask(store.remove(QStringLiteral("ledrovee_access_token")));
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("ledrovee_access_token"))), std::nullopt);
}

} // namespace
} // namespace ledrovo
