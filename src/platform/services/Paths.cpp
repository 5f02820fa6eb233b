/*
 * Answers where documents, temporary files and shared copies go, through one replaceable Paths
 * object for the process. The static calls fetch that object under a mutex and then ask its
 * virtual methods with the lock released. Standard locations are the fallback, created on the
 * first request that finds nothing installed.
 */
#include "platform/services/Paths.h"

#include "platform/services/PrivateFiles.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace ledrovo
{

namespace
{

QMutex pathsMutex;
std::shared_ptr<Paths> installedPaths;

std::shared_ptr<Paths> current()
{
    QMutexLocker locker(&pathsMutex);
    if (!installedPaths)
        installedPaths = std::make_shared<StandardPaths>();
    // The returned copy shares ownership, so the object outlives the call being made on it even if
    // another thread installs a different one meanwhile.
    return installedPaths;
}

QString createdFolder(const QString& path)
{
    // Also creates missing parent folders, and an existing folder is no error.
    QDir().mkpath(path);
    return path;
}

} // namespace

QString Paths::documents()
{
    return current()->documentsDirectory();
}

QString Paths::temporary()
{
    return current()->temporaryDirectory();
}

QString Paths::shared()
{
    return current()->sharedDirectory();
}

void Paths::install(std::shared_ptr<Paths> paths)
{
    QMutexLocker locker(&pathsMutex);
    installedPaths = std::move(paths);
}

QString StandardPaths::documentsDirectory() const
{
    // A new account (or a machine without a desktop) may have no documents folder yet; the database and
    // everything else the program keeps there would fail to open without it.
    return createdFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString StandardPaths::temporaryDirectory() const
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString StandardPaths::sharedDirectory() const
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                               .filePath(QStringLiteral("shared"));
    // Made through PrivateFiles instead of createdFolder, since this folder must belong to the
    // user alone.
    PrivateFiles::makeFolder(folder);
    return folder;
}

FolderPaths::FolderPaths(QString root)
    : _root(std::move(root))
{
}

QString FolderPaths::documentsDirectory() const
{
    // With the root "/t" this gives "/t/Documents".
    return createdFolder(QDir(_root).filePath(QStringLiteral("Documents")));
}

QString FolderPaths::temporaryDirectory() const
{
    return createdFolder(QDir(_root).filePath(QStringLiteral("tmp")));
}

QString FolderPaths::sharedDirectory() const
{
    const QString folder = QDir(_root).filePath(QStringLiteral("shared"));
    PrivateFiles::makeFolder(folder);
    return folder;
}

PathsRootScope::PathsRootScope(const QString& root)
{
    Paths::install(std::make_shared<FolderPaths>(root));
}

PathsRootScope::~PathsRootScope()
{
    // Puts back the standard locations, not whatever was installed before, so scopes must not be
    // nested: leaving the inner one ends the outer one's effect too.
    Paths::install(nullptr);
}

} // namespace ledrovo
