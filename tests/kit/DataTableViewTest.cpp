#include "kit/DataTableView.h"

#include "TableRecords.h"
#include "gui/ui/Icons.h"
#include "kit/MobileListView.h"
#include "kit/MoneyDelegate.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/TotalsFooter.h"
#include "support/PictureChecks.h"
#include "support/TestSupport.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace
{

using namespace ledrovo;
using namespace ledrovo::testing;

using SaleModel = RecordTableModel<Sale>;

// A table and a mobile list over one model in a right-to-left window.
class DataTableViewTest : public ::testing::Test
{
protected:
    DataTableViewTest()
    {
        _window.setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QVBoxLayout(&_window);
        _table = new DataTableView(&_window);
        _table->setObjectName(QStringLiteral("salesTable"));
        _table->setRecordModel(&_proxy);
        layout->addWidget(_table);
        _window.resize(900, 500);
    }

    void showWindow()
    {
        _window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
    }

    QTableView* view() const { return _table->tableView(); }

    QList<ColumnDescriptor<Sale>> _columns = saleColumns();
    SaleModel _model {_columns};
    RecordFilterProxyModel _proxy {&_model};
    QWidget _window;
    DataTableView* _table;
};

TEST_F(DataTableViewTest, onlyTheRowsOnTheScreenAreFormatted)
{
    int formatted = 0;
    QList<ColumnDescriptor<Sale>> counting = saleColumns();
    const auto customerOf = counting[0].value;
    counting[0].value = [&formatted, customerOf](const Sale& sale) {
        ++formatted;
        return customerOf(sale);
    };
    SaleModel model(counting);
    RecordFilterProxyModel proxy(&model);
    model.setRecords(numberedSales(20'000));
    _table->setRecordModel(&proxy);
    showWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return formatted > 0; }));
    // A screenful of rows is asked for a few times (paint, size hints); never the whole list.
    EXPECT_LT(formatted, 2'000);
    _table->setRecordModel(&_proxy);
}

TEST_F(DataTableViewTest, scrollingToTheEndReadsTheNextPage)
{
    _model.setPageSize(40);
    _model.setLoader(listLoader(numberedSales(100)));
    showWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return _model.rowCount() == 40 && !_model.isLoading(); }));
    view()->scrollToBottom();
    ASSERT_TRUE(testsupport::waitUntil([&] { return _model.rowCount() == 80; }));
    view()->scrollToBottom();
    ASSERT_TRUE(testsupport::waitUntil([&] { return _model.hasLoadedAll(); }));
    EXPECT_EQ(_model.rowCount(), 100);
}

TEST_F(DataTableViewTest, theFooterSumsTheShownRowsAndFollowsPagesAndFilters)
{
    _model.setPageSize(4);
    _model.setLoader(listLoader(numberedSales(10))); // 0.5 + 1.5 + ... + 9.5 = 50
    showWindow();
    TotalsFooter* footer = _table->totalsFooter();
    ASSERT_TRUE(footer->isVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return _model.rowCount() == 4 && !_model.isLoading(); }));
    EXPECT_EQ(footer->totalText(1), QStringLiteral("8.00"));
    _model.fetchAll();
    ASSERT_TRUE(testsupport::waitUntil([&] { return _model.hasLoadedAll(); }));
    EXPECT_EQ(footer->totalText(1), QStringLiteral("50.00"));
    EXPECT_EQ(footer->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("الإجمالي"));
    EXPECT_TRUE(footer->totalText(0).isEmpty());

    _proxy.setFilterText(QStringLiteral("عميل 9"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return footer->totalText(1) == QStringLiteral("9.50"); }));
    _model.setRecords({Sale {QStringLiteral("عميل 9"), 1234.5, {}}, Sale {QStringLiteral("عميل 9"), -0.5, {}}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return footer->totalText(1) == QStringLiteral("1,234.00"); }));
}

TEST_F(DataTableViewTest, aTableWithoutTotalledColumnsHasNoFooter)
{
    SaleModel model(
        {ColumnDescriptor<Sale>::text(QStringLiteral("العميل"), [](const Sale& sale) { return sale.customer; })});
    RecordFilterProxyModel proxy(&model);
    auto* table = new DataTableView(&_window);
    _window.layout()->addWidget(table);
    table->setRecordModel(&proxy);
    showWindow();
    EXPECT_EQ(table->totalsFooter(), nullptr);
    table->setRecordModel(&_proxy);
    ASSERT_NE(table->totalsFooter(), nullptr);
    EXPECT_TRUE(table->totalsFooter()->isVisible());
    // Back to columns without totals: the footer made for the others goes out of sight.
    table->setRecordModel(&proxy);
    EXPECT_FALSE(table->totalsFooter()->isVisible());
}

// The footer's sections sit under the table's columns, whichever side the scroll bar takes.
class FooterAlignment : public ::testing::TestWithParam<Qt::LayoutDirection>
{
};

TEST_P(FooterAlignment, footerSectionsLineUpWithTheColumns)
{
    QWidget window;
    window.setLayoutDirection(GetParam());
    auto* layout = new QVBoxLayout(&window);
    SaleModel model(saleColumns());
    RecordFilterProxyModel proxy(&model);
    model.setRecords(numberedSales(200)); // enough for a vertical scroll bar
    auto* table = new DataTableView(&window);
    table->setRecordModel(&proxy);
    layout->addWidget(table);
    window.resize(700, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    table->tableView()->horizontalHeader()->resizeSection(0, 170);
    QCoreApplication::processEvents();

    QHeaderView* header = table->tableView()->horizontalHeader();
    TotalsFooter* footer = table->totalsFooter();
    ASSERT_TRUE(table->tableView()->verticalScrollBar()->isVisible());
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const int headerStart
            = header->viewport()->mapTo(&window, QPoint(header->sectionViewportPosition(column), 0)).x();
        const int footerStart
            = footer->viewport()->mapTo(&window, QPoint(footer->sectionViewportPosition(column), 0)).x();
        EXPECT_EQ(footerStart, headerStart);
        EXPECT_EQ(footer->sectionSize(column), header->sectionSize(column));
    }
}

INSTANTIATE_TEST_SUITE_P(Directions,
                         FooterAlignment,
                         ::testing::Values(Qt::RightToLeft, Qt::LeftToRight),
                         [](const auto& caseInfo) {
                             return std::string(caseInfo.param == Qt::RightToLeft ? "rightToLeft" : "leftToRight");
                         });

// A column only the narrow list reads is hidden in the table: the columns shown share the whole width among them,
// and the last one shown does not take the hidden one's share on top of its own.
TEST_F(DataTableViewTest, hiddenColumnsTakeNoShareOfTheWidth)
{
    _model.setRecords(numberedSales(3));
    view()->setColumnHidden(1, true);
    showWindow();
    _window.resize(901, 500);
    QCoreApplication::processEvents();

    QHeaderView* header = view()->horizontalHeader();
    const int width = view()->viewport()->width();
    EXPECT_EQ(header->sectionSize(0), width / 2);
    EXPECT_EQ(header->sectionSize(2), width - width / 2);
}

TEST_F(DataTableViewTest, aClickOrEnterOnASortedTableReportsTheRecordsOwnRow)
{
    _model.setRecords(
        {Sale {QStringLiteral("a"), 5, {}}, Sale {QStringLiteral("b"), 500, {}}, Sale {QStringLiteral("c"), 50, {}}});
    showWindow();
    QSignalSpy activated(_table, &DataTableView::recordActivated);
    view()->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    ASSERT_EQ(view()->model()->index(0, 0).data().toString(), QStringLiteral("b"));

    const QRect firstRow = view()->visualRect(view()->model()->index(0, 0));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, firstRow.center());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);

    view()->setCurrentIndex(view()->model()->index(2, 0));
    QTest::keyClick(view(), Qt::Key_Return);
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated.at(1).at(0).toInt(), 0);
}

TEST_F(DataTableViewTest, aHeaderClickSortsAndAThirdClickRestoresTheLoadersOrder)
{
    _model.setRecords(
        {Sale {QStringLiteral("a"), 5, {}}, Sale {QStringLiteral("b"), 500, {}}, Sale {QStringLiteral("c"), 50, {}}});
    showWindow();
    QHeaderView* header = view()->horizontalHeader();
    const auto firstCustomer = [this] { return view()->model()->index(0, 0).data().toString(); };
    const QPoint amountHeader(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, amountHeader);
    const QString afterOne = firstCustomer();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, amountHeader);
    const QString afterTwo = firstCustomer();
    EXPECT_EQ((QStringList {afterOne, afterTwo}), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, amountHeader);
    EXPECT_EQ(firstCustomer(), QStringLiteral("a"));
    EXPECT_EQ(view()->model()->index(1, 0).data().toString(), QStringLiteral("b"));
}

// Exposes the style option the delegate prepares for a cell.
class InspectedMoneyDelegate : public MoneyDelegate
{
public:
    QStyleOptionViewItem optionFor(const QModelIndex& index, Qt::LayoutDirection direction) const
    {
        QStyleOptionViewItem option;
        option.direction = direction;
        initStyleOption(&option, index);
        return option;
    }
};

TEST(MoneyDelegateTest, amountsAreLaidOutLeftToRightOnTheColumnsSide)
{
    SaleModel model(saleColumns());
    model.setRecords({Sale {{}, -1250, {}}});
    const InspectedMoneyDelegate delegate;
    const QStyleOptionViewItem rightToLeft = delegate.optionFor(model.index(0, 1), Qt::RightToLeft);
    EXPECT_EQ(rightToLeft.text, QStringLiteral("-1,250.00"));
    EXPECT_EQ(rightToLeft.direction, Qt::LeftToRight);
    // Trailing in a right-to-left table is the left edge.
    EXPECT_EQ(rightToLeft.displayAlignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
    const QStyleOptionViewItem leftToRight = delegate.optionFor(model.index(0, 1), Qt::LeftToRight);
    EXPECT_EQ(leftToRight.displayAlignment & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
}

TEST_F(DataTableViewTest, theMobileListSharesTheTablesFilterAndOrder)
{
    _model.setRecords({Sale {QStringLiteral("سلمى"), 5, QDateTime(QDate(2026, 3, 5), QTime(9, 0))},
                       Sale {QStringLiteral("عمر"), 500, QDateTime(QDate(2026, 4, 5), QTime(9, 0))},
                       Sale {QStringLiteral("سامي"), 50, QDateTime(QDate(2026, 5, 5), QTime(9, 0))}});
    auto* list = new MobileListView(TileColumns {.title = 0, .subtitle = 2, .trailing = 1}, &_window);
    list->setObjectName(QStringLiteral("salesList"));
    list->setRecordModel(&_proxy);
    _window.layout()->addWidget(list);
    showWindow();
    QSignalSpy activated(list, &MobileListView::recordActivated);

    _proxy.setFilterText(QStringLiteral("س"));
    view()->sortByColumn(1, Qt::DescendingOrder);
    ASSERT_EQ(list->model()->rowCount(), 2);
    const QModelIndex first = list->model()->index(0, list->modelColumn());
    EXPECT_EQ(list->tileDelegate()->texts(first),
              (QStringList {QStringLiteral("سامي"), QStringLiteral("5 مايو 2026"), QStringLiteral("50.00")}));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    // Every tile is as high as the first: the list never measures the others.
    EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).height(), list->visualRect(first).height());
    EXPECT_GT(list->visualRect(first).height(), 2 * list->fontMetrics().height());
}

// A sale shown as a status tile: the customer as the status word, drawn in a colour of its own.
QList<ColumnDescriptor<Sale>> statusColumns(const QColor& colour)
{
    QList<ColumnDescriptor<Sale>> columns = saleColumns();
    columns << ColumnDescriptor<Sale>::text(QStringLiteral("الحالة"), [](const Sale&) {
                   return QStringLiteral("مسودة");
               }).withRole([colour](const Sale&, int role) -> QVariant {
        if (role == Qt::ForegroundRole)
            return colour;
        if (role == Qt::DecorationRole)
            return Icons::icon(IconName::Edit, IconStyle::Filled, colour);
        return {};
    });
    return columns;
}

// The colour most pixels of the image have: the ground of the tiles.
QRgb groundOf(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.cbegin(), counts.cend()).key();
}

// How many pixels of the image are the colour at 20 % over the ground, as a badge or circle is filled.
int tintedPixels(const QImage& image, const QColor& colour, QRgb ground)
{
    auto blend = [](int over, int under) { return (over * 2 + under * 8) / 10; };
    auto near = [](int channel, int expected) { return std::abs(channel - expected) <= 3; };
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (near(qRed(pixel), blend(colour.red(), qRed(ground)))
                && near(qGreen(pixel), blend(colour.green(), qGreen(ground)))
                && near(qBlue(pixel), blend(colour.blue(), qBlue(ground))))
                ++count;
        }
    }
    return count;
}

// A text cell of a right-to-left table starts at the cell's right edge, and a text longer than its column is cut
// inside the column, never drawn over the next one.
TEST_F(DataTableViewTest, textCellsStartAtTheLeadingEdgeAndStayInTheirColumn)
{
    _model.setRecords({Sale {QStringLiteral("سلمى"), 5, QDateTime(QDate(2026, 3, 5), QTime(9, 0))},
                       Sale {QString(40, QChar(0x0645)), 5, QDateTime(QDate(2026, 3, 5), QTime(9, 0))}});
    showWindow();
    const QImage image = view()->viewport()->grab().toImage();
    const QRect shortCell = view()->visualRect(_proxy.index(0, 0));
    const QRect longCell = view()->visualRect(_proxy.index(1, 0));

    const QList<int> shortInk = testsupport::inkedColumns(image, shortCell.adjusted(0, 2, 0, -2));
    ASSERT_FALSE(shortInk.isEmpty());
    EXPECT_GT(shortInk.first(), shortCell.center().x());
    EXPECT_GE(shortInk.last(), shortCell.right() - 20);

    // The next column's amount sits at its far (trailing) edge: just past this cell there is no ink unless the
    // long text ran over.
    EXPECT_TRUE(
        testsupport::inkedColumns(image, QRect(longCell.left() - 16, longCell.top() + 2, 16, longCell.height() - 4))
            .isEmpty());
    const QList<int> longInk = testsupport::inkedColumns(image, longCell.adjusted(0, 2, 0, -2));
    ASSERT_FALSE(longInk.isEmpty());
    EXPECT_LT(longInk.first(), longCell.center().x()); // the cut text still fills its column
}

// A tile may show a small third line, an icon in a tinted circle and its trailing value as a tinted badge; a
// list that asks for none of them draws as before.
TEST(TileDelegateTest, showsTheDetailLineTheLeadingCircleAndTheBadgeOnlyWhenAsked)
{
    const QColor orange(230, 120, 0);
    const QList<ColumnDescriptor<Sale>> columns = statusColumns(orange);
    RecordTableModel<Sale> model(columns);
    RecordFilterProxyModel proxy(&model);
    model.setRecords({Sale {QStringLiteral("سلمى"), 5, QDateTime(QDate(2026, 3, 5), QTime(9, 0))}});

    auto drawn = [&proxy](TileColumns parts) {
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QVBoxLayout(&window);
        auto* list = new MobileListView(parts, &window);
        list->setRecordModel(&proxy);
        layout->addWidget(list);
        window.resize(400, 200);
        window.show();
        const QModelIndex first = list->model()->index(0, list->modelColumn());
        return std::tuple {
            list->tileDelegate()->detailText(first), list->visualRect(first).height(), list->grab().toImage()};
    };

    const auto [plainDetail, plainHeight, plainImage] = drawn(TileColumns {.title = 0, .subtitle = 1, .trailing = 3});
    const auto [detail, height, image] = drawn(
        TileColumns {.title = 0, .subtitle = 1, .trailing = 3, .detail = 2, .leading = 3, .trailingAsBadge = true});

    EXPECT_EQ(plainDetail, QString());
    EXPECT_EQ(detail, QStringLiteral("5 مارس 2026"));
    EXPECT_GT(height, plainHeight);
    const QRgb ground = groundOf(plainImage);
    // The edges of drawn text may pass for the tint here and there; the badge and the circle behind the icon
    // are far more.
    EXPECT_LT(tintedPixels(plainImage, orange, ground), 20);
    EXPECT_GT(tintedPixels(image, orange, ground), 400);
}

} // namespace
