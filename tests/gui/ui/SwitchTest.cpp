#include "gui/ui/Switch.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// The column (0 to 1 across the widget) where the knob is drawn: the mean x of the pixels unlike the track.
double knobPosition(Switch& toggle)
{
    const QImage image = toggle.grab().toImage();
    const QRgb track = image.pixel(image.width() / 2, 4 + 2);
    double sum = 0;
    int count = 0;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != track && image.pixel(x, y) != image.pixel(0, 0)) {
            sum += x;
            ++count;
        }
    }
    return count ? sum / count / image.width() : 0.5;
}

TEST(SwitchTest, togglesByClickAndSpace)
{
    Switch toggle;
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    toggle.setFocus();
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle.isChecked());
}

// On sits at the trailing end: the right left to right, the left right to left.
TEST(SwitchTest, theKnobOfAnOnSwitchSitsAtTheTrailingEnd)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Switch toggle;
        toggle.setLayoutDirection(direction);
        toggle.resize(toggle.sizeHint());
        toggle.setChecked(true);
        const double position = knobPosition(toggle);
        if (direction == Qt::LeftToRight)
            EXPECT_GT(position, 0.55);
        else
            EXPECT_LT(position, 0.45);
    }
}

} // namespace
