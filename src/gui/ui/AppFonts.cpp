#include "gui/ui/AppFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QSet>

namespace ledrovo
{

namespace AppFonts
{

namespace
{

// The files of the weights a first frame draws with.
const QStringList firstFrameFiles {QStringLiteral("Cairo_400Regular.ttf"), QStringLiteral("Cairo_700Bold.ttf")};

bool isAsked(const QString& fileName, Faces faces)
{
    switch (faces) {
    case Faces::firstFrame:
        return firstFrameFiles.contains(fileName);
    case Faces::remaining:
        return !firstFrameFiles.contains(fileName);
    case Faces::all:
        return true;
    }
    return true;
}

// The file names registered so far (UI thread only, as the font database is used).
QSet<QString>& registeredFiles()
{
    static QSet<QString> files;
    return files;
}

} // namespace

QStringList fontFolders()
{
    QStringList folders;
    // The asset folder the host handed over ("data" beside the program, or the installed one).
    for (const QString& assetFolder : QDir::searchPaths(QStringLiteral("assets")))
        folders << assetFolder + QStringLiteral("/fonts");
    const QString programFolder = QCoreApplication::applicationDirPath();
    folders << programFolder + QStringLiteral("/data/assets/fonts") << programFolder + QStringLiteral("/data/fonts")
            << programFolder + QStringLiteral("/../data/fonts");
    const QString testAssets = qEnvironmentVariable("LEDROVO_TEST_ASSETS");
    if (!testAssets.isEmpty())
        folders << testAssets + QStringLiteral("/fonts");
    return folders;
}

bool loadCairo(Faces faces)
{
    QSet<QString>& registered = registeredFiles();
    if (registered.isEmpty() && QFontDatabase::families().contains(family))
        return true;
    for (const QString& folder : fontFolders()) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("Cairo_*.ttf")}, QDir::Files);
        if (files.isEmpty())
            continue;
        for (const QFileInfo& file : files) {
            if (!isAsked(file.fileName(), faces) || registered.contains(file.fileName()))
                continue;
            if (QFontDatabase::addApplicationFont(file.absoluteFilePath()) >= 0)
                registered.insert(file.fileName());
        }
        break;
    }
    return QFontDatabase::families().contains(family);
}

} // namespace AppFonts

} // namespace ledrovo
