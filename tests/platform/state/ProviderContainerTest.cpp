/*
 * Runs providers inside a ProviderContainer and checks when their values are built, cached,
 * rebuilt and disposed. The shared builders read globals such as baseValue, currentGate and
 * currentController, so a test sets those first and then reads, listens or invalidates.
 * Asynchronous builds stay pending until a test opens their gate, after which the event loop has
 * to run before the container shows the result. Stream, notifier and family providers are checked
 * through the same read and invalidate calls.
 */
#include "platform/state/Providers.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QCoro/QCoroSignal>

#include <gtest/gtest.h>
#include <stdexcept>

using namespace ledrovo;

namespace
{

// Lets a test decide when an awaited call finishes.
class Gate : public QObject
{
    Q_OBJECT

public:
    // Resumes the coroutines suspended in waitFor at this moment. The signal is not remembered, so
    // opening the gate before anyone waits on it has no effect.
    void open(int value) { emit opened(value); }

signals:
    void opened(int value);
};

QCoro::Task<int> waitFor(Gate* gate)
{
    co_return co_await qCoro(gate, &Gate::opened);
}

// Counts how often each builder and dispose hook ran.
struct Counters
{
    int baseBuilds = 0;
    int doubledBuilds = 0;
    // Names are appended as the hooks run, so the tests can compare the order of disposal as well
    // as the number.
    QStringList disposed;
};
// The builders below capture nothing and reach these through globals, which outlive each test.
Counters counters;
// No provider watches this plain variable, so after changing it a test has to invalidate
// baseProvider for the new value to be seen.
int baseValue = 1;

const Provider<int> baseProvider([](Ref& ref) {
    ++counters.baseBuilds;
    // Registered anew by each build, so a value that is rebuilt and disposed again adds its name
    // again.
    ref.onDispose([] { counters.disposed << QStringLiteral("base"); });
    return baseValue;
});

// Watching baseProvider both returns its value and ties this provider to it: invalidating the base
// makes the next read here build again.
const Provider<int> doubledProvider([](Ref& ref) {
    ++counters.doubledBuilds;
    ref.onDispose([] { counters.disposed << QStringLiteral("doubled"); });
    return ref.watch(baseProvider) * 2;
});

class ProviderContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what the previous test left in the globals; without this the build counts and
        // disposal lists would depend on test order.
        counters = {};
        baseValue = 1;
    }
};

TEST_F(ProviderContainerTest, buildsOnceAndRebuildsDependentsAfterInvalidation)
{
    ProviderContainer container;
    EXPECT_EQ(container.read(doubledProvider), 2);
    // The second read is answered from the stored value, which is why both build counts stay at 1.
    EXPECT_EQ(container.read(doubledProvider), 2);
    EXPECT_EQ(counters.doubledBuilds, 1);
    EXPECT_EQ(counters.baseBuilds, 1);

    baseValue = 5;
    container.invalidate(baseProvider);
    // Both hooks have run before anything is read again, the base first and then its dependent.
    // Destroying the container gives the opposite order.
    EXPECT_EQ((QStringList {QStringLiteral("base"), QStringLiteral("doubled")}), counters.disposed);
    // This read runs both builders again: the base returns 5 and the dependent doubles it to 10.
    EXPECT_EQ(container.read(doubledProvider), 10);
    EXPECT_EQ(counters.doubledBuilds, 2);
}

TEST_F(ProviderContainerTest, listenersHearChangesUntilTheirContextDies)
{
    ProviderContainer container;
    QList<int> heard;
    auto context = std::make_unique<QObject>();
    // The final true delivers the current value at once, which is the 2 in the expected list. The
    // change of the base to 3 then delivers 6.
    container.listen(
        doubledProvider, context.get(), [&heard](int value) { heard << value; }, true);
    baseValue = 3;
    container.invalidate(baseProvider);
    // Destroying the context ends the subscription, so the later change to 4 adds no 8 to the
    // list.
    context.reset();
    baseValue = 4;
    container.invalidate(baseProvider);
    EXPECT_EQ(heard, (QList<int> {2, 6}));
}

TEST_F(ProviderContainerTest, overrideReplacesTheBuilderInThatContainerOnly)
{
    ProviderContainer overridden;
    // Only the base is replaced. doubledProvider keeps its own builder and watches the
    // replacement, giving 21 * 2 = 42.
    overridden.overrideWith(baseProvider, [](Ref&) { return 21; });
    ProviderContainer plain;
    EXPECT_EQ(overridden.read(doubledProvider), 42);
    EXPECT_EQ(plain.read(doubledProvider), 2);
}

TEST_F(ProviderContainerTest, destroyingTheContainerDisposesLaterProvidersFirst)
{
    {
        // The inner block destroys the container before the disposal list is compared.
        ProviderContainer container;
        container.read(doubledProvider);
    }
    EXPECT_EQ((QStringList {QStringLiteral("doubled"), QStringLiteral("base")}), counters.disposed);
}

// Declared ahead so that cycleA's builder can name it. The builders run only on a read, when both
// objects already exist.
extern const Provider<int> cycleB;
const Provider<int> cycleA([](Ref& ref) { return ref.watch(cycleB); });
const Provider<int> cycleB([](Ref& ref) { return ref.watch(cycleA); });

TEST_F(ProviderContainerTest, aDependencyCycleFailsInsteadOfRecursingForever)
{
    ProviderContainer container;
    // Reading cycleA builds cycleB, which asks for cycleA while that is still being built; this is
    // reported as a logic_error.
    EXPECT_THROW(container.read(cycleA), std::logic_error);
    // The failed build left nothing half-built behind.
    EXPECT_THROW(container.read(cycleA), std::logic_error);
}

TEST_F(ProviderContainerTest, refListenReportsPreviousAndNextValues)
{
    // Static, so the nested callback can use it without a capture; it is cleared because it would
    // keep its content if the test were repeated in the same process.
    static QList<QPair<int, int>> changes;
    changes.clear();
    const Provider<int> observer([](Ref& ref) {
        ref.listen(baseProvider, [](const std::optional<int>& previous, const int& next) {
            // A missing previous value would be recorded as -1. The single expected pair {1, 7}
            // therefore also shows that registering the callback does not call it.
            changes.append({previous.value_or(-1), next});
        });
        return 0;
    });
    ProviderContainer container;
    container.read(observer);
    baseValue = 7;
    container.invalidate(baseProvider);
    EXPECT_EQ(changes, (QList<QPair<int, int>> {{1, 7}}));
}

// Future providers.

Gate* currentGate = nullptr;
int futureBuilds = 0;
const FutureProvider<int> gatedProvider([](Ref&) -> QCoro::Task<int> {
    ++futureBuilds;
    // Taken once when the build starts, so pointing currentGate elsewhere affects later builds and
    // not this one.
    Gate* gate = currentGate;
    const int value = co_await waitFor(gate);
    // A negative number from the gate makes the call fail, letting one provider serve both the
    // success and the error tests.
    if (value < 0)
        throw std::runtime_error("Tenant not found");
    co_return value;
});

class FutureProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        currentGate = &_gate;
        futureBuilds = 0;
    }
    // Declared before the container, so it is destroyed after it and still exists while the
    // container cleans up.
    Gate _gate;
    ProviderContainer _container;
};

TEST_F(FutureProviderTest, goesFromLoadingToData)
{
    QList<AsyncValue<int>> seen;
    // Listening starts the build and reports the loading state immediately; the value 12 arrives
    // as the second entry once the gate opens.
    _container.listen(
        gatedProvider, &_gate, [&seen](const AsyncValue<int>& value) { seen << value; }, true);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().isLoading());
    _gate.open(12);
    ASSERT_TRUE(testsupport::waitUntil([&seen] { return seen.size() == 2; }));
    EXPECT_EQ(seen.last().value(), 12);
}

TEST_F(FutureProviderTest, holdsTheErrorOfAFailedCall)
{
    // This read starts the call. It has to come before the gate opens, or the signal would find
    // nobody waiting.
    _container.read(gatedProvider);
    _gate.open(-1);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !_container.read(gatedProvider).isLoading(); }));
    const AsyncValue<int> value = _container.read(gatedProvider);
    ASSERT_TRUE(value.hasError());
    EXPECT_EQ(value.errorText(), QStringLiteral("Tenant not found"));
}

TEST_F(FutureProviderTest, aResultThatArrivesAfterInvalidationIsDropped)
{
    _container.read(gatedProvider);
    Gate second;
    // Has to be set before the refresh, because the new build waits on whatever gate is current
    // when it starts.
    currentGate = &second;
    _container.refresh(gatedProvider);
    _gate.open(1); // the first call finishes late
    // Gives the late first call a chance to finish. Without it the loading check could pass merely
    // because the value 1 had not been processed yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(_container.read(gatedProvider).isLoading());
    second.open(2);
    ASSERT_TRUE(testsupport::waitUntil([this] { return _container.read(gatedProvider).hasData(); }));
    EXPECT_EQ(_container.read(gatedProvider).value(), 2);
    // One build from the first read and one from the refresh; the repeated reads while waiting
    // started no more.
    EXPECT_EQ(futureBuilds, 2);
}

TEST_F(FutureProviderTest, futureAwaitsTheFirstData)
{
    // The gate opens from the event loop, after future has started the build and while waitForTask
    // is waiting. Opened directly here, the signal would be lost.
    QTimer::singleShot(0, &_gate, [this] { _gate.open(99); });
    EXPECT_EQ(testsupport::waitForTask(_container.future(gatedProvider)), 99);
}

// Stream providers.

StreamController<int>* currentController = nullptr;
const StreamProvider<int> streamedProvider([](Ref&) { return currentController->stream(); });

TEST(StreamProviderTest, followsTheStreamAndCancelsOnInvalidation)
{
    StreamController<int> controller;
    currentController = &controller;
    ProviderContainer container;
    // The first read subscribes to the stream, so it has to precede the values added below.
    EXPECT_TRUE(container.read(streamedProvider).isLoading());
    controller.add(1);
    controller.add(2);
    // Values reach the container without running the event loop, and the latest one replaces the
    // earlier.
    EXPECT_EQ(container.read(streamedProvider).value(), 2);
    controller.addError(std::make_exception_ptr(std::runtime_error("query failed")));
    EXPECT_EQ(container.read(streamedProvider).errorText(), QStringLiteral("query failed"));

    container.invalidate(streamedProvider);
    // Invalidating drops the subscription at once. The next read subscribes again and starts from
    // loading, with neither the old value nor the old error.
    EXPECT_FALSE(controller.hasListeners());
    EXPECT_TRUE(container.read(streamedProvider).isLoading());
    EXPECT_TRUE(controller.hasListeners());
}

TEST(StreamProviderTest, aStreamOfOneValueHasDataAtOnce)
{
    // An empty list still counts as data, so the state is neither loading nor an error.
    const StreamProvider<QStringList> emptyListProvider([](Ref&) { return Stream<QStringList>::just({}); });
    ProviderContainer container;
    const AsyncValue<QStringList> value = container.read(emptyListProvider);
    ASSERT_TRUE(value.hasData());
    EXPECT_TRUE(value.value().isEmpty());
}

// State notifiers and families.

class CounterNotifier : public StateNotifier<int>
{
public:
    CounterNotifier()
        : StateNotifier(0)
    {
    }
    void increment() { setState(state() + 1); }
};

const StateNotifierProvider<CounterNotifier> counterProvider([](Ref&) { return std::make_shared<CounterNotifier>(); });
// Watching the notifier's provider yields its int state rather than the notifier, and each state
// change makes this text out of date.
const Provider<QString> counterTextProvider([](Ref& ref) { return QString::number(ref.watch(counterProvider)); });

TEST(StateNotifierProviderTest, watchersFollowTheNotifiersState)
{
    ProviderContainer container;
    EXPECT_EQ(container.read(counterTextProvider), QStringLiteral("0"));
    container.notifier(counterProvider).increment();
    container.notifier(counterProvider).increment();
    EXPECT_EQ(container.read(counterProvider), 2);
    EXPECT_EQ(container.read(counterTextProvider), QStringLiteral("2"));
}

int familyBuilds = 0;
// The argument acts as the key: separate calls with equal names lead to the same stored value.
const ProviderFamily<QString, QString> greetingProvider([](Ref&, QString name) {
    ++familyBuilds;
    return QStringLiteral("Hello ") + name;
});

TEST(FamilyTest, equalArgumentsShareOneValue)
{
    familyBuilds = 0;
    ProviderContainer container;
    EXPECT_EQ(container.read(greetingProvider(QStringLiteral("a"))), QStringLiteral("Hello a"));
    EXPECT_EQ(container.read(greetingProvider(QStringLiteral("a"))), QStringLiteral("Hello a"));
    EXPECT_EQ(container.read(greetingProvider(QStringLiteral("b"))), QStringLiteral("Hello b"));
    EXPECT_EQ(familyBuilds, 2);
    // Only the entry for "a" is dropped. Reading "b" leaves the count at 2, and reading "a" raises
    // it to 3.
    container.invalidate(greetingProvider(QStringLiteral("a")));
    container.read(greetingProvider(QStringLiteral("b")));
    EXPECT_EQ(familyBuilds, 2);
    container.read(greetingProvider(QStringLiteral("a")));
    EXPECT_EQ(familyBuilds, 3);
}

} // namespace

#include "ProviderContainerTest.moc"
