#pragma once

#include "platform/services/DetachedTask.h"
#include "platform/state/AsyncValue.h"
#include "platform/state/ProviderContainer.h"
#include "platform/state/StateNotifier.h"
#include "platform/state/Stream.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ledrovo
{

// The provider kinds of the state container. A provider is a global handle that says how to build one value;
// the value itself lives in a ProviderContainer. Define providers once, as inline globals in a header:
//
//     inline const Provider<std::shared_ptr<AppDatabase>> databaseProvider([](Ref& ref) {
//         auto database = std::make_shared<AppDatabase>(...);
//         ref.onDispose([database] { database->close(); });
//         return database;
//     });
//     inline const FutureProvider<DebtTotals> debtTotalsProvider([](Ref& ref) -> QCoro::Task<DebtTotals> {
//         const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);   // watch before co_await
//         auto debts = ref.watch(debtRepositoryProvider);
//         if (!tenantId)
//             co_return DebtTotals{};
//         co_return DebtTotals{co_await debts->getTotalReceivables(*tenantId), ...};
//     });
//     inline const StreamProvider<QList<Account>> accountsProvider([](Ref& ref) {
//         return ref.watch(accountRepositoryProvider)->watchAccounts(...);     // a Stream<QList<Account>>
//     });
//     inline const FutureProviderFamily<std::optional<Account>, QString> accountProvider(
//         [](Ref& ref, QString accountId) -> QCoro::Task<std::optional<Account>> { ... });   // take the argument by
//         value
//     container.read(accountProvider(QStringLiteral("id-1")));    // equal arguments share one value
//
// Future and stream providers give AsyncValue<T>: loading until the first result, then data or error.
// Values stay until invalidated (directly, or because a watched provider changed) or the container ends.

// The shared part of every provider handle: its builder, and the identity that containers key values by.
template <typename NodeType>
class ProviderHandle
{
public:
    using Node = NodeType;
    using Builder = typename NodeType::Builder;
    using Value = typename NodeType::Value;

    explicit ProviderHandle(Builder builder)
        : _definition(std::make_shared<const Builder>(std::move(builder)))
    {
    }

    const void* key() const { return _definition.get(); }
    const Builder& builder() const { return *_definition; }
    std::shared_ptr<const void> definition() const { return _definition; }

private:
    std::shared_ptr<const Builder> _definition;
};

// A plain value computed by a function.
template <typename T>
class ValueNode : public ProviderNode
{
public:
    using Builder = std::function<T(Ref&)>;
    using Value = T;

    ValueNode(ProviderContainer& container, Builder builder)
        : ProviderNode(container)
        , _builder(std::move(builder))
    {
    }
    void setBuilder(Builder builder) { _builder = std::move(builder); }
    T value() const { return *_value; }

protected:
    void build(Ref& ref) override { _value = _builder(ref); }
    void clearValue() override { _value.reset(); }

private:
    Builder _builder;
    std::optional<T> _value;
};

// What the future and stream nodes share: a builder that gives a `Built` (a call or a stream), and a value that
// is loading until the first result.
template <typename T, typename Built>
class AsyncNode : public ProviderNode
{
public:
    using Builder = std::function<Built(Ref&)>;
    using Value = AsyncValue<T>;

    AsyncNode(ProviderContainer& container, Builder builder)
        : ProviderNode(container)
        , _builder(std::move(builder))
    {
    }
    void setBuilder(Builder builder) { _builder = std::move(builder); }
    AsyncValue<T> value() const { return _value; }

protected:
    Builder _builder;
    AsyncValue<T> _value = AsyncValue<T>::loading();
};

// The result of one asynchronous call; a rebuild starts a new call and forgets the old one's result.
template <typename T>
class FutureNode : public AsyncNode<T, QCoro::Task<T>>
{
public:
    using AsyncNode<T, QCoro::Task<T>>::AsyncNode;

protected:
    void build(Ref& ref) override
    {
        this->_value = AsyncValue<T>::loading();
        try {
            ledrovo::startDetached(awaitResult(this, _generation, this->_builder(ref)),
                                   QStringLiteral("Reading a provider"));
        } catch (...) {
            this->_value = AsyncValue<T>::error(std::current_exception());
        }
    }
    void clearValue() override
    {
        ++_generation;
        this->_value = AsyncValue<T>::loading();
    }

private:
    static QCoro::Task<> awaitResult(QPointer<FutureNode> self, quint64 generation, QCoro::Task<T> task)
    {
        AsyncValue<T> result = AsyncValue<T>::loading();
        try {
            result = AsyncValue<T>::data(co_await std::move(task));
        } catch (...) {
            result = AsyncValue<T>::error(std::current_exception());
        }
        // The node was rebuilt, invalidated or destroyed meanwhile: this result is nobody's any more.
        if (!self || self->_generation != generation)
            co_return;
        self->_value = std::move(result);
        self->notifyChanged();
    }

    quint64 _generation = 0;
};

// The latest value of a stream; the subscription ends when the value is thrown away.
template <typename T>
class StreamNode : public AsyncNode<T, Stream<T>>
{
public:
    using AsyncNode<T, Stream<T>>::AsyncNode;

protected:
    void build(Ref& ref) override
    {
        this->_value = AsyncValue<T>::loading();
        std::optional<Stream<T>> stream;
        try {
            stream = this->_builder(ref);
        } catch (...) {
            this->_value = AsyncValue<T>::error(std::current_exception());
            return;
        }
        QPointer<StreamNode> self(this);
        _subscription = stream->listen({[self](const T& data) {
                                            if (self) {
                                                self->_value = AsyncValue<T>::data(data);
                                                self->notifyChanged();
                                            }
                                        },
                                        [self](std::exception_ptr error) {
                                            if (self) {
                                                self->_value = AsyncValue<T>::error(error);
                                                self->notifyChanged();
                                            }
                                        }});
    }
    void clearValue() override
    {
        _subscription.cancel();
        this->_value = AsyncValue<T>::loading();
    }

private:
    StreamSubscription _subscription;
};

// A StateNotifier object; its value is the notifier's state.
template <typename N>
class StateNotifierNode : public ProviderNode
{
public:
    using Builder = std::function<std::shared_ptr<N>(Ref&)>;
    using Value = typename N::State;
    using Notifier = N;

    StateNotifierNode(ProviderContainer& container, Builder builder)
        : ProviderNode(container)
        , _builder(std::move(builder))
    {
    }
    void setBuilder(Builder builder) { _builder = std::move(builder); }
    Value value() const { return _notifier->state(); }
    N& notifier() const { return *_notifier; }

protected:
    void build(Ref& ref) override
    {
        _notifier = _builder(ref);
        _connection = connect(_notifier.get(), &StateNotifierBase::stateChanged, this, [this] { notifyChanged(); });
    }
    void clearValue() override
    {
        disconnect(_connection);
        _notifier.reset();
    }

private:
    Builder _builder;
    std::shared_ptr<N> _notifier;
    QMetaObject::Connection _connection;
};

template <typename T>
class Provider : public ProviderHandle<ValueNode<T>>
{
public:
    using ProviderHandle<ValueNode<T>>::ProviderHandle;
};

template <typename T>
class FutureProvider : public ProviderHandle<FutureNode<T>>
{
public:
    using ProviderHandle<FutureNode<T>>::ProviderHandle;
};

template <typename T>
class StreamProvider : public ProviderHandle<StreamNode<T>>
{
public:
    using ProviderHandle<StreamNode<T>>::ProviderHandle;
};

template <typename N>
class StateNotifierProvider : public ProviderHandle<StateNotifierNode<N>>
{
public:
    using Notifier = N;
    using ProviderHandle<StateNotifierNode<N>>::ProviderHandle;
};

// Providers keyed by an argument: calling the family with an argument gives that argument's provider; equal
// arguments (compared with <) give the same provider, and so share one value in a container.
template <typename P, typename Arg>
class Family
{
public:
    using Result = typename P::Builder::result_type;
    using Builder = std::function<Result(Ref&, Arg)>;

    explicit Family(Builder builder)
        : _state(std::make_shared<State>(State {std::move(builder), {}}))
    {
    }

    P operator()(const Arg& argument) const
    {
        const auto found = _state->members.find(argument);
        if (found != _state->members.end())
            return found->second;
        const Builder& builder = _state->builder;
        P member([builder, argument](Ref& ref) { return builder(ref, argument); });
        _state->members.emplace(argument, member);
        return member;
    }

private:
    struct State
    {
        Builder builder;
        std::map<Arg, P> members;
    };
    std::shared_ptr<State> _state;
};

template <typename T, typename Arg>
using ProviderFamily = Family<Provider<T>, Arg>;
template <typename T, typename Arg>
using FutureProviderFamily = Family<FutureProvider<T>, Arg>;
template <typename T, typename Arg>
using StreamProviderFamily = Family<StreamProvider<T>, Arg>;

} // namespace ledrovo
