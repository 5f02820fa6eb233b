/*
 * Drives a cloud-server process over HTTP and checks what it answers to registration, log-in,
 * token refresh, tenant changes and account deletion. Most tests register accounts through the
 * fixture's server, send requests with its call() and compare the status and the JSON body. The
 * log-in budget tests instead write raw requests to many sockets at once, since the budget has to
 * hold when attempts overlap. What an answer cannot show is read elsewhere: stored hashes from the
 * SQLite file, and password work from the server's count of derived keys.
 */
#include "tools/cloud-server/CloudServerProcess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

using testsupport::CloudServerProcess;

namespace
{

const QString registerPath = QStringLiteral("/api/v1/auth/register");
const QString loginPath = QStringLiteral("/api/v1/auth/login");
const QString refreshPath = QStringLiteral("/api/v1/auth/refresh");
const QString mePath = QStringLiteral("/api/v1/auth/me");
const QString tenantPath = QStringLiteral("/tenant");

QJsonObject credentials(const QString& email, const QString& password)
{
    return QJsonObject {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}

// Gives the error text of an answer in either shape the server may use: a plain string, or a list
// of objects whose first entry holds the text under "msg". An answer without a detail gives an
// empty string, so a comparison with an expected text fails rather than crashes.
QString detailOf(const CloudServerProcess::Answer& answer)
{
    const QJsonValue detail = answer.body.toObject().value(QStringLiteral("detail"));
    if (detail.isArray())
        return detail.toArray().first().toObject().value(QStringLiteral("msg")).toString();
    return detail.toString();
}

QByteArray accessToken(const QJsonObject& tokens)
{
    return tokens.value(QStringLiteral("access_token")).toString().toUtf8();
}

// Builds a whole log-in request by hand, to be written to a bare socket. Content-Length counts the
// bytes of the UTF-8 JSON, not its characters, so addresses outside ASCII would still be framed
// correctly.
QByteArray rawLogin(const QString& email, const QString& password)
{
    const QByteArray body = QJsonDocument(credentials(email, password)).toJson(QJsonDocument::Compact);
    return "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           "Connection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Sends each request on a connection of its own, all of them before any answer is read, and gives the
// status of each answer in the order of the requests (0: no answer).
std::vector<int> statusesInParallel(quint16 port, const QList<QByteArray>& requests)
{
    // Sockets can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    // All connections are started before the first one is waited for, so that they open side by
    // side.
    for (qsizetype index = 0; index < requests.size(); ++index) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    for (qsizetype index = 0; index < requests.size(); ++index) {
        QTcpSocket& socket = *sockets[std::size_t(index)];
        // A socket that does not connect within five seconds sends nothing; its answer stays empty
        // and ends up as status 0.
        if (socket.waitForConnected(5000))
            socket.write(requests.at(index));
    }
    std::vector<QByteArray> answers(sockets.size());
    testsupport::waitUntil(
        [&] {
            // The loop does not stop at the first unfinished answer: each pass drains every
            // socket. An answer counts as complete once its first line has arrived, because only
            // the status is wanted.
            bool complete = true;
            for (std::size_t index = 0; index < sockets.size(); ++index) {
                answers[index] += sockets[index]->readAll();
                complete = complete && answers[index].contains("\r\n");
            }
            return complete;
        },
        30000);
    std::vector<int> statuses;
    for (const QByteArray& answer : answers) {
        // "HTTP/1.1 401 Unauthorized" splits into three parts, and the second gives 401. An empty
        // answer gives a single empty part and so 0.
        const QList<QByteArray> parts = answer.left(answer.indexOf("\r\n")).split(' ');
        statuses.push_back(parts.size() > 1 ? parts.at(1).toInt() : 0);
    }
    return statuses;
}

int countOf(const std::vector<int>& statuses, int status)
{
    return int(std::count(statuses.begin(), statuses.end(), status));
}

// GoogleTest builds a new fixture for each test, so each one has a server object of its own. The
// tests count on starting without accounts and with unspent budgets: many of them register the
// same address.
class CloudServerTest : public ::testing::Test
{
protected:
    CloudServerProcess server;
};

TEST_F(CloudServerTest, registeredUserLogsInAndGetsUserTenantAndTokens)
{
    // No password is given here; the log-in below counts on registerAccount then using
    // "secret123".
    server.registerAccount(QStringLiteral("amna@example.com"));

    // The address is written in another case than at registration: log-in must ignore case, and
    // the answer must show the address in lower case.
    const auto answer = server.call(QStringLiteral("POST"),
                                    loginPath,
                                    credentials(QStringLiteral("Amna@Example.com"), QStringLiteral("secret123")));

    ASSERT_EQ(answer.status, 200);
    const QJsonObject body = answer.body.toObject();
    EXPECT_FALSE(body.value(QStringLiteral("access_token")).toString().isEmpty());
    EXPECT_FALSE(body.value(QStringLiteral("refresh_token")).toString().isEmpty());
    EXPECT_EQ(body.value(QStringLiteral("expires_in")).toInt(), 3600);
    const QJsonObject user = body.value(QStringLiteral("user")).toObject();
    const QJsonObject tenant = body.value(QStringLiteral("tenant")).toObject();
    EXPECT_EQ(user.value(QStringLiteral("email")).toString(), QStringLiteral("amna@example.com"));
    EXPECT_FALSE(tenant.value(QStringLiteral("id")).toString().isEmpty());
    // The user must belong to the very tenant that is returned beside it.
    EXPECT_EQ(user.value(QStringLiteral("tenant_id")), tenant.value(QStringLiteral("id")));
    EXPECT_EQ(tenant.value(QStringLiteral("currency_code")).toString(), QStringLiteral("SDG"));
}

TEST_F(CloudServerTest, wrongPasswordAndUnknownUserGetTheSameRefusal)
{
    server.registerAccount(QStringLiteral("amna@example.com"));

    const auto wrongPassword
        = server.call(QStringLiteral("POST"),
                      loginPath,
                      credentials(QStringLiteral("amna@example.com"), QStringLiteral("wrong-pass")));
    const auto unknownUser
        = server.call(QStringLiteral("POST"),
                      loginPath,
                      credentials(QStringLiteral("nobody@example.com"), QStringLiteral("secret123")));

    EXPECT_EQ(wrongPassword.status, 401);
    EXPECT_EQ(unknownUser.status, 401);
    // The whole bodies are compared, not just the statuses, so no field can tell a caller whether
    // the address has an account.
    EXPECT_EQ(wrongPassword.body, unknownUser.body);
    EXPECT_EQ(detailOf(wrongPassword), QStringLiteral("Invalid email or password"));
}

TEST_F(CloudServerTest, registrationRefusesTakenAddressesAndBadInput)
{
    server.registerAccount(QStringLiteral("amna@example.com"));
    // The underscore is needed because "register" is a reserved word in C++.
    const auto register_ = [this](const QString& email, const QString& password) {
        return server.call(QStringLiteral("POST"),
                           registerPath,
                           QJsonObject {{QStringLiteral("email"), email},
                                        {QStringLiteral("password"), password},
                                        {QStringLiteral("full_name"), QStringLiteral("Amna")},
                                        {QStringLiteral("tenant_name"), QStringLiteral("Shop")}});
    };

    // An address that differs from a registered one only in case counts as taken.
    const auto taken = register_(QStringLiteral("AMNA@example.com"), QStringLiteral("secret123"));
    EXPECT_EQ(taken.status, 400);
    EXPECT_EQ(detailOf(taken), QStringLiteral("Email already registered"));

    // "short" has five characters, under the minimum of eight. Input that breaks a rule gets 422,
    // while a taken address gets 400.
    const auto shortPassword = register_(QStringLiteral("new@example.com"), QStringLiteral("short"));
    EXPECT_EQ(shortPassword.status, 422);
    EXPECT_EQ(detailOf(shortPassword), QStringLiteral("Password must be at least 8 characters"));

    const auto badAddress = register_(QStringLiteral("not-an-address"), QStringLiteral("secret123"));
    EXPECT_EQ(badAddress.status, 422);
}

TEST_F(CloudServerTest, passwordsAreStoredSaltedAndHashed)
{
    // Both accounts share one password, so equal hashes would mean that no salt of their own went
    // into them.
    server.registerAccount(QStringLiteral("one@example.com"), QStringLiteral("same-password"));
    server.registerAccount(QStringLiteral("two@example.com"), QStringLiteral("same-password"));

    // No answer carries the hashes, so the test reads them from the server's database file,
    // through a read-only connection that cannot change it.
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2(server.databasePath().toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection, "SELECT password_hash FROM users", -1, &statement, nullptr), SQLITE_OK);
    QStringList hashes;
    // SQLite's text pointer holds only until the next step, so each hash is copied into a QString
    // at once.
    while (sqlite3_step(statement) == SQLITE_ROW)
        hashes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized one.
    sqlite3_finalize(statement);
    sqlite3_close(connection);

    ASSERT_EQ(hashes.size(), 2);
    EXPECT_NE(hashes[0], hashes[1]);
    for (const QString& hash : hashes)
        EXPECT_FALSE(hash.contains(QStringLiteral("same-password")));
}

// Sends the same refresh token twice. The first use must give a new access token, and the second
// must be refused, so a client has to keep the token from its latest answer.
TEST_F(CloudServerTest, refreshTokenIsGoodForOneRefresh)
{
    const QJsonObject tokens = server.registerAccount(QStringLiteral("amna@example.com"));
    const QJsonObject body {{QStringLiteral("refresh_token"), tokens.value(QStringLiteral("refresh_token"))}};

    const auto first = server.call(QStringLiteral("POST"), refreshPath, body);
    const auto second = server.call(QStringLiteral("POST"), refreshPath, body);

    ASSERT_EQ(first.status, 200);
    EXPECT_NE(first.body.toObject().value(QStringLiteral("access_token")),
              tokens.value(QStringLiteral("access_token")));
    EXPECT_EQ(second.status, 401);
}

TEST_F(CloudServerTest, everyAuthenticatedRequestIsCheckedAgainstTokenAndTenant)
{
    const QJsonObject first = server.registerAccount(QStringLiteral("first@example.com"));
    server.registerAccount(QStringLiteral("second@example.com"));
    // This log-in is made only for the tenant id in its answer; the second user's token is not
    // used.
    const auto secondLogin
        = server.call(QStringLiteral("POST"),
                      loginPath,
                      credentials(QStringLiteral("second@example.com"), QStringLiteral("secret123")));
    const QString secondTenant
        = secondLogin.body.toObject().value(QStringLiteral("tenant")).toObject().value(QStringLiteral("id")).toString();
    const QJsonObject change {{QStringLiteral("name"), QStringLiteral("Renamed")}};

    // No token and an unknown token both give 401. A valid token with a tenant that is not its own
    // gives 403 further down.
    EXPECT_EQ(server.call(QStringLiteral("PATCH"), tenantPath, change).status, 401);
    EXPECT_EQ(server.call(QStringLiteral("PATCH"), tenantPath, change, "made-up-token").status, 401);

    // The first user's token with the second user's tenant.
    EXPECT_EQ(
        server.call(QStringLiteral("PATCH"), tenantPath, change, accessToken(first), secondTenant.toUtf8()).status,
        403);

    // Without a tenant id in the call, the token alone is enough to change the user's own tenant.
    const auto own = server.call(QStringLiteral("PATCH"), tenantPath, change, accessToken(first));
    EXPECT_EQ(own.status, 200);
    EXPECT_EQ(own.body.toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Renamed"));

    // This comes last because it ends the token that the checks above need. The same call that has
    // just succeeded must now give 401.
    server.expireAccessTokens();
    EXPECT_EQ(server.call(QStringLiteral("PATCH"), tenantPath, change, accessToken(first)).status, 401);
}

TEST_F(CloudServerTest, deletedAccountCanNoLongerLogIn)
{
    const QJsonObject tokens = server.registerAccount(QStringLiteral("amna@example.com"));

    const auto deleted = server.call(QStringLiteral("DELETE"), mePath, {}, accessToken(tokens));

    ASSERT_EQ(deleted.status, 200);
    EXPECT_EQ(deleted.body.toObject().value(QStringLiteral("message_ar")).toString(), QStringLiteral("تم حذف الحساب"));
    EXPECT_EQ(server
                  .call(QStringLiteral("POST"),
                        loginPath,
                        credentials(QStringLiteral("amna@example.com"), QStringLiteral("secret123")))
                  .status,
              401);
    // Deleting the account also ends its access token, so a second deletion is refused before it
    // can find nothing to delete.
    EXPECT_EQ(server.call(QStringLiteral("DELETE"), mePath, {}, accessToken(tokens)).status, 401);
}

TEST_F(CloudServerTest, answersARouteWithAChosenStatusOrDelay)
{
    server.setFault(QStringLiteral("POST"),
                    loginPath,
                    503,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("Down for maintenance")}});
    // The address is not registered, so the server's own handling answers 401. That tells it apart
    // from the 503 of the fault, here and in the calls below.
    const auto faulted = server.call(QStringLiteral("POST"), loginPath, credentials(QStringLiteral("a@b.cd"), {}));
    EXPECT_EQ(faulted.status, 503);
    EXPECT_EQ(detailOf(faulted), QStringLiteral("Down for maintenance"));
    // A fault answers once unless told otherwise.
    EXPECT_EQ(server.call(QStringLiteral("POST"), loginPath, credentials(QStringLiteral("a@b.cd"), {})).status, 401);

    // Without a status the fault only delays: the request is still handled as usual and gets its
    // 401, but no sooner than 300 ms.
    server.setFault(QStringLiteral("POST"), loginPath, std::nullopt, {}, 300);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(server.call(QStringLiteral("POST"), loginPath, credentials(QStringLiteral("a@b.cd"), {})).status, 401);
    EXPECT_GE(timer.elapsed(), 300);
    // Requests answered by a fault count too: one with 503, one handled normally and one delayed
    // make three.
    EXPECT_EQ(server.requestCount(QStringLiteral("POST"), loginPath), 3);
}

// One row of the parallel log-in test. Each attempt ends in one of the two refusals, so refused401
// and refused429 must add up to attempts.
struct LoginBudgetCase
{
    const char* name;
    // "%1", where present, is the attempt's number.
    const char* emailPattern;
    int attempts;
    int refused401;
    int refused429;
};

class CloudServerLoginBudget : public CloudServerTest, public ::testing::WithParamInterface<LoginBudgetCase>
{
};

// Wrong passwords sent all at once draw on one budget of their e-mail address and one of their client:
// past it they are turned away at once, without their password being checked.
TEST_P(CloudServerLoginBudget, sharesOneBudgetAcrossParallelConnections)
{
    server.registerAccount(QStringLiteral("amna@example.com"));
    server.registerAccount(QStringLiteral("huda@example.com"));
    const LoginBudgetCase& c = GetParam();
    QList<QByteArray> requests;
    const QString pattern = QString::fromLatin1(c.emailPattern);
    for (int attempt = 0; attempt < c.attempts; ++attempt) {
        const QString email = pattern.contains(QStringLiteral("%1")) ? pattern.arg(attempt) : pattern;
        requests << rawLogin(email, QStringLiteral("wrong-pass"));
    }
    // Read after the registrations, so that any keys derived for them stay out of the difference.
    const int keysBefore = server.passwordKeysDerived();

    const std::vector<int> statuses = statusesInParallel(server.port(), requests);

    EXPECT_EQ(countOf(statuses, 401), c.refused401);
    EXPECT_EQ(countOf(statuses, 429), c.refused429);
    // Only the attempts within the budget cost a key derivation.
    EXPECT_EQ(server.passwordKeysDerived() - keysBefore, c.refused401);
}

// Twenty tries at one address spend its budget of 5, leaving 15 turned away, whether or not the
// address exists. In the last row each of 25 addresses is tried once, so no address budget runs
// out; the client's budget of 20 does, leaving 5. The row's name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases,
                         CloudServerLoginBudget,
                         ::testing::Values(LoginBudgetCase {"knownAddress", "amna@example.com", 20, 5, 15},
                                           LoginBudgetCase {"unknownAddress", "nobody@example.com", 20, 5, 15},
                                           LoginBudgetCase {
                                               "manyAddressesOfOneClient", "guess%1@example.com", 25, 20, 5}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CloudServerTest, spentBudgetRefusesEvenTheRightPasswordOfThatAddressOnly)
{
    server.registerAccount(QStringLiteral("amna@example.com"));
    server.registerAccount(QStringLiteral("huda@example.com"));
    const auto login = [this](const QString& email, const QString& password) {
        return server.call(QStringLiteral("POST"), loginPath, credentials(email, password)).status;
    };
    // Five failures spend the whole budget of this address but stay well below the client's 20.
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(login(QStringLiteral("amna@example.com"), QStringLiteral("wrong-pass")), 401);

    // The right password is refused as well, and writing the address in another case does not open
    // a new budget.
    const auto refused = server.call(QStringLiteral("POST"),
                                     loginPath,
                                     credentials(QStringLiteral("Amna@Example.com"), QStringLiteral("secret123")));
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(detailOf(refused), QStringLiteral("Too many failed log-ins; try again later"));
    // The other address logs in from the same client, so the refusal belongs to the address alone.
    EXPECT_EQ(login(QStringLiteral("huda@example.com"), QStringLiteral("secret123")), 200);
}

TEST_F(CloudServerTest, successfulLogInsSpendNothingAndRestoreTheAddressBudget)
{
    server.registerAccount(QStringLiteral("amna@example.com"));
    const auto login = [this](const QString& password) {
        return server.call(QStringLiteral("POST"), loginPath, credentials(QStringLiteral("amna@example.com"), password))
            .status;
    };
    // Four failures leave one try. The eight successes that follow are more than the budget of
    // five, so they would run into 429 if a success cost anything.
    for (int attempt = 0; attempt < 4; ++attempt)
        EXPECT_EQ(login(QStringLiteral("wrong-pass")), 401);
    for (int attempt = 0; attempt < 8; ++attempt)
        EXPECT_EQ(login(QStringLiteral("secret123")), 200);
    // The address has all five tries again after the right password.
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(login(QStringLiteral("wrong-pass")), 401);
    // The sixth failure since the last success is refused. The test makes nine counted failures in
    // all, so the client's budget of 20 plays no part.
    EXPECT_EQ(login(QStringLiteral("wrong-pass")), 429);
}

// An unknown address is checked against a password record as a known one is: one key derivation each,
// so the time taken does not tell which addresses exist.
TEST_F(CloudServerTest, unknownAddressCostsAKeyDerivationLikeAKnownOne)
{
    server.registerAccount(QStringLiteral("amna@example.com"));
    for (const QString& email : {QStringLiteral("amna@example.com"), QStringLiteral("nobody@example.com")}) {
        // Names the address in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(email.toStdString());
        const int before = server.passwordKeysDerived();
        EXPECT_EQ(
            server.call(QStringLiteral("POST"), loginPath, credentials(email, QStringLiteral("wrong-pass"))).status,
            401);
        EXPECT_EQ(server.passwordKeysDerived() - before, 1);
    }
}

} // namespace
