#include "host/EngineProject.h"

#include <QDir>

namespace ledrovo::host
{

EngineProject EngineProject::fromDataFolder(const QString& dataFolder, std::vector<std::string> arguments)
{
    const QDir data(dataFolder);
    return EngineProject {
        .assetFolder = data.path(),
        .icuDataPath = data.filePath(QString::fromUtf8(icuDataFileName)),
        .modulePath = data.filePath(QString::fromUtf8(moduleFileName)),
        .arguments = std::move(arguments),
    };
}

} // namespace ledrovo::host
