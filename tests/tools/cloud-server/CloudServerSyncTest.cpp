/*
 * Checks a cloud server from outside, by running it as a child process and sending it HTTP
 * requests and, for the limits, raw TCP bytes. Tests on the CloudServerSyncTest fixture get a
 * fresh server with two registered accounts, write rows through call() as the first account, then
 * read them back by list, pull or the write's own answer. The second account's token shows where
 * one business ends and the next begins. Tests of the control route, size limits, stalled
 * connections and token purging start their own server, since they need other arguments, raw
 * sockets or a restart. Rows and version counters last as long as the server's database, so the
 * order of requests within a test decides the versions and counts it expects.
 */
#include "tools/cloud-server/CloudServerProcess.h"

#include <QJsonArray>
#include <QTcpSocket>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>

using testsupport::CloudServerProcess;

namespace
{

const QString pullPath = QStringLiteral("/api/v1/sync/pull");
// Also the stem of longer addresses: tests append "/c-1" for one row or "?page_size=100" for a
// query, so it must stay without a trailing slash.
const QString contactsPath = QStringLiteral("/api/v1/contacts");

// Builds the body of a pull. A sinceVersion of 0 asks for all the rows of the named types; a
// current_version taken from an earlier answer asks for what changed after it.
QJsonObject pullBody(const QStringList& types, qint64 sinceVersion)
{
    return QJsonObject {{QStringLiteral("device_id"), QStringLiteral("device-1")},
                        {QStringLiteral("entity_types"), QJsonArray::fromStringList(types)},
                        {QStringLiteral("since_version"), sinceVersion}};
}

// Builds the smallest contact these tests send. The id is chosen by the client, so posting the
// same id twice is how a test provokes a conflict.
QJsonObject contact(const QString& id, const QString& name)
{
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("contact_type"), QStringLiteral("customer")},
                        {QStringLiteral("name"), name}};
}

// Sends raw bytes and reads the status line of the answer, without sending anything more.
int rawStatus(quint16 port, const QByteArray& request)
{
    // The socket is driven by its blocking waitFor calls, so no Qt event loop has to run. A result
    // of -1 means there was no connection, and 0 that no numeric status could be read.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return -1;
    socket.write(request);
    // write() only fills the socket's buffer; flush() pushes out what it can before the wait for
    // an answer starts.
    socket.flush();
    QByteArray answer;
    // Stops at the first line end, because the status line is enough. It also gives up when 5
    // seconds pass without data or the connection closes, leaving whatever has arrived.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    // "HTTP/1.1 413 ..." splits at the spaces into "HTTP/1.1", "413" and the rest, so the status
    // is part 1. An empty answer splits into a single empty part and ends as 0.
    const QList<QByteArray> parts = answer.split(' ');
    return parts.size() > 1 ? parts.at(1).toInt() : 0;
}

// GoogleTest builds a new fixture object for each test, so each starts with its own server process
// and database. Fixed ids such as "c-1" can therefore be used again from test to test without
// meeting.
class CloudServerSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration answers both tokens; the access token is kept as bytes because that is the
        // form CloudServerProcess::call takes.
        token = server.registerAccount(QStringLiteral("owner@example.com"))
                    .value(QStringLiteral("access_token"))
                    .toString()
                    .toUtf8();
        // A second, separate account. Requests sent with this token show whether rows leak from
        // one business to another.
        otherToken = server.registerAccount(QStringLiteral("other@example.com"))
                         .value(QStringLiteral("access_token"))
                         .toString()
                         .toUtf8();
    }

    // Sends a request as the first account. Requests as the other account, or with no account, go
    // to server.call directly with the token spelled out.
    CloudServerProcess::Answer call(const QString& method, const QString& path, const QJsonValue& body = {})
    {
        return server.call(method, path, body, token);
    }

    // Declared before the tokens and built with the fixture, so the process is there by the time
    // SetUp registers the accounts.
    CloudServerProcess server;
    QByteArray token;
    QByteArray otherToken;
};

// Covers both sides of a row's identity: within one business an id can be created once, and from
// another business the row can neither be listed nor changed.
TEST_F(CloudServerSyncTest, rowsKeepTheClientIdAndStayWithinTheirTenant)
{
    ASSERT_EQ(call(QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-1"), QStringLiteral("Amna"))).status,
              201);

    // The body is identical to the first one, so the 409 shows that repeating a create is a
    // conflict even when nothing differs.
    const auto again
        = call(QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-1"), QStringLiteral("Amna")));
    const auto mine = call(QStringLiteral("GET"), contactsPath + QStringLiteral("?page_size=100"));
    const auto theirs = server.call(QStringLiteral("GET"), contactsPath, {}, otherToken);
    // The other account names an id that does exist, but not in its own business. The answer is
    // 404, the same as for a row that is nowhere.
    const auto theirUpdate = server.call(QStringLiteral("PATCH"),
                                         contactsPath + QStringLiteral("/c-1"),
                                         QJsonObject {{QStringLiteral("name"), QStringLiteral("X")}},
                                         otherToken);

    EXPECT_EQ(again.status, 409);
    const QJsonArray items = mine.body.toObject().value(QStringLiteral("items")).toArray();
    // Asserted rather than expected, because the lines below read the first item. One item also
    // shows that the refused create added no second row.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().toObject().value(QStringLiteral("id")).toString(), QStringLiteral("c-1"));
    // Still version 1: the refused create did not count as a change to the row.
    EXPECT_EQ(items.first().toObject().value(QStringLiteral("version")).toInt(), 1);
    EXPECT_TRUE(theirs.body.toObject().value(QStringLiteral("items")).toArray().isEmpty());
    EXPECT_EQ(theirUpdate.status, 404);
}

// The code of an account is unique within a business, apart from its id. The refusal carries the
// account that already holds the code, so a client can tell which row it ran into.
TEST_F(CloudServerSyncTest, aSecondAccountWithACodeTheTenantHasIsRefusedNamingTheOne)
{
    // Id and code vary while type and name stay the same, so a refusal below can only come from
    // those two.
    const auto account = [](const QString& id, const QString& code) {
        return QJsonObject {{QStringLiteral("id"), id},
                            {QStringLiteral("account_type_id"), 1},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("name"), QStringLiteral("Cash")}};
    };
    const QString accountsPath = QStringLiteral("/api/v1/accounts/");
    ASSERT_EQ(call(QStringLiteral("POST"), accountsPath, account(QStringLiteral("a-1"), QStringLiteral("1100"))).status,
              201);

    // A new id with the code of a-1, which sets this conflict apart from the one over a repeated
    // id.
    const auto sameCode
        = call(QStringLiteral("POST"), accountsPath, account(QStringLiteral("a-2"), QStringLiteral("1100")));
    const auto otherCode
        = call(QStringLiteral("POST"), accountsPath, account(QStringLiteral("a-3"), QStringLiteral("1110")));
    // The same code 1100 in the other business is accepted, so the uniqueness is counted per
    // business and not over the whole database.
    const auto otherTenant = server.call(
        QStringLiteral("POST"), accountsPath, account(QStringLiteral("a-4"), QStringLiteral("1100")), otherToken);

    EXPECT_EQ(sameCode.status, 409);
    const QJsonObject existing = sameCode.body.toObject().value(QStringLiteral("existing")).toObject();
    EXPECT_EQ(existing.value(QStringLiteral("id")).toString(), QStringLiteral("a-1"));
    // The account was sent with `name`, but the conflict answer gives that text back as `name_en`.
    EXPECT_EQ(existing.value(QStringLiteral("name_en")).toString(), QStringLiteral("Cash"));
    EXPECT_EQ(otherCode.status, 201);
    EXPECT_EQ(otherTenant.status, 201);
    const auto pulled = call(QStringLiteral("POST"), pullPath, pullBody({QStringLiteral("account")}, 0));
    // The two are a-1 and a-3: a-2 was refused and a-4 belongs to the other business. Accounts
    // come back in an array of their own, `accounts`, while contacts are read from `changes`.
    EXPECT_EQ(pulled.body.toObject().value(QStringLiteral("accounts")).toArray().size(), 2);
}

// The test route that empties a business: its rows and its version counter go, its account and the other
// businesses' rows stay, and its ids are new again.
TEST_F(CloudServerSyncTest, anEmptiedBusinessKeepsItsAccountAndCountsItsVersionsAgain)
{
    const auto created
        = call(QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-1"), QStringLiteral("Amna")));
    ASSERT_EQ(created.status, 201);
    // Moves c-1 to a second version before the emptying, so the version 1 expected at the end can
    // only come from counting anew.
    call(QStringLiteral("PATCH"),
         contactsPath + QStringLiteral("/c-1"),
         QJsonObject {{QStringLiteral("name"), QStringLiteral("Amna B")}});
    // A row of the other business, there to show that emptying one leaves its neighbour alone.
    server.call(
        QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-9"), QStringLiteral("Badr")), otherToken);

    // The business's id is not in what registration is used for here; it is read from the
    // `tenant_id` the server put on the created row.
    server.emptyBusiness(created.body.toObject().value(QStringLiteral("tenant_id")).toString());

    const QJsonObject pulled
        = call(QStringLiteral("POST"), pullPath, pullBody({QStringLiteral("contact")}, 0)).body.toObject();
    // A pull from 0 after the emptying finds version 0 and no changes at all. The vanished row is
    // not reported as a delete, so a client can't learn of the loss from `changes`.
    EXPECT_EQ(pulled.value(QStringLiteral("current_version")).toInteger(), 0);
    EXPECT_TRUE(pulled.value(QStringLiteral("changes")).toArray().isEmpty());
    const auto again
        = call(QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-1"), QStringLiteral("Amna")));
    // A create of the old id is answered 201 and not 409, since the earlier row is forgotten. It
    // is also signed with the token from before the emptying.
    EXPECT_EQ(again.status, 201) << "the token still signs in the account";
    EXPECT_EQ(again.body.toObject().value(QStringLiteral("version")).toInt(), 1);
    const auto theirs = server.call(QStringLiteral("GET"), contactsPath, {}, otherToken);
    EXPECT_EQ(theirs.body.toObject().value(QStringLiteral("items")).toArray().size(), 1);
}

// Without the test flag the route is not there, and nothing is emptied.
TEST(CloudServerControl, theEmptyingRouteNeedsTheTestFlag)
{
    // Doesn't use the fixture, whose server has the control routes on. The second argument turns
    // them off here.
    CloudServerProcess plain({}, false);
    const QByteArray token = plain.registerAccount(QStringLiteral("owner@example.com"))
                                 .value(QStringLiteral("access_token"))
                                 .toString()
                                 .toUtf8();
    const auto created = plain.call(
        QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-1"), QStringLiteral("Amna")), token);
    ASSERT_EQ(created.status, 201);
    // The tenant id is a real one, so the 404 below is about the route and not about an unknown
    // business.
    const QString tenantId = created.body.toObject().value(QStringLiteral("tenant_id")).toString();

    const auto emptied = plain.call(QStringLiteral("POST"),
                                    QStringLiteral("/_control/empty-tenant"),
                                    QJsonObject {{QStringLiteral("tenant_id"), tenantId}});

    EXPECT_EQ(emptied.status, 404);
    // The contact is listed again through the ordinary route, to show that the refused call had no
    // effect.
    const auto items = plain.call(QStringLiteral("GET"), contactsPath, {}, token);
    EXPECT_EQ(items.body.toObject().value(QStringLiteral("items")).toArray().size(), 1);
}

// Follows a client that pulls once, keeps the version it was given and pulls again from there. The
// second answer holds the latest state of the rows touched since, not a log of each step.
TEST_F(CloudServerSyncTest, pullReportsWhatChangedAfterTheVersionSent)
{
    call(QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-1"), QStringLiteral("Amna")));
    const auto first = call(QStringLiteral("POST"), pullPath, pullBody({QStringLiteral("contact")}, 0));
    // This is the client's bookmark: sent back as since_version, it leaves out what the first pull
    // has already delivered.
    const qint64 seen = first.body.toObject().value(QStringLiteral("current_version")).toInteger();
    call(QStringLiteral("PATCH"),
         contactsPath + QStringLiteral("/c-1"),
         QJsonObject {{QStringLiteral("name"), QStringLiteral("Amna B")}});
    // Created and deleted between the two pulls. The client has never seen c-2, yet the second
    // pull still tells it of the delete.
    call(QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-2"), QStringLiteral("Badr")));
    call(QStringLiteral("DELETE"), contactsPath + QStringLiteral("/c-2"));

    const auto later = call(QStringLiteral("POST"), pullPath, pullBody({QStringLiteral("contact")}, seen));
    // Sent with neither a token nor a tenant id, so it is refused with 401 before any rows come
    // into question.
    const auto otherTenant
        = server.call(QStringLiteral("POST"), pullPath, pullBody({QStringLiteral("contact")}, 0), {}, {});

    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body.toObject().value(QStringLiteral("changes")).toArray().size(), 1);
    const QJsonObject answer = later.body.toObject();
    // The counter belongs to the business and moves once per write: the update of c-1, the create
    // of c-2 and its delete make three.
    EXPECT_EQ(answer.value(QStringLiteral("current_version")).toInteger(), seen + 3);
    const QJsonArray changes = answer.value(QStringLiteral("changes")).toArray();
    // Three writes but two entries, because the create and the delete of c-2 fold into one entry
    // for that row.
    ASSERT_EQ(changes.size(), 2);
    const QJsonObject updated = changes.at(0).toObject();
    EXPECT_EQ(updated.value(QStringLiteral("operation")).toString(), QStringLiteral("update"));
    // This is the row's own version, 2 after one create and one update. It is a different number
    // from the business-wide current_version.
    EXPECT_EQ(updated.value(QStringLiteral("payload")).toObject().value(QStringLiteral("version")).toInt(), 2);
    EXPECT_EQ(updated.value(QStringLiteral("payload")).toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Amna B"));
    EXPECT_EQ(changes.at(1).toObject().value(QStringLiteral("operation")).toString(), QStringLiteral("delete"));
    // A delete carries the id and nothing else, so the comparison is with the whole object: an
    // extra field in the payload would fail it.
    EXPECT_EQ(changes.at(1).toObject().value(QStringLiteral("payload")).toObject(),
              (QJsonObject {{QStringLiteral("id"), QStringLiteral("c-2")}}));
    EXPECT_EQ(otherTenant.status, 401);
}

// The answer is put together from the rows' stored text: every character of a row comes back as it was sent, and a
// deleted row's id that JSON must escape still names it.
TEST_F(CloudServerSyncTest, pulledRowsKeepEveryCharacterOfTheirText)
{
    // Mixes what JSON must escape (quotes, a backslash, a line break, a tab) with a slash, Arabic
    // letters and a character that takes two UTF-16 units, so a slip in either escaping or
    // encoding changes the text.
    const QString name
        = QStringLiteral("\u0645\u062d\u0644 \"\u0627\u0644\u0646\u0648\u0631\" \\ a/b\n\ttab \U0001F600");
    const QString oddId = QStringLiteral("c-\"q\"");
    call(QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-1"), name));
    call(QStringLiteral("POST"), contactsPath, contact(oddId, QStringLiteral("Badr")));
    // The id with its quotes has to survive the trip through the URL as well. The 200 shows that
    // the server found the row under it.
    ASSERT_EQ(call(QStringLiteral("DELETE"), contactsPath + QLatin1Char('/') + oddId).status, 200);

    const auto pulled = call(QStringLiteral("POST"), pullPath, pullBody({QStringLiteral("contact")}, 0));

    ASSERT_EQ(pulled.status, 200);
    const QJsonArray changes = pulled.body.toObject().value(QStringLiteral("changes")).toArray();
    // The live row comes first and the deleted one second; the checks below rely on that order.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(
        changes.at(0).toObject().value(QStringLiteral("payload")).toObject().value(QStringLiteral("name")).toString(),
        name);
    EXPECT_EQ(changes.at(1).toObject().value(QStringLiteral("entity_type")).toString(), QStringLiteral("contact"));
    EXPECT_EQ(changes.at(1).toObject().value(QStringLiteral("payload")).toObject(),
              (QJsonObject {{QStringLiteral("id"), oddId}}));
}

// Takes a journal entry from create through posting to the pull, with an unbalanced one beside it
// that must leave no trace. The journal and accounts it names are never created here, and the
// entry is accepted all the same.
TEST_F(CloudServerSyncTest, entriesArePostedAndComeBackInTheSnapshot)
{
    // Debits and credits both add up to 50, which is what lets the entry in.
    const QJsonArray lines {QJsonObject {{QStringLiteral("account_id"), QStringLiteral("a-1")},
                                         {QStringLiteral("debit"), 50},
                                         {QStringLiteral("credit"), 0}},
                            QJsonObject {{QStringLiteral("account_id"), QStringLiteral("a-2")},
                                         {QStringLiteral("debit"), 0},
                                         {QStringLiteral("credit"), 50}}};
    QJsonObject entry {{QStringLiteral("id"), QStringLiteral("t-1")},
                       {QStringLiteral("journal_id"), QStringLiteral("j-1")},
                       {QStringLiteral("transaction_date"), QStringLiteral("2026-01-05T10:00:00.000")},
                       {QStringLiteral("lines"), lines}};
    // A copy, so changing it leaves `entry` as it was. It gets an id of its own, otherwise a
    // refusal could be taken for a repeated id.
    QJsonObject unbalanced = entry;
    unbalanced.insert(QStringLiteral("id"), QStringLiteral("t-2"));
    // Debit 50 against credit 40. The second line leaves `debit` out altogether, and the entry is
    // answered 422.
    unbalanced.insert(QStringLiteral("lines"),
                      QJsonArray {lines.at(0),
                                  QJsonObject {{QStringLiteral("account_id"), QStringLiteral("a-2")},
                                               {QStringLiteral("credit"), 40}}});

    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/api/v1/transactions/"), entry).status, 201);
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/api/v1/transactions/"), unbalanced).status, 422);
    // Posting is a call of its own after the create. It is what turns the stored status into
    // "posted", as checked below.
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/api/v1/transactions/t-1/post")).status, 200);
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/api/v1/transactions/t-9/post")).status, 404);
    const auto pulled = call(
        QStringLiteral("POST"), pullPath, pullBody({QStringLiteral("transaction"), QStringLiteral("journal")}, 0));

    const QJsonArray transactions = pulled.body.toObject().value(QStringLiteral("transactions")).toArray();
    // One entry: t-2 was refused and not stored.
    ASSERT_EQ(transactions.size(), 1);
    const QJsonObject stored = transactions.first().toObject();
    EXPECT_EQ(stored.value(QStringLiteral("status")).toString(), QStringLiteral("posted"));
    EXPECT_EQ(stored.value(QStringLiteral("lines")).toArray().size(), 2);
    // The pull asked for journals too. With none created the answer holds no journals, even though
    // t-1 names j-1.
    EXPECT_TRUE(pulled.body.toObject().value(QStringLiteral("journals")).toArray().isEmpty());
}

// Sends an invoice with no totals and a debt with no remaining amount, and checks the figures the
// server works out for both.
TEST_F(CloudServerSyncTest, invoiceFiguresFollowTheLinesAndPaymentsLowerTheirDebt)
{
    // Worked through: 2 at 100 is 200, 10 percent off is 20, and 15 percent tax on the remaining
    // 180 is 27, so the total is 180 + 27 = 207. Taxing before the discount would give 30 instead
    // of 27.
    const QJsonObject invoice {{QStringLiteral("id"), QStringLiteral("i-1")},
                               {QStringLiteral("invoice_number"), QStringLiteral("INV-2026-00001")},
                               {QStringLiteral("invoice_type"), QStringLiteral("sales")},
                               {QStringLiteral("lines"),
                                QJsonArray {QJsonObject {{QStringLiteral("description"), QStringLiteral("Tea")},
                                                         {QStringLiteral("quantity"), 2},
                                                         {QStringLiteral("unit_price"), 100},
                                                         {QStringLiteral("discount_percent"), 10},
                                                         {QStringLiteral("tax_percent"), 15}}}}};
    const QJsonObject debt {{QStringLiteral("id"), QStringLiteral("d-1")},
                            {QStringLiteral("contact_id"), QStringLiteral("c-1")},
                            {QStringLiteral("debt_type"), QStringLiteral("receivable")},
                            {QStringLiteral("original_amount"), 300}};

    const auto storedInvoice = call(QStringLiteral("POST"), QStringLiteral("/api/v1/invoices"), invoice);
    call(QStringLiteral("POST"), QStringLiteral("/api/v1/debts"), debt);
    // The payment is posted under its debt, and the server takes the debt_id from the path, since
    // the body doesn't name it.
    const auto payment
        = call(QStringLiteral("POST"),
               QStringLiteral("/api/v1/debts/d-1/payments"),
               QJsonObject {{QStringLiteral("id"), QStringLiteral("p-1")}, {QStringLiteral("amount"), 120}});
    // A payment to a debt that doesn't exist is refused with 404.
    const auto orphan = call(QStringLiteral("POST"),
                             QStringLiteral("/api/v1/debts/d-9/payments"),
                             QJsonObject {{QStringLiteral("amount"), 10}});
    const auto debts = call(QStringLiteral("GET"), QStringLiteral("/api/v1/debts"));

    const QJsonObject figures = storedInvoice.body.toObject();
    EXPECT_DOUBLE_EQ(figures.value(QStringLiteral("subtotal")).toDouble(), 200.0);
    EXPECT_DOUBLE_EQ(figures.value(QStringLiteral("discount_amount")).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(figures.value(QStringLiteral("tax_amount")).toDouble(), 27.0);
    EXPECT_DOUBLE_EQ(figures.value(QStringLiteral("total_amount")).toDouble(), 207.0);
    EXPECT_EQ(payment.status, 201);
    EXPECT_EQ(payment.body.toObject().value(QStringLiteral("debt_id")).toString(), QStringLiteral("d-1"));
    EXPECT_EQ(orphan.status, 404);
    const QJsonObject storedDebt = debts.body.toObject().value(QStringLiteral("items")).toArray().first().toObject();
    // 300 less the payment of 120 leaves 180, so the debt is "partial". The payment also counts as
    // a change of the debt row, which raises its version from 1 to 2 and so lets a later pull
    // carry it.
    EXPECT_DOUBLE_EQ(storedDebt.value(QStringLiteral("remaining_amount")).toDouble(), 180.0);
    EXPECT_EQ(storedDebt.value(QStringLiteral("status")).toString(), QStringLiteral("partial"));
    EXPECT_EQ(storedDebt.value(QStringLiteral("version")).toInt(), 2);
}

// The stand-in rounds, settles and balances by the book's own money rules: a debt paid in pieces that add up to it
// is paid with nothing left, lines it works out itself are rounded as the book rounds them, and an entry a fraction
// of a cent apart balances as it does in the book.
TEST_F(CloudServerSyncTest, moneyFollowsTheBooksRules)
{
    call(QStringLiteral("POST"),
         QStringLiteral("/api/v1/debts"),
         QJsonObject {{QStringLiteral("id"), QStringLiteral("d-1")},
                      {QStringLiteral("contact_id"), QStringLiteral("c-1")},
                      {QStringLiteral("debt_type"), QStringLiteral("receivable")},
                      {QStringLiteral("original_amount"), 1.00}});
    // In plain doubles 1.00 - 0.70 - 0.30 leaves a remainder of about 5.6e-17 and not 0. Without
    // rounding, the debt would stay open by that trace.
    for (const auto& [id, amount] : {std::pair {"p-1", 0.70}, std::pair {"p-2", 0.30}})
        call(QStringLiteral("POST"),
             QStringLiteral("/api/v1/debts/d-1/payments"),
             QJsonObject {{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("amount"), amount}});
    const QJsonObject debt = call(QStringLiteral("GET"), QStringLiteral("/api/v1/debts"))
                                 .body.toObject()
                                 .value(QStringLiteral("items"))
                                 .toArray()
                                 .first()
                                 .toObject();
    EXPECT_EQ(debt.value(QStringLiteral("status")).toString(), QStringLiteral("paid"));
    // Compared exactly and not with EXPECT_DOUBLE_EQ, so a leftover fraction can't pass.
    EXPECT_EQ(debt.value(QStringLiteral("remaining_amount")).toDouble(), 0.0);

    // Three lines of half a cent tell rounding by line from rounding at the end: each line becomes
    // 0.01 and the total 0.03, whereas rounding just the sum of 0.015 could not reach 0.03.
    QJsonArray halfCentLines;
    for (int i = 0; i < 3; ++i)
        halfCentLines.append(QJsonObject {{QStringLiteral("description"), QStringLiteral("Pin")},
                                          {QStringLiteral("quantity"), 1},
                                          {QStringLiteral("unit_price"), 0.005}});
    const QJsonObject invoice = call(QStringLiteral("POST"),
                                     QStringLiteral("/api/v1/invoices"),
                                     QJsonObject {{QStringLiteral("id"), QStringLiteral("i-1")},
                                                  {QStringLiteral("invoice_number"), QStringLiteral("INV-2026-00001")},
                                                  {QStringLiteral("invoice_type"), QStringLiteral("sales")},
                                                  {QStringLiteral("lines"), halfCentLines}})
                                    .body.toObject();
    EXPECT_EQ(invoice.value(QStringLiteral("lines")).toArray().first().toObject().value(QStringLiteral("line_total")),
              QJsonValue(0.01));
    EXPECT_EQ(invoice.value(QStringLiteral("total_amount")).toDouble(), 0.03);

    // The sides differ by 0.0005, less than a cent, and the entry is accepted. The 50 against 40
    // in the snapshot test lies beyond that tolerance.
    const QJsonObject entry {{QStringLiteral("id"), QStringLiteral("t-1")},
                             {QStringLiteral("journal_id"), QStringLiteral("j-1")},
                             {QStringLiteral("transaction_date"), QStringLiteral("2026-12-16T10:00:00")},
                             {QStringLiteral("lines"),
                              QJsonArray {QJsonObject {{QStringLiteral("account_id"), QStringLiteral("a-1")},
                                                       {QStringLiteral("debit"), 10.0005},
                                                       {QStringLiteral("credit"), 0}},
                                          QJsonObject {{QStringLiteral("account_id"), QStringLiteral("a-2")},
                                                       {QStringLiteral("debit"), 0},
                                                       {QStringLiteral("credit"), 10}}}}};
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/api/v1/transactions/"), entry).status, 201);
}

// The stand-in holds each amount at the unit of its row's currency, known by its code: a payment of 0.125 stays
// 0.125 in a currency of three decimals and is 0.13 in one of two, or in a row that names none (the pound's); none
// in yen. An invoice's figures and lines, and a debt's amounts changed later, are held the same way.
TEST_F(CloudServerSyncTest, moneyIsHeldAtTheUnitOfItsCurrency)
{
    // One currency with the amounts sent and the amounts expected back. The invoice price of
    // 2.3335 and the later remaining amount of 0.1255 are the same for all the cases and stand in
    // the loop.
    struct Case
    {
        // ISO code put on the debt and the invoice; when empty, the key is left out of both.
        const char* currency;
        // Amount sent as a payment on a debt of 1.0.
        double payment;
        // The payment as the server answers it, after rounding.
        double paid;
        // What is left of the 1.0 once the rounded payment is taken off, not the one that was
        // sent.
        double remaining;
        // Expected for both the unit price and the line total, which agree because the quantity is
        // 1.
        double lineTotal;
        double total;
        // Remaining amount after it is set to 0.1255 by an update.
        double changedRemaining;
    };
    // Halves go up: 0.125 becomes 0.13 and 0.5 yen becomes 1, where rounding to the even digit
    // would give 0.12 and 0. In yen the payment thus settles the debt, 1.0 - 1.0 = 0, although
    // half of it was sent. The price 2.3335 becomes 2.334, 2.33 or 2 with three, two or no
    // decimals.
    const Case cases[] = {
        {"KWD", 0.125, 0.125, 0.875, 2.334, 2.334, 0.126},
        {"SDG", 0.125, 0.13, 0.87, 2.33, 2.33, 0.13},
        {"", 0.125, 0.13, 0.87, 2.33, 2.33, 0.13},
        {"JPY", 0.5, 1.0, 0.0, 2.0, 2.0, 0.0},
    };
    // The cases share one server, so a running number keeps the debt and invoice ids apart. It
    // also finds the debt in the list further down.
    int number = 0;
    for (const Case& row : cases) {
        // Adds the currency to a failure message, since the same checks run for all the rows of
        // the table.
        SCOPED_TRACE(row.currency);
        ++number;
        const QString debtId = QStringLiteral("d-%1").arg(number);
        QJsonObject debt {{QStringLiteral("id"), debtId},
                          {QStringLiteral("contact_id"), QStringLiteral("c-1")},
                          {QStringLiteral("debt_type"), QStringLiteral("receivable")},
                          {QStringLiteral("original_amount"), 1.0}};
        // Here the total is sent along, unrounded, so the check on total_amount covers an amount
        // given by the client as well as the line's figures.
        QJsonObject invoice {
            {QStringLiteral("id"), QStringLiteral("i-%1").arg(number)},
            {QStringLiteral("invoice_number"), QStringLiteral("INV-2026-0000%1").arg(number)},
            {QStringLiteral("invoice_type"), QStringLiteral("sales")},
            {QStringLiteral("total_amount"), 2.3335},
            {QStringLiteral("lines"),
             QJsonArray {QJsonObject {{QStringLiteral("quantity"), 1}, {QStringLiteral("unit_price"), 2.3335}}}}};
        // Leaves the key out instead of sending empty text, which makes the third case a row that
        // names no currency.
        if (*row.currency) {
            debt.insert(QStringLiteral("currency"), QString::fromLatin1(row.currency));
            invoice.insert(QStringLiteral("currency"), QString::fromLatin1(row.currency));
        }
        ASSERT_EQ(call(QStringLiteral("POST"), QStringLiteral("/api/v1/debts"), debt).status, 201);
        // The payment itself names no currency; it is rounded by that of its debt. It has no id
        // either, and is still accepted.
        const auto payment = call(QStringLiteral("POST"),
                                  QStringLiteral("/api/v1/debts/%1/payments").arg(debtId),
                                  QJsonObject {{QStringLiteral("amount"), row.payment}});
        ASSERT_EQ(payment.status, 201);
        EXPECT_EQ(payment.body.toObject().value(QStringLiteral("amount")).toDouble(), row.paid);
        const QJsonArray debts
            = call(QStringLiteral("GET"), QStringLiteral("/api/v1/debts")).body.toObject().value(u"items").toArray();
        // The list grows by one debt per round and is read in the order of creation, so case
        // number 2 is at index 1.
        EXPECT_EQ(debts.at(number - 1).toObject().value(QStringLiteral("remaining_amount")).toDouble(), row.remaining);

        const QJsonObject stored
            = call(QStringLiteral("POST"), QStringLiteral("/api/v1/invoices"), invoice).body.toObject();
        const QJsonObject line = stored.value(QStringLiteral("lines")).toArray().first().toObject();
        EXPECT_EQ(line.value(QStringLiteral("unit_price")).toDouble(), row.lineTotal);
        EXPECT_EQ(line.value(QStringLiteral("line_total")).toDouble(), row.lineTotal);
        EXPECT_EQ(stored.value(QStringLiteral("total_amount")).toDouble(), row.total);

        // Sets the amount directly instead of through a payment, so rounding has to happen on this
        // path too: 0.1255 becomes 0.126, 0.13 or 0.
        const auto changed = call(QStringLiteral("PATCH"),
                                  QStringLiteral("/api/v1/debts/") + debtId,
                                  QJsonObject {{QStringLiteral("remaining_amount"), 0.1255}});
        EXPECT_EQ(changed.body.toObject().value(QStringLiteral("remaining_amount")).toDouble(), row.changedRemaining);
    }
}

// The stand-in speaks the protocol and no more: stock movements are not part of it; an item's count travels in
// the item, and a create of an item it holds already is refused, while an update of it takes the new count.
TEST_F(CloudServerSyncTest, stockTravelsInTheItemAndThereIsNoMovementsRoute)
{
    const QString itemsPath = QStringLiteral("/api/v1/inventory/items");
    const QJsonObject item {{QStringLiteral("id"), QStringLiteral("i-1")},
                            {QStringLiteral("sku"), QStringLiteral("B-1")},
                            {QStringLiteral("name"), QStringLiteral("Box")},
                            {QStringLiteral("quantity"), 30},
                            {QStringLiteral("unit_cost"), 4}};
    EXPECT_EQ(call(QStringLiteral("POST"), itemsPath, item).status, 201);
    // The same item with 4 fewer, 30 - 4 = 26. The new count is sent as a whole and not as a
    // difference.
    QJsonObject counted = item;
    counted.insert(QStringLiteral("quantity"), 26);
    EXPECT_EQ(call(QStringLiteral("POST"), itemsPath, counted).status, 409);
    EXPECT_EQ(call(QStringLiteral("PATCH"), itemsPath + QStringLiteral("/i-1"), counted).status, 200);
    // Names an existing item and describes a movement out of 4, so the 404 is due to the missing
    // route.
    const QJsonObject movement {{QStringLiteral("id"), QStringLiteral("m-1")},
                                {QStringLiteral("item_id"), QStringLiteral("i-1")},
                                {QStringLiteral("movement_type"), QStringLiteral("out")},
                                {QStringLiteral("quantity"), 4}};
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/api/v1/inventory/movements"), movement).status, 404);

    const QJsonObject stored = call(QStringLiteral("GET"), itemsPath)
                                   .body.toObject()
                                   .value(QStringLiteral("items"))
                                   .toArray()
                                   .first()
                                   .toObject();
    // 26 is the count from the update. Had the movement been applied as well, it would be 22.
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("quantity")).toDouble(), 26.0);
}

// A pull body the server must turn down, with the status it must give. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct BadPullCase
{
    const char* name;
    QJsonObject body;
    int status;
};

// Builds on the sync fixture so that the pulls carry a valid token. The refusal then comes from
// the body and not from a missing sign-in, at the price of a new server for each case.
class CloudServerBadPull : public CloudServerSyncTest, public ::testing::WithParamInterface<BadPullCase>
{
};

TEST_P(CloudServerBadPull, isRefused)
{
    EXPECT_EQ(call(QStringLiteral("POST"), pullPath, GetParam().body).status, GetParam().status);
}

// Fills a list with one entity type many times over, for the case that asks for too many.
QJsonArray repeated(const QString& entityType, int times)
{
    QJsonArray types;
    for (int index = 0; index < times; ++index)
        types.append(entityType);
    return types;
}

// The cases fall into two answers. A missing list, or a version that is negative or not whole, is
// 422; a list with an unknown entry or too many of them is 400. The 7 stands behind two valid
// types, so checking the first entries alone would miss it. In compact JSON "contact" with its
// comma takes 10 bytes, so 90000 of them come to about 900000, under a megabyte: the length of the
// list is refused, not the size of the body.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CloudServerBadPull,
    ::testing::Values(
        BadPullCase {"typesMissing", QJsonObject {{QStringLiteral("since_version"), 0}}, 422},
        BadPullCase {
            "unknownType", QJsonObject {{QStringLiteral("entity_types"), QJsonArray {QStringLiteral("users")}}}, 400},
        BadPullCase {"unknownTypeAfterKnownOnes",
                     QJsonObject {{QStringLiteral("entity_types"),
                                   QJsonArray {QStringLiteral("contact"), QStringLiteral("invoice"), 7}}},
                     400},
        BadPullCase {"tooManyTypes",
                     QJsonObject {{QStringLiteral("entity_types"), repeated(QStringLiteral("contact"), 90000)}},
                     400},
        BadPullCase {"negativeVersion",
                     QJsonObject {{QStringLiteral("entity_types"), QJsonArray {QStringLiteral("contact")}},
                                  {QStringLiteral("since_version"), -1}},
                     422},
        BadPullCase {"fractionalVersion",
                     QJsonObject {{QStringLiteral("entity_types"), QJsonArray {QStringLiteral("contact")}},
                                  {QStringLiteral("since_version"), 1.5}},
                     422}),
    [](const auto& row) { return std::string(row.param.name); });

// Repeats of a type, next to each other or with another type between them, must not repeat its
// rows. The one contact comes back once although its type is named three times.
TEST_F(CloudServerSyncTest, pullNamingATypeTwiceAnswersEachRowOnce)
{
    ASSERT_EQ(call(QStringLiteral("POST"), contactsPath, contact(QStringLiteral("c-1"), QStringLiteral("Amna"))).status,
              201);

    const auto answer = call(QStringLiteral("POST"),
                             pullPath,
                             pullBody({QStringLiteral("contact"),
                                       QStringLiteral("contact"),
                                       QStringLiteral("product"),
                                       QStringLiteral("contact")},
                                      0));

    ASSERT_EQ(answer.status, 200);
    const QJsonArray changes = answer.body.toObject().value(QStringLiteral("changes")).toArray();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().toObject().value(QStringLiteral("entity_type")).toString(), QStringLiteral("contact"));
}

// Raw request bytes and the status they must bring. They are written out by hand because the
// requests are cut short or oversized in ways an HTTP client would not send.
struct LimitCase
{
    const char* name;
    QByteArray request;
    int status;
};

// Needs no account, so it doesn't build on the sync fixture: the limits apply before sign-in, and
// the follow-up request expects a plain 401.
class CloudServerLimits : public ::testing::TestWithParam<LimitCase>
{
};

// The refusal comes back while the body has not been sent at all.
TEST_P(CloudServerLimits, refusesOversizedRequestsBeforeReadingThem)
{
    // A server for each case, so a connection left half-finished by one can't affect the next.
    CloudServerProcess server;
    EXPECT_EQ(rawStatus(server.port(), GetParam().request), GetParam().status);
    // The server still answers others.
    EXPECT_EQ(server.call(QStringLiteral("GET"), QStringLiteral("/api/v1/contacts")).status, 401);
}

// The first case declares 104857600 bytes, 100 times 1024 * 1024, and sends a single one. The
// second has complete headers that are too long, with a filler of 20000 bytes. The third gives no
// length and stops after announcing a chunk of 5 bytes. In the first and third the server would
// wait for more if it tried to read the body before answering.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CloudServerLimits,
    ::testing::Values(LimitCase {"bodyAboveOneMegabyte",
                                 "POST /api/v1/contacts HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                 "Content-Length: 104857600\r\n\r\n{",
                                 413},
                      LimitCase {"headersAboveTheLimit",
                                 "GET /api/v1/contacts HTTP/1.1\r\nHost: x\r\nX-Filler: " + QByteArray(20000, 'a')
                                     + "\r\n\r\n",
                                 431},
                      LimitCase {"chunkedBody",
                                 "POST /api/v1/contacts HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n",
                                 411}),
    [](const auto& row) { return std::string(row.param.name); });

// A client declaring a huge body is answered 413 from its headers alone; what it sends after that is thrown
// away as it comes, so the server's memory does not grow with it and other clients are answered meanwhile.
TEST(CloudServerConnections, hugeDeclaredBodyIsRefusedUnreadWhileOthersAreServed)
{
    CloudServerProcess server;
    // Makes sure the server answers, and lets it serve a first request before its memory is
    // measured, so the cost of that isn't counted as growth.
    ASSERT_EQ(server.call(QStringLiteral("GET"), contactsPath).status, 401);
    const double megabytesBefore = server.residentMegabytes();
    // 300 MB, far above the growth of 48 MB allowed at the end, so a server that kept the body
    // would clearly exceed it.
    constexpr qint64 declaredBytes = 300LL * 1024 * 1024;
    QTcpSocket upload;
    upload.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(upload.waitForConnected(5000));
    upload.write("POST /api/v1/contacts HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
                 + QByteArray::number(declaredBytes) + "\r\n\r\n");
    QByteArray answer;
    // Reads the status line before a byte of the body is sent, which shows that the answer rests
    // on the headers.
    while (!answer.contains("\r\n") && upload.waitForReadyRead(10000))
        answer += upload.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413 ")) << answer.left(80).toStdString();

    // The body is sent on in pieces of 1 MB although the refusal has arrived, like a client that
    // doesn't look at the answer until it is done.
    const QByteArray chunk(1024 * 1024, 'x');
    qint64 sentBytes = 0;
    int othersServed = 0;
    // The server may close the connection before everything is sent, so the loop also ends on a
    // disconnect or when 10 seconds pass without progress. How much got through is not checked,
    // just reported with the memory figure.
    while (sentBytes < declaredBytes && upload.state() == QAbstractSocket::ConnectedState) {
        upload.write(chunk);
        if (!upload.waitForBytesWritten(10000))
            break;
        sentBytes += chunk.size();
        // Once per 32 MB, which makes 9 times over a full upload, at 32 up to 288 MB.
        if (sentBytes % (32 * chunk.size()) == 0) {
            // Another client, while the upload is still going on.
            EXPECT_EQ(server.call(QStringLiteral("GET"), contactsPath).status, 401);
            ++othersServed;
        }
    }
    // Drops the connection at once, together with anything still waiting in the socket's buffer.
    upload.abort();

    EXPECT_EQ(server.call(QStringLiteral("GET"), contactsPath).status, 401);
    // Measures growth against the figure taken before the upload, since the size of the process
    // itself says nothing about the body.
    EXPECT_LT(server.residentMegabytes() - megabytesBefore, 48.0)
        << "after " << sentBytes / (1024 * 1024) << " MB sent and " << othersServed << " other requests";
}

// A request that stops in the middle must not hold its connection for good. The check looks at the
// socket's state first, because waitForDisconnected fails on a socket that has already been
// closed.
TEST(CloudServerConnections, aRequestThatStallsHalfWayIsDropped)
{
    // Shortens the server's patience to 200 ms, so the 10 seconds allowed for the disconnect leave
    // ample room.
    CloudServerProcess server({QStringLiteral("--stalled-request-ms"), QStringLiteral("200")});
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // Declares 100 bytes of body and sends 4, so the server is left waiting for the other 96.
    socket.write("POST /api/v1/contacts HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"na");
    socket.flush();

    // The server closes the connection by itself; the client sends nothing more.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(10000));
    EXPECT_EQ(server.call(QStringLiteral("GET"), QStringLiteral("/api/v1/contacts")).status, 401);
}

// Looks straight into the server's database, since over HTTP an expired token that is still stored
// and one that has been removed could look alike.
TEST(CloudServerTokens, expiredTokenRowsArePurged)
{
    CloudServerProcess server;
    const QJsonObject tokens = server.registerAccount(QStringLiteral("owner@example.com"));
    // Ages the access token through a control route, so the test doesn't wait for it to run out.
    // The refresh token stays valid.
    server.expireAccessTokens();
    // Purging runs when the server starts and then every few minutes.
    server.restart();

    // Opens the same database file as the running server through a connection of its own, and just
    // reads from it.
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(server.databasePath().toUtf8().constData(), &connection), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "SELECT kind FROM tokens", -1, &statement, nullptr);
    QStringList kinds;
    // The text SQLite returns is valid until the next step, so it is copied into a QString at
    // once. If the query could not be prepared the loop doesn't run, and the empty list fails the
    // check below.
    while (sqlite3_step(statement) == SQLITE_ROW)
        kinds << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(statement);
    sqlite3_close(connection);

    // Compares the whole list: the access row is gone and exactly one refresh row is left, from
    // the single account registered here.
    EXPECT_EQ(kinds, QStringList {QStringLiteral("refresh")});
    // The purge must not cost the user the session: the refresh token handed out before the
    // restart is still accepted.
    const auto refreshed
        = server.call(QStringLiteral("POST"),
                      QStringLiteral("/api/v1/auth/refresh"),
                      QJsonObject {{QStringLiteral("refresh_token"), tokens.value(QStringLiteral("refresh_token"))}});
    EXPECT_EQ(refreshed.status, 200);
}

} // namespace
