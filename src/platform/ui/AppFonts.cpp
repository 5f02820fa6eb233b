/*
 * Collects candidate folders and registers the Cairo files of the first one that has any with Qt's
 * application-wide font database. The family name is looked up before and after loading, so a
 * repeated call registers nothing twice, and the result reflects what Qt accepted rather than
 * which files were found.
 */
#include "platform/ui/AppFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace ledrovo
{

namespace AppFonts
{

QStringList fontFolders()
{
    QStringList folders;
    // The asset folder the host handed over ("data" beside the program, or the installed one).
    for (const QString& assetFolder : QDir::searchPaths(QStringLiteral("assets")))
        folders << assetFolder + QStringLiteral("/fonts");
    const QString programFolder = QCoreApplication::applicationDirPath();
    folders << programFolder + QStringLiteral("/data/assets/fonts") << programFolder + QStringLiteral("/data/fonts")
            << programFolder + QStringLiteral("/../data/fonts");
    // Searched last, so it counts only when no earlier folder holds a matching file.
    const QString testAssets = qEnvironmentVariable("LEDROVO_TEST_ASSETS");
    if (!testAssets.isEmpty())
        folders << testAssets + QStringLiteral("/fonts");
    return folders;
}

bool loadCairo()
{
    if (QFontDatabase::families().contains(family))
        return true;
    for (const QString& folder : fontFolders()) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("Cairo_*.ttf")}, QDir::Files);
        if (files.isEmpty())
            continue;
        for (const QFileInfo& file : files)
            QFontDatabase::addApplicationFont(file.absoluteFilePath());
        // Copies in later folders are not registered as well.
        break;
    }
    return QFontDatabase::families().contains(family);
}

} // namespace AppFonts

} // namespace ledrovo
