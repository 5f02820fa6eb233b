/*
 * Checks that the shell picks its navigation by width: a sidebar from 1200 pixels, a rail from 600
 * and a bottom bar below that. The tests resize a real shell and look its parts up by object name.
 * They also check that the page and the selection survive a change of form, that a click only
 * reports a destination, and that the sidebar follows the layout direction.
 */
#include "kit/AdaptiveShell.h"

#include "kit/ResponsiveContext.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// The two flags belong to ResponsiveContext and the form to the shell; testing both in one row
// keeps the two width rules in step. On mobile both flags are false.
struct WidthCase
{
    const char* name;
    int width;
    AdaptiveShell::Form form;
    bool isDesktop;
    bool isTablet;
};

class ShellWidth : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(ShellWidth, choosesTheFormByTheWidthRule)
{
    const WidthCase& c = GetParam();
    const ResponsiveContext context(c.width);
    EXPECT_EQ(context.useDesktopLayout(), c.isDesktop);
    EXPECT_EQ(context.useTabletLayout(), c.isTablet);

    AdaptiveShell shell(new QLineEdit, AdaptiveShell::mainDestinations());
    shell.resize(c.width, 700);
    // Needed for the checks below: isVisible is false for each child of a window that has not been
    // shown.
    shell.show();
    EXPECT_EQ(shell.form(), c.form);
    EXPECT_EQ(shell.findChild<QWidget*>(QStringLiteral("adaptiveSidebar"))->isVisible(),
              c.form == AdaptiveShell::Form::Desktop);
    EXPECT_EQ(shell.findChild<QWidget*>(QStringLiteral("navigationRail"))->isVisible(),
              c.form == AdaptiveShell::Form::Tablet);
    EXPECT_EQ(shell.findChild<QWidget*>(QStringLiteral("bottomNavigationBar"))->isVisible(),
              c.form == AdaptiveShell::Form::Mobile);
}

// Both bounds belong to the wider form, so each is tested with the width one pixel below it: 1200
// is desktop and 1199 tablet, 600 is tablet and 599 mobile.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ShellWidth,
                         ::testing::Values(WidthCase {"desktopAt1200", 1200, AdaptiveShell::Form::Desktop, true, false},
                                           WidthCase {"tabletAt1199", 1199, AdaptiveShell::Form::Tablet, false, true},
                                           WidthCase {"tabletAt600", 600, AdaptiveShell::Form::Tablet, false, true},
                                           WidthCase {"mobileAt599", 599, AdaptiveShell::Form::Mobile, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AdaptiveShellTest, resizingAcrossTheBoundsKeepsThePageAndTheSelection)
{
    auto* page = new QLineEdit;
    AdaptiveShell shell(page, AdaptiveShell::mainDestinations());
    // Not the starting index 0, so a selection reset by a change of form would be noticed.
    shell.setSelectedIndex(3);
    shell.resize(1300, 700);
    shell.show();
    page->setText(QStringLiteral("typed text"));
    // From the desktop form at 1300, these widths pass through tablet, mobile and desktop again,
    // so each step changes the form.
    for (const int width : {900, 500, 1250}) {
        shell.resize(width, 700);
        // The same object, not an equal copy: a page built anew would lose what the user typed.
        EXPECT_EQ(shell.page(), page);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->text(), QStringLiteral("typed text"));
        EXPECT_EQ(shell.selectedIndex(), 3);
    }
    EXPECT_EQ(shell.form(), AdaptiveShell::Form::Desktop);
    EXPECT_TRUE(
        shell.findChild<QAbstractButton*>(QStringLiteral("sidebarDestination3"))->property("selected").toBool());
    // Index 0 is selected at the start, so its button must have lost the mark when 3 was chosen.
    EXPECT_FALSE(
        shell.findChild<QAbstractButton*>(QStringLiteral("sidebarDestination0"))->property("selected").toBool());
}

// A wide window narrowed in one step (a maximised window restored) to a width its page fits: the sidebar holds no
// minimum of its own, so the window takes the width asked for and the shell turns to its narrow form.
TEST(AdaptiveShellTest, aWideWindowNarrowedInOneStepTakesTheWidthItsPageFits)
{
    auto* page = new QWidget;
    // Below the 500 pixels asked for later, so the page itself never stands in the way of the
    // narrowing.
    page->setMinimumWidth(400);
    AdaptiveShell shell(page, AdaptiveShell::mainDestinations());
    shell.resize(1280, 720);
    shell.show();
    // Lets the posted layout work finish, so that the size limits of the desktop form are in force
    // before the window is narrowed.
    QCoreApplication::processEvents();
    ASSERT_EQ(shell.form(), AdaptiveShell::Form::Desktop);
    shell.resize(500, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.width(), 500);
    EXPECT_EQ(shell.form(), AdaptiveShell::Form::Mobile);
    // In the mobile form nothing stands beside the page, so it gets the full width.
    EXPECT_EQ(page->width(), 500);
}

TEST(AdaptiveShellTest, choosingADestinationReportsItWithoutSelectingIt)
{
    // The shell is never shown: the buttons of the rail and of the bottom bar both exist whatever
    // the form, and click() works on a hidden button.
    AdaptiveShell shell(new QWidget, AdaptiveShell::mainDestinations());
    QList<int> chosen;
    QObject::connect(&shell, &AdaptiveShell::destinationSelected, [&chosen](int index) { chosen << index; });
    shell.findChild<QAbstractButton*>(QStringLiteral("railDestination2"))->click();
    shell.findChild<QAbstractButton*>(QStringLiteral("bottomDestination5"))->click();
    EXPECT_EQ(chosen, (QList<int> {2, 5}));
    // The selection stays where it was, as changing it is left to whoever receives the signal.
    EXPECT_EQ(shell.selectedIndex(), 0);
}

TEST(AdaptiveShellTest, theSidebarIsOnTheLeadingSideAndTwoHundredFortyPixelsWide)
{
    QWidget window;
    // Set on the window, not on the shell, which inherits it as a child widget.
    window.setLayoutDirection(Qt::RightToLeft);
    auto* shell = new AdaptiveShell(new QWidget, AdaptiveShell::mainDestinations(), &window);
    window.resize(1280, 720);
    shell->resize(1280, 720);
    window.show();
    auto* sidebar = shell->findChild<QWidget*>(QStringLiteral("adaptiveSidebar"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sidebar->width(), AdaptiveShell::sidebarWidthPixels);
    // QRect::right() is left + width - 1, so a sidebar flush with the right edge of a 1280 pixel
    // shell ends at 1279.
    EXPECT_EQ(sidebar->geometry().right(), shell->width() - 1);
}

} // namespace
