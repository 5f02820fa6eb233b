#include "documents/DocumentFiles.h"

#include "gui/desktop/Share.h"
#include "gui/desktop/UrlLauncher.h"
#include "platform/services/FileException.h"
#include "platform/services/PluginRegistry.h"
#include "platform/services/PrivateFiles.h"
#include "platform/services/WorkerTask.h"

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

} // namespace

QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    QString safe;
    safe.reserve(name.size());
    for (const QChar character : name)
        safe += character.unicode() < 0x20 || character.unicode() == 0x7f || refused.contains(character)
            ? QLatin1Char('_')
            : character;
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
