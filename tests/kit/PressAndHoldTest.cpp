/*
 * Checks that a held press on a button is told apart from a click, and that a context menu event
 * counts as a hold as well. Two spies record the hold and click signals, and each test compares
 * both or reads the place that was sent.
 */
#include "kit/PressAndHold.h"

#include "support/TestSupport.h"

#include <QContextMenuEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

class PressAndHoldTest : public ::testing::Test
{
protected:
    PressAndHoldTest()
    {
        button.resize(120, 40);
        button.show();
    }

    // The order of these members matters: the hold is made on the button, and the spies on both.
    QPushButton button;
    PressAndHold* hold = new PressAndHold(&button);
    QSignalSpy heldSpy {hold, &PressAndHold::held};
    QSignalSpy clickedSpy {&button, &QPushButton::clicked};
};

TEST_F(PressAndHoldTest, aShortPressIsAClickAndNoHold)
{
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clickedSpy.count(), 1);
    EXPECT_EQ(heldSpy.count(), 0);
}

TEST_F(PressAndHoldTest, aHeldPressTellsWhereAndItsReleaseIsNoClick)
{
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 12));
    // The hold comes from time passing, so the event loop must run while the button stays down.
    ASSERT_TRUE(testsupport::waitUntil([&] { return heldSpy.count() == 1; }));
    EXPECT_EQ(heldSpy.first().first().toPoint(), QPoint(30, 12));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(30, 12));
    // Press and release at one point would otherwise make a click.
    EXPECT_EQ(clickedSpy.count(), 0);
}

TEST_F(PressAndHoldTest, theContextMenuIsAHoldToo)
{
    // The event carries a local and a global place; the hold must report the local one.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 6), button.mapToGlobal(QPoint(5, 6)));
    QCoreApplication::sendEvent(&button, &menu);
    ASSERT_EQ(heldSpy.count(), 1);
    EXPECT_EQ(heldSpy.first().first().toPoint(), QPoint(5, 6));
}

} // namespace
} // namespace ledrovo
