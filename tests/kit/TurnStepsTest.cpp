#include "kit/TurnSteps.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// One turn of the event loop: the timers due now, once.
void turn()
{
    QCoreApplication::processEvents();
}

TEST(TurnSteps, runsOneStepATurnInTheOrderAdded)
{
    QObject owner;
    auto* steps = new TurnSteps(&owner);
    QStringList ran;
    steps->add([&ran] { ran << QStringLiteral("a"); });
    steps->add([&ran] { ran << QStringLiteral("b"); });
    EXPECT_TRUE(ran.isEmpty()) << "nothing runs in the turn that adds it";
    turn();
    EXPECT_EQ(ran, QStringList {QStringLiteral("a")});
    EXPECT_TRUE(steps->isPending());
    turn();
    EXPECT_EQ(ran, (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(steps->isPending());
}

TEST(TurnSteps, aKeyedStepWaitsOnceAndClearDropsWhatWaits)
{
    QObject owner;
    auto* steps = new TurnSteps(&owner);
    int drawn = 0;
    steps->addOnce(1, [&drawn] { ++drawn; });
    steps->addOnce(1, [&drawn] { ++drawn; });
    turn();
    turn();
    EXPECT_EQ(drawn, 1) << "the second was asked while the first still waited";
    steps->addOnce(1, [&drawn] { ++drawn; });
    turn();
    EXPECT_EQ(drawn, 2) << "asked again once the first had run";

    // A step that clears the rest, as a newer state does.
    steps->add([steps] { steps->clear(); });
    steps->add([&drawn] { ++drawn; });
    turn();
    turn();
    EXPECT_EQ(drawn, 2);
    EXPECT_FALSE(steps->isPending());
}

// A screen whose steps fill what its first frame leaves out: they wait for that frame however long it takes to come,
// and its paint is not held up by them.
TEST(TurnSteps, heldStepsRunInTheTurnsAfterTheWidgetIsFirstPainted)
{
    QWidget window;
    window.resize(120, 80);
    auto* steps = new TurnSteps(&window);
    steps->holdUntilPainted(&window);
    bool isPainted = false;
    QStringList ran;
    steps->add([&ran, &isPainted] { ran << (isPainted ? QStringLiteral("after") : QStringLiteral("before")); });
    steps->add([&ran] { ran << QStringLiteral("second"); });
    turn();
    turn();
    EXPECT_TRUE(ran.isEmpty()) << "the widget was never shown";

    struct PaintWatch : QObject
    {
        bool* isPainted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *isPainted = true;
            return false;
        }
    } watch;
    watch.isPainted = &isPainted;
    window.installEventFilter(&watch);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(testsupport::waitUntil([&ran] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (QStringList {QStringLiteral("after"), QStringLiteral("second")}));
    window.removeEventFilter(&watch);
}

} // namespace
} // namespace ledrovo
