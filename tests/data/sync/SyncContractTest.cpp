// Two installations of one business against the stand-in, which speaks the protocol and nothing more, once
// directly and once through the fault proxy: what one side does reaches the other whole, and what cannot be
// applied is kept and named, never lost and never reported as done.

#include "BookComparison.h"
#include "SyncInstallation.h"
#include "data/repositories/InvoiceLineInput.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"
#include "tools/cloud-server/HostileServer.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::FaultProxy;
using testsupport::HostileServer;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;

// true: through the fault proxy, which passes every request on.
class SyncContract : public ::testing::TestWithParam<bool>
{
protected:
    // The account has to exist before either side logs in. Both installations use the same account
    // and so work on one business, which is why the tenant id read from the first serves for rows
    // made on both.
    void SetUp() override
    {
        server.registerAccount(accountEmail);
        const QUrl url = GetParam() ? proxy.baseUrl() : server.baseUrl();
        first = std::make_unique<SyncInstallation>(url);
        second = std::make_unique<SyncInstallation>(url);
        first->logIn(accountEmail);
        second->logIn(accountEmail);
        tenantId = first->tenantId();
    }

    // The contact is written to the installation's own book only; nothing reaches the server until
    // that installation syncs. Tests rely on this to make changes on both sides that do not know
    // of each other.
    Contact addContact(SyncInstallation& installation, const QString& name)
    {
        return waitForTask(installation.contacts().createContact(
            NewContact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = name}));
    }

    // Date, type and line are fixed, so two installations that have not synced yet make invoices
    // that differ only in their contact and id. The clash test needs them to get the same number.
    Invoice addInvoice(SyncInstallation& installation, const QString& contactId)
    {
        return waitForTask(installation.invoices().createInvoice(NewInvoice {
            .tenantId = tenantId,
            .invoiceType = QStringLiteral("sales"),
            .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100}},
            .contactId = contactId}));
    }

    // Runs on both sides until both end well twice in a row; the messages of every run for a failure.
    std::string settle()
    {
        std::string trace;
        // Each round syncs the first and then the second. A change made on the second goes up in
        // round one and can reach the first only in round two. Failed runs do not stop the loop;
        // callers check the books afterwards and print the trace.
        for (int round = 0; round < 3; ++round) {
            const SyncResult one = first->sync();
            const SyncResult two = second->sync();
            trace += one.message.toStdString() + " / " + two.message.toStdString() + "\n";
        }
        return trace;
    }

    double quantityOf(SyncInstallation& installation, const QString& itemId)
    {
        const auto item = waitForTask(installation.inventory().getItem(itemId));
        // A missing item gives -1, which matches none of the counts the tests expect, so the
        // comparison fails with its trace instead of dereferencing an empty value.
        return item ? item->quantity : -1.0;
    }

    // The quantity is given as a positive number and the movement type makes it a withdrawal: 5
    // out of 40 leaves 35.
    static void out(SyncInstallation& installation, const QString& itemId, double quantity)
    {
        waitForTask(
            installation.inventory().recordMovement(NewStockMovement {.itemId = itemId,
                                                                      .movementType = movementtype::out,
                                                                      .quantity = quantity,
                                                                      .unitCost = 4,
                                                                      .movementDate = QDateTime::currentDateTime()}));
    }

    // The contact as a form saves it: every field, one of them changed.
    static ContactUpdate formSave(const Contact& contact)
    {
        // Because every field is set, a save on one side also carries the old value of whatever
        // the other side has changed meanwhile. That makes it a harder case than an update naming
        // one field.
        return ContactUpdate {.id = contact.id,
                              .isActive = contact.isActive,
                              .name = contact.name,
                              .nameAr = contact.nameAr,
                              .contactType = contact.contactType,
                              .code = contact.code,
                              .phone = contact.phone,
                              .mobile = contact.mobile,
                              .email = contact.email,
                              .address = contact.address,
                              .city = contact.city,
                              .country = contact.country,
                              .taxNumber = contact.taxNumber,
                              .creditLimit = contact.creditLimit,
                              .paymentTermDays = contact.paymentTermDays,
                              .notes = contact.notes};
    }

    // The order of these members matters. The proxy is built from the server's port, so the server
    // comes first; destruction runs backwards, so the installations go before the proxy and the
    // server they talk to.
    CloudServerProcess server;
    FaultProxy proxy {server.port()};
    std::unique_ptr<SyncInstallation> first;
    std::unique_ptr<SyncInstallation> second;
    QString tenantId;
};

// Both invoices are made before any sync, so each side numbers its own without seeing the other's.
// The test then follows the clash through the books, the conflict notes and the server.
TEST_P(SyncContract, anInvoiceNumberedAlikeOnBothSidesIsKeptOnBothAndEveryOtherTableGoesOn)
{
    const Invoice mine = addInvoice(*first, addContact(*first, QStringLiteral("Amna")).id);
    const Invoice theirs = addInvoice(*second, addContact(*second, QStringLiteral("Mona")).id);
    // This is a precondition, not a result: with different numbers there would be no clash and the
    // checks below would mean nothing.
    ASSERT_EQ(mine.invoiceNumber, theirs.invoiceNumber);

    const std::string trace = settle();
    // A debt made after the clash still reaches the other side.
    const Contact later = addContact(*second, QStringLiteral("Later"));
    const Debt debt = waitForTask(second->debts().createDebt(NewDebt {.tenantId = tenantId,
                                                                      .contactId = later.id,
                                                                      .debtType = QStringLiteral("receivable"),
                                                                      .amount = 70,
                                                                      .debtDate = QDateTime(QDate(2026, 3, 3), {})}));
    // The second has to push the debt before the first pulls, so the order of these two runs
    // matters. Both must succeed although the clash is still there.
    ASSERT_TRUE(second->sync().success);
    const SyncResult last = first->sync();
    ASSERT_TRUE(last.success) << trace << last.message.toStdString();

    for (SyncInstallation* installation : {first.get(), second.get()}) {
        SCOPED_TRACE(installation == first.get() ? "first" : "second");
        const Invoice& own = installation == first.get() ? mine : theirs;
        // Amna, Mona and Later: the contacts of both sides arrive although one of the invoices
        // could not be stored.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 3);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM invoices WHERE id = '%1'").arg(own.id)), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM debts WHERE id = '%1'").arg(debt.id)), 1);
        // Nothing waits on either side, so the clash did not hold back an installation's own
        // invoice; it shows only as a conflict on the receiving side.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")), 0);
        // The other's invoice is kept whole with the conflict, and the screen names both.
        const Invoice& other = installation == first.get() ? theirs : mine;
        // Once, however many runs saw it again.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts WHERE entity_id = '%1' "
                                                     "AND json_extract(server_payload, '$.total_amount') = %2")
                                          .arg(other.id)
                                          .arg(other.totalAmount)),
                  1);
        // Together with the count above, this means the one conflict is the other side's invoice
        // and no other record was set aside.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 1);
        const SyncStatus status = waitForTask(installation->service().getStatus());
        ASSERT_FALSE(status.conflictNotes.isEmpty());
        const QString note = status.conflictNotes.first();
        // The note has to give the shared number and both customers, since the number alone would
        // not tell the two invoices apart.
        EXPECT_TRUE(note.contains(QStringLiteral("رقم الفاتورة")) && note.contains(mine.invoiceNumber)
                    && note.contains(QStringLiteral("Amna")) && note.contains(QStringLiteral("Mona")))
            << note.toStdString();
    }
    // Table by table: each book holds its own invoice and keeps the other's as the conflict.
    std::cout << testing::compareBooks(*first, *second).summary().toStdString() << std::endl;
    // The server holds both invoices.
    const QJsonObject pulled
        = server
              .call(
                  QStringLiteral("GET"), QStringLiteral("/api/v1/invoices"), {}, first->auth().accessToken()->toUtf8())
              .body.toObject();
    EXPECT_EQ(pulled.value(QStringLiteral("items")).toArray().size(), 2);
}

// Covers a withdrawal made before the server has ever seen the item and one made on the other side
// after it has. The count has to go 40, 35, 33, with each withdrawal taken off once.
TEST_P(SyncContract, stockOutBeforeAndAfterTheItemsFirstSyncEndsAtOneCountOnBoth)
{
    const InventoryItem item
        = waitForTask(first->inventory().createItem(NewInventoryItem {.tenantId = tenantId,
                                                                      .sku = QStringLiteral("TEA-1"),
                                                                      .name = QStringLiteral("Tea box"),
                                                                      .quantity = 40,
                                                                      .unitCost = 4}));
    out(*first, item.id, 5);
    // The second installation gets the item only through this settle, so its own withdrawal has to
    // come after it.
    const std::string before = settle();
    EXPECT_DOUBLE_EQ(quantityOf(*first, item.id), 35.0) << before;
    EXPECT_DOUBLE_EQ(quantityOf(*second, item.id), 35.0) << before;

    // This withdrawal is made on the side that did not create the item, so the new count has to
    // travel back to the first: 35 less 2 is 33.
    out(*second, item.id, 2);
    const std::string after = settle();
    EXPECT_DOUBLE_EQ(quantityOf(*first, item.id), 33.0) << after;
    EXPECT_DOUBLE_EQ(quantityOf(*second, item.id), 33.0) << after;
    for (SyncInstallation* installation : {first.get(), second.get()}) {
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")), 0);
    }
    std::cout << testing::compareBooks(*first, *second).summary().toStdString() << std::endl;
    // Each movement stays in the book where it was made.
    EXPECT_EQ(first->count(QStringLiteral("SELECT COUNT(*) FROM inventory_movements")), 1);
    EXPECT_EQ(second->count(QStringLiteral("SELECT COUNT(*) FROM inventory_movements")), 1);
}

// Neither side syncs between the two edits, so each is based on the same earlier contact. The
// result has to be merged field by field; taking either whole row would lose the phone or the
// city.
TEST_P(SyncContract, aPhoneEditedOnOneSideAndACityOnTheOtherBothStand)
{
    const Contact contact = addContact(*first, QStringLiteral("Amna"));
    settle();
    // Each form starts from its own installation's stored copy, read after the settle, as a user
    // opening the contact there would have it. The dereference relies on the contact having
    // reached the second.
    const Contact onFirst = *waitForTask(first->contacts().getContact(contact.id));
    const Contact onSecond = *waitForTask(second->contacts().getContact(contact.id));
    ContactUpdate phone = formSave(onFirst);
    phone.phone = QStringLiteral("0912000111");
    waitForTask(first->contacts().updateContact(phone));
    ContactUpdate city = formSave(onSecond);
    city.city = QStringLiteral("Omdurman");
    waitForTask(second->contacts().updateContact(city));

    const std::string trace = settle();
    for (SyncInstallation* installation : {first.get(), second.get()}) {
        SCOPED_TRACE(installation == first.get() ? "first" : "second");
        const auto stored = waitForTask(installation->contacts().getContact(contact.id));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->phone, std::optional<QString>(QStringLiteral("0912000111"))) << trace;
        EXPECT_EQ(stored->city, std::optional<QString>(QStringLiteral("Omdurman"))) << trace;
    }
}

// The second holds an unsent new name while the server holds a newer row with the old name and a
// new city. A pull that simply overwrote the row would bring back Amna.
TEST_P(SyncContract, aPullLeavesAChangeTheServerHasNotTakenAndItGoesOutNext)
{
    const Contact contact = addContact(*first, QStringLiteral("Amna"));
    settle();
    const Contact onSecond = *waitForTask(second->contacts().getContact(contact.id));
    ContactUpdate renamed = formSave(onSecond);
    renamed.name = QStringLiteral("Amna Ali");
    waitForTask(second->contacts().updateContact(renamed));
    waitForTask(first->contacts().updateContact(ContactUpdate {.id = contact.id, .city = QStringLiteral("Bahri")}));
    // The city has to be on the server before the second syncs; otherwise its pull would bring
    // nothing that could overwrite the new name.
    ASSERT_TRUE(first->sync().success);

    // The second's update does not get through in this run; its pull must not undo it.
    server.setFault(QStringLiteral("PATCH"), QStringLiteral("/api/v1/contacts/") + contact.id, 500);
    const SyncResult refused = second->sync();
    EXPECT_FALSE(refused.success);
    // Checked straight after the failed run, before settle can repair anything, so a name that was
    // lost for a while would show here.
    EXPECT_EQ(waitForTask(second->contacts().getContact(contact.id))->name, QStringLiteral("Amna Ali"));

    const std::string trace = settle();
    for (SyncInstallation* installation : {first.get(), second.get()}) {
        const auto stored = waitForTask(installation->contacts().getContact(contact.id));
        // The name shows that the held-back update went out later, and the city that it did not
        // undo the first's change.
        EXPECT_EQ(stored->name, QStringLiteral("Amna Ali")) << trace;
        EXPECT_EQ(stored->city, std::optional<QString>(QStringLiteral("Bahri"))) << trace;
    }
}

// A 409 is a refusal of the record itself, unlike the 500 above, after which the change goes out
// in a later run. The change is set aside as a conflict, and the run must not report success.
TEST_P(SyncContract, aCreateTheServerRefusesIsReportedAndKeptAsANamedConflict)
{
    const Contact contact = addContact(*first, QStringLiteral("Amna"));
    server.setFault(QStringLiteral("POST"),
                    QStringLiteral("/api/v1/contacts"),
                    409,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("Conflict")}});
    const SyncResult run = first->sync();
    EXPECT_FALSE(run.success);
    // The message has to count the refused change, so that the user learns of it from the run
    // itself and not only from the list of conflicts.
    EXPECT_TRUE(run.message.contains(QStringLiteral("1 change refused"))) << run.message.toStdString();
    EXPECT_EQ(
        first->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts WHERE entity_id = '%1'").arg(contact.id)), 1);
    const SyncStatus status = waitForTask(first->service().getStatus());
    EXPECT_EQ(status.conflictCount, 1);
    // ASSERT rather than EXPECT, because first() on an empty list below would not be valid.
    ASSERT_EQ(status.conflictNotes.size(), 1);
    EXPECT_TRUE(status.conflictNotes.first().contains(QStringLiteral("جهة اتصال")))
        << status.conflictNotes.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncContract, ::testing::Bool(), [](const auto& row) {
    return row.param ? std::string("throughTheFaultProxy") : std::string("direct");
});

// A server that trickles its answers to the pushes: the run ends on the first that times out, or when its
// own time is up, and what was not sent stays queued.
struct TrickleCase
{
    const char* name;
    // The client's limit for one whole answer, however steadily its bytes arrive. Whichever of
    // this and runLimit is shorter ends the run.
    std::chrono::milliseconds clientTotal;
    // Passed on as the run's answerWait.
    std::chrono::milliseconds runLimit;
};

class TricklingServer : public ::testing::TestWithParam<TrickleCase>
{
};

// Logging in and every other route answer normally; only the contact pushes trickle. Neither limit
// may leave the run hanging or drop a contact from the queue.
TEST_P(TricklingServer, endsTheRunInTimeWithTheRestQueued)
{
    const TrickleCase& limits = GetParam();
    CloudServerProcess server;
    server.registerAccount(accountEmail);
    HostileServer hostile(server.port());
    // Leading spaces are allowed in JSON, so the body is a valid empty object that merely takes
    // long to arrive: 402 bytes, sent bit by bit at the interval set below.
    HostileServer::Answer slow = HostileServer::json(201, QByteArray(400, ' ') + "{}");
    slow.trickleInterval = std::chrono::milliseconds(100);
    hostile.answerRoute(QStringLiteral("POST /api/v1/contacts"), slow);
    SyncTimings timings;
    timings.answerWait = limits.runLimit;
    SyncInstallation installation(hostile.baseUrl(), timings, {}, {.total = limits.clientTotal});
    installation.logIn(accountEmail);
    for (int index = 0; index < 3; ++index)
        waitForTask(installation.contacts().createContact(NewContact {.tenantId = installation.tenantId(),
                                                                      .contactType = QStringLiteral("customer"),
                                                                      .name = QStringLiteral("C%1").arg(index)}));
    QElapsedTimer clock;
    clock.start();
    const SyncResult run = installation.sync();
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(run.success);
    // Far below the 40 s the server would take, with room for a slow, busy machine's set-up of the run.
    EXPECT_LT(took, std::min(limits.clientTotal, limits.runLimit).count() + 6000) << run.message.toStdString();
    // All three stay queued, including the one whose answer had begun to arrive: a 201 status
    // without its whole body does not count as accepted.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs WHERE entity_type = 'contact'")),
              3);
    EXPECT_EQ(run.waitingCount, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Limits,
    TricklingServer,
    ::testing::Values(
        TrickleCase {"eachAnswerTimesOut", std::chrono::milliseconds(1500), std::chrono::milliseconds(120000)},
        TrickleCase {"theRunsTimeIsUp", std::chrono::milliseconds(30000), std::chrono::milliseconds(2000)}),
    [](const auto& row) { return std::string(row.param.name); });

// A run waits for the server's answers, not for the whole run: a server that keeps answering takes as long as
// its queue needs, and one that stops answering (here in the pull) ends the run about one wait after its last
// answer, with the version of the pulls left where it was.
struct AnswerWaitCase
{
    const char* name;
    QString method;
    QString path;
    // How long the server holds back an answer on this route, to be set against the 3 second wait
    // in the test.
    int delayMs;
    int times;
    bool runCompletes;
};

class AnswerWait : public ::testing::TestWithParam<AnswerWaitCase>
{
};

TEST_P(AnswerWait, endsARunOnlyWhenTheServerStopsAnswering)
{
    const AnswerWaitCase& pace = GetParam();
    const std::chrono::milliseconds wait(3000);
    constexpr int queued = 12;
    CloudServerProcess server;
    server.registerAccount(accountEmail);
    SyncTimings timings;
    timings.answerWait = wait;
    SyncInstallation installation(server.baseUrl(), timings);
    installation.logIn(accountEmail);
    for (int index = 0; index < queued; ++index)
        waitForTask(installation.contacts().createContact(NewContact {.tenantId = installation.tenantId(),
                                                                      .contactType = QStringLiteral("customer"),
                                                                      .name = QStringLiteral("C%1").arg(index)}));
    // No status is given, so the fault only delays the answer and does not replace it with an
    // error. It is set after the login and the creates, just before the run.
    server.setFault(pace.method, pace.path, std::nullopt, {}, pace.delayMs, pace.times);
    QElapsedTimer clock;
    clock.start();
    const SyncResult run = installation.sync();
    const qint64 took = clock.elapsed();
    EXPECT_EQ(run.success, pace.runCompletes) << run.message.toStdString();
    // Holds in both cases: the pushes come before the pull, so a run that ends in the pull has
    // already emptied its queue.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")), 0);
    // Counts stored pull versions that have moved on from 0. After an unfinished pull there must
    // be none, so that the next run asks again from the same place.
    const qint64 stored = installation.count(
        QStringLiteral("SELECT COUNT(*) FROM app_settings WHERE key LIKE '%sync_version%' AND value <> '0'"));
    if (pace.runCompletes) {
        EXPECT_GT(took, wait.count()) << "the pushes should take longer than one wait";
        EXPECT_EQ(stored, 1) << "the pulls ran and stored the version they reached";
    } else {
        // One wait after the pushes, far below the server's delay, with room for a slow, busy machine's pushes.
        EXPECT_LT(took, queued * 250 + wait.count() + 5000);
        EXPECT_EQ(stored, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers,
    AnswerWait,
    ::testing::Values(
        AnswerWaitCase {"aSteadyServerTakesAPushLongerThanTheWait", "POST", "/api/v1/contacts", 400, 0, true},
        AnswerWaitCase {"aServerThatStopsAnsweringInThePull", "POST", "/api/v1/sync/pull", 40000, 1, false}),
    [](const auto& row) { return std::string(row.param.name); });

// A server that takes longer than the client's receive time-out before the first byte of an answer, as one that
// builds a large answer whole before it sends any of it, is waited for as long as the run waits for any answer: the
// run goes through, with every record sent and the version of the pulls stored.
struct SlowStartCase
{
    const char* name;
    QString method;
    QString path;
};

class SlowToStartAnswering : public ::testing::TestWithParam<SlowStartCase>
{
};

// The receive time-out and the run's wait are set far apart to show which one governs the silence
// before the first byte.
TEST_P(SlowToStartAnswering, isWaitedForWithinTheRunsWait)
{
    const SlowStartCase& slow = GetParam();
    const std::chrono::milliseconds receive(1000);
    CloudServerProcess server;
    server.registerAccount(accountEmail);
    SyncTimings timings;
    timings.answerWait = std::chrono::milliseconds(30000);
    SyncInstallation installation(server.baseUrl(), timings, {}, {.receive = receive});
    installation.logIn(accountEmail);
    for (int index = 0; index < 2; ++index)
        waitForTask(installation.contacts().createContact(NewContact {.tenantId = installation.tenantId(),
                                                                      .contactType = QStringLiteral("customer"),
                                                                      .name = QStringLiteral("C%1").arg(index)}));
    // Three times the 1 s receive time-out but a tenth of the 30 s wait, and only once: a client
    // that kept to the receive time-out would give up on this answer.
    server.setFault(slow.method, slow.path, std::nullopt, {}, int(3 * receive.count()), 1);

    const SyncResult run = installation.sync();

    EXPECT_TRUE(run.success) << run.message.toStdString();
    // Without this check the test would also pass if the run never used the slow route. It asks
    // for at least one request because the contacts route is called for more than one record.
    EXPECT_GE(server.requestCount(slow.method, slow.path), 1) << "the slow answer was asked for";
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")), 0);
    EXPECT_EQ(installation.count(
                  QStringLiteral("SELECT COUNT(*) FROM app_settings WHERE key LIKE '%sync_version%' AND value <> '0'")),
              1);
}

// One slow answer in each half of a run, the pull and the push, since both have to wait in the
// same way.
INSTANTIATE_TEST_SUITE_P(Answers,
                         SlowToStartAnswering,
                         ::testing::Values(SlowStartCase {"thePullAnswer", "POST", "/api/v1/sync/pull"},
                                           SlowStartCase {"aPushAnswer", "POST", "/api/v1/contacts"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
