#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct TooltipCase
{
    const char* name;
    const char* label;
    const char* shortcut;
    const char* tooltip;
};

class ToolbarButtonTooltip : public ::testing::TestWithParam<TooltipCase>
{
};

TEST_P(ToolbarButtonTooltip, showsTheShortcutInParenthesesAfterTheLabel)
{
    const TooltipCase& c = GetParam();
    ToolbarButton button(IconName::Add, QString::fromUtf8(c.label), nullptr, QString::fromUtf8(c.shortcut));
    EXPECT_EQ(button.toolTip(), QString::fromUtf8(c.tooltip));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ToolbarButtonTooltip,
                         ::testing::Values(TooltipCase {"withShortcut", "قيد جديد", "Ctrl+N", "قيد جديد (Ctrl+N)"},
                                           TooltipCase {"functionKey", "تحديث", "F5", "تحديث (F5)"},
                                           TooltipCase {"withoutShortcut", "طباعة", "", "طباعة"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ToolbarButtonTest, aClickRunsTheActionButItsShortcutKeysDoNot)
{
    QWidget window;
    int runs = 0;
    auto* button = new ToolbarButton(
        IconName::Add, QStringLiteral("قيد جديد"), [&runs] { ++runs; }, QStringLiteral("Ctrl+N"));
    auto* toolbar
        = new DesktopToolbar({button, new ToolbarSeparator}, new QLabel(QStringLiteral("القيود")), {}, &window);
    window.resize(800, 200);
    window.show();
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(button, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(toolbar->findChild<QWidget*>(QStringLiteral("desktopToolbarBar"))->height(),
              DesktopToolbar::barHeightPixels);
}

TEST(ToolbarButtonTest, withoutAnActionAClickDoesNothing)
{
    ToolbarButton button(IconName::Print, QStringLiteral("طباعة"), nullptr);
    button.click();
    EXPECT_EQ(button.iconSize(), QSize(20, 20));
}

TEST(DesktopStatusBarTest, isTwentyFourPixelsHigh)
{
    QWidget window;
    auto* status = new DesktopStatusBar(
        {new QLabel(QStringLiteral("5 حسابات"))}, {new QLabel(QStringLiteral("1,500.00"))}, &window);
    window.resize(600, 300);
    window.show();
    EXPECT_EQ(status->height(), DesktopStatusBar::barHeightPixels);
}

} // namespace
