#pragma once

// What the host hands the application: the asset folder, the ICU data file, the application module and the
// entry-point arguments. They sit under "data" beside the program in a build folder; installed, the module sits
// in the library folder and the assets in the shared-data folder, both found from the program's own folder.

#include <QString>

#include <string>
#include <vector>

namespace ledrovo::host
{

struct EngineProject
{
    QString assetFolder;
    QString icuDataPath;
    QString modulePath;
    std::vector<std::string> arguments; // UTF-8

    static EngineProject fromDataFolder(const QString& dataFolder, std::vector<std::string> arguments);
    // The "data" folder beside the program when it holds the module or nothing is installed, else the
    // installed layout.
    static EngineProject fromProgramFolder(const QString& programFolder, std::vector<std::string> arguments);
};

// The assets (fonts/, icons/) sit directly in the data folder.
inline constexpr const char* dataFolderName = "data";
inline constexpr const char* icuDataFileName = "icudtl.dat";
inline constexpr const char* moduleFileName = "app.so";

} // namespace ledrovo::host
