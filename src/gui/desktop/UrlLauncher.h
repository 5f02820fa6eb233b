#pragma once

// Opens links in the system's handler after asking whether one exists for the link's scheme.
// The real implementation goes through QDesktopServices; the recording one keeps what was asked.
// UI thread only.

#include "platform/services/PluginRegistry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

namespace ledrovo
{

class UrlLauncher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;
    // False when the link is invalid or the system could not open it.
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

class DesktopUrlLauncher : public UrlLauncher
{
    Q_OBJECT

public:
    using UrlLauncher::UrlLauncher;

    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url) override;

protected:
    // Whether the desktop has an application registered for the scheme (e.g. "whatsapp").
    virtual QCoro::Task<bool> hasSchemeHandler(QString scheme);
    // Whether web links have a browser to go to. Windows and macOS always have one; a Linux desktop may not.
    virtual QCoro::Task<bool> hasWebBrowser();
};

class RecordingUrlLauncher : public UrlLauncher
{
    Q_OBJECT

public:
    explicit RecordingUrlLauncher(QSet<QString> launchableSchemes = {QStringLiteral("https"), QStringLiteral("http")},
                                  QObject* parent = nullptr);

    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url) override;

    const QList<QUrl>& checkedUrls() const { return _checkedUrls; }
    const QList<QUrl>& launchedUrls() const { return _launchedUrls; }
    // A desktop that claims a handler and then fails to start it.
    void setLaunchSucceeds(bool succeeds) { _launchSucceeds = succeeds; }

private:
    bool _launchSucceeds = true;
    QSet<QString> _launchableSchemes;
    QList<QUrl> _checkedUrls;
    QList<QUrl> _launchedUrls;
};

} // namespace ledrovo

extern "C" {
void UrlLauncherPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar);
}
