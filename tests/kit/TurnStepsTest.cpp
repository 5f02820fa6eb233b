#include "kit/TurnSteps.h"

#include <QCoreApplication>
#include <QStringList>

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

} // namespace
} // namespace ledrovo
