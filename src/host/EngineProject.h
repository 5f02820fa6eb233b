#pragma once

// What the host hands the application: the files under "data" beside the program (the asset folder,
// the ICU data file, the application module) and the entry-point arguments.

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
};

// The assets (fonts/, icons/) sit directly in the data folder.
inline constexpr const char* dataFolderName = "data";
inline constexpr const char* icuDataFileName = "icudtl.dat";
inline constexpr const char* moduleFileName = "app.so";

} // namespace ledrovo::host
