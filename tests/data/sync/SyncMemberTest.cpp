// What each sync member does with the server's refusals, and the payload changes made on the way.

#include "SyncInstallation.h"
#include "data/repositories/InvoiceLineInput.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;

// Each test gets its own server and its own installation, with one registered account logged in,
// so the tests share no rows, faults or queue entries.
class SyncMemberTest : public ::testing::Test
{
protected:
    // The account must exist on the server before the login, and the tenant id is read only after
    // the login has gone through.
    void SetUp() override
    {
        server.registerAccount(accountEmail);
        installation.logIn(accountEmail);
        tenantId = installation.tenantId();
    }

    // Reads the installation's local database, not the server: a refused record is kept as a
    // conflict on this side.
    qint64 conflicts() { return waitForTask(SyncDao(installation.database()).getUnresolvedConflictCount()); }

    // Reads the server's own copy of a list, using the installation's access token, so a login
    // must have come first. A body without "items" gives an empty array. first() on that is
    // undefined, so a caller's comparison fails instead of the test crashing.
    QJsonArray serverItems(const QString& path)
    {
        const QByteArray token = installation.auth().accessToken()->toUtf8();
        return server.call(QStringLiteral("GET"), path, {}, token)
            .body.toObject()
            .value(QStringLiteral("items"))
            .toArray();
    }

    // The order of these members matters: installation takes server.baseUrl() when it is built, so
    // server must be declared first. Destruction runs the other way, so the server outlives the
    // installation that talks to it.
    CloudServerProcess server;
    SyncInstallation installation {server.baseUrl()};
    QString tenantId;
};

// Creating the contact also queues its create for the next sync(). The returned contact carries
// the local id, which callers compare with what the server stores.
Contact makeContact(SyncInstallation& installation, const QString& tenantId)
{
    NewContact contact {
        .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")};
    return waitForTask(installation.contacts().createContact(contact));
}

// One refused create and what must become of it. The test turns each row into a fault on the
// route, runs one sync and compares the queue and the conflicts with the last two flags.
struct RefusalCase
{
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    // Makes the row whose create the server refuses.
    std::function<void(SyncInstallation&, const QString& tenantId)> make;
    // Must be the path the member really posts to, which is why the accounts rows end in a slash
    // and the others do not. On a path that is never posted to, the fault would not be met and the
    // create would succeed.
    const char* route;
    int status;
    // True sends {"detail": "refused"} with the status, false sends a null body. The outcome may
    // not depend on the server explaining itself.
    bool withBody;
    // True when the record must leave the queue after one sync, false when it must still be
    // waiting.
    bool dropped;
    // Equals dropped in all the rows below. It is checked on its own so that a record which leaves
    // the queue without a conflict shows up as a failure.
    bool conflictRecorded;
};

class SyncMemberRefusal : public SyncMemberTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(SyncMemberRefusal, dropsOrKeepsTheRecordAsTheMemberSays)
{
    const RefusalCase& refusal = GetParam();
    // The row is made before the fault is set, because making it only fills the local queue. The
    // server first hears of it in sync().
    refusal.make(installation, tenantId);
    const QJsonValue body = refusal.withBody
        ? QJsonValue(QJsonObject {{QStringLiteral("detail"), QStringLiteral("refused")}})
        : QJsonValue();
    server.setFault(QStringLiteral("POST"), QString::fromLatin1(refusal.route), refusal.status, body, 0, 0);

    const SyncResult result = installation.sync();

    // Looks at the whole queue, not at one record, so make must leave nothing else that stays
    // waiting. For "contact409" the queue ends empty, so !stillQueued is true and matches dropped.
    const bool stillQueued = !installation.pending().isEmpty();
    EXPECT_EQ(!stillQueued, refusal.dropped);
    EXPECT_EQ(conflicts() > 0, refusal.conflictRecorded);
    // Neither a record kept aside nor one still queued is reported as sent.
    EXPECT_FALSE(result.success);
    // The word has to come from the sync's own message, not from the server's detail.
    // "contact400WithoutBody" sends no detail and must still say "refused", while "product400"
    // sends that very word and must not show it, since its record stays queued.
    EXPECT_EQ(result.message.contains(QStringLiteral("refused")), refusal.dropped) << result.message.toStdString();
    // A record the answer kept queued is named with what the answer was about, and goes once the server takes it.
    const QString notes = result.waitingNotes.join(QLatin1Char('\n'));
    // For "warehouse503" the notes must contain "(503)". For "contact409" they must not contain
    // "(409)", because that record no longer waits.
    EXPECT_EQ(notes.contains(QStringLiteral("(%1)").arg(refusal.status)), !refusal.dropped) << notes.toStdString();
    if (!refusal.dropped) {
        EXPECT_EQ(result.waitingCount, 1);
        // The fault would otherwise answer the second run as well, and the record could never be
        // seen to go through.
        server.clearFaults();
        const SyncResult next = installation.sync();
        EXPECT_TRUE(next.success) << next.message.toStdString();
        EXPECT_TRUE(installation.pending().isEmpty());
        EXPECT_EQ(conflicts(), 0);
    }
}

void makeContactRow(SyncInstallation& installation, const QString& tenantId)
{
    makeContact(installation, tenantId);
}

// The invoice names no contact and its line no product, so no other record has to be queued for
// it. The "invoice413" case counts on exactly one waiting record.
void makeInvoice(SyncInstallation& installation, const QString& tenantId)
{
    waitForTask(installation.invoices().createInvoice(NewInvoice {
        .tenantId = tenantId,
        .invoiceType = QStringLiteral("sales"),
        .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
        .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 2, .unitPrice = 100}}}));
}

// Takes whichever account type comes first in the local list, so the installation must already
// hold at least one.
void makeAccount(SyncInstallation& installation, const QString& tenantId)
{
    const QList<AccountType> types = waitForTask(installation.accounts().getAccountTypes());
    NewAccount account {.tenantId = tenantId,
                        .accountTypeId = types.first().id,
                        .code = QStringLiteral("1100"),
                        .nameEn = QStringLiteral("Cash")};
    waitForTask(installation.accounts().createAccount(account));
}

void makeProduct(SyncInstallation& installation, const QString& tenantId)
{
    waitForTask(installation.products().createProduct(
        NewProduct {.tenantId = tenantId, .productType = producttype::goods, .name = QStringLiteral("Tea")}));
}

void makeRate(SyncInstallation& installation, const QString& tenantId)
{
    waitForTask(installation.currencies().recordRate(NewExchangeRate {.tenantId = tenantId,
                                                                      .fromCurrency = QStringLiteral("USD"),
                                                                      .toCurrency = QStringLiteral("SDG"),
                                                                      .rate = 600,
                                                                      .effectiveDate = QDateTime::currentDateTime()}));
}

void makeWarehouse(SyncInstallation& installation, const QString& tenantId)
{
    waitForTask(installation.inventory().createWarehouse(
        NewWarehouse {.tenantId = tenantId, .code = QStringLiteral("MAIN"), .name = QStringLiteral("Main")}));
}

// Each step needs the id from the one before: the debt names the contact and the payment names the
// debt. All three are queued, so a sync has to send the contact and the debt before the payment
// can be taken.
void makeDebtWithPayment(SyncInstallation& installation, const QString& tenantId)
{
    const Contact contact = makeContact(installation, tenantId);
    const Debt debt = waitForTask(installation.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                                           .contactId = contact.id,
                                                                           .debtType = QStringLiteral("receivable"),
                                                                           .amount = 100,
                                                                           .debtDate = QDateTime::currentDateTime()}));
    waitForTask(installation.debts().recordPayment(NewDebtPayment {.debtId = debt.id,
                                                                   .amount = 10,
                                                                   .paymentMethod = QStringLiteral("cash"),
                                                                   .paymentDate = QDateTime::currentDateTime()}));
}

// The same status can end differently by member: 400 sets a contact or a warehouse aside but
// leaves a product or an account queued, and 404 sets a rate aside but leaves a contact queued. A
// change to one member's set of conflict statuses should therefore be matched by a row here.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SyncMemberRefusal,
    ::testing::Values(
        RefusalCase {"contact409", &makeContactRow, "/api/v1/contacts", 409, true, true, true},
        RefusalCase {"contact400WithoutBody", &makeContactRow, "/api/v1/contacts", 400, false, true, true},
        // A refusal of what the record holds (422) would be refused again: it is kept aside, not sent for ever.
        RefusalCase {"contact422", &makeContactRow, "/api/v1/contacts", 422, true, true, true},
        RefusalCase {"product409", &makeProduct, "/api/v1/products", 409, true, true, true},
        // A product's conflict set is 409 alone: a 400 leaves it queued.
        RefusalCase {"product400", &makeProduct, "/api/v1/products", 400, true, false, false},
        RefusalCase {"account409WithBody", &makeAccount, "/api/v1/accounts/", 409, true, true, true},
        // Nothing is dropped without a trace: every refusal that takes a record out of the queue keeps it as a
        // conflict.
        RefusalCase {"account409Empty", &makeAccount, "/api/v1/accounts/", 409, false, true, true},
        RefusalCase {"rate404", &makeRate, "/api/v1/exchange-rates", 404, true, true, true},
        RefusalCase {"warehouse400", &makeWarehouse, "/api/v1/inventory/warehouses", 400, true, true, true},
        // Answers about the address, the size or the server's state are no refusal of the record: it stays queued,
        // whatever the member. (A refused session ends the run: ServerRefusalTest.)
        RefusalCase {"contact404ToACreate", &makeContactRow, "/api/v1/contacts", 404, true, false, false},
        RefusalCase {"contact405", &makeContactRow, "/api/v1/contacts", 405, false, false, false},
        RefusalCase {"invoice413", &makeInvoice, "/api/v1/invoices", 413, false, false, false},
        RefusalCase {"account400", &makeAccount, "/api/v1/accounts/", 400, true, false, false},
        RefusalCase {"warehouse503", &makeWarehouse, "/api/v1/inventory/warehouses", 503, true, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

struct PaymentRefusalCase
{
    const char* name;
    int status;
    // True means the payment leaves the queue and becomes the one conflict. False means it is the
    // one record still queued, with no conflict.
    bool setAside;
};

class SyncMemberPaymentRefusal : public SyncMemberTest, public ::testing::WithParamInterface<PaymentRefusalCase>
{
};

// A payment the server cannot take now stays queued for the next run; one it refuses as a conflict is
// kept as a conflict. Neither is dropped without a trace.
TEST_P(SyncMemberPaymentRefusal, staysQueuedOrIsKeptAsAConflict)
{
    makeDebtWithPayment(installation, tenantId);
    const QList<PendingSync> queued = installation.pending();
    const auto payment = std::find_if(queued.begin(), queued.end(), [](const PendingSync& record) {
        return record.entityType == QLatin1String("debt_payment");
    });
    // Stops the test here if no payment was queued, since the next line dereferences the iterator.
    ASSERT_NE(payment, queued.end());
    // The payment's route contains the debt's id, and makeDebtWithPayment returns nothing, so the
    // id is read from the queued payload.
    const QJsonObject payload = QJsonDocument::fromJson(payment->payload.toUtf8()).object();
    // Only the payment's route is faulted. The contact and the debt go through in the same run, so
    // whatever is left over must be the payment.
    server.setFault(
        QStringLiteral("POST"),
        QStringLiteral("/api/v1/debts/%1/payments").arg(payload.value(QStringLiteral("debt_id")).toString()),
        GetParam().status);

    const SyncResult result = installation.sync();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message.contains(QStringLiteral("refused")), GetParam().setAside) << result.message.toStdString();
    // Three records went in. With 500 the contact and the debt are sent and 1 is left; with 409
    // the payment is set aside too and 0 are left.
    EXPECT_EQ(installation.pending().size(), GetParam().setAside ? 0 : 1);
    EXPECT_EQ(conflicts(), GetParam().setAside ? 1 : 0);
    if (!GetParam().setAside) {
        EXPECT_EQ(result.waitingCount, 1);
        // There is no clearFaults() here, unlike in the test above: a fault set without the
        // trailing arguments is expected to be gone by the next run.
        EXPECT_TRUE(installation.sync().success);
        EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM debt_payments WHERE is_synced = 1")), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         SyncMemberPaymentRefusal,
                         ::testing::Values(PaymentRefusalCase {"serverError", 500, false},
                                           PaymentRefusalCase {"conflict", 409, true},
                                           PaymentRefusalCase {"badRequest", 400, true},
                                           PaymentRefusalCase {"unprocessable", 422, true},
                                           PaymentRefusalCase {"tooManyRequests", 429, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A create the server stored before its answer was lost is sent again and answered 409 with the row
// under the same id: it counts as sent, not as a conflict.
TEST_F(SyncMemberTest, aCreateTheServerAlreadyHoldsCountsAsSent)
{
    // Queues a create locally. The same row is then posted by hand under the same id, which leaves
    // the server as it would be after a lost answer.
    const Contact contact = makeContact(installation, tenantId);
    const QByteArray token = installation.auth().accessToken()->toUtf8();
    const auto stored = server.call(QStringLiteral("POST"),
                                    QStringLiteral("/api/v1/contacts"),
                                    QJsonObject {{QStringLiteral("id"), contact.id},
                                                 {QStringLiteral("name"), contact.name},
                                                 {QStringLiteral("contact_type"), contact.contactType}},
                                    token);
    // Without a stored row the sync would be an ordinary first create, and the checks below would
    // pass without meeting the 409.
    ASSERT_EQ(stored.status, 201);

    const SyncResult result = installation.sync();

    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_TRUE(installation.pending().isEmpty());
    EXPECT_EQ(conflicts(), 0);
    // The local row must be marked as synced too, although its create was answered with a refusal
    // status.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE is_synced = 1")), 1);
}

// Queues a product, an item and a contact, sends them in one run and reads them back from the
// server. Each list should hold just the one row made here, which is why first() is enough.
TEST_F(SyncMemberTest, payloadsAreChangedForTheServerOnTheWay)
{
    makeProduct(installation, tenantId);
    const InventoryItem item = waitForTask(installation.inventory().createItem(NewInventoryItem {
        .tenantId = tenantId, .sku = QStringLiteral("S-1"), .name = QStringLiteral("Box"), .reorderLevel = 7}));
    const Contact contact = makeContact(installation, tenantId);

    ASSERT_TRUE(installation.sync().success);

    const QJsonObject product = serverItems(QStringLiteral("/api/v1/products")).first().toObject();
    // The product was made locally with producttype::goods, and the server must hold it as
    // "product".
    EXPECT_EQ(product.value(QStringLiteral("product_type")).toString(), QStringLiteral("product"));
    const QJsonObject stored = serverItems(QStringLiteral("/api/v1/inventory/items")).first().toObject();
    EXPECT_EQ(stored.value(QStringLiteral("id")).toString(), item.id);
    // The local reorderLevel of 7 must arrive under the server's key, reorder_point. The next
    // check makes sure the local key was replaced and not sent alongside it.
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("reorder_point")).toDouble(), 7.0);
    EXPECT_FALSE(stored.contains(QStringLiteral("reorder_level")));
    EXPECT_FALSE(stored.contains(QStringLiteral("cogs_account_id")));
    // A create queued without an id travels under the local one.
    EXPECT_EQ(serverItems(QStringLiteral("/api/v1/contacts")).first().toObject().value(QStringLiteral("id")).toString(),
              contact.id);
}

// The two flags try separate guards. One case has a foreign tenant in the server's copy and no
// local row; the other has the right tenant in the copy but an id that already belongs to a
// foreign local row.
struct MemberForeignRowCase
{
    const char* name;
    // The tenant the server's copy names, and the tenant of a local row with the same id (none: no such row).
    bool serverNamesOtherTenant;
    bool localRowOfOtherTenant;
};

class SyncMemberForeignRow : public SyncMemberTest, public ::testing::WithParamInterface<MemberForeignRowCase>
{
};

// Upserts write only rows of the signed-in tenant: a pull that names another tenant, or that would
// overwrite another tenant's row in the same file, changes nothing.
TEST_P(SyncMemberForeignRow, isNotWritten)
{
    const MemberForeignRowCase& row = GetParam();
    const QString foreignTenant = QStringLiteral("another-business");
    // Used as it stands only when there is no local row. Otherwise it is replaced by the id
    // createContact gave the foreign row, so that the pulled change collides with it.
    QString id = QStringLiteral("shared-id");
    if (row.localRowOfOtherTenant) {
        NewContact theirs {
            .tenantId = foreignTenant, .contactType = QStringLiteral("vendor"), .name = QStringLiteral("Theirs")};
        id = waitForTask(installation.contacts().createContact(theirs)).id;
        // Creating the foreign contact queued it as well. The queue is emptied so that the run
        // does not push another tenant's row and only the pull is tested.
        waitForTask(installation.database().customStatement(QStringLiteral("DELETE FROM pending_syncs")));
    }
    // The name and contact type differ from those of the local "Theirs" row, so an overwrite would
    // show.
    const QJsonObject payload {{QStringLiteral("id"), id},
                               {QStringLiteral("tenant_id"), row.serverNamesOtherTenant ? foreignTenant : tenantId},
                               {QStringLiteral("contact_type"), QStringLiteral("customer")},
                               {QStringLiteral("name"), QStringLiteral("From the server")},
                               {QStringLiteral("version"), 9}};
    const QJsonObject answer {{QStringLiteral("current_version"), 3},
                              {QStringLiteral("changes"),
                               QJsonArray {QJsonObject {{QStringLiteral("entity_type"), QStringLiteral("contact")},
                                                        {QStringLiteral("operation"), QStringLiteral("update")},
                                                        {QStringLiteral("payload"), payload}}}}};
    // The fault serves here as a prepared answer: status 200 with a single change takes the place
    // of the server's real pull.
    server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), 200, answer, 0, 0);

    const SyncResult result = installation.sync();

    // Leaving out a foreign row is not an error, so the run must still report success.
    EXPECT_TRUE(result.success) << result.message.toStdString();
    // The lookup goes by id alone, so it finds a row of either tenant. That lets the first case
    // show that nothing was written under any tenant, and the second that the foreign row is still
    // there.
    const std::optional<Contact> stored = waitForTask(installation.contacts().getContact(id));
    if (row.localRowOfOtherTenant) {
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->tenantId, foreignTenant);
        EXPECT_EQ(stored->name, QStringLiteral("Theirs"));
    } else {
        EXPECT_FALSE(stored.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         SyncMemberForeignRow,
                         ::testing::Values(MemberForeignRowCase {"serverNamesAnotherTenant", true, false},
                                           MemberForeignRowCase {"localRowBelongsToAnotherTenant", false, true}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

} // namespace
} // namespace ledrovo
