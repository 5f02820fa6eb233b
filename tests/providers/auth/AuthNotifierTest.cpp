/*
 * Runs the auth notifier and its service against a server process and checks which statuses a call
 * passes through, not just where it ends. A test makes a service over the shared store, lets the
 * notifier finish its restore, and from then on records a status at each state change; it clears
 * the record before the next step it checks. The store outlives the services, so a second service
 * in the same test finds the session the first one left, as after a restart.
 */
#include "providers/auth/AuthNotifier.h"

#include "data/services/AuthService.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace std::chrono_literals;
using testsupport::waitForTask;

// A store that answers reads on a later turn of the event loop, as the keyring does.
class SlowStore : public MemorySecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The pause keeps a read from finishing inside the call that started it, which is what
        // lets a test see the notifier in Loading right after construction.
        co_await QCoro::sleepFor(1ms);
        // The key is a parameter by value, so it lives in the coroutine's frame and is still valid
        // after the pause.
        co_return co_await MemorySecureStore::read(std::move(key));
    }
};

class AuthNotifierTest : public ::testing::Test
{
protected:
    // Each call gives a service with no memory of earlier ones; what they share is the store and
    // the server.
    std::unique_ptr<AuthService> newService()
    {
        HttpOptions options;
        options.baseUrl = server.baseUrl();
        return std::make_unique<AuthService>(store, options);
    }

    // The notifier after its restore finished, with the statuses it passes through from now on recorded.
    std::unique_ptr<AuthNotifier> restoredNotifier(AuthService& service)
    {
        // The notifier works on the service it is given by reference, so a test has to declare the
        // service first and keep it for as long as the notifier.
        auto notifier = std::make_unique<AuthNotifier>(service);
        EXPECT_EQ(notifier->state().status, AuthStatus::Loading);
        EXPECT_TRUE(testsupport::eventually([&] { return notifier->state().status != AuthStatus::Loading; }));
        // Connected after the restore, so the restore's own changes are not recorded. The raw
        // pointer stays valid when the unique_ptr is returned, because the object itself does not
        // move, and with the notifier as context the connection ends when it is destroyed.
        QObject::connect(notifier.get(),
                         &StateNotifierBase::stateChanged,
                         notifier.get(),
                         [this, raw = notifier.get()] { statuses.push_back(raw->state().status); });
        return notifier;
    }

    testsupport::CloudServerProcess server;
    std::shared_ptr<SlowStore> store = std::make_shared<SlowStore>();
    std::vector<AuthStatus> statuses;
};

using Statuses = std::vector<AuthStatus>;

// Fields other than the status keep their defaults, so comparing with this asks for more than the
// right status: no error text or user may be left over.
AuthState signedOut()
{
    AuthState state;
    state.status = AuthStatus::Unauthenticated;
    return state;
}

TEST_F(AuthNotifierTest, eachCallPassesThroughLoading)
{
    // The account is made on the server itself, so the store holds no session and the restore ends
    // signed out.
    server.registerAccount(QStringLiteral("amna@example.com"));
    auto service = newService();
    auto notifier = restoredNotifier(*service);
    EXPECT_EQ(notifier->state(), signedOut());

    // A refused login returns false and goes back to Unauthenticated, with the reason in both
    // languages.
    EXPECT_FALSE(waitForTask(notifier->login(QStringLiteral("amna@example.com"), QStringLiteral("wrong-pass"))));
    EXPECT_EQ(statuses, (Statuses {AuthStatus::Loading, AuthStatus::Unauthenticated}));
    EXPECT_EQ(notifier->state().errorMessage, QStringLiteral("Invalid email or password"));
    EXPECT_EQ(notifier->state().errorMessageAr, QStringLiteral("البريد الإلكتروني أو كلمة المرور غير صحيحة"));

    statuses.clear();
    notifier->clearError();
    EXPECT_EQ(notifier->state(), signedOut());
    notifier->clearError();
    // Two calls, one recorded status: the second clearError finds no error and must not announce a
    // change.
    EXPECT_EQ(statuses, (Statuses {AuthStatus::Unauthenticated}));

    statuses.clear();
    EXPECT_TRUE(waitForTask(notifier->login(QStringLiteral("amna@example.com"), QStringLiteral("secret123"))));
    EXPECT_EQ(statuses, (Statuses {AuthStatus::Loading, AuthStatus::Authenticated}));
    EXPECT_EQ(notifier->state().user->email, QStringLiteral("amna@example.com"));
    EXPECT_TRUE(notifier->state().tenant.has_value());

    statuses.clear();
    waitForTask(notifier->logout());
    EXPECT_EQ(statuses, (Statuses {AuthStatus::Loading, AuthStatus::Unauthenticated}));
    EXPECT_EQ(notifier->state(), signedOut());
}

TEST_F(AuthNotifierTest, registrationAndAccountDeletion)
{
    auto service = newService();
    auto notifier = restoredNotifier(*service);

    // Five characters, under the minimum of eight that the expected message names. Even this
    // refusal passes through Loading.
    EXPECT_FALSE(waitForTask(notifier->registerAccount(QStringLiteral("amna@example.com"),
                                                       QStringLiteral("short"),
                                                       QStringLiteral("Amna"),
                                                       QStringLiteral("Shop"),
                                                       std::nullopt)));
    EXPECT_EQ(statuses, (Statuses {AuthStatus::Loading, AuthStatus::Unauthenticated}));
    EXPECT_EQ(notifier->state().errorMessageAr, QStringLiteral("كلمة المرور يجب أن تكون 8 أحرف على الأقل"));

    statuses.clear();
    EXPECT_TRUE(waitForTask(notifier->registerAccount(QStringLiteral("amna@example.com"),
                                                      QStringLiteral("secret123"),
                                                      QStringLiteral("Amna"),
                                                      QStringLiteral("Shop"),
                                                      QStringLiteral("0912345678"))));
    EXPECT_EQ(statuses, (Statuses {AuthStatus::Loading, AuthStatus::Authenticated}));
    EXPECT_EQ(notifier->state().user->phone, QStringLiteral("0912345678"));

    // A refused deletion leaves the user signed out here, with the reason; the stored session stays.
    server.setFault(QStringLiteral("DELETE"), QStringLiteral("/api/v1/auth/me"), 500);
    statuses.clear();
    EXPECT_FALSE(waitForTask(notifier->deleteAccount()).isSuccess);
    EXPECT_EQ(statuses, (Statuses {AuthStatus::Loading, AuthStatus::Unauthenticated}));
    EXPECT_EQ(notifier->state().errorMessageAr, QStringLiteral("خطأ في الخادم. حاول مرة أخرى لاحقاً"));
    // The notifier shows the user as signed out while the service still has its token, so the
    // deletion below can be tried again without a new login.
    EXPECT_TRUE(service->accessToken().has_value());

    statuses.clear();
    // Nothing in the test lifts the fault, yet this request succeeds: the fault held for one
    // request.
    const DeleteAccountResult deleted = waitForTask(notifier->deleteAccount());
    EXPECT_TRUE(deleted.isSuccess);
    EXPECT_EQ(statuses, (Statuses {AuthStatus::Loading, AuthStatus::Unauthenticated}));
    EXPECT_EQ(notifier->state(), signedOut());
}

TEST_F(AuthNotifierTest, restoresAStoredSessionAndRefusesOneWithoutUser)
{
    // No notifier is involved here; the service alone registers and leaves its session in the
    // store.
    auto first = newService();
    ASSERT_TRUE(waitForTask(first->registerAccount(QStringLiteral("amna@example.com"),
                                                   QStringLiteral("secret123"),
                                                   QStringLiteral("Amna"),
                                                   QStringLiteral("Shop"),
                                                   std::nullopt))
                    .isSuccess);

    auto restarted = newService();
    auto restored = restoredNotifier(*restarted);
    EXPECT_EQ(restored->state().status, AuthStatus::Authenticated);
    // The restored user comes from the store and must equal the one the first service still has in
    // memory.
    EXPECT_EQ(restored->state().user, first->currentUser());

    // Removes the user data and leaves the rest of the session, so the restore finds something
    // stored but cannot complete it.
    waitForTask(store->remove(QString::fromLatin1(AuthService::userDataKey)));
    auto withoutUser = newService();
    auto refused = restoredNotifier(*withoutUser);
    EXPECT_EQ(refused->state().status, AuthStatus::Unauthenticated);
    // An empty store ends in the same status without a message; a session that cannot be restored
    // also gives a reason.
    EXPECT_EQ(refused->state().errorMessage, QStringLiteral("Failed to restore session"));
    EXPECT_EQ(refused->state().errorMessageAr, QStringLiteral("فشل استعادة الجلسة"));
}

} // namespace
} // namespace ledrovo
