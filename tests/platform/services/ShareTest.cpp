/*
 * Shares text and files through a dialog and checks what the dialog shows, what its buttons do and
 * when the share call finishes. Each dialog test starts the share as a coroutine, finds the open
 * dialog by its object name, works its child widgets and then closes it. The coroutine sets a flag
 * after the await, which shows that sharing lasts as long as the dialog is open. The recording
 * variant finishes without a dialog and is checked by its list of requests.
 */
#include "platform/services/Share.h"

#include "OpenDialogs.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

QDialog* openShareDialog()
{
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
    // The task is kept in a variable while the dialog is open. Waiting for it here would block,
    // since it ends when the dialog is closed further down.
    auto sharing = shareAndNote();

    QDialog* dialog = openShareDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("فاتورة INV-1"));
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(QStringLiteral("shareTextEdit"))->toPlainText(),
              QStringLiteral("فاتورة رقم INV-1\nالمبلغ: 100.00 SDG"));
    // Saving a copy makes sense for files, so a share of plain text has no such button.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("shareSaveCopyButton")), nullptr);

    dialog->findChild<QPushButton*>(QStringLiteral("shareCopyTextButton"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("فاتورة رقم INV-1\nالمبلغ: 100.00 SDG"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("shareStatusLabel"))->text(), QStringLiteral("تم نسخ النص"));
    // Copying is not an end to sharing: the dialog stays open and the caller is still suspended.
    EXPECT_FALSE(isFinished);

    dialog->findChild<QPushButton*>(QStringLiteral("shareCloseButton"))->click();
    // The coroutine may resume on a later turn of the event loop, so the flag is waited for and
    // not read right after the click.
    EXPECT_TRUE(testsupport::waitUntil([&isFinished] { return isFinished; }));
}

TEST(DialogShare, offersEachFile)
{
    QWidget parentWindow;
    DialogShare share(&parentWindow);
    bool isFinished = false;
    // The coroutine captures the list by reference, so it is declared outside and outlives the
    // share.
    const QStringList files {QStringLiteral("/tmp/فاتورة_INV-1.pdf")};
    // Named, so that the coroutine's captures outlive the statement that starts it.
    auto shareAndNote = [&]() -> QCoro::Task<> {
        co_await share.shareFiles(files);
        isFinished = true;
    };
    auto sharing = shareAndNote();

    QDialog* dialog = openShareDialog();
    ASSERT_NE(dialog, nullptr);
    // The label shows the file name without its folder. The test does not create the file, so the
    // dialog has to open for a path that may not exist.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("shareFileLabel"))->text(), QStringLiteral("فاتورة_INV-1.pdf"));
    EXPECT_NE(dialog->findChild<QPushButton*>(QStringLiteral("shareSaveCopyButton")), nullptr);
    EXPECT_NE(dialog->findChild<QPushButton*>(QStringLiteral("shareOpenFolderButton")), nullptr);
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(QStringLiteral("shareTextEdit")), nullptr);

    // Rejecting the dialog ends the share as the close button does in the text test.
    dialog->reject();
    EXPECT_TRUE(testsupport::waitUntil([&isFinished] { return isFinished; }));
}

TEST(RecordingShare, keepsTheRequests)
{
    RecordingShare share;
    testsupport::waitForTask(share.shareText(QStringLiteral("text"), QStringLiteral("subject")));
    testsupport::waitForTask(share.shareFiles({QStringLiteral("/tmp/a.xlsx")}));

    // The fields are text, subject and files in that order. A text request leaves the files empty
    // and a file request leaves the other two empty.
    EXPECT_EQ(share.requests(),
              (QList<ShareRequest> {{QStringLiteral("text"), QStringLiteral("subject"), {}},
                                    {{}, {}, {QStringLiteral("/tmp/a.xlsx")}}}));
}

} // namespace
