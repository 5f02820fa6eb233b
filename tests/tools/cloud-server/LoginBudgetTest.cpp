/*
 * Checks a per-key budget of tries by playing short scripts of calls against it. A case is a name
 * and a list of actions, and the one test body runs the list in order on a fresh budget, comparing
 * what take returns with what the action expects. Time is a number passed with the action, so the
 * cases run without a clock or a wait. To cover a new rule, add a case to the table; the test body
 * needs a change only for a new kind of step.
 */
#include "LoginBudget.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using cloudserver::LoginBudget;

namespace
{

// A budget of 3 tries per key, one regained every 1000 ms, at most 2 keys tracked.
constexpr int capacity = 3;
// The cases are written around this value: 999 is one millisecond short of a refill and 1000 is
// just enough, so changing it means reworking their times.
constexpr qint64 refillMs = 1000;
// Low enough that "c", after "a" and "b", is already one key too many.
constexpr qsizetype maxKeys = 2;

// Calls under test; the switch in the test body maps each value to one method of the budget.
enum class Step
{
    Take, // expects `allowed`
    GiveBack,
    Forget,
    Purge,
};

// One call in a script. Purge does not read the key, and Forget does not read the time.
struct Action
{
    Step step;
    const char* key;
    // Counted from 0 in each case; within a case the times stay equal or rise.
    qint64 atMs;
    // Defaults to true, so the table spells out just the refusals.
    bool allowed = true;
};

struct BudgetCase
{
    const char* name;
    // State carries over from one action to the next, so inserting or moving one changes what the
    // later ones should expect.
    std::vector<Action> actions;
};

class LoginBudgetTest : public ::testing::TestWithParam<BudgetCase>
{
};

TEST_P(LoginBudgetTest, allowsWhatIsLeftOfTheBudget)
{
    // Built anew for each case, so no tries leak from one case into another.
    LoginBudget budget(capacity, refillMs, maxKeys);
    int index = 0;
    for (const Action& action : GetParam().actions) {
        // A failure then names the position in the list, counted from 0; the line number alone
        // would be the same for each Take.
        SCOPED_TRACE("action " + std::to_string(index++));
        const QString key = QString::fromLatin1(action.key);
        switch (action.step) {
        case Step::Take:
            // EXPECT lets the rest of the script run after a mismatch, so the first failure
            // reported is the one to look at; later ones may follow from it.
            EXPECT_EQ(budget.take(key, action.atMs), action.allowed);
            break;
        case Step::GiveBack:
            budget.giveBack(key, action.atMs);
            break;
        case Step::Forget:
            budget.forget(key);
            break;
        case Step::Purge:
            budget.purge(action.atMs);
            break;
        }
    }
}

// In the refill case, three tries go at 0, one is back at 1000, 1500 is too early and 2000 brings
// one more. After 60000 ms, time enough for 60 refills, still just 3 are allowed. In the cap case
// "c" gets 4 tries in a row because it is not tracked. At 1000 "a" has gone from 2 left to 3 and
// is purged, while "b" has gone from 0 to 1 and is kept; "c" then takes the free place and is
// refused at its fourth try. The names become part of the test names, so they must be unique and
// purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases,
                         LoginBudgetTest,
                         ::testing::Values(BudgetCase {"spentAfterItsTries",
                                                       {{Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0, false},
                                                        {Step::Take, "a", 999, false},
                                                        // Another key has a budget of its own.
                                                        {Step::Take, "b", 999}}},
                                           BudgetCase {"regainsOneTryPerInterval",
                                                       {{Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 1000},
                                                        {Step::Take, "a", 1500, false},
                                                        {Step::Take, "a", 2000},
                                                        {Step::Take, "a", 2000, false}}},
                                           BudgetCase {"neverRegainsMoreThanItsTries",
                                                       {{Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 60000},
                                                        {Step::Take, "a", 60000},
                                                        {Step::Take, "a", 60000},
                                                        {Step::Take, "a", 60000, false}}},
                                           BudgetCase {"refusedAttemptsDoNotPushTheRefillBack",
                                                       {{Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 400, false},
                                                        {Step::Take, "a", 800, false},
                                                        {Step::Take, "a", 1000}}},
                                           BudgetCase {"givenBackTryIsUsableAtOnce",
                                                       {{Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::GiveBack, "a", 10},
                                                        {Step::Take, "a", 10},
                                                        {Step::Take, "a", 10, false}}},
                                           BudgetCase {"givingBackNeverExceedsTheTries",
                                                       {{Step::GiveBack, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::GiveBack, "a", 0},
                                                        {Step::GiveBack, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0, false}}},
                                           BudgetCase {"forgottenKeyStartsFull",
                                                       {{Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Forget, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0},
                                                        {Step::Take, "a", 0, false}}},
                                           BudgetCase {"keysPastTheCapAreNotTrackedUntilAPurgeMakesRoom",
                                                       {{Step::Take, "a", 0},
                                                        {Step::Take, "b", 0},
                                                        {Step::Take, "b", 0},
                                                        {Step::Take, "b", 0},
                                                        {Step::Take, "c", 0},
                                                        {Step::Take, "c", 0},
                                                        {Step::Take, "c", 0},
                                                        {Step::Take, "c", 0},
                                                        // "a" has refilled and goes; "b" has not and stays spent.
                                                        {Step::Purge, "", 1000},
                                                        {Step::Take, "b", 1000},
                                                        {Step::Take, "b", 1000, false},
                                                        {Step::Take, "c", 1000},
                                                        {Step::Take, "c", 1000},
                                                        {Step::Take, "c", 1000},
                                                        {Step::Take, "c", 1000, false}}}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
