#pragma once

#include "platform/services/AppLogger.h"
#include "platform/state/ProviderNode.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

#include <any>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ledrovo
{

// The container that holds every provider's value: built on first read, kept until invalidated, disposed with
// the container. The application has one, the root scope, owned by LedrovoApp; tests make their own.
// UI thread only.
//
//     ProviderContainer container;
//     container.overrideWith(databaseProvider, [&](Ref&) { return testDatabase; });   // before the first read
//     int count = container.read(counterProvider);
//     container.listen(accountsProvider, this, [this](const AsyncValue<QList<Account>>& accounts) {
//         render(accounts);
//     }, true);                                                     // true: also call back at once
//     container.invalidate(accountsProvider);                      // dependents and listeners follow
//     QList<Contact> contacts = co_await container.future(contactsProvider);   // first data of an async provider
class ProviderContainer : public QObject
{
    Q_OBJECT

public:
    ProviderContainer() = default;
    ~ProviderContainer() override;

    template <typename P>
    typename P::Value read(const P& provider)
    {
        typename P::Node& node = nodeFor(provider);
        node.ensureBuilt();
        return node.value();
    }

    // The notifier object of a state-notifier provider, to call its methods.
    template <typename P>
    typename P::Notifier& notifier(const P& provider)
    {
        typename P::Node& node = nodeFor(provider);
        node.ensureBuilt();
        return node.notifier();
    }

    template <typename P>
    void invalidate(const P& provider)
    {
        const auto found = _nodes.find(provider.key());
        if (found != _nodes.end())
            found->second->invalidate();
    }

    // Invalidates and reads again at once.
    template <typename P>
    typename P::Value refresh(const P& provider)
    {
        invalidate(provider);
        return read(provider);
    }

    // Calls back with the current value after every change, while the context object lives. Builds the
    // provider when needed; with fireImmediately the callback also runs now.
    template <typename P, typename Callback>
    QMetaObject::Connection listen(const P& provider, QObject* context, Callback callback, bool fireImmediately = false)
    {
        typename P::Value current = read(provider);
        if (fireImmediately)
            callback(current);
        return connect(&nodeFor(provider), &ProviderNode::changed, context, [this, provider, callback] {
            // A listener runs inside a Qt signal: a failing plain provider must not escape it.
            try {
                callback(read(provider));
            } catch (const std::exception& error) {
                AppLogger::e(QStringLiteral("A provider failed while telling its listeners"), error);
            }
        });
    }

    // The first data of a future or stream provider; rethrows its error.
    template <typename P>
    QCoro::Task<typename P::Value::ValueType> future(P provider)
    {
        for (;;) {
            const typename P::Value value = read(provider);
            if (value.hasData())
                co_return value.value();
            if (value.hasError())
                std::rethrow_exception(value.error());
            co_await qCoro(&nodeFor(provider), &ProviderNode::changed);
        }
    }

    // Replaces a provider's builder in this container (tests, and scopes that inject objects). Call before the
    // provider is first read; a provider that was already built is rebuilt with the new builder.
    template <typename P>
    void overrideWith(const P& provider, typename P::Builder builder)
    {
        _overrides[provider.key()] = builder;
        const auto found = _nodes.find(provider.key());
        if (found != _nodes.end()) {
            static_cast<typename P::Node&>(*found->second).setBuilder(std::move(builder));
            found->second->invalidate();
        }
    }

    // The live node of a provider, created on first use (for Ref and the provider kinds).
    template <typename P>
    typename P::Node& nodeFor(const P& provider)
    {
        const auto found = _nodes.find(provider.key());
        if (found != _nodes.end())
            return static_cast<typename P::Node&>(*found->second);
        typename P::Builder builder = provider.builder();
        const auto overridden = _overrides.find(provider.key());
        if (overridden != _overrides.end())
            builder = std::any_cast<typename P::Builder>(overridden->second);
        auto node = std::make_unique<typename P::Node>(*this, std::move(builder));
        typename P::Node& result = *node;
        _nodes.emplace(provider.key(), std::move(node));
        // The provider handle keeps its definition (and so the key) alive as long as this container.
        _definitions.push_back(provider.definition());
        return result;
    }

    // Called by a node after each build: providers are disposed in reverse order of their last build, so that a
    // provider goes before the providers it watched.
    void recordBuilt(ProviderNode& node);

private:
    std::unordered_map<const void*, std::unique_ptr<ProviderNode>> _nodes;
    std::vector<ProviderNode*> _buildOrder;
    std::vector<std::shared_ptr<const void>> _definitions;
    std::unordered_map<const void*, std::any> _overrides;
};

template <typename P>
typename P::Value Ref::watch(const P& provider)
{
    typename P::Node& other = _container.nodeFor(provider);
    _node.dependOn(other);
    other.ensureBuilt();
    return other.value();
}

template <typename P>
typename P::Value Ref::read(const P& provider)
{
    return _container.read(provider);
}

template <typename P>
void Ref::listen(const P& provider,
                 std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)> callback)
{
    using Value = typename P::Value;
    auto previous = std::make_shared<Value>(_container.read(provider));
    ProviderContainer& container = _container;
    _node.addConnection(QObject::connect(
        &_container.nodeFor(provider), &ProviderNode::changed, &_node, [&container, provider, callback, previous] {
            try {
                Value next = container.read(provider);
                callback(std::optional<Value>(*previous), next);
                *previous = std::move(next);
            } catch (const std::exception& error) {
                AppLogger::e(QStringLiteral("A provider listener failed"), error);
            }
        }));
}

} // namespace ledrovo
