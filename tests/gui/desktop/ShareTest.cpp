/*
 * Drives the share dialog the way a user does and checks what the waiting caller sees. Each dialog
 * test starts a share inside a coroutine, finds the opened dialog by its object name, works its
 * buttons and then closes it. The share stays suspended while the dialog is open, so the flag set
 * after `co_await` tells the moment it ends. That flag is a local captured by reference, so a test
 * closes the dialog and waits for the flag before it returns. The last test needs no dialog: it
 * reads back the requests a recording share has kept.
 */
#include "gui/desktop/Share.h"

#include "OpenDialogs.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

QDialog* openShareDialog()
{
    // Null when no such dialog becomes visible before the wait ends, so callers assert the pointer
    // before they use it.
    return waitForOpenDialog<QDialog>(QStringLiteral("shareDialog"));
}

TEST(DialogShare, showsTheTextLetsTheUserCopyItAndFinishesWhenClosed)
{
    QWidget parentWindow;
    DialogShare share(&parentWindow);
    bool isFinished = false;
    // Named, so that the coroutine's captures outlive the statement that starts it.
    auto shareAndNote = [&]() -> QCoro::Task<> {
        co_await share.shareText(QStringLiteral("فاتورة رقم INV-1\nالمبلغ: 100.00 SDG"),
                                 QStringLiteral("فاتورة INV-1"));
        isFinished = true;
    };
    // A QCoro task starts eagerly: this call runs into `shareText` up to its first suspension and
    // then returns here. The rest resumes from the event loop, so the test body can work the
    // dialog in between.
    auto sharing = shareAndNote();

    QDialog* dialog = openShareDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("فاتورة INV-1"));
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(QStringLiteral("shareTextEdit"))->toPlainText(),
              QStringLiteral("فاتورة رقم INV-1\nالمبلغ: 100.00 SDG"));
    // A text share has no file behind it, so there must be no button to save one.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("shareSaveCopyButton")), nullptr);

    // `click()` runs the connected slots before it returns, so the clipboard and the status can be
    // read without waiting.
    dialog->findChild<QPushButton*>(QStringLiteral("shareCopyTextButton"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("فاتورة رقم INV-1\nالمبلغ: 100.00 SDG"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("shareStatusLabel"))->text(), QStringLiteral("تم نسخ النص"));
    // Copying must not end the share; only closing does, two lines further on.
    EXPECT_FALSE(isFinished);

    dialog->findChild<QPushButton*>(QStringLiteral("shareCloseButton"))->click();
    EXPECT_TRUE(testsupport::waitUntil([&isFinished] { return isFinished; }));
}

TEST(DialogShare, offersEachFile)
{
    QWidget parentWindow;
    DialogShare share(&parentWindow);
    bool isFinished = false;
    const QStringList files {QStringLiteral("/tmp/فاتورة_INV-1.pdf")};
    // Named, so that the coroutine's captures outlive the statement that starts it.
    auto shareAndNote = [&]() -> QCoro::Task<> {
        co_await share.shareFiles(files);
        isFinished = true;
    };
    auto sharing = shareAndNote();

    QDialog* dialog = openShareDialog();
    ASSERT_NE(dialog, nullptr);
    // The name reads left to right, its extension at its end, on a right-to-left line of the dialog.
    const QString fileLine = dialog->findChild<QLabel*>(QStringLiteral("shareFileLabel"))->text();
    // The folder is dropped from the path. U+200F makes the line right-to-left, while U+2066 and
    // U+2069 isolate the name as a left-to-right run, so that ".pdf" stays at its end.
    EXPECT_EQ(fileLine, QStringLiteral("\u200F\u2066فاتورة_INV-1.pdf\u2069"));
    EXPECT_TRUE(fileLine.isRightToLeft());
    EXPECT_NE(dialog->findChild<QPushButton*>(QStringLiteral("shareSaveCopyButton")), nullptr);
    EXPECT_NE(dialog->findChild<QPushButton*>(QStringLiteral("shareOpenFolderButton")), nullptr);
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(QStringLiteral("shareTextEdit")), nullptr);

    // Rejecting the dialog, as Escape does, must finish the share just like the close button.
    dialog->reject();
    EXPECT_TRUE(testsupport::waitUntil([&isFinished] { return isFinished; }));
}

// Reads the file, or nothing when it cannot be opened.
QByteArray contentsOf(const QString& path)
{
    // An empty file gives the same empty array, so it is the comparison with known, non-empty
    // bytes that proves a file was written.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& contents)
{
    // The assertion leaves only this helper, not the test that called it. The file is closed when
    // `file` goes out of scope, so the bytes are on disk before the copy starts.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The copy runs off the window's thread and the dialog tells where it went.
TEST(DialogShare, savesACopyWhereTheUserPoints)
{
    testsupport::TemporaryFolder folder;
    const QString invoice = folder.filePath(QStringLiteral("فاتورة_INV-1.pdf"));
    writeFile(invoice, "%PDF invoice");
    const QString target = folder.filePath(QStringLiteral("نسخة.pdf"));
    QWidget parentWindow;
    DialogShare share(&parentWindow);
    bool isFinished = false;
    const QStringList files {invoice};
    // Named, so that the coroutine's captures outlive the statement that starts it.
    auto shareAndNote = [&]() -> QCoro::Task<> {
        co_await share.shareFiles(files);
        isFinished = true;
    };
    auto sharing = shareAndNote();

    QDialog* dialog = openShareDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("shareSaveCopyButton"))->click();
    QFileDialog* saveDialog = waitForOpenDialog<QFileDialog>(QStringLiteral("shareSaveFileDialog"));
    ASSERT_NE(saveDialog, nullptr);
    EXPECT_EQ(saveDialog->acceptMode(), QFileDialog::AcceptSave);
    saveDialog->setDirectory(folder.path());
    saveDialog->selectFile(target);
    // `accept` is protected in `QFileDialog`, so it is invoked through the public
    // `QDialog::accept`; the call is virtual and still runs the file dialog's own version.
    QMetaObject::invokeMethod(saveDialog, &QDialog::accept);

    auto* statusLabel = dialog->findChild<QLabel*>(QStringLiteral("shareStatusLabel"));
    // The label is empty until the copy has ended, so its first text is the signal that the target
    // may be read.
    ASSERT_TRUE(testsupport::waitUntil([statusLabel] { return !statusLabel->text().isEmpty(); }));
    EXPECT_EQ(statusLabel->text(), QStringLiteral("تم حفظ الملف: \u2066نسخة.pdf\u2069"));
    EXPECT_EQ(contentsOf(target), QByteArray("%PDF invoice"));
    // The source must keep its contents: this is a copy, not a move.
    EXPECT_EQ(contentsOf(invoice), QByteArray("%PDF invoice"));

    dialog->reject();
    EXPECT_TRUE(testsupport::waitUntil([&isFinished] { return isFinished; }));
}

TEST(RecordingShare, keepsTheRequests)
{
    RecordingShare share;
    testsupport::waitForTask(share.shareText(QStringLiteral("text"), QStringLiteral("subject")));
    testsupport::waitForTask(share.shareFiles({QStringLiteral("/tmp/a.xlsx")}));

    // The requests come in call order, and the fields a call does not use stay empty: no files for
    // the text share, no text or subject for the file share.
    EXPECT_EQ(share.requests(),
              (QList<ShareRequest> {{QStringLiteral("text"), QStringLiteral("subject"), {}},
                                    {{}, {}, {QStringLiteral("/tmp/a.xlsx")}}}));
}

} // namespace
