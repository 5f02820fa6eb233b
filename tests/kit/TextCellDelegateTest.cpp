#include "kit/TextCellDelegate.h"

#include "TableRecords.h"
#include "kit/DataTableView.h"
#include "kit/MoneyDelegate.h"
#include "kit/RecordFilterProxyModel.h"
#include "support/PictureChecks.h"

#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace textcells
{

using namespace ledrovo;
using namespace ledrovo::testing;

// A data table of sales in a window of the given direction.
class SalesTable
{
public:
    explicit SalesTable(Qt::LayoutDirection direction)
    {
        window.setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(&window);
        table = new DataTableView(&window);
        table->setRecordModel(&proxy);
        layout->addWidget(table);
        window.resize(900, 400);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QTableView* view() const { return table->tableView(); }
    QImage picture() const { return view()->viewport()->grab().toImage(); }
    QRect cell(int row, int column) const { return view()->visualRect(proxy.index(row, column)); }

    RecordTableModel<Sale> model {saleColumns()};
    RecordFilterProxyModel proxy {&model};
    QWidget window;
    DataTableView* table;
};

struct SideCase
{
    Qt::LayoutDirection direction;
    int column; // 0: a name, 1: an amount
    bool isOnTheRight;
};

class TextCellSides : public ::testing::TestWithParam<SideCase>
{
};

// A name starts at the reading side's edge and an amount sits at the other, in either direction.
TEST_P(TextCellSides, textsSitOnTheirColumnsSide)
{
    const SideCase side = GetParam();
    SalesTable sales(side.direction);
    sales.model.setRecords({Sale {QStringLiteral("سلمى"), -1250, QDateTime(QDate(2026, 3, 5), QTime(9, 0))}});
    ASSERT_TRUE(sales.show());
    const QRect cell = sales.cell(0, side.column);
    const QList<int> ink = testsupport::inkedColumns(sales.picture(), cell.adjusted(0, 2, 0, -2));
    ASSERT_FALSE(ink.isEmpty());
    if (side.isOnTheRight) {
        EXPECT_GT(ink.first(), cell.center().x());
        EXPECT_GE(ink.last(), cell.right() - 20);
    } else {
        EXPECT_LT(ink.last(), cell.center().x());
        EXPECT_LE(ink.first(), cell.left() + 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions,
                         TextCellSides,
                         ::testing::Values(SideCase {Qt::RightToLeft, 0, true},
                                           SideCase {Qt::RightToLeft, 1, false},
                                           SideCase {Qt::LeftToRight, 0, false},
                                           SideCase {Qt::LeftToRight, 1, true}));

// A text cut to its column is drawn whole once the column is wide enough: what is kept of a cell's text is kept
// for its width.
TEST(TextCellDelegateTest, aCutTextIsDrawnWholeOnceItsColumnWidens)
{
    SalesTable sales(Qt::RightToLeft);
    sales.model.setRecords({Sale {QString(60, QChar(0x0645)), 5, {}}});
    ASSERT_TRUE(sales.show());
    QHeaderView* header = sales.view()->horizontalHeader();
    header->resizeSection(0, 120);
    const QList<int> narrow = testsupport::inkedColumns(sales.picture(), sales.cell(0, 0).adjusted(0, 2, 0, -2));
    ASSERT_FALSE(narrow.isEmpty());

    header->resizeSection(0, 700);
    const QRect wide = sales.cell(0, 0);
    const QList<int> whole = testsupport::inkedColumns(sales.picture(), wide.adjusted(0, 2, 0, -2));
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_GT(whole.last() - whole.first(), 2 * (narrow.last() - narrow.first()));
    EXPECT_GT(whole.first(), wide.left()); // and still inside its column
}

// A selected row is drawn on the selection's colour; the rows beside it keep the view's ground.
TEST(TextCellDelegateTest, onlyTheSelectedRowTakesTheSelectionsGround)
{
    SalesTable sales(Qt::RightToLeft);
    sales.model.setRecords(numberedSales(3));
    ASSERT_TRUE(sales.show());
    sales.view()->selectionModel()->select(sales.proxy.index(1, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(sales.view()->selectionModel()->isRowSelected(1, {}));
    const QImage picture = sales.picture();
    const QPalette palette = sales.view()->palette();
    const QList<QColor> highlights {palette.color(QPalette::Active, QPalette::Highlight),
                                    palette.color(QPalette::Inactive, QPalette::Highlight)};
    for (int row = 0; row < 3; ++row) {
        // The cell's far end from its name: no text there.
        const QRect cell = sales.cell(row, 0);
        const QColor ground = picture.pixelColor(cell.left() + 4, cell.center().y());
        EXPECT_EQ(highlights.contains(ground), row == 1) << "row " << row << ": " << qPrintable(ground.name());
    }
}

// Painting many texts keeps at most the limit of shaped lines, and a text drawn again is not shaped again.
TEST(TextCellDelegateTest, keptLinesAreBoundedAndFoundAgain)
{
    QStandardItemModel model(3 * TextCellDelegate::keptLineLimit, 1);
    for (int row = 0; row < model.rowCount(); ++row)
        model.setData(model.index(row, 0), QStringLiteral("صنف %1").arg(row));
    const TextCellDelegate delegate;
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 30);
    option.state = QStyle::State_Enabled;

    delegate.paint(&painter, option, model.index(0, 0));
    delegate.paint(&painter, option, model.index(0, 0));
    EXPECT_EQ(delegate.keptLineCount(), 1);
    for (int row = 0; row < model.rowCount(); ++row)
        delegate.paint(&painter, option, model.index(row, 0));
    EXPECT_LE(delegate.keptLineCount(), TextCellDelegate::keptLineLimit);
    EXPECT_GT(delegate.keptLineCount(), TextCellDelegate::keptLineLimit / 2);
}

} // namespace textcells
