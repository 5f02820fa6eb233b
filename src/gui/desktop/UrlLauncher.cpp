#include "gui/desktop/UrlLauncher.h"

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
    if (isWebScheme(scheme))
        co_return co_await hasWebBrowser();
    co_return co_await hasSchemeHandler(scheme);
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        co_return false;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    co_return QDesktopServices::openUrl(url);
#else
    // Started here rather than through QDesktopServices, which prints the whole link (and the message a
    // WhatsApp link carries) to the console when it finds no opener. The link is one argument, no shell.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const QString browser = qEnvironmentVariable("BROWSER").section(QLatin1Char(':'), 0, 0).trimmed();
    const QString program = !opener.isEmpty() ? opener : isWebScheme(url.scheme().toLower()) ? browser : QString();
    if (program.isEmpty())
        co_return false;
    co_return QProcess::startDetached(program, {url.toString(QUrl::FullyEncoded)});
#endif
}

QCoro::Task<bool> DesktopUrlLauncher::hasWebBrowser()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    co_return true;
#else
    if (!qEnvironmentVariable("BROWSER").trimmed().isEmpty())
        co_return true;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        co_return false;
    if (!QStandardPaths::findExecutable(QStringLiteral("x-www-browser")).isEmpty())
        co_return true;
    co_return co_await hasSchemeHandler(QStringLiteral("https"));
#endif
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
    if (!url.isValid() || !_launchSucceeds)
        co_return false;
    _launchedUrls.append(url);
    co_return true;
}

} // namespace ledrovo

void UrlLauncherPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar)
{
    ledrovo::fromRegistrarRef(registrar).publish(std::make_unique<ledrovo::DesktopUrlLauncher>());
}
