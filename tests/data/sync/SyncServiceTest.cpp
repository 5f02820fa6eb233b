// The sync service against the stand-in server: when runs happen, what a run reports, and the
// records that must not block or leak.

#include "SyncInstallation.h"
#include "data/sync/UnsyncedRows.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using namespace std::chrono_literals;

using ledrovo::testing::accountEmail;

// Short timers keep the timing cases quick; their order is what matters.
const SyncTimings quickTimings {
    .startDelay = 150ms, .debounce = 100ms, .period = 60000ms, .statusInterval = 50ms, .pushProgressInterval = 0ms};

// The fixture signs one installation in to a server process of its own, so a test starts with a
// live session, the tenant id at hand and a list that gathers the outcome of finished runs. Tests
// queue work through the repositories, start a run by hand or through the service's timers, then
// look at three places: the result, the local queue and what the server holds.
class SyncServiceTest : public ::testing::Test
{
protected:
    // The order matters: the account must exist before it can sign in, and the tenant id is read
    // from the signed-in installation. The signal is connected last, so the list starts empty for
    // the test's own runs.
    void SetUp() override
    {
        server.registerAccount(accountEmail);
        installation.logIn(accountEmail);
        tenantId = installation.tenantId();
        QObject::connect(&installation.service(),
                         &SyncService::syncFinished,
                         &installation.service(),
                         [this](const SyncResult& result) { results.append(result); });
    }

    // Stores a customer under the signed-in business, which also leaves one record in the queue.
    // The tests use it to give a run something to push. It needs the tenant id that SetUp() reads,
    // so it cannot serve before the sign-in.
    Contact addContact(const QString& name)
    {
        NewContact contact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = name};
        return waitForTask(installation.contacts().createContact(contact));
    }

    // Declared before the installation because the initializer below asks it for its address.
    // Members are destroyed in reverse, so the server also outlives the installation that talks to
    // it.
    CloudServerProcess server;
    SyncInstallation installation {server.baseUrl(), quickTimings};
    QString tenantId;
    // Outcomes in the order the service announced them. The timing tests use its length as the
    // number of runs so far.
    QList<SyncResult> results;
};

// With the quick timings the start delay is 150 ms and the debounce 100 ms, so a run that waits
// for both comes about 250 ms after start(). The 60-second period is far longer, which keeps the
// periodic run out of the way.
TEST_F(SyncServiceTest, startRunsOnceAfterTheDelayAndTheDebounce)
{
    addContact(QStringLiteral("Amna"));
    installation.service().start();

    // An assertion that ends the test, since first() below must not be called on an empty list.
    ASSERT_TRUE(testsupport::eventually([&] { return !results.isEmpty(); }));
    EXPECT_TRUE(results.first().success) << results.first().message.toStdString();
    // The contact added above was waiting, so an empty queue shows that the automatic run pushed
    // it and did more than finish.
    EXPECT_TRUE(installation.pending().isEmpty());
    const auto status = waitForTask(installation.service().getStatus());
    EXPECT_TRUE(status.lastSyncTime.has_value());
}

TEST_F(SyncServiceTest, stopCancelsThePendingStartUpRun)
{
    installation.service().start();
    // Read before stop() and kept, because afterwards the answer is different. Going from true to
    // false is what shows that stop() cancelled a waiting run; the test does not sit out the 150
    // ms delay.
    const bool pendingAfterStart = installation.service().hasPendingAutoRun();
    installation.service().stop();

    EXPECT_TRUE(pendingAfterStart);
    EXPECT_FALSE(installation.service().hasPendingAutoRun());
    EXPECT_FALSE(installation.service().isRunning());
    EXPECT_TRUE(results.isEmpty());
}

// The start-up run is waited for first, so the count stands at one before the connection changes.
// The two losses and returns then follow one another with no wait between them, well inside the
// 100 ms debounce, and should raise the count to two.
TEST_F(SyncServiceTest, connectivityComingBackTwiceWithinTheDebounceGivesOneRun)
{
    installation.service().start();
    ASSERT_TRUE(testsupport::eventually([&] { return results.size() == 1; }));
    installation.connectivity().changeState(ConnectivityState::none);
    installation.connectivity().changeState(ConnectivityState::wifi);
    installation.connectivity().changeState(ConnectivityState::none);
    installation.connectivity().changeState(ConnectivityState::wifi);

    ASSERT_TRUE(testsupport::eventually([&] { return results.size() == 2; }));
    // Both comebacks fell into one debounce: nothing more waits.
    EXPECT_FALSE(installation.service().hasPendingAutoRun());
}

// A run that meets another one is answered with a failed result and a message; it is neither
// queued nor joined to the first. The run already going must end well in spite of the second call.
TEST_F(SyncServiceTest, aSecondRunWhileOneIsGoingIsRefused)
{
    addContact(QStringLiteral("Amna"));
    // The contact gives the first run a request to this path, so the fault has something to act
    // on. No status is given to put in place of the server's own, and the first run is still
    // expected to succeed.
    server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), std::nullopt, {}, 500);
    // A QCoro task starts at the call and runs to its first suspension, so this run is under way
    // before the second is asked for. It is kept here and moved into waitForTask() later, since a
    // task cannot be copied.
    QCoro::Task<SyncResult> running = installation.service().sync();

    const SyncResult second = installation.sync();
    const SyncResult first = waitForTask(std::move(running));

    EXPECT_EQ(second.message, QStringLiteral("Sync already in progress"));
    EXPECT_TRUE(first.success) << first.message.toStdString();
}

// One reason for a run to fail: how to bring it about and the exact message the user should get.
struct RefusedRunCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Called once the contact is queued and before the run, with both sides at hand, so a case can
    // disturb the device or the server.
    std::function<void(SyncInstallation&, CloudServerProcess&)> arrange;
    const char* message;
};

// Takes the parameter through WithParamInterface because the base is already a GoogleTest fixture;
// TestWithParam would bring in a second ::testing::Test.
class SyncServiceRefusedRun : public SyncServiceTest, public ::testing::WithParamInterface<RefusedRunCase>
{
};

// Whatever stops the run, the user is told why and nothing is lost: the contact is still queued,
// and the marks of a completed sync stay unset, so the run is not taken for a successful one.
TEST_P(SyncServiceRefusedRun, reportsWhyAndKeepsTheQueue)
{
    // Queued before the case is arranged, while the device is still online and signed in.
    addContact(QStringLiteral("Amna"));
    GetParam().arrange(installation, server);

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message.toStdString(), GetParam().message);
    EXPECT_EQ(installation.pending().size(), 1);
    // Read through the DAO with the tenant id kept since SetUp(), so the check also works in the
    // case that signs out.
    const auto lastSync = waitForTask(SyncDao(installation.database()).getLastSyncTime(tenantId));
    EXPECT_FALSE(lastSync.has_value());
    // Zero is the version of a business that has pulled nothing yet. A failed run that moved it on
    // could make the next pull pass over changes this one did not store.
    EXPECT_EQ(waitForTask(SyncDao(installation.database()).getServerSyncVersion(tenantId)), 0);
}

// The first three cases fail before the server gives an answer. In the others the pull fails, and
// there the contact push is made to fail too.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SyncServiceRefusedRun,
    ::testing::Values(
        RefusedRunCase {"offline",
                        [](SyncInstallation& device, CloudServerProcess&) {
                            device.connectivity().changeState(ConnectivityState::none);
                        },
                        "Device is offline"},
        RefusedRunCase {"signedOut",
                        [](SyncInstallation& device, CloudServerProcess&) { waitForTask(device.auth().logout()); },
                        "Not authenticated"},
        RefusedRunCase {"serverDown",
                        [](SyncInstallation&, CloudServerProcess& server) { server.stop(); },
                        "Connection failed - check internet"},
        RefusedRunCase {"pullAnswers500",
                        [](SyncInstallation&, CloudServerProcess& server) {
                            // Without this fault the push would send the contact and empty the
                            // queue, and the check for one waiting record would not hold. The
                            // expected message is the pull's "Server error: 500", not one about
                            // 503, so a failed push does not keep the pull from running or decide
                            // the message.
                            server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), 503);
                            server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), 500);
                        },
                        "Server error: 500"},
        RefusedRunCase {"pullRefused401AfterTheRefresh",
                        [](SyncInstallation&, CloudServerProcess& server) {
                            server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), 503);
                            server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), 401, {}, 0, 0);
                        },
                        "Authentication failed - please login again"},
        RefusedRunCase {"pullRefused403",
                        [](SyncInstallation&, CloudServerProcess& server) {
                            server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), 503);
                            // A 403 has a message apart from the 401's: signing in again would not
                            // help an account that may not sync this business.
                            server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), 403);
                        },
                        "Access denied - this account may not sync this business"},
        RefusedRunCase {"pullAnswersGarbage",
                        [](SyncInstallation&, CloudServerProcess& server) {
                            server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), 503);
                            // The status is 200 and the body is a JSON string, not an object, so
                            // the run gets past the status check and fails on the shape of the
                            // answer.
                            server.setFault(QStringLiteral("POST"),
                                            QStringLiteral("/api/v1/sync/pull"),
                                            200,
                                            QJsonValue(QStringLiteral("not json")));
                        },
                        "Sync failed: The pull answer must be a JSON object"}),
    [](const auto& row) { return std::string(row.param.name); });

// Two damaged records are put among good ones. They must leave the queue and be kept as conflicts,
// while the good records still go out.
TEST_F(SyncServiceTest, aRecordThatCanNeverBeSentIsSetAsideAsAConflict)
{
    const Contact contact = addContact(QStringLiteral("Amna"));
    // Written straight into the table as a second record for the same contact, beside the create
    // that addContact() queued. Its payload cannot be parsed as JSON, so no later attempt could
    // send it either.
    waitForTask(installation.database().customStatement(
        QStringLiteral("INSERT INTO pending_syncs (entity_type, entity_id, operation, payload, created_at) "
                       "VALUES ('contact', ?, 'update', 'not json', 0)"),
        sql::SqlValues {contact.id}));
    // The payment needs a stored debt, and the debt a stored contact, so they are created in that
    // order. Only the payment is kept, because its id finds the queued record to damage below.
    const DebtPayment orphan = [&] {
        const Debt debt
            = waitForTask(installation.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                                   .contactId = contact.id,
                                                                   .debtType = QStringLiteral("payable"),
                                                                   .amount = 50,
                                                                   .debtDate = QDateTime::currentDateTime()}));
        return waitForTask(
            installation.debts().recordPayment(NewDebtPayment {.debtId = debt.id,
                                                               .amount = 10,
                                                               .paymentMethod = QStringLiteral("cash"),
                                                               .paymentDate = QDateTime::currentDateTime()}));
    }();
    // A payment whose payload names its debt by something that is no id.
    waitForTask(installation.database().customStatement(
        QStringLiteral("UPDATE pending_syncs SET payload = '{\"debt_id\": 5, \"amount\": 10}' WHERE entity_id = ?"),
        sql::SqlValues {orphan.id}));

    const SyncResult result = installation.sync();

    // The two are the contact's unreadable update and the payment with a number for its debt id.
    // The contact's create and the debt itself are not counted among them.
    EXPECT_EQ(result.message, QStringLiteral("Sync incomplete - 2 changes refused by the server and kept aside"));
    EXPECT_TRUE(installation.pending().isEmpty());
    EXPECT_EQ(waitForTask(SyncDao(installation.database()).getUnresolvedConflictCount()), 2);
    // Conflicts set aside earlier do not fail the next run: with nothing left in the queue it
    // reports success, although both are still unresolved.
    EXPECT_TRUE(installation.sync().success);
}

// The pages the pushed records filled go back to the disk within the run: the book does not keep the size of its
// longest queue.
TEST_F(SyncServiceTest, aPushGivesTheQueuesPagesBackToTheDisk)
{
    // The letter takes two bytes in UTF-8, so a note is 3,800 bytes and the thirty notes come to
    // 114,000. That makes the queue fill many database pages, which its removal then frees.
    const QString note(1900, QChar(0x0628));
    for (int index = 0; index < 30; ++index) {
        NewContact contact {.tenantId = tenantId,
                            .contactType = QStringLiteral("customer"),
                            .name = QStringLiteral("C%1").arg(index),
                            .notes = note};
        waitForTask(installation.contacts().createContact(contact));
    }

    ASSERT_TRUE(installation.sync().success);

    EXPECT_TRUE(installation.pending().isEmpty());
    // In SQLite 2 means incremental auto-vacuum: freed pages stay on the free list until they are
    // asked back. The zero on the next line therefore shows that the run gave them back itself.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT auto_vacuum FROM pragma_auto_vacuum")), 2);
    EXPECT_EQ(installation.count(QStringLiteral("SELECT freelist_count FROM pragma_freelist_count")), 0);
}

// A file of an older version may hold movements queued as records of their own: they are not sent, their items
// go again with their counts, and nothing stays waiting.
TEST_F(SyncServiceTest, movementsQueuedByAnOlderVersionSendTheirItemsInstead)
{
    const InventoryItem item = waitForTask(installation.inventory().createItem(NewInventoryItem {
        .tenantId = tenantId, .sku = QStringLiteral("B-1"), .name = QStringLiteral("Box"), .quantity = 30}));
    // Puts the item on the server with its count of 30, the figure the last check must see
    // changed.
    ASSERT_TRUE(installation.sync().success);
    // Takes 4 out of the 30, leaving 26 in the book while the server still has 30.
    const InventoryMovement movement = waitForTask(
        installation.inventory().recordMovement(NewStockMovement {.itemId = item.id,
                                                                  .movementType = movementtype::out,
                                                                  .quantity = 4,
                                                                  .movementDate = QDateTime::currentDateTime()}));
    // As the older version left it: the item marked synced, the movement queued.
    waitForTask(installation.database().customStatement(
        QStringLiteral("UPDATE inventory_items SET is_synced = 1 WHERE id = ?"), sql::SqlValues {item.id}));
    // The empty payload would be of no use to the server; the record only names the movement, from
    // which the run has to find the item to send.
    waitForTask(installation.database().customStatement(
        QStringLiteral("INSERT INTO pending_syncs (entity_type, entity_id, operation, payload, created_at) "
                       "VALUES ('inventory_movement', ?, 'create', '{}', 0)"),
        sql::SqlValues {movement.id}));

    const SyncResult result = installation.sync();

    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_TRUE(installation.pending().isEmpty());
    // An empty queue alone could also mean that the movement was sent, so the requests to its path
    // are counted as well.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/inventory/movements")), 0);
    const QJsonObject stored = server
                                   .call(QStringLiteral("GET"),
                                         QStringLiteral("/api/v1/inventory/items"),
                                         {},
                                         installation.auth().accessToken()->toUtf8())
                                   .body.toObject()
                                   .value(QStringLiteral("items"))
                                   .toArray()
                                   .first()
                                   .toObject();
    // 30 less the 4 taken out. A run that merely dropped the movement's record would leave 30
    // here.
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("quantity")).toDouble(), 26.0);
}

// One file may hold several businesses: the status counts the signed-in one's queue and conflicts only.
TEST_F(SyncServiceTest, theStatusCountsOnlyTheSignedInBusiness)
{
    // One contact is ours and two belong to the other business, so a count over the whole file
    // would give 3 where 1 is expected.
    const Contact ours = addContact(QStringLiteral("Ours"));
    const QString otherTenant = QStringLiteral("another-business");
    const Contact theirs = waitForTask(installation.contacts().createContact(NewContact {
        .tenantId = otherTenant, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Theirs")}));
    waitForTask(installation.contacts().createContact(NewContact {
        .tenantId = otherTenant, .contactType = QStringLiteral("vendor"), .name = QStringLiteral("Theirs too")}));
    SyncDao syncDao(installation.database());
    Json localData = Json::object();
    localData["id"] = toUtf8(theirs.id);
    // The call is given no tenant, only the record's id, its type and the two copies. The status
    // has to find the business a conflict belongs to from those.
    waitForTask(syncDao.addSyncConflict(theirs.id, QStringLiteral("contact"), localData, Json::object()));

    SyncStatus status = waitForTask(installation.service().getStatus());
    EXPECT_EQ(status.pendingCount, 1);
    EXPECT_EQ(status.conflictCount, 0);
    EXPECT_TRUE(status.conflictNotes.isEmpty());

    // The same object is used again with our contact's id, so the two conflicts differ just in
    // whose record they name.
    localData["id"] = toUtf8(ours.id);
    waitForTask(syncDao.addSyncConflict(ours.id, QStringLiteral("contact"), localData, Json::object()));
    status = waitForTask(installation.service().getStatus());
    EXPECT_EQ(status.conflictCount, 1);
    // Stops the test before first() is called on an empty list.
    ASSERT_EQ(status.conflictNotes.size(), 1);
    // The note is meant for the user, so it gives the record's type in Arabic, here the words for
    // "contact", and not the stored name.
    EXPECT_TRUE(status.conflictNotes.first().contains(QStringLiteral("جهة اتصال")));
}

// The pass that queues unsynced rows must leave alone a row whose create is still waiting, or the
// server would be sent the same warehouse twice.
TEST_F(SyncServiceTest, unsyncedInventoryIsQueuedOnceWhileACreateWaits)
{
    const Warehouse warehouse = waitForTask(installation.inventory().createWarehouse(
        NewWarehouse {.tenantId = tenantId, .code = QStringLiteral("MAIN"), .name = QStringLiteral("Main")}));
    // The other business has an unsynced warehouse with the same code. It shows that the pass and
    // the run go by tenant and not by code.
    const QString otherTenant = QStringLiteral("another-business");
    waitForTask(installation.inventory().createWarehouse(
        NewWarehouse {.tenantId = otherTenant, .code = QStringLiteral("MAIN"), .name = QStringLiteral("Theirs")}));

    // Run twice, so a pass that overlooked records already waiting would show up as two or more
    // for the warehouse.
    waitForTask(queueUnsyncedRows(installation.database(), tenantId));
    waitForTask(queueUnsyncedRows(installation.database(), tenantId));

    const QList<PendingSync> queued = installation.pending();
    EXPECT_EQ(std::count_if(queued.begin(),
                            queued.end(),
                            [&](const PendingSync& record) { return record.entityId == warehouse.id; }),
              1);
    ASSERT_TRUE(installation.sync().success);
    // Two warehouses are in the file and one is marked synced: ours went out, and the other
    // business's was not touched.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM warehouses WHERE is_synced = 1")), 1);
}

// Rows an older program left unsynced without a record of their own are queued by the next run and reach the
// server whole, the reorder level under the server's name and without the account ids it does not keep.
TEST_F(SyncServiceTest, unsyncedInventoryWithoutARecordIsSentWholeByTheNextRun)
{
    // The item refers to this category, so the run has to bring both to the server for the
    // reference to mean anything there.
    const InventoryCategory category = waitForTask(installation.inventory().createCategory(
        NewInventoryCategory {.tenantId = tenantId, .name = QStringLiteral("Boxes")}));
    waitForTask(installation.inventory().createItem(NewInventoryItem {.tenantId = tenantId,
                                                                      .sku = QStringLiteral("B-1"),
                                                                      .name = QStringLiteral("Box"),
                                                                      .categoryId = category.id,
                                                                      .quantity = 30,
                                                                      .reorderLevel = 5}));
    SyncDao syncDao(installation.database());
    // Removing the records but not the rows gives the state under test: unsynced rows that nothing
    // in the queue speaks for.
    for (const PendingSync& record : installation.pending())
        waitForTask(syncDao.removePendingSync(record.id));

    ASSERT_TRUE(installation.sync().success);

    const QByteArray token = installation.auth().accessToken()->toUtf8();
    const QJsonObject item = server.call(QStringLiteral("GET"), QStringLiteral("/api/v1/inventory/items"), {}, token)
                                 .body.toObject()
                                 .value(QStringLiteral("items"))
                                 .toArray()
                                 .first()
                                 .toObject();
    EXPECT_EQ(item.value(QStringLiteral("category_id")).toString(), category.id);
    EXPECT_DOUBLE_EQ(item.value(QStringLiteral("quantity")).toDouble(), 30.0);
    // The level of 5 set above arrives under the server's name. The next check makes sure that the
    // book's own name was not sent beside it.
    EXPECT_DOUBLE_EQ(item.value(QStringLiteral("reorder_point")).toDouble(), 5.0);
    EXPECT_FALSE(item.contains(QStringLiteral("reorder_level")));
    EXPECT_FALSE(item.contains(QStringLiteral("cogs_account_id")));
    // The category had lost its record too. One entry shows that it was queued again and reached
    // the server a single time.
    EXPECT_EQ(server.call(QStringLiteral("GET"), QStringLiteral("/api/v1/inventory/categories"), {}, token)
                  .body.toObject()
                  .value(QStringLiteral("items"))
                  .toArray()
                  .size(),
              1);
    EXPECT_TRUE(installation.pending().isEmpty());
}

// A watcher hears the present state first and then what a run changes. The first status is awaited
// before the run starts, so it still shows one waiting record and no earlier sync.
TEST_F(SyncServiceTest, theStatusStreamTellsWhatWaitsAndFollowsARun)
{
    addContact(QStringLiteral("Amna"));
    QObject context;
    QList<SyncStatus> statuses;
    installation.service().watchStatus(&context, [&](const SyncStatus& status) { statuses.append(status); });
    ASSERT_TRUE(testsupport::eventually([&] { return !statuses.isEmpty(); }));
    EXPECT_EQ(statuses.first().pendingCount, 1);
    EXPECT_TRUE(statuses.first().isOnline);
    EXPECT_FALSE(statuses.first().lastSyncTime.has_value());

    ASSERT_TRUE(installation.sync().success);

    // The last status may come after sync() has returned, since updates are spaced by the 50 ms
    // status interval; hence the wait and not a direct check.
    ASSERT_TRUE(
        testsupport::eventually([&] { return statuses.last().pendingCount == 0 && statuses.last().lastSyncTime; }));
}

// The quick timings set the push progress interval to zero, so progress is not held back for time
// and a fast push can still be seen part-way.
TEST_F(SyncServiceTest, theStatusStreamFollowsALongPushRecordByRecord)
{
    // More than two batches of the push's bookkeeping, so the progress moves more than once.
    constexpr qint64 contacts = 450;
    for (qint64 index = 0; index < contacts; ++index)
        addContact(QStringLiteral("Contact %1").arg(index));
    QObject context;
    QList<SyncStatus> statuses;
    installation.service().watchStatus(&context, [&](const SyncStatus& status) { statuses.append(status); });
    ASSERT_TRUE(testsupport::eventually([&] { return !statuses.isEmpty(); }));

    ASSERT_TRUE(installation.sync().success);
    // Waits for the status that closes the run, so the list examined below is complete and its
    // last entry shows the state at rest.
    ASSERT_TRUE(
        testsupport::eventually([&] { return !statuses.last().isSyncing && statuses.last().pendingCount == 0; }));

    QList<PushProgress> seen;
    for (const SyncStatus& status : statuses) {
        // Progress is present just while a push is going; statuses from before and after it carry
        // none and are left out.
        if (status.pushProgress)
            seen.append(*status.pushProgress);
    }
    ASSERT_FALSE(seen.isEmpty());
    qint64 before = 0;
    for (const PushProgress& progress : seen) {
        // The total stays at 450 for the whole push. It is what the push began with, not what is
        // left, so a share such as sent out of waiting does not shift under the reader.
        EXPECT_EQ(progress.waiting, contacts);
        // Equal values are allowed, because two statuses may fall between the same two steps; a
        // fall is not.
        EXPECT_GE(progress.sent, before);
        EXPECT_LE(progress.sent, progress.waiting);
        before = progress.sent;
    }
    // The loop above would also accept a list that jumps from 0 straight to 450. This asks for at
    // least one value strictly between them.
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [](const PushProgress& progress) {
        return progress.sent > 0 && progress.sent < contacts;
    })) << "the progress never showed a push part-way";
    // Progress has to be cleared when the run ends, or a watcher would go on showing a push that
    // is over.
    EXPECT_FALSE(statuses.last().pushProgress.has_value());
}

} // namespace
} // namespace ledrovo
