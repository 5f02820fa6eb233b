/*
 * Pairs each plug-in name with its C entry function and runs the entries one after another. For
 * each pair the registry supplies the registrar of that name, which is converted to the C handle
 * type before the entry receives it.
 */
#include "module/PluginRegistration.h"

#include "gui/desktop/FilePicker.h"
#include "gui/desktop/Share.h"
#include "gui/desktop/UrlLauncher.h"
#include "module/FirebaseCorePlugin.h"
#include "module/SecureStoragePlugin.h"
#include "platform/services/Connectivity.h"
#include "platform/services/PluginRegistry.h"
#include "platform/services/SqliteLibrary.h"

namespace ledrovo
{

namespace
{

using RegistrationEntry = void (*)(LedrovoPluginRegistrarRef);

void registerPlugin(PluginRegistry& registry, const char* pluginName, RegistrationEntry entry)
{
    entry(toRegistrarRef(registry.registrarForPlugin(QString::fromUtf8(pluginName))));
}

} // namespace

void registerAllPlugins(PluginRegistry& registry)
{
    // The entries share one function type, so a name paired with the wrong entry would still
    // compile and register that plug-in under the wrong name.
    registerPlugin(registry, PluginNames::connectivity, ConnectivityPluginRegisterWithRegistrar);
    registerPlugin(registry, PluginNames::fileSelector, FileSelectorPluginRegisterWithRegistrar);
    registerPlugin(registry, PluginNames::firebaseCore, FirebaseCorePluginRegisterWithRegistrar);
    registerPlugin(registry, PluginNames::secureStorage, SecureStoragePluginRegisterWithRegistrar);
    registerPlugin(registry, PluginNames::share, SharePluginRegisterWithRegistrar);
    registerPlugin(registry, PluginNames::sqliteLibrary, SqliteLibraryPluginRegisterWithRegistrar);
    registerPlugin(registry, PluginNames::urlLauncher, UrlLauncherPluginRegisterWithRegistrar);
}

} // namespace ledrovo
