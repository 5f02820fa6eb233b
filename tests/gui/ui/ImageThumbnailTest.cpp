/*
 * Loads pictures through ImageThumbnail::load, waiting for each task to end, and checks the size
 * of what comes back, or that nothing does. Every test writes its files into a temporary folder of
 * its own.
 */
#include "gui/ui/ImageThumbnail.h"

#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct ThumbnailCase
{
    const char* name;
    int widthPixels;
    int heightPixels;
    // For the wide case the width decides: 2000 shrinks to 184, a factor of 0.092, and 1000 times
    // 0.092 gives the height of 92.
    QSize expected;
};

class ImageThumbnailSizes : public ::testing::TestWithParam<ThumbnailCase>
{
protected:
    testsupport::TemporaryFolder _folder;
};

// A picture larger than the box shrinks to fit it, keeping its shape; a smaller one keeps its size.
TEST_P(ImageThumbnailSizes, fitsTheBoxKeepingTheShape)
{
    QImage picture(GetParam().widthPixels, GetParam().heightPixels, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = _folder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(path));

    // The box is square, so the wide and the tall case meet it on different sides.
    const QImage thumbnail = testsupport::waitForTask(ImageThumbnail::load(path, QSize(184, 184)));

    EXPECT_EQ(thumbnail.size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ImageThumbnailSizes,
                         ::testing::Values(ThumbnailCase {"wide", 2000, 1000, QSize(184, 92)},
                                           ThumbnailCase {"tall", 500, 1000, QSize(92, 184)},
                                           ThumbnailCase {"small", 64, 32, QSize(64, 32)}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ImageThumbnailTest, aMissingOrBrokenFileGivesANullImage)
{
    testsupport::TemporaryFolder folder;
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and is named as a PNG, so the failure comes from its content; the second
    // path below was never created.
    file.write("not a picture");
    file.close();
    EXPECT_TRUE(testsupport::waitForTask(ImageThumbnail::load(broken, QSize(100, 100))).isNull());
    EXPECT_TRUE(
        testsupport::waitForTask(ImageThumbnail::load(folder.filePath(QStringLiteral("none.png")), QSize(100, 100)))
            .isNull());
}

} // namespace
