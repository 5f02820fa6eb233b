/*
 * Loads a shared library and calls its entry function to build the application in a given window.
 * Loading runs ahead of time on a worker thread or inside start(), in both cases through _load().
 * start() collects the background result first, which also makes it wait until the worker is done
 * with _library, and only then resolves the entry point. Each failure returns its message at once,
 * so a later step runs only after the earlier ones succeeded.
 */
#include "host/ApplicationModule.h"

#include "module/ModuleEntry.h"

#include <QDir>
#include <QFileInfo>

namespace ledrovo::host
{

ApplicationModule::ApplicationModule(const QString& modulePath)
    : _modulePath(QDir::toNativeSeparators(modulePath))
    , _library(modulePath)
{
}

void ApplicationModule::loadInBackground()
{
    // A valid future holds a load whose result is not yet taken, so a repeated call starts no
    // second one.
    if (!_loading.valid())
        _loading = std::async(std::launch::async, &ApplicationModule::_load, this);
}

QString ApplicationModule::_load()
{
    // Checked first so that a missing file gets its own message instead of the loader's error
    // text.
    if (!QFileInfo(_library.fileName()).isFile())
        return QStringLiteral("the application module is missing: %1").arg(_modulePath);
    if (!_library.load())
        return QStringLiteral("the application module %1 cannot be loaded: %2")
            .arg(_modulePath, _library.errorString());
    return {};
}

QString ApplicationModule::start(QMainWindow& window, const EngineProject& project)
{
    // get() rethrows nothing to handle on a normal result but leaves the future invalid, so a
    // later start() would go through _load() directly.
    if (const QString problem = _loading.valid() ? _loading.get() : _load(); !problem.isEmpty())
        return problem;
    const auto entry = reinterpret_cast<LedrovoModuleStartFunction>(_library.resolve(ledrovoModuleEntryName));
    if (!entry)
        return QStringLiteral("the application module %1 has no entry point %2")
            .arg(_modulePath, QString::fromUtf8(ledrovoModuleEntryName));

    // These locals own the bytes startArguments points into, so they must outlive the entry call;
    // the argument pointers lean on project's strings in the same way.
    const QByteArray assetFolder = project.assetFolder.toUtf8();
    const QByteArray icuDataPath = project.icuDataPath.toUtf8();
    std::vector<const char*> arguments;
    for (const std::string& argument : project.arguments)
        arguments.push_back(argument.c_str());
    const LedrovoModuleStart startArguments {
        .abiVersion = ledrovoModuleAbiVersion,
        .window = &window,
        .assetFolder = assetFolder.constData(),
        .icuDataPath = icuDataPath.constData(),
        .argumentCount = static_cast<std::int32_t>(arguments.size()),
        .arguments = arguments.data(),
    };
    if (entry(&startArguments) != 0)
        return QStringLiteral("the application module %1 could not start the application").arg(_modulePath);
    return {};
}

} // namespace ledrovo::host
