#include "module/ModuleEntry.h"

#include "main/Main.h"
#include "module/PluginRegistration.h"
#include "platform/services/PluginRegistry.h"

#include <QDir>
#include <QMainWindow>
#include <QString>

#include <cstdio>
#include <exception>

namespace
{

int fail(const char* reason)
{
    std::fprintf(stderr, "ledrovo: the application could not start: %s\n", reason);
    return 1;
}

} // namespace

extern "C" LEDROVO_MODULE_EXPORT std::int32_t ledrovo_module_start(const LedrovoModuleStart* start)
{
    if (!start || start->abiVersion != ledrovoModuleAbiVersion)
        return fail("the host program and the application module come from different builds");
    if (!start->window)
        return fail("no main window was handed over");
    try {
        // Code reads its asset files as "assets:fonts/…", wherever the host keeps them.
        QDir::setSearchPaths(QStringLiteral("assets"), {QString::fromUtf8(start->assetFolder)});
        // The entry-point arguments and the ICU data path are accepted for the host's sake; the application
        // reads neither (Qt brings its own ICU).

        // The plug-ins live as long as the window, which the host destroys before it unloads anything.
        auto* plugins = new ledrovo::PluginRegistry(start->window);
        plugins->setObjectName(QStringLiteral("pluginRegistry"));
        ledrovo::registerAllPlugins(*plugins);
        ledrovo::PluginRegistry::setCurrent(plugins);

        ledrovo::startApplication(*start->window);
        return 0;
    } catch (const std::exception& error) {
        return fail(error.what());
    } catch (...) {
        return fail("an unknown error");
    }
}
