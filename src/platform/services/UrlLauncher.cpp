#include "platform/services/UrlLauncher.h"

#include <QCoro/QCoroProcess>
#include <QDesktopServices>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace ledrovo
{

namespace
{
bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}
} // namespace

QCoro::Task<bool> DesktopUrlLauncher::canLaunch(QUrl url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        co_return false;
    const QString scheme = url.scheme().toLower();
    // A desktop always has a browser for web links; other schemes need an application of their own.
    if (isWebScheme(scheme))
        co_return true;
    co_return co_await hasSchemeHandler(scheme);
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        co_return false;
    co_return QDesktopServices::openUrl(url);
}

QCoro::Task<bool> DesktopUrlLauncher::hasSchemeHandler(QString scheme)
{
#if defined(Q_OS_WIN)
    // A scheme is launchable when it is registered as a URL protocol for the user or the machine.
    const QSettings classes(QStringLiteral("HKEY_CLASSES_ROOT\\") + scheme, QSettings::NativeFormat);
    co_return classes.contains(QStringLiteral("URL Protocol"));
#elif defined(Q_OS_MACOS)
    Q_UNUSED(scheme);
    co_return true;
#else
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        co_return false;
    // QUrl only accepts schemes of letters, digits, "+", "-" and ".", and the scheme goes in as one
    // argument without a shell, so it cannot change the command.
    const QStringList arguments {
        QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme};
    QProcess process;
    process.start(xdgMime, arguments);
    const bool hasFinished = co_await qCoro(process).waitForFinished();
    if (!hasFinished) {
        process.kill();
        co_return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return false;
    co_return !QString::fromUtf8(process.readAllStandardOutput()).trimmed().isEmpty();
#endif
}

RecordingUrlLauncher::RecordingUrlLauncher(QSet<QString> launchableSchemes, QObject* parent)
    : UrlLauncher(parent)
    , _launchableSchemes(std::move(launchableSchemes))
{
}

QCoro::Task<bool> RecordingUrlLauncher::canLaunch(QUrl url)
{
    _checkedUrls.append(url);
    co_return url.isValid() && _launchableSchemes.contains(url.scheme().toLower());
}

QCoro::Task<bool> RecordingUrlLauncher::launch(QUrl url)
{
    if (!url.isValid())
        co_return false;
    _launchedUrls.append(url);
    co_return true;
}

} // namespace ledrovo

void UrlLauncherPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar)
{
    ledrovo::fromRegistrarRef(registrar).publish(std::make_unique<ledrovo::DesktopUrlLauncher>());
}
