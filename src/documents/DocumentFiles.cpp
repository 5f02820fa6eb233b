#include "documents/DocumentFiles.h"

#include "gui/desktop/Share.h"
#include "gui/desktop/UrlLauncher.h"
#include "platform/services/FileException.h"
#include "platform/services/PluginRegistry.h"
#include "platform/services/PrivateFiles.h"
#include "platform/services/WorkerTask.h"
#include "platform/text/BidiText.h"
#include "platform/text/UserText.h"

#include <QTextBoundaryFinder>

#include <stdexcept>

namespace ledrovo::DocumentFiles
{

namespace
{

PluginRegistry& registry()
{
    PluginRegistry* current = PluginRegistry::current();
    if (!current)
        throw std::runtime_error("The platform services are not registered");
    return *current;
}

// The name cut at the end of its stem, between two characters as the reader sees them, until its UTF-8 form fits
// the file systems' limit; its extension stays.
QString withinNameLength(const QString& name)
{
    if (name.toUtf8().size() <= maximumNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && name.size() - dot <= 16;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    const QString stem = hasExtension ? name.left(dot) : name;
    const qsizetype room = maximumNameBytes - extension.toUtf8().size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, stem);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype start = 0, end = graphemes.toNextBoundary(); end >= 0;
         start = end, end = graphemes.toNextBoundary()) {
        bytes += QStringView(stem).mid(start, end - start).toUtf8().size();
        if (bytes > room)
            break;
        kept = end;
    }
    QString shortened = stem.left(kept);
    while (shortened.endsWith(QLatin1Char('.')) || shortened.endsWith(QLatin1Char(' ')))
        shortened.chop(1);
    return shortened + extension;
}

} // namespace

QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    const QString line = UserText::oneLine(name);
    QString safe;
    safe.reserve(line.size());
    for (const QChar character : line) {
        // A mark that turns the name around ("fdp.exe" read backwards) is no part of any name.
        if (BidiText::isDirectionControl(character))
            continue;
        safe += refused.contains(character) ? QLatin1Char('_') : character;
    }
    safe = withinNameLength(safe);
    while (!safe.isEmpty() && (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' '))))
        safe.chop(1);
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QStringLiteral("_");
    return safe;
}

QCoro::Task<QString> writeFile(QString directory, QString fileName, QByteArray bytes)
{
    const QString path = directory + QLatin1Char('/') + safeFileName(fileName);
    auto writing = [directory, path, bytes] {
        if (!PrivateFiles::makeFolder(directory))
            throw FileException(FileException::Operation::CreateFolder, directory, {});
        // An existing file is replaced only once every byte is written; a new one is the user's alone.
        QString reason;
        if (!PrivateFiles::writeFile(path, bytes, &reason))
            throw FileException(FileException::Operation::WriteFile, path, reason);
        return path;
    };
    const QString written = co_await runInWorker(std::move(writing));
    co_return written;
}

Share& share()
{
    return registry().require<Share>(QString::fromUtf8(PluginNames::share));
}

UrlLauncher& urlLauncher()
{
    return registry().require<UrlLauncher>(QString::fromUtf8(PluginNames::urlLauncher));
}

} // namespace ledrovo::DocumentFiles
