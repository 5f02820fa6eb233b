#pragma once

// Lets the user pick a file (for now: an image, e.g. the company logo). The real implementation opens
// a non-blocking QFileDialog; the recording one answers from a queue. UI thread only.

#include "platform/services/PluginRegistry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <optional>

namespace ledrovo
{

enum class ImageSource
{
    gallery,
    camera,
};

class FilePicker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The picked file's path, or nothing when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> pickImage(ImageSource source) = 0;
};

class DialogFilePicker : public FilePicker
{
    Q_OBJECT

public:
    // The dialogs open over the parent window (the active window when none is given).
    explicit DialogFilePicker(QWidget* parentWindow = nullptr, QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> pickImage(ImageSource source) override;

private:
    QPointer<QWidget> _parentWindow;
};

class RecordingFilePicker : public FilePicker
{
    Q_OBJECT

public:
    using FilePicker::FilePicker;

    QCoro::Task<std::optional<QString>> pickImage(ImageSource source) override;

    // The answers of the next picks, in order; an empty queue answers "cancelled".
    void queueAnswer(std::optional<QString> path) { _answers.push_back(std::move(path)); }
    const QList<ImageSource>& requests() const { return _requests; }

private:
    std::deque<std::optional<QString>> _answers;
    QList<ImageSource> _requests;
};

} // namespace ledrovo

extern "C" {
void FileSelectorPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar);
}
