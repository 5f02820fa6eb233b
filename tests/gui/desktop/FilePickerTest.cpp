/*
 * Tests two image pickers: one that shows a real file dialog, driven here from outside while its
 * coroutine is suspended, and one that answers from a queue. In both, an empty optional means that
 * the user cancelled.
 */
#include "gui/desktop/FilePicker.h"

#include "OpenDialogs.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileDialog>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// Finds the dialog by its object name, which must stay the same as the one the picker sets.
QFileDialog* openImageDialog()
{
    return waitForOpenDialog<QFileDialog>(QStringLiteral("imagePickerFileDialog"));
}

TEST(DialogFilePicker, givesThePickedImageOrNothingWhenCancelled)
{
    testsupport::TemporaryFolder folder;
    QFile image(folder.filePath(QStringLiteral("logo.png")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.close();
    QWidget parentWindow;
    DialogFilePicker picker(&parentWindow);

    // The outer optional tells whether the coroutine has finished, the inner one whether an image
    // was picked.
    std::optional<std::optional<QString>> picked;
    // Named, so that the coroutine's captures outlive the statement that starts it.
    auto pickFromGallery = [&]() -> QCoro::Task<> { picked = co_await picker.pickImage(ImageSource::gallery); };
    auto picking = pickFromGallery();
    QFileDialog* dialog = openImageDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(folder.path());
    dialog->selectFile(image.fileName());
    // Called through QDialog because QFileDialog makes accept protected; the virtual call still
    // reaches the file dialog's own version.
    QMetaObject::invokeMethod(dialog, &QDialog::accept);
    ASSERT_TRUE(testsupport::waitUntil([&picked] { return picked.has_value(); }));
    EXPECT_EQ(*picked, std::optional<QString>(image.fileName()));

    // Cleared so that the next wait cannot be satisfied by the first answer.
    picked.reset();
    auto pickFromCamera = [&]() -> QCoro::Task<> { picked = co_await picker.pickImage(ImageSource::camera); };
    auto cancelling = pickFromCamera();
    dialog = openImageDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    ASSERT_TRUE(testsupport::waitUntil([&picked] { return picked.has_value(); }));
    EXPECT_EQ(*picked, std::nullopt);
}

// One answer is queued for two requests, so the second comes back as cancelled; both sources are
// recorded in order.
TEST(RecordingFilePicker, answersFromItsQueueThenCancels)
{
    RecordingFilePicker picker;
    picker.queueAnswer(QStringLiteral("/tmp/logo.png"));

    EXPECT_EQ(testsupport::waitForTask(picker.pickImage(ImageSource::camera)),
              std::optional<QString>(QStringLiteral("/tmp/logo.png")));
    EXPECT_EQ(testsupport::waitForTask(picker.pickImage(ImageSource::gallery)), std::nullopt);
    EXPECT_EQ(picker.requests(), (QList<ImageSource> {ImageSource::camera, ImageSource::gallery}));
}

} // namespace
