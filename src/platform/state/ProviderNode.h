#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace ledrovo
{

class ProviderContainer;
class ProviderNode;

// What a provider's builder gets: it watches or reads other providers and registers dispose hooks.
// A watched provider that changes rebuilds this one. Watch before the builder's first co_await.
class Ref
{
public:
    Ref(ProviderContainer& container, ProviderNode& node)
        : _container(container)
        , _node(node)
    {
    }

    // The provider's value; this provider is rebuilt whenever that one changes.
    template <typename P>
    typename P::Value watch(const P& provider);
    // The provider's value, without a dependency.
    template <typename P>
    typename P::Value read(const P& provider);
    // Calls back with the previous and the new value on each change of the provider, until this provider is
    // rebuilt or disposed.
    template <typename P>
    void listen(const P& provider,
                std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)> callback);
    // Runs when this provider's value is thrown away: invalidated, rebuilt or the container destroyed.
    void onDispose(std::function<void()> hook);

    ProviderContainer& container() { return _container; }

private:
    ProviderContainer& _container;
    ProviderNode& _node;
};

// One provider's live state inside a container. The value kinds (plain, future, stream, state notifier)
// derive from it; it tracks dependencies, dispose hooks and tells listeners through changed().
class ProviderNode : public QObject
{
    Q_OBJECT

public:
    explicit ProviderNode(ProviderContainer& container);

    // Builds the value when there is none yet; throws std::logic_error on a dependency cycle.
    void ensureBuilt();
    // Throws the value away (running its dispose hooks) without telling anybody; used by the container.
    void dispose();
    void addDisposeHook(std::function<void()> hook);
    void addConnection(const QMetaObject::Connection& connection);
    void dependOn(ProviderNode& other);

signals:
    // The value was thrown away or replaced; read again to get the current one.
    void changed();

public slots:
    // Throws the value away and tells dependents and listeners; the next read builds it again.
    void invalidate();

protected:
    virtual void build(Ref& ref) = 0;
    virtual void clearValue() = 0;
    // For values that change on their own (a future completing, a stream emitting, a notifier's state).
    void notifyChanged();
    bool isBuilding() const { return _isBuilding; }

private:
    Ref _ref;
    bool _isBuilt = false;
    bool _isBuilding = false;
    QList<std::function<void()>> _disposeHooks;
    QList<QMetaObject::Connection> _connections;
};

inline void Ref::onDispose(std::function<void()> hook)
{
    _node.addDisposeHook(std::move(hook));
}

} // namespace ledrovo
