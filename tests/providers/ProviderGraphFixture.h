#pragma once

// A root scope over a fresh database file in a temporary documents folder, with a switch that stands in for the
// sign-in state: set a tenant id to sign in, none to sign out.

#include "platform/services/Clock.h"
#include "platform/services/Paths.h"
#include "platform/state/Providers.h"
#include "providers/DatabaseProviders.h"
#include "support/DatabaseIdle.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace ledrovo::testing
{

class SignedInTenantSwitch : public StateNotifier<std::optional<QString>>
{
public:
    SignedInTenantSwitch()
        : StateNotifier(std::nullopt)
    {
    }
    void signIn(const QString& tenantId) { setState(tenantId); }
    void signOut() { setState(std::nullopt); }
};

inline const StateNotifierProvider<SignedInTenantSwitch> signedInTenantSwitchProvider([](Ref&) {
    return std::make_shared<SignedInTenantSwitch>();
});

class ProviderGraphFixture : public ::testing::Test
{
protected:
    ProviderGraphFixture() { overrideSignIn(*_container); }
    ~ProviderGraphFixture() override { waitForBookIdle(); }

    static void overrideSignIn(ProviderContainer& container)
    {
        container.overrideWith(signedInTenantIdProvider,
                               [](Ref& ref) { return ref.watch(signedInTenantSwitchProvider); });
    }

    template <typename T>
    T wait(QCoro::Task<T> task)
    {
        return testsupport::waitForTask(std::move(task));
    }

    // The data of a future or stream provider once it has some.
    template <typename P>
    auto valueOf(const P& provider)
    {
        return wait(_container->future(provider));
    }

    // The latest data of a stream provider, tracked as it is re-emitted.
    template <typename T>
    std::shared_ptr<AsyncValue<T>> track(const StreamProvider<T>& provider)
    {
        auto latest = std::make_shared<AsyncValue<T>>(AsyncValue<T>::loading());
        _container->listen(
            provider, &_listener, [latest](const AsyncValue<T>& value) { *latest = value; }, true);
        return latest;
    }

    SignedInTenantSwitch& signIn() { return _container->notifier(signedInTenantSwitchProvider); }

    // A fresh container over the same database file: what the next start of the program sees.
    void restart()
    {
        waitForBookIdle();
        _container = std::make_unique<ProviderContainer>();
        overrideSignIn(*_container);
    }

    // Every read the providers started (and those its answer starts in turn) back before the book closes: a
    // coroutine still waiting on the database worker then is never resumed, and its frame leaks.
    void waitForBookIdle()
    {
        if (!_container)
            return;
        const std::shared_ptr<AppDatabase> book = _container->read(databaseProvider);
        testsupport::waitForDatabaseIdle(*book);
    }

    testsupport::TemporaryFolder _folder;
    PathsRootScope _paths {_folder.path()};
    FixedClockScope _clock {QDateTime(QDate(2025, 7, 3), QTime(9, 5, 30))};
    QObject _listener; // what the tracked providers are listened to for
    std::unique_ptr<ProviderContainer> _container = std::make_unique<ProviderContainer>();
};

} // namespace ledrovo::testing
