/*
 * Runs one provider value's life cycle: built on demand, dropped on invalidation, built again by
 * the next read. Each build gathers connections and hooks that dispose() releases. Changes spread
 * because changed() is connected to the dependents' invalidate().
 */
#include "platform/state/ProviderNode.h"

#include "platform/services/AppLogger.h"
#include "platform/state/ProviderContainer.h"

#include <stdexcept>
#include <utility>

namespace ledrovo
{

ProviderNode::ProviderNode(ProviderContainer& container)
    : _ref(container, *this)
{
}

void ProviderNode::ensureBuilt()
{
    if (_isBuilt)
        return;
    if (_isBuilding)
        throw std::logic_error("A provider depends on itself");
    _isBuilding = true;
    try {
        build(_ref);
    } catch (...) {
        _isBuilding = false;
        // A build that throws may already have watched providers or registered hooks; releasing
        // them lets the next read start over.
        dispose();
        throw;
    }
    _isBuilding = false;
    _isBuilt = true;
    _ref.container().recordBuilt(*this);
}

void ProviderNode::dispose()
{
    _isBuilt = false;
    for (const QMetaObject::Connection& connection : std::exchange(_connections, {}))
        disconnect(connection);
    // Iterates over a detached list, so a hook that registers another does not disturb the loop.
    for (const std::function<void()>& hook : std::exchange(_disposeHooks, {})) {
        try {
            hook();
        } catch (const std::exception& error) {
            AppLogger::e(QStringLiteral("A provider's dispose hook failed"), error);
        }
    }
    clearValue();
}

void ProviderNode::addDisposeHook(std::function<void()> hook)
{
    _disposeHooks.append(std::move(hook));
}

void ProviderNode::addConnection(const QMetaObject::Connection& connection)
{
    _connections.append(connection);
}

void ProviderNode::dependOn(ProviderNode& other)
{
    // Unique: watching the same provider twice in one build must not invalidate twice.
    const QMetaObject::Connection connection
        = connect(&other, &ProviderNode::changed, this, &ProviderNode::invalidate, Qt::UniqueConnection);
    if (connection)
        _connections.append(connection);
}

void ProviderNode::invalidate()
{
    // Two watched providers changing in turn emit once if nothing reads in between.
    if (_isBuilding || !_isBuilt)
        return;
    dispose();
    emit changed();
}

void ProviderNode::notifyChanged()
{
    // A stream delivering during build() needs no signal: the reader takes the value afterwards.
    if (!_isBuilding)
        emit changed();
}

} // namespace ledrovo
