// Rows a pull must not write: ids another business of the same file holds, children that would change
// parent or business, values longer than their columns. Each is kept as a conflict with a short reason,
// nothing of it is written, and the rest of the answer lands.

#include "data/sync/PullRefusal.h"

#include "SyncInstallation.h"
#include "data/repositories/InvoiceLineInput.h"
#include "support/BookSeeder.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QJsonArray>
#include <QUuid>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;
// Tenant id of the business that owns every row in TheirRows. The signed-in business gets its own
// id from the installation, so the two share one book file but never a tenant. The value is pasted
// into SQL between single quotes, so it must hold no quote itself.
const QString otherTenant = QStringLiteral("another-business");
// One timestamp shared by the payloads as creation, update, transaction and deletion time. It has
// no zone suffix, like the posted_at value the posting test sends.
const QString when = QStringLiteral("2026-03-02T10:00:00.000");

// A random id of 36 characters, hyphens kept and braces dropped, which is the length the line
// order test measures. A fresh id matches no row in the book, so the cases also use it to name a
// journal or account that is unknown here, and not one owned by somebody else.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The other business's rows in the same book, made through the repositories.
struct TheirRows
{
    // These ids are filled by makeTheirRows and are known only at run time, which is why the cases
    // below are functions that receive this struct and not ready-made payloads.
    QString contactId;
    QString productId;
    QString accountId;
    QString journalId;
    QString entryId;
    // The line with the lowest line_order in the seeded entry, so the pick is the same on each
    // run.
    QString entryLineId;
    QString invoiceId;
    QString invoiceLineId;
    QString debtId;
    // A payment on debtId. Payments carry no tenant of their own in the crafted payloads, so their
    // owner can be told only through the debt they hang on.
    QString paymentId;
    QString warehouseId;
    QString categoryId;
    QString itemId;
    QString rateId;
};

// The signed-in business's rows the crafted answers point at.
struct OurRows
{
    // Used where a crafted row needs a contact that is rightly ours, so that the contact gives no
    // second ground for refusing it.
    QString contactId;
    // Starts without payments, so a payment found under it after a run was written by that run.
    QString debtId;
};

// What every pull of a run is answered with: the change feed and the snapshot lists.
struct PullAnswer
{
    // Entries built by change(), kept in the order they were appended. That order matters where a
    // later row clashes with an earlier one of the same answer.
    QJsonArray changes;
    // Maps a list name such as "accounts" or "transactions" to an array of whole rows. answerPulls
    // places these keys at the top level of the body, beside "changes".
    QJsonObject snapshots;
};

// Wraps a row for the change feed. The operation is "update" even for an id the book has never
// seen, so the tests that expect such a row to land rely on an update also creating rows.
QJsonObject change(const char* entityType, const QJsonObject& payload)
{
    return QJsonObject {{QStringLiteral("entity_type"), QString::fromLatin1(entityType)},
                        {QStringLiteral("operation"), QStringLiteral("update")},
                        {QStringLiteral("payload"), payload}};
}

// Holds no contact, debt, date or status; a case that needs one inserts it into the returned
// object. Version 5 leaves room for a later copy, which the last test sends as version 6.
QJsonObject invoicePayload(const QString& id, const QString& tenantId, const QString& number, const QJsonArray& lines)
{
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("tenant_id"), tenantId},
                        {QStringLiteral("invoice_number"), number},
                        {QStringLiteral("invoice_type"), QStringLiteral("sales")},
                        {QStringLiteral("version"), 5},
                        {QStringLiteral("lines"), lines}};
}

// Quantity 1 at a price of 10 gives the line total of 10, so the amounts agree and a refusal has
// to come from an id, an owner or a length. Item and account are left out, and the cases that need
// them add them.
QJsonObject invoiceLine(const QString& id, const QString& description)
{
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("description"), description},
                        {QStringLiteral("quantity"), 1},
                        {QStringLiteral("unit_price"), 10},
                        {QStringLiteral("line_total"), 10}};
}

// Builds an entry that is already posted but has no posted_at and no version. The lines are taken
// as given and their balance is not checked here: one case passes a single debit of 1.
QJsonObject entryPayload(const QString& id,
                         const QString& tenantId,
                         const QString& journalId,
                         const QString& reference,
                         const QJsonArray& lines)
{
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("tenant_id"), tenantId},
                        {QStringLiteral("journal_id"), journalId},
                        {QStringLiteral("reference"), reference},
                        {QStringLiteral("transaction_date"), when},
                        {QStringLiteral("status"), QStringLiteral("posted")},
                        {QStringLiteral("lines"), lines}};
}

// The entry is not named in the line; the line belongs to whichever entry payload holds it in its
// "lines" array. Line order is not sent either, so it has to come from the position in that array.
QJsonObject entryLine(const QString& id, const QString& accountId, double debit, double credit)
{
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("account_id"), accountId},
                        {QStringLiteral("debit"), debit},
                        {QStringLiteral("credit"), credit}};
}

// Leaves out parent, level, header flag, deletion and version. Tests about the place in the chart
// insert those, and the others show that an account can land without them.
QJsonObject accountPayload(const QString& id, const QString& tenantId, const QString& code, const QString& name)
{
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("tenant_id"), tenantId},
                        {QStringLiteral("account_type_id"), 1},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("name_en"), name},
                        {QStringLiteral("created_at"), when},
                        {QStringLiteral("updated_at"), when}};
}

// There is no tenant_id here: the receiving side must look up the debt to learn which business the
// payment belongs to. The debt payment cases rest on this.
QJsonObject paymentPayload(const QString& id, const QString& debtId, const QString& method)
{
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("debt_id"), debtId},
                        {QStringLiteral("amount"), 7},
                        {QStringLiteral("payment_method"), method},
                        {QStringLiteral("version"), 9}};
}

// The columns of an open conflict that the tests read: which row was set aside, the text about it,
// and the stored copy of what the server sent. The two texts are what the size limits in the
// oversize test are about.
struct StoredConflict
{
    QString entityId;
    QString localData;
    QString serverPayload;
};

// Each test gets its own server process and its own installation, so conflicts and rows can be
// counted without allowing for those of another test. Members are built before SetUp runs, in the
// order they are declared at the end of the class.
class PullRefusalTest : public ::testing::Test
{
protected:
    // The account must exist on the server before the login, and the tenant id is read after the
    // login because it belongs to the signed-in account. Payload builders that use tenantId must
    // therefore run inside a test body.
    void SetUp() override
    {
        server.registerAccount(accountEmail);
        installation.logIn(accountEmail);
        tenantId = installation.tenantId();
    }

    // Fills the book with one row of each kind under otherTenant, parents first: the contact
    // before the debt that names it, and the debt before its payment. It ends by emptying the
    // whole queue of pending changes, not just the other tenant's part, so rows of ours that
    // should stay queued must be made after this call.
    TheirRows makeTheirRows()
    {
        TheirRows their;
        // Seeding one entry provides the account, the journal, the entry and its lines together.
        // Several cases watch nothing but these rows, so without the entry their "before" text
        // would be empty and the test would stop.
        const testsupport::SeededBook seeded
            = waitForTask(testsupport::seedBook(installation.database(), {.entries = 1}, otherTenant));
        their.accountId = seeded.cashAccountId;
        their.journalId = seeded.journalId;
        // Read straight after the seeding and before the invoice, debt and payment are made. The
        // query has no ORDER BY, so it depends on the seeded entry being the one entry of this
        // tenant at that moment.
        their.entryId = text(QStringLiteral("SELECT id FROM transactions WHERE tenant_id = '%1'").arg(otherTenant));
        their.entryLineId = text(QStringLiteral("SELECT id FROM transaction_lines WHERE transaction_id = '%1' "
                                                "ORDER BY line_order LIMIT 1")
                                     .arg(their.entryId));
        const NewContact contact {
            .tenantId = otherTenant, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Theirs")};
        their.contactId = waitForTask(installation.contacts().createContact(contact)).id;
        const NewProduct product {
            .tenantId = otherTenant, .productType = producttype::goods, .name = QStringLiteral("Their tea")};
        their.productId = waitForTask(installation.products().createProduct(product)).id;
        // The invoice names no contact. The case that sends an invoice for their contact depends
        // on this: its query by contact finds nothing before the run, so one new row is enough to
        // make it differ.
        const Invoice invoice = waitForTask(installation.invoices().createInvoice(NewInvoice {
            .tenantId = otherTenant,
            .invoiceType = QStringLiteral("sales"),
            .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("THEIR LINE"), .quantity = 1, .unitPrice = 5}}}));
        their.invoiceId = invoice.id;
        // The invoice was made with a single line, so the query needs no order to find the right
        // one.
        their.invoiceLineId
            = text(QStringLiteral("SELECT id FROM invoice_lines WHERE invoice_id = '%1'").arg(their.invoiceId));
        // A receivable in their name. The case that tries to take it over sends "payable", so an
        // overwritten type would show in the watched row.
        const Debt debt
            = waitForTask(installation.debts().createDebt(NewDebt {.tenantId = otherTenant,
                                                                   .contactId = their.contactId,
                                                                   .debtType = QStringLiteral("receivable"),
                                                                   .amount = 100,
                                                                   .debtDate = QDateTime::currentDateTime()}));
        their.debtId = debt.id;
        // A cash payment of 10, while the crafted payments say 7 by another method. An overwrite
        // would therefore change the text that rowsText gives for this row.
        their.paymentId = waitForTask(installation.debts().recordPayment(
                                          NewDebtPayment {.debtId = debt.id,
                                                          .amount = 10,
                                                          .paymentMethod = QStringLiteral("cash"),
                                                          .paymentDate = QDateTime::currentDateTime()}))
                              .id;
        // Made without linking it to the stock item below, so the warehouse case watches the
        // warehouse row itself as well as the items inside it.
        const NewWarehouse warehouse {
            .tenantId = otherTenant, .code = QStringLiteral("THEIRS"), .name = QStringLiteral("Their store")};
        their.warehouseId = waitForTask(installation.inventory().createWarehouse(warehouse)).id;
        const NewInventoryCategory category {.tenantId = otherTenant, .name = QStringLiteral("Their shelf")};
        their.categoryId = waitForTask(installation.inventory().createCategory(category)).id;
        const NewInventoryItem item {
            .tenantId = otherTenant, .sku = QStringLiteral("T-1"), .name = QStringLiteral("Their box"), .quantity = 3};
        their.itemId = waitForTask(installation.inventory().createItem(item)).id;
        // A rate of 600 from USD. The crafted copy sends EUR and 1, so both the currency and the
        // number would give an overwrite away.
        const NewExchangeRate rate {.tenantId = otherTenant,
                                    .fromCurrency = QStringLiteral("USD"),
                                    .toCurrency = QStringLiteral("SDG"),
                                    .rate = 600,
                                    .effectiveDate = QDateTime::currentDateTime()};
        their.rateId = waitForTask(installation.currencies().recordRate(rate)).id;
        // Their changes are theirs to send: the run signed in here never sends them anyway.
        waitForTask(installation.database().customStatement(QStringLiteral("DELETE FROM pending_syncs")));
        return their;
    }

    // Makes one contact and one debt for the signed-in business. Unlike makeTheirRows it leaves
    // the queue of pending changes alone, so what the repositories queued for these rows is still
    // there when the run starts.
    OurRows makeOurRows()
    {
        OurRows our;
        const NewContact contact {
            .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Ours")};
        our.contactId = waitForTask(installation.contacts().createContact(contact)).id;
        our.debtId = waitForTask(installation.debts().createDebt(NewDebt {.tenantId = tenantId,
                                                                          .contactId = our.contactId,
                                                                          .debtType = QStringLiteral("receivable"),
                                                                          .amount = 100,
                                                                          .debtDate = QDateTime::currentDateTime()}))
                         .id;
        return our;
    }

    // Sets the answer for the pull route, which stays in force for later runs until this is called
    // again: one test syncs twice on one answer, and another replaces the answer between two runs.
    // The body's current_version stays 3 whatever versions the rows carry.
    void answerPulls(const PullAnswer& answer)
    {
        // The snapshot lists form the base of the body. The two keys inserted after it would
        // replace a snapshot list of the same name, so "changes" and "current_version" cannot be
        // used as list names.
        QJsonObject body = answer.snapshots;
        body.insert(QStringLiteral("current_version"), 3);
        body.insert(QStringLiteral("changes"), answer.changes);
        server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), 200, body, 0, 0);
    }

    // Gives the first column of the first row, or a null string when the query finds nothing. A
    // missing row is not reported here, so a caller that builds another query from the result
    // would quietly search for an empty id.
    QString text(const QString& sql)
    {
        const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(sql));
        return rows.isEmpty() ? QString() : rows.first().read<QString>(rows.first().columnNames().first());
    }

    // Every row the query gives, every column, one line each.
    QString rowsText(const QString& sql)
    {
        // Rows keep the order in which the query gives them. Queries that can return several rows
        // and are compared with a literal text name an ORDER BY, as otherwise the same rows could
        // read differently.
        const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(sql));
        QStringList lines;
        for (const sql::SqlRow& row : rows) {
            QStringList fields;
            for (int index = 0; index < row.size(); ++index) {
                const sql::SqlValue& value = row.value(index);
                // get_if gives a null pointer when the value holds another type, so at most one of
                // these three is set. When none is, the field prints as "null", which keeps an
                // empty text and a missing value apart: "name=" against "name=null".
                const auto* textValue = std::get_if<QString>(&value);
                const auto* integer = std::get_if<qint64>(&value);
                // Seventeen significant digits tell any two different doubles apart, so a tiny
                // change in an amount still changes the text. The "g" form drops trailing zeros,
                // so 5.0 prints as "5", as the line order test expects in "credit=5".
                const auto* real = std::get_if<double>(&value);
                fields << row.columnNames().at(index) + QLatin1Char('=')
                        + (textValue     ? *textValue
                               : integer ? QString::number(*integer)
                               : real    ? QString::number(*real, 'g', 17)
                                         : QStringLiteral("null"));
            }
            lines << fields.join(QStringLiteral(", "));
        }
        // No rows give an empty string. The tests use that both ways: a query that is empty before
        // a run must be empty after it, and at least one query must not be empty.
        return lines.join(QLatin1Char('\n'));
    }

    // Reads conflicts that are still unresolved, for the whole book and not for one tenant. The
    // query has no ORDER BY, so a test that expects several conflicts must sort them before
    // comparing.
    QList<StoredConflict> storedConflicts()
    {
        const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(
            QStringLiteral("SELECT entity_id, local_data, server_payload FROM sync_conflicts WHERE is_resolved = 0")));
        QList<StoredConflict> conflicts;
        for (const sql::SqlRow& row : rows) {
            conflicts.append({row.read<QString>(QStringLiteral("entity_id")),
                              row.read<QString>(QStringLiteral("local_data")),
                              row.read<QString>(QStringLiteral("server_payload"))});
        }
        return conflicts;
    }

    // The answers are set through the stand-in's control route, so its body limit is raised above the
    // largest value sent.
    CloudServerProcess server {{QStringLiteral("--max-body-bytes=67108864")}};
    // Takes the server's address when it is built, so the server has to be declared above it.
    // Members are destroyed in reverse order, which also means the installation goes away while
    // its server still exists.
    SyncInstallation installation {server.baseUrl()};
    // Empty until SetUp has logged in.
    QString tenantId;
};

// One crafted answer and the queries that show whether it changed anything. Both parts are
// functions because the ids they use do not exist until the test has made its rows.
struct ForeignRowCase
{
    // Becomes the end of the test's name, so it must be unique in the list and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    // Must craft exactly one row that is refused and nothing else that could be, because the test
    // expects exactly one conflict.
    std::function<PullAnswer(const TheirRows&, const OurRows&, const QString& tenantId)> answer;
    // Queries of the rows that must stay exactly as they were.
    std::function<QStringList(const TheirRows&, const OurRows&)> watched;
};

// Adds the case parameter to the fixture. The plain tests further down use PullRefusalTest
// directly, so they are not repeated for each case.
class PulledRowOfAnotherOwner : public PullRefusalTest, public ::testing::WithParamInterface<ForeignRowCase>
{
};

// One file holds several businesses: a pulled row whose id, parent or account is another owner's here is
// kept as a conflict and writes nothing, and the run still succeeds.
TEST_P(PulledRowOfAnotherOwner, isKeptAsAConflictAndChangesNothing)
{
    const ForeignRowCase& row = GetParam();
    // Their rows come first because making them ends by emptying the pending queue, which would
    // also remove what our contact and debt put there.
    const TheirRows their = makeTheirRows();
    const OurRows our = makeOurRows();
    answerPulls(row.answer(their, our, tenantId));
    // The queries are built once and run before and after, so both readings ask the same question.
    const QStringList watched = row.watched(their, our);
    QStringList before;
    for (const QString& query : watched)
        before << rowsText(query);
    // Comparing empty with empty would pass even if an id were wrong and matched nothing. At least
    // one watched query must therefore find a row beforehand; the others may be empty, such as
    // those that look for a HIJACK row that must never appear.
    ASSERT_FALSE(before.join(QString()).isEmpty());

    const SyncResult result = installation.sync();

    // A refused row is not a failed run: success must hold even though the only row in the answer
    // was set aside.
    EXPECT_TRUE(result.success) << result.message.toStdString();
    for (int index = 0; index < watched.size(); ++index)
        EXPECT_EQ(rowsText(watched.at(index)).toStdString(), before.at(index).toStdString())
            << watched.at(index).toStdString();
    // One refused row gives one conflict, also when the fault is in a line: an invoice or entry is
    // set aside as a whole, not once for itself and once for its line.
    EXPECT_EQ(storedConflicts().size(), 1);
}

// Returns a list of one query, so that a case can append further queries to it with + or take the
// text out with first(). The table name is pasted into the SQL and must be a literal from this
// code.
QStringList rowOf(const char* table, const QString& id)
{
    return QStringList {QStringLiteral("SELECT * FROM %1 WHERE id = '%2'").arg(QString::fromLatin1(table), id)};
}

// An answer with a single row in the change feed and no snapshot lists.
PullAnswer feed(const char* entityType, const QJsonObject& payload)
{
    return PullAnswer {QJsonArray {change(entityType, payload)}, {}};
}

// An answer with a single row in the named snapshot list and an empty change feed. Accounts,
// journals and entries arrive this way in these tests, while contacts, products, invoices, debts,
// payments and stock rows come through feed().
PullAnswer snapshot(const char* list, const QJsonObject& payload)
{
    return PullAnswer {{}, QJsonObject {{QString::fromLatin1(list), QJsonArray {payload}}}};
}

// Their row's id under our tenant, a newer version and other values.
QJsonObject sameId(const QString& id, const QString& tenantId, const QJsonObject& values)
{
    // The three keys are inserted after the copy, so they win over keys of the same name in the
    // values. With version 99 the row cannot be passed over for being old, which leaves its owner
    // as the ground for the refusal.
    QJsonObject payload = values;
    payload.insert(QStringLiteral("id"), id);
    payload.insert(QStringLiteral("tenant_id"), tenantId);
    payload.insert(QStringLiteral("version"), 99);
    return payload;
}

// The name shared by the takeover cases that need little else. A case that needs more copies it
// first, since the object is const.
const QJsonObject named {{QStringLiteral("name"), QStringLiteral("TAKEN OVER")}};

// The cases are of two kinds. Some send a new row of ours that names a row of the other business
// as its parent, account, contact, item or journal; the others reuse one of that business's ids,
// for the row itself or for a line in it. Both kinds must end in one conflict and unchanged rows.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PulledRowOfAnotherOwner,
    ::testing::Values(
        ForeignRowCase {"invoiceLineOfAnotherInvoice",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            // The invoice itself is new and ours; just its line carries an id
                            // their invoice already uses. Writing that line by id would pull it
                            // out of their invoice.
                            const QJsonArray lines {invoiceLine(their.invoiceLineId, QStringLiteral("HIJACKED LINE"))};
                            return feed("invoice", invoicePayload(newId(), tenantId, QStringLiteral("INV-9"), lines));
                        },
                        [](const TheirRows& their, const OurRows&) {
                            // The first query finds the line whether it stays or moves, because it
                            // looks by line id as well as by their invoice. The second starts
                            // empty and shows that the new invoice's header did not land without
                            // its line.
                            return QStringList {
                                QStringLiteral("SELECT * FROM invoice_lines WHERE id = '%1' OR invoice_id = '%2'")
                                    .arg(their.invoiceLineId, their.invoiceId),
                                QStringLiteral("SELECT * FROM invoices WHERE invoice_number = 'INV-9'")};
                        }},
        ForeignRowCase {
            "debtPaymentOfAnotherBusiness",
            [](const TheirRows& their, const OurRows& our, const QString&) {
                // Their payment's id is sent under our debt. If it were written, the payment would
                // leave their debt, so the query below looks for it by its own id and also under
                // our debt, which has no payments before the run.
                return feed("debt_payment", paymentPayload(their.paymentId, our.debtId, QStringLiteral("bank")));
            },
            [](const TheirRows& their, const OurRows& our) {
                return QStringList {QStringLiteral("SELECT * FROM debt_payments WHERE id = '%1' OR debt_id = '%2'")
                                        .arg(their.paymentId, our.debtId)};
            }},
        ForeignRowCase {"debtPaymentUnderAnotherBusinessDebt",
                        [](const TheirRows& their, const OurRows&, const QString&) {
                            // A new payment id, but their debt as parent. Their own payment makes
                            // the query non-empty beforehand, and a second payment written under
                            // the debt would add a line to its text.
                            return feed("debt_payment", paymentPayload(newId(), their.debtId, QStringLiteral("bank")));
                        },
                        [](const TheirRows& their, const OurRows&) {
                            return QStringList {
                                QStringLiteral("SELECT * FROM debt_payments WHERE debt_id = '%1'").arg(their.debtId)};
                        }},
        ForeignRowCase {"contactNamingAnotherBusinessAccount",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            // The contact is new and ours in each respect but the receivable
                            // account. The refusal has to come from following that reference,
                            // since neither the id nor the tenant of the contact is wrong.
                            return feed("contact",
                                        QJsonObject {{QStringLiteral("id"), newId()},
                                                     {QStringLiteral("tenant_id"), tenantId},
                                                     {QStringLiteral("name"), QStringLiteral("HIJACK")},
                                                     {QStringLiteral("contact_type"), QStringLiteral("customer")},
                                                     {QStringLiteral("receivable_account_id"), their.accountId}});
                        },
                        [](const TheirRows& their, const OurRows&) {
                            return rowOf("accounts", their.accountId)
                                + QStringList {QStringLiteral("SELECT * FROM contacts WHERE name = 'HIJACK'")};
                        }},
        ForeignRowCase {"productNamingAnotherBusinessAccount",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            return feed("product",
                                        QJsonObject {{QStringLiteral("id"), newId()},
                                                     {QStringLiteral("tenant_id"), tenantId},
                                                     {QStringLiteral("name"), QStringLiteral("HIJACK")},
                                                     {QStringLiteral("revenue_account_id"), their.accountId}});
                        },
                        [](const TheirRows& their, const OurRows&) {
                            return rowOf("accounts", their.accountId)
                                + QStringList {QStringLiteral("SELECT * FROM products WHERE name = 'HIJACK'")};
                        }},
        ForeignRowCase {
            "invoiceLineNamingAnotherBusinessItem",
            [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                // The line's own id is new; the item it names is theirs. A line is thus judged by
                // what it refers to as well as by its id.
                QJsonObject line = invoiceLine(newId(), QStringLiteral("HIJACK"));
                line.insert(QStringLiteral("item_id"), their.itemId);
                return feed("invoice", invoicePayload(newId(), tenantId, QStringLiteral("INV-X"), QJsonArray {line}));
            },
            [](const TheirRows& their, const OurRows&) {
                // Three things are watched: their item stays as it was, and neither the header nor
                // the line of our new invoice is written.
                return rowOf("inventory_items", their.itemId)
                    + QStringList {QStringLiteral("SELECT * FROM invoices WHERE invoice_number = 'INV-X'"),
                                   QStringLiteral("SELECT * FROM invoice_lines WHERE description = 'HIJACK'")};
            }},
        ForeignRowCase {
            "invoiceLineNamingAnotherBusinessAccount",
            [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                QJsonObject line = invoiceLine(newId(), QStringLiteral("HIJACK"));
                line.insert(QStringLiteral("account_id"), their.accountId);
                return feed("invoice", invoicePayload(newId(), tenantId, QStringLiteral("INV-X"), QJsonArray {line}));
            },
            [](const TheirRows& their, const OurRows&) {
                return rowOf("accounts", their.accountId)
                    + QStringList {QStringLiteral("SELECT * FROM invoices WHERE invoice_number = 'INV-X'"),
                                   QStringLiteral("SELECT * FROM invoice_lines WHERE description = 'HIJACK'")};
            }},
        ForeignRowCase {"invoiceNamingAnotherBusinessDebt",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            // The invoice has no lines, so the debt it names is the one thing that
                            // can be refused.
                            QJsonObject invoice = invoicePayload(newId(), tenantId, QStringLiteral("INV-X"), {});
                            invoice.insert(QStringLiteral("debt_id"), their.debtId);
                            return feed("invoice", invoice);
                        },
                        [](const TheirRows& their, const OurRows&) {
                            return rowOf("debts", their.debtId)
                                + QStringList {QStringLiteral("SELECT * FROM invoices WHERE invoice_number = 'INV-X'")};
                        }},
        ForeignRowCase {"accountUnderAnotherBusinessParent",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            // An account tree must stay within one business. The code 9999 is used
                            // by no other account these tests make, so the query by code shows
                            // whether the new account was written.
                            QJsonObject account
                                = accountPayload(newId(), tenantId, QStringLiteral("9999"), QStringLiteral("HIJACK"));
                            account.insert(QStringLiteral("parent_id"), their.accountId);
                            return snapshot("accounts", account);
                        },
                        [](const TheirRows& their, const OurRows&) {
                            return rowOf("accounts", their.accountId)
                                + QStringList {QStringLiteral("SELECT * FROM accounts WHERE code = '9999'")};
                        }},
        ForeignRowCase {"entryLineOfAnotherEntry",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            // The entry balances at 10 against 10, and its journal and accounts
                            // are random ids unknown to this book. Unknown ids do not refuse an
                            // entry by themselves, as the entryReference case below expects such
                            // an entry to land, so the reused line id is the reason here.
                            const QJsonArray lines {entryLine(their.entryLineId, newId(), 10, 0),
                                                    entryLine(newId(), newId(), 0, 10)};
                            return snapshot(
                                "transactions",
                                entryPayload(newId(), tenantId, newId(), QStringLiteral("HIJACKED ENTRY"), lines));
                        },
                        [](const TheirRows& their, const OurRows&) {
                            // Covers three places: the reused line wherever it is now, the lines
                            // still in their entry, and lines under a new entry found by its
                            // reference. A moved line, a lost line and a half-written new entry
                            // would each change the text.
                            return QStringList {
                                QStringLiteral("SELECT * FROM transaction_lines WHERE id = '%1' OR transaction_id = "
                                               "'%2' OR transaction_id IN (SELECT id FROM transactions WHERE "
                                               "reference = 'HIJACKED ENTRY')")
                                    .arg(their.entryLineId, their.entryId)};
                        }},
        ForeignRowCase {
            "entryOnAnotherBusinessAccount",
            [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                // One line is on their account and the other on an unknown one. A single foreign
                // line is enough to refuse the whole entry.
                const QJsonArray lines {entryLine(newId(), their.accountId, 10, 0), entryLine(newId(), newId(), 0, 10)};
                return snapshot("transactions",
                                entryPayload(newId(), tenantId, newId(), QStringLiteral("ON THEIRS"), lines));
            },
            [](const TheirRows& their, const OurRows&) {
                return QStringList {
                    QStringLiteral("SELECT * FROM transaction_lines WHERE account_id = '%1'").arg(their.accountId)};
            }},
        ForeignRowCase {
            "entryInAnotherBusinessJournal",
            [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                // Both accounts are unknown here and the journal is theirs, so the journal alone
                // decides. The seeded entry already sits in that journal and gives the query its
                // text before the run.
                const QJsonArray lines {entryLine(newId(), newId(), 10, 0), entryLine(newId(), newId(), 0, 10)};
                return snapshot("transactions",
                                entryPayload(newId(), tenantId, their.journalId, QStringLiteral("IN THEIRS"), lines));
            },
            [](const TheirRows& their, const OurRows&) {
                return QStringList {
                    QStringLiteral("SELECT * FROM transactions WHERE journal_id = '%1'").arg(their.journalId)};
            }},
        ForeignRowCase {"debtOnAnotherBusinessContact",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            return feed("debt",
                                        QJsonObject {{QStringLiteral("id"), newId()},
                                                     {QStringLiteral("tenant_id"), tenantId},
                                                     {QStringLiteral("contact_id"), their.contactId},
                                                     {QStringLiteral("debt_type"), QStringLiteral("payable")},
                                                     {QStringLiteral("original_amount"), 500},
                                                     {QStringLiteral("remaining_amount"), 500}});
                        },
                        [](const TheirRows& their, const OurRows&) {
                            return QStringList {
                                QStringLiteral("SELECT * FROM debts WHERE contact_id = '%1'").arg(their.contactId)};
                        }},
        ForeignRowCase {"invoiceForAnotherBusinessContact",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            // Their own invoice names no contact, so the first query below is
                            // empty before the run. The contact's row is watched too, which gives
                            // the test a non-empty text to start from.
                            QJsonObject invoice = invoicePayload(newId(), tenantId, QStringLiteral("INV-7"), {});
                            invoice.insert(QStringLiteral("contact_id"), their.contactId);
                            return feed("invoice", invoice);
                        },
                        [](const TheirRows& their, const OurRows&) {
                            return QStringList {
                                QStringLiteral("SELECT * FROM invoices WHERE contact_id = '%1'").arg(their.contactId),
                                rowOf("contacts", their.contactId).first()};
                        }},
        ForeignRowCase {
            "stockItemInAnotherBusinessWarehouse",
            [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                // The item has a new id and our tenant, and just its warehouse is theirs. Their
                // own item was made without naming a warehouse, so the watched warehouse row is
                // what keeps the text from being empty.
                return feed("inventory_item",
                            QJsonObject {{QStringLiteral("id"), newId()},
                                         {QStringLiteral("tenant_id"), tenantId},
                                         {QStringLiteral("sku"), QStringLiteral("S-8")},
                                         {QStringLiteral("name"), QStringLiteral("Ours")},
                                         {QStringLiteral("warehouse_id"), their.warehouseId}});
            },
            [](const TheirRows& their, const OurRows&) {
                return QStringList {
                    QStringLiteral("SELECT * FROM inventory_items WHERE warehouse_id = '%1'").arg(their.warehouseId),
                    rowOf("warehouses", their.warehouseId).first()};
            }},
        ForeignRowCase {"entryOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            const QJsonArray lines {entryLine(newId(), newId(), 1, 0)};
                            // Their entry's id arrives under our tenant with other texts. The
                            // watched row holds the reference, so an overwrite would show as
                            // "TAKEN OVER".
                            return snapshot(
                                "transactions",
                                entryPayload(their.entryId, tenantId, newId(), QStringLiteral("TAKEN OVER"), lines));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("transactions", their.entryId); }},
        ForeignRowCase {"journalOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            return snapshot("journals",
                                            sameId(their.journalId,
                                                   tenantId,
                                                   {{QStringLiteral("code"), QStringLiteral("GJ")},
                                                    {QStringLiteral("name"), QStringLiteral("TAKEN OVER")}}));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("journals", their.journalId); }},
        ForeignRowCase {"accountOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            // Uses accountPayload and not sameId, so the row carries no version.
                            // An account must be refused for its owner even when there is no
                            // version to compare.
                            return snapshot(
                                "accounts",
                                accountPayload(
                                    their.accountId, tenantId, QStringLiteral("9999"), QStringLiteral("TAKEN OVER")));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("accounts", their.accountId); }},
        ForeignRowCase {"invoiceOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            return feed("invoice",
                                        invoicePayload(their.invoiceId, tenantId, QStringLiteral("TAKEN"), {}));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("invoices", their.invoiceId); }},
        ForeignRowCase {"contactOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            QJsonObject values = named;
                            values.insert(QStringLiteral("contact_type"), QStringLiteral("vendor"));
                            return feed("contact", sameId(their.contactId, tenantId, values));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("contacts", their.contactId); }},
        ForeignRowCase {"productOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            return feed("product", sameId(their.productId, tenantId, named));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("products", their.productId); }},
        ForeignRowCase {"debtOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows& our, const QString& tenantId) {
                            // The contact is ours on purpose: with theirs, the row could be
                            // refused for the contact and the case would say nothing about the
                            // debt's own id.
                            return feed("debt",
                                        sameId(their.debtId,
                                               tenantId,
                                               {{QStringLiteral("contact_id"), our.contactId},
                                                {QStringLiteral("debt_type"), QStringLiteral("payable")}}));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("debts", their.debtId); }},
        ForeignRowCase {"warehouseOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            QJsonObject values = named;
                            values.insert(QStringLiteral("code"), QStringLiteral("MAIN"));
                            return feed("warehouse", sameId(their.warehouseId, tenantId, values));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("warehouses", their.warehouseId); }},
        ForeignRowCase {
            "categoryOfAnotherBusiness",
            [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                return feed("inventory_category", sameId(their.categoryId, tenantId, named));
            },
            [](const TheirRows& their, const OurRows&) { return rowOf("inventory_categories", their.categoryId); }},
        ForeignRowCase {"stockItemOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            // Their item holds a quantity of 3, so the 1000 sent here would be
                            // plain in the watched row, as would the other name and sku.
                            QJsonObject values = named;
                            values.insert(QStringLiteral("sku"), QStringLiteral("S-9"));
                            values.insert(QStringLiteral("quantity"), 1000);
                            return feed("inventory_item", sameId(their.itemId, tenantId, values));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("inventory_items", their.itemId); }},
        ForeignRowCase {"rateOfAnotherBusiness",
                        [](const TheirRows& their, const OurRows&, const QString& tenantId) {
                            return feed("exchange_rate",
                                        sameId(their.rateId,
                                               tenantId,
                                               {{QStringLiteral("from_currency"), QStringLiteral("EUR")},
                                                {QStringLiteral("to_currency"), QStringLiteral("SDG")},
                                                {QStringLiteral("rate"), 1}}));
                        },
                        [](const TheirRows& their, const OurRows&) { return rowOf("exchange_rates", their.rateId); }}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// One answer that holds a row with an overlong value and a row that fits, with a count query for
// each. It complements ForeignRowCase: there nothing may be written, here the neighbour of the
// refused row must be.
struct OversizeCase
{
    const char* name;
    // Characters of the value that is too long for its column.
    qsizetype size;
    // A row that fits and one that carries the long value (`refusedId` is its id).
    std::function<PullAnswer(const OurRows&, const QString& tenantId, const QString& refusedId, const QString& huge)>
        answer;
    // Counts 1 when the fitting row landed, and 0 when nothing of the refused one did.
    const char* landedSql;
    // Its %1 is filled with the refused id. QString::arg replaces each occurrence of the marker,
    // so a query may name the id twice, once for the header and once for the lines.
    const char* refusedSql;
};

class PulledValueTooLong : public PullRefusalTest, public ::testing::WithParamInterface<OversizeCase>
{
};

// A value longer than its column refuses its own row only, as a conflict whose texts stay short (never a
// dump of the row); the rest of the answer lands and the run succeeds with a short message.
TEST_P(PulledValueTooLong, refusesItsRowAloneWithAShortReason)
{
    const OversizeCase& row = GetParam();
    const OurRows our = makeOurRows();
    const QString refusedId = newId();
    // A run of the letter x, one character per unit of size, so the length alone is at fault and
    // not the content.
    const QString huge(row.size, QLatin1Char('x'));
    answerPulls(row.answer(our, tenantId, refusedId, huge));

    const SyncResult result = installation.sync();

    // Only the first 300 characters are printed on failure. If the message did carry the long
    // value, the test's own output would otherwise hold up to two million characters.
    EXPECT_TRUE(result.success) << result.message.left(300).toStdString();
    EXPECT_LT(result.message.size(), 500);
    // In the productId case the pattern '%1%' becomes the id followed by a single %, because the
    // second % is not followed by a digit and stays. LIKE then also finds a product stored under a
    // shortened id.
    const QString refused = QString::fromLatin1(row.refusedSql).arg(refusedId);
    EXPECT_EQ(installation.count(QString::fromLatin1(row.landedSql)), 1);
    EXPECT_EQ(installation.count(refused), 0);
    const QList<StoredConflict> conflicts = storedConflicts();
    // Stops the test when the count is wrong, because first() must not be called on an empty list.
    ASSERT_EQ(conflicts.size(), 1);
    // An id longer than the record's column is kept cut short.
    EXPECT_EQ(conflicts.first().entityId.left(35).toStdString(), refusedId.left(35).toStdString());
    EXPECT_LT(conflicts.first().localData.size(), 1000) << conflicts.first().localData.left(300).toStdString();
    // The limit is far below the smallest oversize value, 100,000 characters, so a payload stored
    // with the long value in it cannot pass.
    EXPECT_LT(conflicts.first().serverPayload.size(), 10'000);
}

// The cases place the long value in a header, in a line, in an id and in snapshot rows as well as
// feed rows. Apart from the entry and account cases, which use snapshot lists, the rows come
// through the change feed.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PulledValueTooLong,
    ::testing::Values(
        OversizeCase {"contactNameOfTwoMegabytes",
                      2'000'000,
                      [](const OurRows&, const QString& tenantId, const QString& refusedId, const QString& huge) {
                          // Three contacts differ in id and name alone. The long one stands
                          // between two that fit, and the query looks for the last, so the case
                          // shows that the rows after a refused one are still written.
                          const auto contact = [&](const QString& id, const QString& name) {
                              return change("contact",
                                            QJsonObject {{QStringLiteral("id"), id},
                                                         {QStringLiteral("tenant_id"), tenantId},
                                                         {QStringLiteral("contact_type"), QStringLiteral("customer")},
                                                         {QStringLiteral("name"), name}});
                          };
                          return PullAnswer {QJsonArray {contact(newId(), QStringLiteral("Before")),
                                                         contact(refusedId, huge),
                                                         contact(newId(), QStringLiteral("Landed"))},
                                             {}};
                      },
                      "SELECT COUNT(*) FROM contacts WHERE name = 'Landed'",
                      "SELECT COUNT(*) FROM contacts WHERE id = '%1'"},
        OversizeCase {"invoiceNumber",
                      100'000,
                      [](const OurRows&, const QString& tenantId, const QString& refusedId, const QString& huge) {
                          // The refused invoice has a line that fits in every way. It must not
                          // land either, which is why the refusedSql adds the number of headers to
                          // the number of lines and expects 0 in total.
                          const QJsonArray refusedLines {invoiceLine(newId(), QStringLiteral("Refused"))};
                          const QJsonArray lines {invoiceLine(newId(), QStringLiteral("Landed"))};
                          return PullAnswer {
                              QJsonArray {
                                  change("invoice", invoicePayload(refusedId, tenantId, huge, refusedLines)),
                                  change("invoice", invoicePayload(newId(), tenantId, QStringLiteral("INV-1"), lines))},
                              {}};
                      },
                      "SELECT COUNT(*) FROM invoices JOIN invoice_lines ON invoice_lines.invoice_id = invoices.id "
                      "WHERE invoice_number = 'INV-1' AND description = 'Landed'",
                      "SELECT (SELECT COUNT(*) FROM invoices WHERE id = '%1') "
                      "+ (SELECT COUNT(*) FROM invoice_lines WHERE invoice_id = '%1')"},
        // The header fits and the line does not: the header must not land without its line.
        OversizeCase {"invoiceLineId",
                      100'000,
                      [](const OurRows&, const QString& tenantId, const QString& refusedId, const QString& huge) {
                          // The fitting line comes before the overlong one, so a writer that went
                          // line by line would already have stored "Kept" when it met the second.
                          // The count of lines under the refused invoice shows that it did not
                          // stay.
                          const QJsonArray refusedLines {invoiceLine(newId(), QStringLiteral("Kept")),
                                                         invoiceLine(huge, QStringLiteral("Refused"))};
                          const QJsonArray lines {invoiceLine(newId(), QStringLiteral("Landed"))};
                          return PullAnswer {
                              QJsonArray {
                                  change("invoice",
                                         invoicePayload(refusedId, tenantId, QStringLiteral("INV-2"), refusedLines)),
                                  change("invoice", invoicePayload(newId(), tenantId, QStringLiteral("INV-1"), lines))},
                              {}};
                      },
                      "SELECT COUNT(*) FROM invoices JOIN invoice_lines ON invoice_lines.invoice_id = invoices.id "
                      "WHERE invoice_number = 'INV-1' AND description = 'Landed'",
                      "SELECT (SELECT COUNT(*) FROM invoices WHERE id = '%1') "
                      "+ (SELECT COUNT(*) FROM invoice_lines WHERE invoice_id = '%1')"},
        OversizeCase {
            "entryReference",
            100'000,
            [](const OurRows&, const QString& tenantId, const QString& refusedId, const QString& huge) {
                // The journal and the account are random ids that the book does not hold, yet the
                // second entry is expected to land on them. Unknown references are thus accepted
                // where references to another business's rows are not.
                const QString journalId = newId();
                const QString accountId = newId();
                // Called once per entry, so each gets lines with ids of their own. Shared line ids
                // would give the second entry a reason to be refused, and it has to land.
                const auto lines = [&] {
                    return QJsonArray {entryLine(newId(), accountId, 10, 0), entryLine(newId(), accountId, 0, 10)};
                };
                const QJsonArray entries {
                    entryPayload(refusedId, tenantId, journalId, huge, lines()),
                    entryPayload(newId(), tenantId, journalId, QStringLiteral("Landed"), lines())};
                return PullAnswer {{}, QJsonObject {{QStringLiteral("transactions"), entries}}};
            },
            "SELECT COUNT(*) FROM transactions WHERE reference = 'Landed'",
            "SELECT (SELECT COUNT(*) FROM transactions WHERE id = '%1') "
            "+ (SELECT COUNT(*) FROM transaction_lines WHERE transaction_id = '%1')"},
        OversizeCase {"paymentMethod",
                      100'000,
                      [](const OurRows& our, const QString&, const QString& refusedId, const QString& huge) {
                          // Both payments go to our debt. The refused one is sent first, so the
                          // one by "mobile" lands after a refusal within the same answer.
                          return PullAnswer {
                              QJsonArray {change("debt_payment", paymentPayload(refusedId, our.debtId, huge)),
                                          change("debt_payment",
                                                 paymentPayload(newId(), our.debtId, QStringLiteral("mobile")))},
                              {}};
                      },
                      "SELECT COUNT(*) FROM debt_payments WHERE payment_method = 'mobile'",
                      "SELECT COUNT(*) FROM debt_payments WHERE id = '%1'"},
        OversizeCase {
            "debtCurrency",
            100'000,
            [](const OurRows& our, const QString& tenantId, const QString& refusedId, const QString& huge) {
                // The two debts share everything but id and currency, so the fitting one proves
                // that the other fields are acceptable and that the currency's length is what
                // refuses the first.
                const auto debt = [&](const QString& id, const QString& currency) {
                    return change("debt",
                                  QJsonObject {{QStringLiteral("id"), id},
                                               {QStringLiteral("tenant_id"), tenantId},
                                               {QStringLiteral("contact_id"), our.contactId},
                                               {QStringLiteral("debt_type"), QStringLiteral("payable")},
                                               {QStringLiteral("currency"), currency}});
                };
                return PullAnswer {QJsonArray {debt(refusedId, huge), debt(newId(), QStringLiteral("EGP"))}, {}};
            },
            "SELECT COUNT(*) FROM debts WHERE currency = 'EGP'",
            "SELECT COUNT(*) FROM debts WHERE id = '%1'"},
        OversizeCase {
            "accountName",
            100'000,
            [](const OurRows&, const QString& tenantId, const QString& refusedId, const QString& huge) {
                // The codes 9001 and 9002 differ so that the second account cannot be set aside
                // for a code that the first one took.
                return PullAnswer {
                    {},
                    QJsonObject {
                        {QStringLiteral("accounts"),
                         QJsonArray {
                             accountPayload(refusedId, tenantId, QStringLiteral("9001"), huge),
                             accountPayload(newId(), tenantId, QStringLiteral("9002"), QStringLiteral("Landed"))}}}};
            },
            "SELECT COUNT(*) FROM accounts WHERE name_en = 'Landed'",
            "SELECT COUNT(*) FROM accounts WHERE id = '%1'"},
        // An id longer than its column.
        OversizeCase {"productId",
                      100'000,
                      [](const OurRows&, const QString& tenantId, const QString& refusedId, const QString& huge) {
                          // The refused product's id is the 36 characters of refusedId followed by
                          // 100,000 more, 100,036 in all. Beginning with refusedId lets the test
                          // recognise the conflict by the first 35 characters of its stored id.
                          const auto product = [&](const QString& id, const QString& name) {
                              return change("product",
                                            QJsonObject {{QStringLiteral("id"), id},
                                                         {QStringLiteral("tenant_id"), tenantId},
                                                         {QStringLiteral("name"), name}});
                          };
                          return PullAnswer {QJsonArray {product(refusedId + huge, QStringLiteral("Refused")),
                                                         product(newId(), QStringLiteral("Landed"))},
                                             {}};
                      },
                      "SELECT COUNT(*) FROM products WHERE name = 'Landed'",
                      "SELECT COUNT(*) FROM products WHERE id LIKE '%1%'"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The accounts come whole at every pull: one whose code an account of this book holds (one the server took, which
// cannot give way) is set aside once, whatever the number of runs, with a note that names both.
TEST_F(PullRefusalTest, anAccountUnderACodeHeldHereIsSetAsideOnceWithANote)
{
    // Made through the repository like an account the user adds, then turned by the next statement
    // into one the server has accepted.
    const Account local = waitForTask(installation.accounts().createAccount(NewAccount {
        .tenantId = tenantId, .accountTypeId = 1, .code = QStringLiteral("1300"), .nameEn = QStringLiteral("Till")}));
    // A server version and the synced flag mark the account as taken by the server. Without them
    // it would be a purely local account, which is not the situation this test is about.
    waitForTask(installation.database().customStatement(
        QStringLiteral("UPDATE accounts SET server_version = 4, is_synced = 1 WHERE id = '%1'").arg(local.id)));
    // Removes the queued creation, which no longer fits an account marked as synced, so the runs
    // below have nothing to send for it.
    waitForTask(installation.database().customStatement(QStringLiteral("DELETE FROM pending_syncs")));
    // The same code with a new id: the id matches nothing here, and the clash is on the code
    // alone.
    answerPulls(
        snapshot("accounts", accountPayload(newId(), tenantId, QStringLiteral("1300"), QStringLiteral("Server till"))));
    const QString held = rowsText(QStringLiteral("SELECT * FROM accounts WHERE code = '1300'"));

    // The answer stays set, so the second run receives the same account again. The single conflict
    // expected below shows that the repeat did not add another.
    for (int run = 0; run < 2; ++run)
        EXPECT_TRUE(installation.sync().success);

    // Comparing the full text proves two things together: the local account kept all its values,
    // and no second account with the code 1300 was added, which would have been a second line.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT * FROM accounts WHERE code = '1300'")).toStdString(), held.toStdString());
    const QList<StoredConflict> conflicts = storedConflicts();
    ASSERT_EQ(conflicts.size(), 1);
    // The note is in Arabic, and the words looked for mean "account code". Together with the
    // server account's name below, this shows that the note tells the reader what clashed and with
    // which account.
    EXPECT_TRUE(conflicts.first().localData.contains(QStringLiteral("رمز الحساب")))
        << conflicts.first().localData.toStdString();
    EXPECT_TRUE(conflicts.first().localData.contains(QStringLiteral("Server till")));
}

// A new account takes what the server holds of it: its deletion and its place in the chart.
TEST_F(PullRefusalTest, aNewServerAccountKeepsItsDeletionAndItsPlaceInTheChart)
{
    const QString id = newId();
    QJsonObject account = accountPayload(id, tenantId, QStringLiteral("1400"), QStringLiteral("Old bank"));
    // The account is unknown here and already deleted on the server. It must still be stored, with
    // its deletion, and neither be skipped nor appear as a live account.
    account.insert(QStringLiteral("deleted_at"), when);
    account.insert(QStringLiteral("level"), 2);
    account.insert(QStringLiteral("is_header"), true);
    account.insert(QStringLiteral("version"), 6);
    answerPulls(snapshot("accounts", account));

    ASSERT_TRUE(installation.sync().success);

    // All the conditions are in one count, so the result is 1 just when the same row meets each of
    // them; the JSON true is expected as 1 in the column. A failure prints the row, because the
    // count alone would not tell which value was wrong.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE id = '%1' AND deleted_at IS NOT "
                                                "NULL AND level = 2 AND is_header = 1 AND server_version = 6")
                                     .arg(id)),
              1)
        << rowsText(QStringLiteral("SELECT * FROM accounts WHERE id = '%1'").arg(id)).toStdString();
    EXPECT_TRUE(storedConflicts().isEmpty());
}

// An entry known here follows only the server's posting, its lines and texts as they are here; a new one lands
// with its lines in the server's order, each with an id of its own.
TEST_F(PullRefusalTest, anEntryKnownHereFollowsOnlyItsPostingAndANewOneKeepsItsLineOrder)
{
    // Seeded with no entries: this gives our tenant the accounts and the journal that the entries
    // below need, and nothing more.
    const testsupport::SeededBook seeded
        = waitForTask(testsupport::seedBook(installation.database(), {.entries = 0}, tenantId));
    // A balanced entry of 8 against 8, made here under the reference "HERE". The server's copy
    // below uses the same id with another reference and other lines, so each part that must stay
    // can be told from what was sent.
    const TransactionWithLines draft = waitForTask(installation.transactions().createTransaction(
        NewTransaction {.tenantId = tenantId,
                        .journalId = seeded.journalId,
                        .transactionDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                        .reference = QStringLiteral("HERE"),
                        .lines = {TransactionLineInput {.accountId = seeded.cashAccountId, .debit = 8},
                                  TransactionLineInput {.accountId = seeded.revenueAccountId, .credit = 8}}}));
    waitForTask(installation.database().customStatement(QStringLiteral("DELETE FROM pending_syncs")));
    // Sorted by id, which does not change, so the text read after the run can be compared
    // directly.
    const QString linesHeld
        = rowsText(QStringLiteral("SELECT * FROM transaction_lines WHERE transaction_id = '%1' ORDER BY id")
                       .arg(draft.transaction.id));
    // Everything in this copy but the posting should be ignored: the reference differs, and it has
    // a single new line with a debit of 1 where the book holds two lines of 8.
    QJsonObject known = entryPayload(draft.transaction.id,
                                     tenantId,
                                     seeded.journalId,
                                     QStringLiteral("CHANGED THERE"),
                                     QJsonArray {entryLine(newId(), seeded.revenueAccountId, 1, 0)});
    known.insert(QStringLiteral("posted_at"), QStringLiteral("2026-03-03T09:00:00.000"));
    const QString newEntryId = newId();
    // The lines of the new entry carry no id and all claim position 9. The ids must therefore be
    // made here, and the order must come from the place in the array, since the sent numbers
    // cannot tell the lines apart.
    QJsonArray unnamedLines;
    // Each pair of amounts occurs once, so the amounts identify the lines afterwards. The third
    // line has zero on both sides and must be kept like the others.
    for (const auto& [debit, credit] : {std::pair {0.0, 5.0}, std::pair {5.0, 0.0}, std::pair {0.0, 0.0}})
        unnamedLines.append(QJsonObject {{QStringLiteral("account_id"), seeded.revenueAccountId},
                                         {QStringLiteral("debit"), debit},
                                         {QStringLiteral("credit"), credit},
                                         {QStringLiteral("line_order"), 9}});
    answerPulls(PullAnswer {
        {},
        QJsonObject {
            {QStringLiteral("transactions"),
             QJsonArray {
                 known,
                 entryPayload(newEntryId, tenantId, seeded.journalId, QStringLiteral("THERE"), unnamedLines)}}}});

    ASSERT_TRUE(installation.sync().success);

    // The expected time is built as local time, as the sent text has no zone, and turned into
    // seconds since the epoch, which is how the column holds it. The expectation therefore holds
    // in whatever time zone the test runs. "HERE" shows that the server's reference was not taken.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT status, posted_at, reference FROM transactions WHERE id = '%1'")
                           .arg(draft.transaction.id))
                  .toStdString(),
              QStringLiteral("status=posted, posted_at=%1, reference=HERE")
                  .arg(QDateTime(QDate(2026, 3, 3), QTime(9, 0)).toSecsSinceEpoch())
                  .toStdString());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT * FROM transaction_lines WHERE transaction_id = '%1' ORDER BY id")
                           .arg(draft.transaction.id))
                  .toStdString(),
              linesHeld.toStdString());
    // The three lines that all said 9 must be numbered 1, 2 and 3 in the order sent: credit 5,
    // debit 5, then the empty one. The length of 36 shows that each was given an id of the usual
    // form, without having to know the random value.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT line_order, debit, credit, length(id) AS id_length FROM "
                                      "transaction_lines WHERE transaction_id = '%1' ORDER BY line_order")
                           .arg(newEntryId))
                  .toStdString(),
              "line_order=1, debit=0, credit=5, id_length=36\nline_order=2, debit=5, credit=0, id_length=36\n"
              "line_order=3, debit=0, credit=0, id_length=36");
    // Equal lengths do not prove different ids, so the distinct ids are counted as well.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(DISTINCT id) FROM transaction_lines WHERE "
                                                "transaction_id = '%1'")
                                     .arg(newEntryId)),
              3);
    EXPECT_TRUE(storedConflicts().isEmpty());
}

// The rows of one answer are written as one page, whose questions to the book are read before its first row: a row
// of the page still sees what the rows before it in the same page wrote. A number, a code in its normal form or a
// line id one of them took is refused to the next, which is kept as a conflict, as it would be in a later answer.
TEST_F(PullRefusalTest, aRowOfAPageSeesWhatTheRowsBeforeItInThatPageTook)
{
    const QString sharedLine = newId();
    const QString first = newId();
    const QString sameNumber = newId();
    const QString sameLine = newId();
    const QString sameCode = newId();
    // Name and code come from one argument. The two products thus differ in id, name and the
    // spelling of the code, and the normal form of the code is the one thing they share.
    const auto product = [this](const QString& id, const QString& code) {
        return QJsonObject {{QStringLiteral("id"), id},
                            {QStringLiteral("tenant_id"), tenantId},
                            {QStringLiteral("name"), QStringLiteral("Tea ") + code},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("version"), 5}};
    };
    // The first invoice takes the number INV-P1 and the shared line. The second repeats the number
    // with a line of its own; the third has its own number, INV-P2, and repeats the line. Each
    // refused invoice therefore has one clash, and a check that reads the book only before the
    // page would miss both.
    answerPulls(PullAnswer {
        QJsonArray {
            change("invoice",
                   invoicePayload(
                       first, tenantId, QStringLiteral("INV-P1"), {invoiceLine(sharedLine, QStringLiteral("First"))})),
            change("invoice",
                   invoicePayload(
                       sameNumber, tenantId, QStringLiteral("INV-P1"), {invoiceLine(newId(), QStringLiteral("Twin"))})),
            change(
                "invoice",
                invoicePayload(
                    sameLine, tenantId, QStringLiteral("INV-P2"), {invoiceLine(sharedLine, QStringLiteral("Taken"))})),
            change("product", product(newId(), QStringLiteral("P-1"))),
            // The same code in another script's digits: one normal form.
            change("product", product(sameCode, QStringLiteral("P-\u0661")))},
        {}});

    const SyncResult result = installation.sync();

    ASSERT_TRUE(result.success) << result.message.toStdString();
    // The text is a single line with the first invoice's id, so neither refused invoice left a
    // header. The signed-in business has no other invoices in this test.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT id FROM invoices WHERE tenant_id = '%1'").arg(tenantId)),
              QStringLiteral("id=") + first);
    // The shared line still belongs to the first invoice and still reads "First": the third
    // invoice neither moved it nor changed its text.
    EXPECT_EQ(
        rowsText(QStringLiteral("SELECT invoice_id, description FROM invoice_lines WHERE id = '%1'").arg(sharedLine)),
        QStringLiteral("invoice_id=%1, description=First").arg(first));
    // The two spelled codes count as one, so the second product is not written. A plain comparison
    // of the texts would have let both in.
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE tenant_id = '%1'").arg(tenantId)),
              1);
    QStringList refused;
    for (const StoredConflict& conflict : storedConflicts())
        refused.append(conflict.entityId);
    // storedConflicts promises no order and the ids are random, so both lists are sorted before
    // they are compared.
    refused.sort();
    QStringList expected {sameNumber, sameLine, sameCode};
    expected.sort();
    EXPECT_EQ(refused, expected);
}

// A pulled row's lines go in whether the book holds them or not: a line new here is added, one held here takes the
// server's values, and a line a broken list names twice holds its last copy, the rest of the pull going on.
TEST_F(PullRefusalTest, aPulledRowsLinesAreWrittenWhetherHeldHereOrNamedTwice)
{
    const QString invoiceId = newId();
    const QString twice = newId();
    const QString once = newId();
    const QString productId = newId();
    // A correct row sent after the invoice with the repeated line. That it lands shows that the
    // repetition did not stop the rest of the answer.
    const QJsonObject product {{QStringLiteral("id"), productId},
                               {QStringLiteral("tenant_id"), tenantId},
                               {QStringLiteral("name"), QStringLiteral("Tea")},
                               {QStringLiteral("code"), QStringLiteral("T-1")},
                               {QStringLiteral("version"), 5}};
    // Sorted by description, and the descriptions start with different letters so that the order
    // is fixed. The lambda is called again after the second run, where the new texts put the two
    // lines the other way round.
    const auto lineDescriptions = [&] {
        return rowsText(QStringLiteral("SELECT id, description FROM invoice_lines WHERE invoice_id = '%1' ORDER BY "
                                       "description")
                            .arg(invoiceId));
    };
    // The repeated id stands first and last, with another line between, so the two copies are not
    // neighbours. The last copy must win: "C last" and not "A first".
    answerPulls(PullAnswer {QJsonArray {change("invoice",
                                               invoicePayload(invoiceId,
                                                              tenantId,
                                                              QStringLiteral("INV-L1"),
                                                              {invoiceLine(twice, QStringLiteral("A first")),
                                                               invoiceLine(once, QStringLiteral("B")),
                                                               invoiceLine(twice, QStringLiteral("C last"))})),
                                        change("product", product)},
                            {}});

    SyncResult result = installation.sync();

    ASSERT_TRUE(result.success) << result.message.toStdString();
    // Two lines for three sent: the repeated id gave one row. "A first" is gone, not kept beside
    // its later copy.
    EXPECT_EQ(lineDescriptions(), QStringLiteral("id=%1, description=B\nid=%2, description=C last").arg(once, twice));
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id = '%1'").arg(productId)), 1);

    // A later copy of the invoice: its lines are held here now, and take the copy's texts.
    QJsonObject later = invoicePayload(invoiceId,
                                       tenantId,
                                       QStringLiteral("INV-L1"),
                                       {invoiceLine(twice, QStringLiteral("D changed")),
                                        invoiceLine(once, QStringLiteral("E changed")),
                                        invoiceLine(twice, QStringLiteral("D changed"))});
    // Replaces the 5 that invoicePayload set. The book already holds version 5 from the first run,
    // so the later copy has to be newer to be taken.
    later.insert(QStringLiteral("version"), 6);
    // Replaces the first answer. The product is not sent again, so this run is about lines that
    // the book already holds.
    answerPulls(PullAnswer {QJsonArray {change("invoice", later)}, {}});

    result = installation.sync();

    ASSERT_TRUE(result.success) << result.message.toStdString();
    // "D changed" now sorts before "E changed", so the repeated line comes first, unlike after the
    // first run. Both lines took the new texts and no third line appeared.
    EXPECT_EQ(lineDescriptions(),
              QStringLiteral("id=%1, description=D changed\nid=%2, description=E changed").arg(twice, once));
    // Naming a line twice within one invoice is not a conflict, unlike two invoices of one answer
    // that claim the same line.
    EXPECT_TRUE(storedConflicts().isEmpty());
}

} // namespace
} // namespace ledrovo
