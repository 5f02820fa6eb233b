#pragma once

// The named plug-ins of the platform (connectivity, file selector, Firebase core, secure storage, share,
// SQLite library, URL launcher). Each plug-in registers itself through one C entry that takes a registrar;
// the application then reaches a plug-in's service by its name. UI thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace ledrovo
{

// The names under which the plug-ins register; the application looks them up by these.
namespace PluginNames
{
inline constexpr const char* connectivity = "connectivity";
inline constexpr const char* fileSelector = "file_selector";
inline constexpr const char* firebaseCore = "firebase_core";
inline constexpr const char* secureStorage = "secure_storage";
inline constexpr const char* share = "share";
inline constexpr const char* sqliteLibrary = "sqlite_library";
inline constexpr const char* urlLauncher = "url_launcher";
} // namespace PluginNames

class PluginRegistry;

// Handed to one plug-in's registration entry: the plug-in publishes its service object through it.
class PluginRegistrar
{
public:
    PluginRegistrar(PluginRegistry& registry, QString pluginName);

    const QString& pluginName() const { return _pluginName; }
    // The registry takes ownership. A second publish replaces the first service.
    void publish(std::unique_ptr<QObject> service);

private:
    PluginRegistry& _registry;
    QString _pluginName;
};

class PluginRegistry : public QObject
{
    Q_OBJECT

public:
    explicit PluginRegistry(QObject* parent = nullptr);
    ~PluginRegistry() override;

    // One registrar per name, created on first request; the order of first requests is the
    // registration order that pluginNames() reports.
    PluginRegistrar& registrarForPlugin(const QString& pluginName);

    // The published service, or null when no plug-in of that name published one.
    QObject* plugin(const QString& pluginName) const;
    template <typename Service>
    Service* plugin(const QString& pluginName) const
    {
        return qobject_cast<Service*>(plugin(pluginName));
    }
    // Like plugin<Service>(), but throws std::runtime_error naming the plug-in when it is missing
    // or of another kind.
    template <typename Service>
    Service& require(const QString& pluginName) const
    {
        Service* service = plugin<Service>(pluginName);
        if (!service)
            throwMissing(pluginName, Service::staticMetaObject.className());
        return *service;
    }

    QStringList pluginNames() const;

    // The registry of the running application (set by the application module at start-up), or null
    // outside it, e.g. in tests that hand services in directly.
    static PluginRegistry* current();
    static void setCurrent(PluginRegistry* registry);

private:
    friend class PluginRegistrar;
    void _publish(const QString& pluginName, std::unique_ptr<QObject> service);
    [[noreturn]] static void throwMissing(const QString& pluginName, const char* serviceClassName);

    struct Entry
    {
        std::unique_ptr<PluginRegistrar> registrar;
        std::unique_ptr<QObject> service;
    };
    std::vector<QString> _order;
    std::map<QString, Entry> _entries;
};

} // namespace ledrovo

// The C face of a registrar, as the plug-ins' registration entries take it.
extern "C" {
typedef struct LedrovoPluginRegistrar* LedrovoPluginRegistrarRef;
}

namespace ledrovo
{
inline LedrovoPluginRegistrarRef toRegistrarRef(PluginRegistrar& registrar)
{
    return reinterpret_cast<LedrovoPluginRegistrarRef>(&registrar);
}
inline PluginRegistrar& fromRegistrarRef(LedrovoPluginRegistrarRef registrar)
{
    return *reinterpret_cast<PluginRegistrar*>(registrar);
}
} // namespace ledrovo
