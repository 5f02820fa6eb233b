#pragma once

// Hands text or files to the user to pass on. A desktop has no system share sheet, so the real
// implementation opens a share dialog of ours: the text to copy, the files to save a copy of or to show
// in their folder. The recording one keeps the requests for tests. UI thread only.

#include "platform/services/PluginRegistry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ledrovo
{

struct ShareRequest
{
    QString text;
    QString subject;
    QStringList filePaths;
    // Why the text comes here, shown above it (e.g. the program that should have taken it could not be opened).
    QString notice {};

    bool operator==(const ShareRequest&) const = default;
};

class Share : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Each completes when the user has closed the share dialog.
    virtual QCoro::Task<> shareText(QString text, QString subject = {}, QString notice = {}) = 0;
    virtual QCoro::Task<> shareFiles(QStringList filePaths, QString text = {}, QString subject = {}) = 0;
};

class DialogShare : public Share
{
    Q_OBJECT

public:
    // The dialog opens over the parent window (the active window when none is given).
    explicit DialogShare(QWidget* parentWindow = nullptr, QObject* parent = nullptr);

    QCoro::Task<> shareText(QString text, QString subject = {}, QString notice = {}) override;
    QCoro::Task<> shareFiles(QStringList filePaths, QString text = {}, QString subject = {}) override;

private:
    QCoro::Task<> _share(ShareRequest request);

    QPointer<QWidget> _parentWindow;
};

class RecordingShare : public Share
{
    Q_OBJECT

public:
    using Share::Share;

    QCoro::Task<> shareText(QString text, QString subject = {}, QString notice = {}) override;
    QCoro::Task<> shareFiles(QStringList filePaths, QString text = {}, QString subject = {}) override;

    const QList<ShareRequest>& requests() const { return _requests; }

private:
    QList<ShareRequest> _requests;
};

} // namespace ledrovo

extern "C" {
void SharePluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar);
}
