/*
 * Checks the small widgets around a desktop screen: toolbar buttons, the toolbar and status bar
 * heights, and a filter list that should not rebuild its rows needlessly. The button and bar tests
 * build a widget, act on it and read its state at once. The filter list test is a sequence
 * instead: one list goes through several changes, and each result depends on the state the change
 * before it left behind.
 */
#include "gui/ui/Icons.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/FilterList.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct TooltipCase
{
    const char* name;
    const char* label;
    // An empty shortcut leaves the label alone, with no empty parentheses after it.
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
    // The keys go to the window and then to the button itself. Neither may run the action, so the
    // shortcut given to the button does no more here than appear in its tooltip.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(button, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(toolbar->findChild<QWidget*>(QStringLiteral("desktopToolbarBar"))->height(),
              DesktopToolbar::barHeightPixels);
}

// The action may be null, and a click then has to pass without calling it.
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

// The types beside the chart, as a screen hands them at each render: with icons made anew each time.
QList<FilterItem> typeFilters(int assetCount, const QColor& assetColour = Qt::blue)
{
    // The count of the first item follows the asset count: typeFilters(2) gives 5 and 2,
    // typeFilters(5) gives 8 and 5.
    return {{.key = {},
             .objectName = QStringLiteral("allItem"),
             .icon = Icons::icon(IconName::AccountTree),
             .label = QStringLiteral("الكل"),
             .count = assetCount + 3},
            {.key = QStringLiteral("asset"),
             .objectName = QStringLiteral("assetItem"),
             .icon = Icons::icon(IconName::Wallet, IconStyle::Outlined, assetColour),
             .label = QStringLiteral("الأصول"),
             .count = assetCount}};
}

struct FilterChange
{
    const char* name;
    QList<FilterItem> items;
    QString chosenKey;
    bool isRebuilt;
};

// Rebuilding the rows at every render costs the window a few milliseconds each time; skipping a real change would
// show an old count, choice or icon.
TEST(FilterList, buildsItsRowsAgainOnlyWhenWhatTheyShowChanges)
{
    // The order matters, since each row is compared with the one before. "Another choice" repeats
    // the count of 5 so that the chosen key alone differs, and "another colour" repeats the key so
    // that the icon alone differs.
    const QList<FilterChange> changes {
        {"the same items made anew", typeFilters(2), QString(), false},
        {"another count", typeFilters(5), QString(), true},
        {"another choice", typeFilters(5), QStringLiteral("asset"), true},
        {"another colour of an icon", typeFilters(5, Qt::red), QStringLiteral("asset"), true},
        {"the same again", typeFilters(5, Qt::red), QStringLiteral("asset"), false},
    };
    FilterList list(QStringLiteral("الأنواع"), 280);
    // Fills the list once, so that the first change has rows to be compared with.
    list.setItems(typeFilters(2), QString());
    for (const FilterChange& change : changes) {
        // A QPointer turns null when its button is destroyed, which is how a rebuild is noticed.
        // No events are processed before the check, so the old rows must be deleted inside
        // setItems; a deleteLater would still leave the pointer set.
        const QPointer<QPushButton> before = list.findChild<QPushButton*>(QStringLiteral("assetItem"));
        ASSERT_TRUE(before) << change.name;
        list.setItems(change.items, change.chosenKey);
        EXPECT_EQ(before.isNull(), change.isRebuilt) << change.name;
        const auto* count = list.findChild<QLabel*>(QStringLiteral("assetItemCountLabel"));
        ASSERT_NE(count, nullptr) << change.name;
        // Item 1 is the asset row, the one whose labels are looked up here. Its count and bold
        // type are checked after skipped rebuilds as well, so a skip cannot leave something old on
        // show.
        EXPECT_EQ(count->text(), QString::number(change.items.at(1).count)) << change.name;
        const auto* label = list.findChild<QLabel*>(QStringLiteral("assetItemLabel"));
        ASSERT_NE(label, nullptr) << change.name;
        EXPECT_EQ(label->font().bold(), change.chosenKey == QStringLiteral("asset")) << change.name;
    }
}

} // namespace
