/*
 * Shows text and files in a window-modal dialog from which the user copies the text, saves copies
 * of the files or opens their folders. Both public calls pack their arguments into one
 * ShareRequest, build the dialog from it and suspend until that dialog has finished, so awaiting
 * them means waiting for the user to close it. Saving a copy runs as a separate detached coroutine
 * that can outlast the dialog, which is why it holds guarded pointers. A second implementation
 * opens nothing and appends each request to a list.
 */
#include "gui/desktop/Share.h"

#include "platform/services/DetachedTask.h"
#include "platform/text/BidiText.h"

#include <QApplication>
#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace ledrovo
{

namespace
{

// Asks for a target, copies the file on a worker thread and reports the outcome in the status
// label. The parameters are taken by value because the coroutine outlives the click that started
// it, and the QPointers turn null if the share dialog is destroyed meanwhile.
QCoro::Task<> saveCopy(QPointer<QDialog> shareDialog, QString sourcePath, QPointer<QLabel> statusLabel)
{
    QPointer<QFileDialog> saveDialog = new QFileDialog(shareDialog);
    saveDialog->setObjectName(QStringLiteral("shareSaveFileDialog"));
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    // Suggests the source's own name without its folder: "/tmp/day.pdf" offers "day.pdf".
    saveDialog->selectFile(QFileInfo(sourcePath).fileName());
    saveDialog->open();
    const int result = co_await qCoro(saveDialog.data(), &QFileDialog::finished);
    // The file dialog is a child of the share dialog and is destroyed with it, so it may be gone
    // on resumption.
    if (!saveDialog)
        co_return;
    // Deletion waits for the event loop, so selectedFiles() can still be read below as long as
    // nothing suspends in between.
    saveDialog->deleteLater();
    if (result != QDialog::Accepted || saveDialog->selectedFiles().isEmpty())
        co_return;
    const QString targetPath = saveDialog->selectedFiles().constFirst();
    // Captures copies of the paths and touches no widget, since it runs outside the UI thread.
    const auto copying = [sourcePath, targetPath] {
        if (QFileInfo::exists(targetPath) && !QFile::remove(targetPath))
            return false;
        return QFile::copy(sourcePath, targetPath);
    };
    const bool isCopied = co_await QtConcurrent::run(copying);
    // The share dialog may have been closed and deleted during the copy; the result then goes
    // unreported.
    if (statusLabel)
        statusLabel->setText(isCopied ? QStringLiteral("تم حفظ الملف: ")
                                     + BidiText::leftToRight(QFileInfo(targetPath).fileName())
                                      : QStringLiteral("فشل في حفظ الملف: ") + BidiText::leftToRight(targetPath));
}

// Returns the dialog unshown. The notice, the text and the file rows appear when the request has
// them, while the status line and the close button are there for every request.
QDialog* buildShareDialog(QWidget* parentWindow, const ShareRequest& request)
{
    auto* dialog = new QDialog(parentWindow);
    dialog->setObjectName(QStringLiteral("shareDialog"));
    dialog->setWindowTitle(request.subject.isEmpty() ? QStringLiteral("مشاركة") : request.subject);
    dialog->setMinimumWidth(420);
    auto* layout = new QVBoxLayout(dialog);

    // Created before the buttons because their handlers capture it, but added to the layout below
    // the file rows.
    auto* statusLabel = new QLabel(dialog);
    statusLabel->setObjectName(QStringLiteral("shareStatusLabel"));

    if (!request.notice.isEmpty()) {
        auto* noticeLabel = new QLabel(request.notice, dialog);
        noticeLabel->setObjectName(QStringLiteral("shareNoticeLabel"));
        noticeLabel->setWordWrap(true);
        layout->addWidget(noticeLabel);
    }

    if (!request.text.isEmpty()) {
        auto* textEdit = new QPlainTextEdit(request.text, dialog);
        textEdit->setObjectName(QStringLiteral("shareTextEdit"));
        textEdit->setReadOnly(true);
        layout->addWidget(textEdit);
        auto* copyButton = new QPushButton(QStringLiteral("نسخ النص"), dialog);
        copyButton->setObjectName(QStringLiteral("shareCopyTextButton"));
        // The text is copied into the handler, so a later click does not depend on the request
        // reference.
        QObject::connect(copyButton, &QPushButton::clicked, dialog, [text = request.text, statusLabel] {
            QApplication::clipboard()->setText(text);
            statusLabel->setText(QStringLiteral("تم نسخ النص"));
        });
        layout->addWidget(copyButton);
    }

    for (const QString& filePath : request.filePaths) {
        const QFileInfo file(filePath);
        // A file name reads left to right, its extension at its end, on a line of the dialog's direction.
        auto* fileLabel = new QLabel(BidiText::rightToLeftLine(BidiText::leftToRight(file.fileName())), dialog);
        fileLabel->setObjectName(QStringLiteral("shareFileLabel"));
        layout->addWidget(fileLabel);
        auto* saveButton = new QPushButton(QStringLiteral("حفظ نسخة…"), dialog);
        saveButton->setObjectName(QStringLiteral("shareSaveCopyButton"));
        // The raw pointers become QPointers on entering saveCopy, and the task is detached because
        // a click handler cannot await it.
        QObject::connect(saveButton, &QPushButton::clicked, dialog, [dialog, filePath, statusLabel] {
            startDetached(saveCopy(dialog, filePath, statusLabel), QStringLiteral("Share::saveCopy"));
        });
        auto* folderButton = new QPushButton(QStringLiteral("فتح المجلد"), dialog);
        folderButton->setObjectName(QStringLiteral("shareOpenFolderButton"));
        QObject::connect(folderButton, &QPushButton::clicked, dialog, [folder = file.absolutePath()] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        });
        auto* fileButtons = new QHBoxLayout;
        fileButtons->addWidget(saveButton);
        fileButtons->addWidget(folderButton);
        layout->addLayout(fileButtons);
    }

    layout->addWidget(statusLabel);
    auto* buttons = new QDialogButtonBox(dialog);
    auto* closeButton = buttons->addButton(QStringLiteral("إغلاق"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("shareCloseButton"));
    closeButton->setProperty("variant", QStringLiteral("text"));
    // Reject emits finished, the signal _share waits for.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace

DialogShare::DialogShare(QWidget* parentWindow, QObject* parent)
    : Share(parent)
    , _parentWindow(parentWindow)
{
}

QCoro::Task<> DialogShare::shareText(QString text, QString subject, QString notice)
{
    ShareRequest request {
        .text = std::move(text), .subject = std::move(subject), .filePaths = {}, .notice = std::move(notice)};
    co_await _share(std::move(request));
}

QCoro::Task<> DialogShare::shareFiles(QStringList filePaths, QString text, QString subject)
{
    ShareRequest request {.text = std::move(text), .subject = std::move(subject), .filePaths = std::move(filePaths)};
    co_await _share(std::move(request));
}

QCoro::Task<> DialogShare::_share(ShareRequest request)
{
    // Chosen anew for each share, as the given window may have been destroyed since; without an
    // active window either, the dialog has no parent.
    QWidget* parentWindow = _parentWindow ? _parentWindow.data() : QApplication::activeWindow();
    // Deleted by hand after it finished: with WA_DeleteOnClose the dialog would be gone before the queued
    // resumption of this coroutine is delivered, and the coroutine would never resume.
    QPointer<QDialog> dialog = buildShareDialog(parentWindow, request);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    // Null when the parent window was destroyed and took the dialog with it.
    if (dialog)
        dialog->deleteLater();
}

QCoro::Task<> RecordingShare::shareText(QString text, QString subject, QString notice)
{
    _requests.append(ShareRequest {
        .text = std::move(text), .subject = std::move(subject), .filePaths = {}, .notice = std::move(notice)});
    // Makes the function a coroutine, although it has nothing to wait for.
    co_return;
}

QCoro::Task<> RecordingShare::shareFiles(QStringList filePaths, QString text, QString subject)
{
    _requests.append(
        ShareRequest {.text = std::move(text), .subject = std::move(subject), .filePaths = std::move(filePaths)});
    co_return;
}

} // namespace ledrovo

void SharePluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar)
{
    // Published without a parent window, so its dialogs open over whichever window is active at
    // the time.
    ledrovo::fromRegistrarRef(registrar).publish(std::make_unique<ledrovo::DialogShare>());
}
