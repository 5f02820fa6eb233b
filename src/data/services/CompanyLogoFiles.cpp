#include "data/services/CompanyLogoFiles.h"

#include "data/services/CompanyProfile.h"
#include "platform/services/AppLogger.h"
#include "platform/services/FileException.h"
#include "platform/services/PrivateFiles.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace ledrovo
{

namespace
{

// A failed deletion is logged and otherwise ignored: a stray file costs nothing the user sees. Runs on a worker.
void deleteFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        QFile file(path);
        if (!file.remove())
            AppLogger::e(QStringLiteral("Error deleting old logo"), file.errorString());
    }
}

struct CopyOutcome
{
    QString copy;
    std::optional<FileException> failure;
};

// Runs on a worker: the copy, then (only once it is whole) the copies it replaces.
CopyOutcome writeIntoLogos(const QByteArray& png, const QStringList& replacedCopies)
{
    const QString folder = CompanyLogo::folder();
    if (!PrivateFiles::makeFolder(folder))
        return {{}, FileException(FileException::Operation::CreateFolder, folder, {})};
    const QString copy = QDir(folder).filePath(CompanyLogo::newFileName());
    QFile file(copy);
    // The user's alone from the start.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)
        || file.write(png) != png.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        return {{}, FileException(FileException::Operation::WriteFile, copy, reason)};
    }
    file.close();
    deleteFiles(replacedCopies);
    return {copy, std::nullopt};
}

} // namespace

CompanyLogoFiles::CompanyLogoFiles(std::optional<QString> storedLogoPath)
    : _storedLogoPath(std::move(storedLogoPath))
{
}

CompanyLogoFiles::~CompanyLogoFiles()
{
    // Copies picked but never saved belong to nobody; they go on a worker, the edit is over.
    if (!_unsavedCopies.isEmpty())
        static_cast<void>(QtConcurrent::run(&deleteFiles, _unsavedCopies));
}

void CompanyLogoFiles::setStoredLogoPath(std::optional<QString> path)
{
    _storedLogoPath = std::move(path);
}

QCoro::Task<QString> CompanyLogoFiles::import(QByteArray png)
{
    // An earlier copy nobody saved is replaced; the stored logo stays until the save.
    const QStringList replaced = _unsavedCopies;
    const CopyOutcome outcome = co_await QtConcurrent::run(&writeIntoLogos, png, replaced);
    if (outcome.failure)
        throw *outcome.failure;
    _unsavedCopies = {outcome.copy};
    co_return outcome.copy;
}

QCoro::Task<> CompanyLogoFiles::saved(std::optional<QString> savedLogoPath)
{
    QStringList obsolete;
    const bool pickedNewLogo = savedLogoPath && _unsavedCopies.contains(*savedLogoPath);
    if (pickedNewLogo && _storedLogoPath && *_storedLogoPath != *savedLogoPath)
        obsolete.append(*_storedLogoPath);
    for (const QString& copy : std::as_const(_unsavedCopies)) {
        if (copy != savedLogoPath)
            obsolete.append(copy);
    }
    _unsavedCopies.clear();
    _storedLogoPath = savedLogoPath;
    co_await QtConcurrent::run(&deleteFiles, obsolete);
}

} // namespace ledrovo
