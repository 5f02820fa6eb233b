/*
 * Drives the PDF and share sheets through real widgets: a screen inside a shown window opens a
 * sheet, the test clicks a button found by its object name, and the outcome is read from the snack
 * bar, the disk, the share requests or the callbacks. Sheets and file work finish asynchronously,
 * so the tests poll with waitUntil or run a task to its end with waitForTask. Failures, and a
 * screen deleted midway, are reached by calling runAction directly, without a sheet.
 */
#include "documents/DocumentServicesFixture.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "presentation/widgets/documents/PdfActionsSheet.h"
#include "presentation/widgets/documents/ShareOptionsSheet.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ledrovo;
using testsupport::waitForTask;
using testsupport::waitUntil;

namespace
{

// A main window with its messenger and the screen that asks for the sheet.
class DocumentSheetsTest : public DocumentServicesFixture
{
protected:
    // The messenger and the screen are children of the window, which deletes them; the raw
    // pointers own nothing. The window has to be shown, because a child widget counts as visible
    // only when its ancestors are, and isSheetOpen relies on that.
    DocumentSheetsTest()
    {
        window.resize(800, 600);
        messenger = new SnackBarMessenger(&window);
        screen = new QWidget(&window);
        window.show();
    }

    // Polls, since the sheet may not be built yet when the test asks. Null when the wait ends
    // without a match.
    QPushButton* sheetButton(const char* objectName) const
    {
        QPushButton* button = nullptr;
        // The condition stores what it finds, so the last search result is still there after the
        // wait.
        waitUntil([&] { return (button = window.findChild<QPushButton*>(QString::fromUtf8(objectName))) != nullptr; });
        return button;
    }

    // Goes by visibility, not existence: a hidden sheet that is still in the object tree counts as
    // closed.
    bool isSheetOpen() const
    {
        const auto sheets = window.findChildren<BottomSheet*>();
        return std::any_of(sheets.begin(), sheets.end(), [](BottomSheet* sheet) { return sheet->isVisible(); });
    }

    QWidget window;
    SnackBarMessenger* messenger = nullptr;
    QWidget* screen = nullptr;
};

struct ActionCase
{
    const char* name;
    const char* buttonName;
    const char* message; // the snack bar text of the screen that asked, "" for none
    // True asks for exactly one share request, false for none.
    bool isShared;
    const char* folder; // where the file lands: "documents", "shared" or ""
};

class PdfActions : public DocumentSheetsTest, public ::testing::WithParamInterface<ActionCase>
{
};

TEST_P(PdfActions, closeTheSheetActAndReportOnTheScreen)
{
    const ActionCase& action = GetParam();
    PdfActionsSheet::show(screen, QStringLiteral("فاتورة_INV-1.pdf"), QByteArrayLiteral("%PDF-1.4"));
    QPushButton* button = sheetButton(action.buttonName);
    ASSERT_NE(button, nullptr);
    button->click();
    // The sheet has to go whatever the action's outcome, so this comes before the case-specific
    // checks.
    EXPECT_TRUE(waitUntil([this] { return !isSheetOpen(); }));

    const QString expectedMessage = QString::fromUtf8(action.message);
    if (!expectedMessage.isEmpty()) {
        EXPECT_TRUE(waitUntil([&] { return messenger->currentText() == expectedMessage; }))
            << messenger->currentText().toStdString();
    }
    // An empty folder name leaves the path empty, and the file check below is skipped.
    const QString folder = QString::fromUtf8(action.folder) == QLatin1String("documents") ? documentsFolder()
        : QString::fromUtf8(action.folder) == QLatin1String("shared")                     ? sharedFolder()
                                                                                          : QString();
    if (!folder.isEmpty()) {
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(folder + QStringLiteral("/فاتورة_INV-1.pdf")); }));
    }
    if (action.isShared) {
        EXPECT_TRUE(waitUntil([this] { return share().requests().size() == 1; }));
    } else {
        // An absence cannot be waited for. It is read here, after the waits for the message and
        // the file, when the action has had its time to act.
        EXPECT_TRUE(share().requests().isEmpty());
    }
    // Silence is checked last, once the share request has arrived; earlier it would hold simply
    // because nothing had happened yet.
    if (expectedMessage.isEmpty()) {
        EXPECT_FALSE(messenger->isShowingMessage());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    PdfActions,
    ::testing::Values(ActionCase {"share", "pdfShareButton", "", true, "shared"},
                      ActionCase {"save", "pdfSaveButton", "تم حفظ الملف: فاتورة_INV-1.pdf", false, "documents"},
                      ActionCase {"preview", "pdfPreviewButton", "معاينة PDF غير متاحة في هذا الإصدار", false, ""}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(DocumentSheetsTest, failedSaveIsReportedOnTheScreen)
{
    testsupport::TemporaryFolder root;
    // A plain file takes the name of the documents folder, so no folder can be made there and the
    // save has to fail.
    QFile blocker(root.filePath(QStringLiteral("Documents")));
    // Opening for writing is what creates the file on disk; nothing needs to be written into it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Declared after the temporary folder, so the redirection ends before the folder is removed.
    PathsRootScope blocked(root.path());

    waitForTask(PdfActionsSheet::runAction(
        screen, PdfActionsSheet::Action::save, QStringLiteral("a.pdf"), QByteArrayLiteral("%PDF")));
    // Just the opening words are compared; the reason that follows is left open.
    EXPECT_TRUE(messenger->currentText().startsWith(QStringLiteral("فشل في حفظ الملف: ")));
}

TEST_F(DocumentSheetsTest, failedShareIsReportedOnTheScreen)
{
    // With no current plugin registry the share cannot be carried out, which is the failure wanted
    // here.
    PluginRegistry::setCurrent(nullptr);
    waitForTask(PdfActionsSheet::runAction(
        screen, PdfActionsSheet::Action::share, QStringLiteral("a.pdf"), QByteArrayLiteral("%PDF")));
    EXPECT_TRUE(messenger->currentText().startsWith(QStringLiteral("خطأ: ")));
}

TEST_F(DocumentSheetsTest, closedScreenGetsNoMessageButTheFileIsSaved)
{
    QPointer<QWidget> closingScreen = new QWidget(&window);
    // A QCoro task starts running when it is called, so the save is under way before the delete
    // below. The task is kept to be awaited afterwards.
    QCoro::Task<> saving = PdfActionsSheet::runAction(
        closingScreen, PdfActionsSheet::Action::save, QStringLiteral("b.pdf"), QByteArrayLiteral("%PDF"));
    delete closingScreen; // while the file is being written
    waitForTask(std::move(saving));
    // Losing the screen costs the report, not the file. The messenger belongs to the window and is
    // still alive, so its silence means that no message was sent.
    EXPECT_TRUE(QFile::exists(documentsFolder() + QStringLiteral("/b.pdf")));
    EXPECT_FALSE(messenger->isShowingMessage());
}

struct ShareOptionCase
{
    const char* name;
    // nullopt is no number given; "" is a number given but empty. Both must read the same on the
    // sheet.
    std::optional<const char*> phone;
    const char* whatsAppSubtitle;
    const char* buttonName;
    // What the callback logs when the sheet is already closed.
    const char* calledBack;
};

class ShareOptions : public DocumentSheetsTest, public ::testing::WithParamInterface<ShareOptionCase>
{
};

TEST_P(ShareOptions, closeFirstThenCallTheChosenCallback)
{
    const ShareOptionCase& option = GetParam();
    QStringList calls;
    bool isClosed = false;
    // The coroutine reaches its captures through the lambda object, not through its own frame, so
    // the lambda is a named local that outlives the task. As a temporary it would be gone after
    // the first suspension.
    auto choose = [&]() -> QCoro::Task<> {
        // The callback notes whether the sheet is still visible at the moment it is called. Called
        // too early, it logs "other while open" and the final comparison fails.
        std::function<void()> onOther
            = [&] { calls << (isSheetOpen() ? QStringLiteral("other while open") : QStringLiteral("other")); };
        std::function<void()> onWhatsApp
            = [&] { calls << (isSheetOpen() ? QStringLiteral("whatsApp while open") : QStringLiteral("whatsApp")); };
        std::optional<QString> phone;
        if (option.phone)
            phone = QString::fromUtf8(*option.phone);
        co_await ShareOptionsSheet::show(screen, std::move(onOther), std::move(onWhatsApp), std::move(phone));
        isClosed = true;
    };
    // Runs as far as the first suspension, with the sheet asked for; the rest waits for the click.
    auto choosing = choose();

    // Once this button exists the sheet is built, so the subtitles below are looked up without
    // waiting.
    ASSERT_NE(sheetButton("shareWhatsAppButton"), nullptr);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("shareWhatsAppButtonSubtitle"))->text(),
              QString::fromUtf8(option.whatsAppSubtitle));
    // Opening with a Latin word, the line still reads, and lines up, right to left.
    const QString otherSubtitle = window.findChild<QLabel*>(QStringLiteral("shareOtherAppButtonSubtitle"))->text();
    EXPECT_TRUE(otherSubtitle.endsWith(QStringLiteral("SMS، بريد إلكتروني، وغيرها")));
    EXPECT_TRUE(otherSubtitle.isRightToLeft());
    sheetButton(option.buttonName)->click();
    EXPECT_TRUE(waitUntil([&] { return isClosed; }));
    // Comparing the whole list also rules out a second call or a call of the other callback.
    EXPECT_EQ(calls, QStringList {QString::fromUtf8(option.calledBack)});
}

// The subtitle names the number only if the text is a single one: "" and "0912345678 ext 12" both
// fall back to choosing a contact. The fallback changes the wording alone; the WhatsApp button
// still calls its callback.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ShareOptions,
    ::testing::Values(
        // The number reads left to right inside the sentence: a left-to-right isolate around it.
        ShareOptionCase {
            "whatsAppToANumber", "0912345678", "إرسال إلى \u20660912345678\u2069", "shareWhatsAppButton", "whatsApp"},
        ShareOptionCase {"whatsAppWithoutNumber", std::nullopt, "اختيار جهة اتصال", "shareWhatsAppButton", "whatsApp"},
        ShareOptionCase {"emptyNumberIsNone", "", "اختيار جهة اتصال", "shareOtherAppButton", "other"},
        ShareOptionCase {
            "notOneNumberIsNone", "0912345678 ext 12", "اختيار جهة اتصال", "shareWhatsAppButton", "whatsApp"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
