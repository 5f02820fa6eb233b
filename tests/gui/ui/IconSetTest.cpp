/*
 * Draws an icon once left to right and once right to left and compares the two images by the alpha
 * of their pixels. The suite's parameter is an IconName as a number, so the names have to run
 * without a gap from 0 to iconNameCount - 1.
 */
#include "gui/ui/Icons.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

QImage render(IconName name, Qt::LayoutDirection direction)
{
    // The layout direction belongs to the whole application, so it is set just for the drawing and
    // put back before the image is returned.
    QGuiApplication::setLayoutDirection(direction);
    const QImage image = Icons::icon(name, IconStyle::Outlined, Qt::black).pixmap(24, 24).toImage();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return image;
}

int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
    return count;
}

// Pixels whose coverage differs clearly; anti-aliasing may differ at the edges of strokes.
int differentPixels(const QImage& first, const QImage& second)
{
    int count = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            count += qAbs(qAlpha(first.pixel(x, y)) - qAlpha(second.pixel(x, y))) > 64 ? 1 : 0;
    return count;
}

class IconSet : public ::testing::TestWithParam<int>
{
};

// Every name draws something, and exactly the directional icons turn round right to left.
TEST_P(IconSet, drawsEveryIconAndMirrorsOnlyTheDirectionalOnes)
{
    const auto name = static_cast<IconName>(GetParam());
    const QImage leftToRight = render(name, Qt::LeftToRight);
    const QImage rightToLeft = render(name, Qt::RightToLeft);
    EXPECT_GT(inkedPixels(leftToRight), 8);
    if (Icons::isDirectional(name)) {
        // Two bounds work together: the mirrored shape may be off by at most 23 pixels, and more
        // than 8 must have changed.
        EXPECT_LT(differentPixels(leftToRight.mirrored(true, false), rightToLeft), 24);
        EXPECT_GT(differentPixels(leftToRight, rightToLeft), 8);
    } else {
        EXPECT_EQ(differentPixels(leftToRight, rightToLeft), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryName, IconSet, ::testing::Range(0, iconNameCount));

} // namespace
