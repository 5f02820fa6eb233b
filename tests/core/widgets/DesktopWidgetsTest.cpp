/*
 * Checks the desktop widgets by showing them in a plain window and sending them mouse and key
 * events: toolbar button tooltips and clicks, bar heights, and the data table's columns, rows and
 * row clicks. The table tests share a fixture whose table has four columns and notes the code of
 * each tapped row in _tapped. They fill it with setRows() and then read the row widgets back,
 * either for their widths and properties or as the target of a click.
 */
#include "core/widgets/AdaptiveDataTable.h"
#include "core/widgets/DesktopStatusBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "core/widgets/ToolbarButton.h"
#include "core/widgets/ToolbarSeparator.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// One tooltip case. The texts are UTF-8 and are converted with fromUtf8(), as the labels are
// Arabic.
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

// The shortcut given to the button is text for its tooltip, not a key binding. Ctrl+N is sent both
// to the window and to the button itself, and neither may run the action; the mouse click then
// proves that the action is connected.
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
    // The bar is found by its object name, so this lookup depends on that name staying the same.
    EXPECT_EQ(toolbar->findChild<QWidget*>(QStringLiteral("desktopToolbarBar"))->height(),
              DesktopToolbar::barHeightPixels);
}

// A null action is allowed: the click must pass without calling it.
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

// The record shown by the table tests. Cells and tap notes read only the code, so the tests leave
// the name empty.
struct Row
{
    QString code;
    QString name;
};

class AdaptiveDataTableTest : public ::testing::Test
{
protected:
    AdaptiveDataTableTest()
    {
        // Each column shows the same code, as only the label and the flex matter here. The flex
        // values 1, 2, 1 and 1 add up to 5.
        const auto column = [](const char* label, int flex) {
            return AdaptiveColumn<Row>::text(
                QString::fromUtf8(label), [](const Row& row) { return row.code; }, flex);
        };
        _table = new AdaptiveDataTable<Row>(
            {column("a", 1), column("b", 2), column("c", 1), column("d", 1)},
            [this](const Row& row) { _tapped << row.code; },
            &_window);
        _window.resize(1016, 400); // with 16-pixel row margins and 8-pixel gaps the cells share 1000 - 24 = 952
        _window.show();
    }
    // Takes direct children only, so that widgets nested inside a cell are not counted as cells.
    // The widths come in child order, which has to be the column order for the tests to index
    // them.
    static QList<int> cellWidths(QWidget* row)
    {
        QList<int> widths;
        for (QWidget* cell : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            widths << cell->width();
        return widths;
    }

    QWidget _window;
    AdaptiveDataTable<Row>* _table;
    QStringList _tapped;
};

TEST_F(AdaptiveDataTableTest, withoutRowsShowsTheHeaderOnly)
{
    EXPECT_EQ(_table->rowCount(), 0);
    ASSERT_TRUE(_table->headerRow());
    // One label for each of the four columns, present although there are no rows.
    EXPECT_EQ(_table->headerRow()->findChildren<QLabel*>().size(), 4);
}

TEST_F(AdaptiveDataTableTest, columnsTakeTheirFlexShareInTheHeaderAndEveryRow)
{
    _table->setRows({{QStringLiteral("1"), {}}, {QStringLiteral("2"), {}}});
    _table->resize(1016, _table->sizeHint().height());
    // Lets the layout take in the new size before any width is read.
    QCoreApplication::processEvents();
    const QList<int> header = cellWidths(_table->headerRow());
    ASSERT_EQ(header.size(), 4);
    const int total = header[0] + header[1] + header[2] + header[3];
    // The second column has 2 of the 5 flex parts. If the cells share 950 pixels, it should be
    // near 380 and the first near 190; the tolerance of 2 takes up rounding.
    EXPECT_NEAR(header[1], total * 2 / 5, 2);
    EXPECT_NEAR(header[0], total / 5, 2);
    // Rows must match the header exactly, not just nearly, or the columns would not line up.
    EXPECT_EQ(cellWidths(_table->row(0)), header);
    EXPECT_EQ(cellWidths(_table->row(1)), header);
}

TEST_F(AdaptiveDataTableTest, rowsAlternateFromThePlainGroundAndAClickRunsTheRowAction)
{
    _table->setRows({{QStringLiteral("1"), {}}, {QStringLiteral("2"), {}}, {QStringLiteral("3"), {}}});
    EXPECT_EQ(_table->row(0)->property("dataTableRow").toString(), QStringLiteral("even"));
    // Counting starts at 0, so the second row is the first "odd" one.
    EXPECT_EQ(_table->row(1)->property("dataTableRow").toString(), QStringLiteral("odd"));
    QTest::mouseClick(_table->row(1), Qt::LeftButton);
    EXPECT_EQ(_tapped, QStringList {QStringLiteral("2")});
}

TEST_F(AdaptiveDataTableTest, anActionThatReplacesTheRowsIsSafe)
{
    _table->setRows({{QStringLiteral("1"), {}}});
    QPointer<QWidget> clicked = _table->row(0);
    auto* replacing = new AdaptiveDataTable<Row>(
        {AdaptiveColumn<Row>::text(QStringLiteral("a"), [](const Row& row) { return row.code; })}, nullptr, &_window);
    replacing->setRows({{QStringLiteral("x"), {}}});
    // The handler replaces the table's rows while the click on one of them is still being
    // delivered, so the clicked row must not be used as if it were still in place. The signal
    // belongs to the base class because Qt's moc does not support class templates.
    QObject::connect(replacing, &AdaptiveDataTableBase::rowClicked, replacing, [replacing] {
        replacing->setRows({{QStringLiteral("y"), {}}, {QStringLiteral("z"), {}}});
    });
    QTest::mouseClick(replacing->row(0), Qt::LeftButton);
    // The two new rows are in place after the click has returned.
    EXPECT_EQ(replacing->rowCount(), 2);
    EXPECT_EQ(replacing->rows().first().code, QStringLiteral("y"));
}

} // namespace
