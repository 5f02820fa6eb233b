/*
 * Works out the paths handed to the application for one of two layouts. The program-folder route
 * tests whether the module exists in either place, then either delegates to the data-folder route
 * or fills in the installed paths itself. A missing asset folder or ICU file is not reported here,
 * since the module is the one file looked for.
 */
#include "host/EngineProject.h"

#include <QDir>
#include <QFileInfo>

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

EngineProject EngineProject::fromProgramFolder(const QString& programFolder, std::vector<std::string> arguments)
{
    const QDir program(programFolder);
    const QString dataFolder = program.filePath(QString::fromUtf8(dataFolderName));
    // Relative to the program's folder, from the install folders the build was configured with (such as
    // "../lib/x86_64-linux-gnu/ledrovo" and "../share/ledrovo"), so that the installed tree can be moved.
    const QDir installedModules(program.filePath(QStringLiteral(LEDROVO_INSTALLED_MODULE_FOLDER)));
    // The configured folder is relative, so cleanPath() folds its ".." as text: "/usr/bin" with
    // "../lib/ledrovo" gives "/usr/lib/ledrovo/app.so".
    const QString installedModule = QDir::cleanPath(installedModules.filePath(QString::fromUtf8(moduleFileName)));
    // A module in the data folder wins over an installed one, and with neither present the data
    // folder's paths are still returned.
    if (QFileInfo::exists(QDir(dataFolder).filePath(QString::fromUtf8(moduleFileName)))
        || !QFileInfo::exists(installedModule))
        return fromDataFolder(dataFolder, std::move(arguments));

    const QString assetFolder = QDir::cleanPath(program.filePath(QStringLiteral(LEDROVO_INSTALLED_ASSET_FOLDER)));
    return EngineProject {
        .assetFolder = assetFolder,
        .icuDataPath = QDir(assetFolder).filePath(QString::fromUtf8(icuDataFileName)),
        .modulePath = installedModule,
        .arguments = std::move(arguments),
    };
}

} // namespace ledrovo::host
