#include "gui/desktop/FilePicker.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QStandardPaths>

namespace ledrovo
{

DialogFilePicker::DialogFilePicker(QWidget* parentWindow, QObject* parent)
    : FilePicker(parent)
    , _parentWindow(parentWindow)
{
}

QCoro::Task<std::optional<QString>> DialogFilePicker::pickImage(ImageSource source)
{
    // A desktop has no camera roll: both sources pick an image file, the camera one starting in Pictures
    // where desktop cameras save.
    QWidget* parentWindow = _parentWindow ? _parentWindow.data() : QApplication::activeWindow();
    // Deleted by hand after the answer: with WA_DeleteOnClose the dialog would be gone before the queued
    // resumption of this coroutine is delivered, and the coroutine would never resume.
    QPointer<QFileDialog> dialog = new QFileDialog(parentWindow);
    dialog->setObjectName(QStringLiteral("imagePickerFileDialog"));
    dialog->setWindowTitle(source == ImageSource::camera ? QStringLiteral("اختيار صورة من الكاميرا")
                                                         : QStringLiteral("اختيار صورة"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("الصور (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    dialog->deleteLater();
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<std::optional<QString>> RecordingFilePicker::pickImage(ImageSource source)
{
    _requests.append(source);
    if (_answers.empty())
        co_return std::nullopt;
    std::optional<QString> answer = std::move(_answers.front());
    _answers.pop_front();
    co_return answer;
}

} // namespace ledrovo

void FileSelectorPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar)
{
    ledrovo::fromRegistrarRef(registrar).publish(std::make_unique<ledrovo::DialogFilePicker>());
}
