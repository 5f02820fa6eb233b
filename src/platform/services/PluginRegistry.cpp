/*
 * Maps each plug-in name to its registrar and its service, and remembers which registry is
 * current. A plug-in gets its registrar by name and publishes through it into _publish; lookups
 * then lend out plain pointers while the registry keeps ownership. The order of first requests is
 * held apart from the map, which sorts by name, and drives both the reported names and the
 * teardown.
 */
#include "platform/services/PluginRegistry.h"

#include <QPointer>

#include <stdexcept>

namespace ledrovo
{

namespace
{
// Does not own the registry, and turns null by itself when that is destroyed.
QPointer<PluginRegistry> currentRegistry;
}

PluginRegistrar::PluginRegistrar(PluginRegistry& registry, QString pluginName)
    : _registry(registry)
    , _pluginName(std::move(pluginName))
{
}

void PluginRegistrar::publish(std::unique_ptr<QObject> service)
{
    _registry._publish(_pluginName, std::move(service));
}

PluginRegistry::PluginRegistry(QObject* parent)
    : QObject(parent)
{
}

PluginRegistry::~PluginRegistry()
{
    // Services go in the reverse of their registration, so a later plug-in may rely on an earlier one.
    for (auto name = _order.rbegin(); name != _order.rend(); ++name)
        _entries[*name].service.reset();
}

PluginRegistrar& PluginRegistry::registrarForPlugin(const QString& pluginName)
{
    // Leaves an existing entry untouched. The registrar sits on the heap, so references handed out
    // stay valid as more names are added.
    auto [entry, isNew] = _entries.try_emplace(pluginName);
    if (isNew) {
        entry->second.registrar = std::make_unique<PluginRegistrar>(*this, pluginName);
        _order.push_back(pluginName);
    }
    return *entry->second.registrar;
}

QObject* PluginRegistry::plugin(const QString& pluginName) const
{
    const auto entry = _entries.find(pluginName);
    // Null both for an unknown name and for one that has a registrar but published nothing.
    return entry == _entries.end() ? nullptr : entry->second.service.get();
}

QStringList PluginRegistry::pluginNames() const
{
    return QStringList(_order.begin(), _order.end());
}

PluginRegistry* PluginRegistry::current()
{
    return currentRegistry.data();
}

void PluginRegistry::setCurrent(PluginRegistry* registry)
{
    currentRegistry = registry;
}

void PluginRegistry::_publish(const QString& pluginName, std::unique_ptr<QObject> service)
{
    // A name the service already chose for itself is kept.
    if (service && service->objectName().isEmpty())
        service->setObjectName(pluginName);
    // Destroys any service published earlier under this name, so pointers obtained from plugin()
    // before that must not be used afterwards.
    _entries[pluginName].service = std::move(service);
}

void PluginRegistry::throwMissing(const QString& pluginName, const char* serviceClassName)
{
    throw std::runtime_error("Plug-in \"" + pluginName.toStdString() + "\" does not provide "
                             + std::string(serviceClassName));
}

} // namespace ledrovo
