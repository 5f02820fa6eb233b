#include "kit/ListPage.h"

#include "TableRecords.h"
#include "kit/DataTableView.h"
#include "kit/GroupedTreeView.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTreeModel.h"
#include "platform/sql/SqlError.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace ledrovo::testing;

QString customerKey(const Sale& sale)
{
    return sale.customer;
}

// A list page in a right-to-left window of the size asked for, over sales keyed by customer.
class ListPageTest : public ::testing::Test
{
protected:
    ListPageTest()
        : model(new RecordTableModel<Sale>(saleColumns()))
        , tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        model->setRecordKey(&customerKey);
        window.setLayoutDirection(Qt::RightToLeft);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        page = new ListPage(QStringLiteral("sales"), QStringLiteral("المبيعات"));
        rows = new RecordFilterProxyModel(model, page);
        model->setParent(page);
        page->setRecordModel(rows, TileColumns {.title = 0, .trailing = 1});
        page->setEmptyState(IconName::ReceiptLong, QStringLiteral("لا توجد مبيعات"));
        column->addWidget(page);
    }

    void showAt(int width, int height = 720)
    {
        window.resize(width, height);
        window.show();
        QCoreApplication::processEvents();
    }

    void resizeTo(int width, int height = 720)
    {
        window.resize(width, height);
        QCoreApplication::processEvents();
    }

    QWidget window;
    RecordTableModel<Sale>* model;
    QAbstractItemModelTester tester;
    ListPage* page = nullptr;
    RecordFilterProxyModel* rows = nullptr;
};

TEST_F(ListPageTest, theWidthSwitchFiresOnlyWhenTheWindowCrossesTheDesktopBound)
{
    model->setRecords(numberedSales(30));
    showAt(1280);
    ASSERT_TRUE(page->isWide());
    QSignalSpy switched(page, &ListPage::wideChanged);

    for (int width : {1300, 1250, 1200, 1400})
        resizeTo(width);
    EXPECT_EQ(switched.count(), 0);
    resizeTo(1199);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_FALSE(switched.at(0).at(0).toBool());
    for (int width : {900, 500, 700})
        resizeTo(width);
    EXPECT_EQ(switched.count(), 1);
    resizeTo(1280);
    ASSERT_EQ(switched.count(), 2);
    EXPECT_TRUE(switched.at(1).at(0).toBool());

    // The page shows what belongs to its width: the toolbar and the table wide, the app bar and tiles narrow,
    // and the one search field on both, which keeps the user's typing focus as it moves.
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("salesToolbar"))->isVisible());
    EXPECT_TRUE(page->table()->isVisible());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    page->searchLineEdit()->setFocus();
    ASSERT_TRUE(page->searchLineEdit()->hasFocus());
    resizeTo(500, 800);
    EXPECT_TRUE(page->searchLineEdit()->hasFocus());
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("salesToolbar"))->isVisible());
    EXPECT_TRUE(page->list()->isVisible());
    EXPECT_TRUE(page->searchLineEdit()->isVisible());
}

// Opened on a wide window, a page makes the narrow window's tiles only when the window first narrows.
TEST_F(ListPageTest, aPageOpenedWideMakesItsTilesWhenTheWindowFirstNarrows)
{
    model->setRecords(numberedSales(30));
    QWidget wide;
    wide.resize(1280, 720);
    auto* opened = new ListPage(QStringLiteral("wideSales"), QStringLiteral("المبيعات"), &wide);
    (new QVBoxLayout(&wide))->addWidget(opened);
    opened->setRecordModel(new RecordFilterProxyModel(model, opened), TileColumns {.title = 0, .trailing = 1});
    wide.show();
    ASSERT_TRUE(opened->isWide());
    EXPECT_EQ(opened->findChild<MobileListView*>(), nullptr);

    wide.resize(500, 800);
    QCoreApplication::processEvents();
    ASSERT_FALSE(opened->isWide());
    ASSERT_EQ(opened->findChildren<MobileListView*>().size(), 1);
    EXPECT_TRUE(opened->list()->isVisible());
    EXPECT_EQ(opened->list()->model()->rowCount(), 30);
}

TEST_F(ListPageTest, theCurrentRowAndSelectionSurviveAResizeAndADataChangeWithoutAReset)
{
    model->setRecords(numberedSales(40));
    showAt(1280);
    QSignalSpy sourceResets(model, &QAbstractItemModel::modelReset);
    QSignalSpy shownResets(rows, &QAbstractItemModel::modelReset);
    QTableView* table = page->table()->tableView();
    table->setCurrentIndex(rows->index(12, 0));
    ASSERT_EQ(page->currentRow(), 12);

    resizeTo(500, 800);
    EXPECT_EQ(page->currentRow(), 12);
    EXPECT_TRUE(page->list()->selectionModel()->isRowSelected(12, {}));
    EXPECT_EQ(page->list()->currentIndex().row(), 12);

    // A write elsewhere: one sale before it removed, one added at the top, and the selected one edited.
    QList<Sale> written = numberedSales(40);
    written.removeAt(3);
    written.prepend(Sale {QStringLiteral("عميل جديد"), 5, QDateTime(QDate(2026, 2, 1), QTime(9, 0))});
    written[12].amount = 999;
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    model->setRecords(written);

    EXPECT_EQ(sourceResets.count(), 0);
    EXPECT_EQ(shownResets.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(page->currentRow(), 12);
    EXPECT_EQ(model->record(page->currentRow()).customer, QStringLiteral("عميل 12"));
    EXPECT_EQ(model->record(page->currentRow()).amount, 999);

    resizeTo(1280);
    EXPECT_EQ(page->currentRow(), 12);
    EXPECT_TRUE(table->selectionModel()->isRowSelected(12, {}));
}

TEST_F(ListPageTest, rowsArriveInPagesAsTheUserScrollsAtEitherWidth)
{
    model->setPageSize(50);
    model->setLoader(listLoader(numberedSales(400)));
    showAt(1280);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->rowCount() == 50 && !model->isLoading(); }));
    QCoreApplication::processEvents();
    // Nothing more is read while the user stays at the top.
    EXPECT_EQ(model->rowCount(), 50);

    QScrollBar* tableBar = page->table()->tableView()->verticalScrollBar();
    tableBar->setValue(tableBar->maximum());
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->rowCount() == 100; }));

    resizeTo(500, 800);
    QScrollBar* listBar = page->list()->verticalScrollBar();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        listBar->setValue(listBar->maximum());
        return model->rowCount() >= 150;
    }));
    EXPECT_FALSE(model->hasLoadedAll());
}

TEST_F(ListPageTest, aRefreshAfterAWriteMergesThePagesReadSoFarByKey)
{
    auto sales = std::make_shared<QList<Sale>>(numberedSales(120));
    model->setPageSize(50);
    model->setLoader(
        [sales](qint64 offset, int count) -> QCoro::Task<QList<Sale>> { co_return sales->mid(offset, count); });
    showAt(1280);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->rowCount() == 50 && !model->isLoading(); }));
    model->fetchMore({});
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->rowCount() == 100 && !model->isLoading(); }));
    page->table()->tableView()->setCurrentIndex(rows->index(70, 0));
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);

    sales->removeAt(5);
    (*sales)[69].amount = -1; // the selected sale, one row up now
    sales->insert(0, Sale {QStringLiteral("عميل جديد"), 3, {}});
    model->refresh();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model->isLoading(); }));

    EXPECT_EQ(resets.count(), 0);
    // The rows read so far are read again, no fewer.
    EXPECT_EQ(model->rowCount(), 100);
    EXPECT_EQ(model->record(0).customer, QStringLiteral("عميل جديد"));
    ASSERT_EQ(page->currentRow(), 70);
    EXPECT_EQ(model->record(70).customer, QStringLiteral("عميل 70"));
    EXPECT_EQ(model->record(70).amount, -1);
    EXPECT_TRUE(model->canFetchMore({}));
}

TEST_F(ListPageTest, typingIsReportedOnceThePauseEnds)
{
    showAt(1280);
    QSignalSpy searched(page, &ListPage::searchChanged);
    QTest::keyClicks(page->searchLineEdit(), QStringLiteral("sale 1"));
    EXPECT_EQ(searched.count(), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return searched.count() == 1; }));
    EXPECT_EQ(searched.at(0).at(0).toString(), QStringLiteral("sale 1"));

    // The same words again are not a new search; a cleared field is, and at once when set from code.
    QTest::keyClicks(page->searchLineEdit(), QStringLiteral(" "));
    page->setSearchText({});
    ASSERT_EQ(searched.count(), 2);
    EXPECT_TRUE(searched.at(1).at(0).toString().isEmpty());
}

TEST_F(ListPageTest, theScaffoldShowsLoadingEmptyAndTheErrorOfARead)
{
    HeldPages pages;
    model->setLoader(pages.loader());
    showAt(1280);
    EXPECT_EQ(page->state(), PageScaffold::State::Loading);
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    pages.fail(0, std::make_exception_ptr(sql::SqlException(QStringLiteral("disk I/O error"), 10)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->state() == PageScaffold::State::Error; }));
    // The user's sentence for the failure, never SQLite's words.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("pageErrorLabel"))->text(),
              QStringLiteral("خطأ: تعذّرت القراءة من ملف قاعدة البيانات أو الكتابة فيه"));

    // Retry reads again; an empty answer shows the empty state, while the search field stays on the page.
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("pageRetryButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 2; }));
    pages.answer(1, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->state() == PageScaffold::State::Empty; }));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("pageEmptyLabel"))->text(), QStringLiteral("لا توجد مبيعات"));
    EXPECT_TRUE(page->searchLineEdit()->isVisible());
}

// The action of an empty state joins the page only when the list turns out empty: until then it is nowhere on the
// window, and a list that never empties does not keep it alive after the page.
TEST_F(ListPageTest, anEmptyStatesActionStaysOutOfSightWhileThereAreRowsAndGoesWithThePage)
{
    model->setRecords(numberedSales(3));
    QPointer<QPushButton> addFirst = new QPushButton(QStringLiteral("إضافة"));
    page->setEmptyState(IconName::ReceiptLong, QStringLiteral("لا توجد مبيعات"), addFirst);
    showAt(1280);
    EXPECT_FALSE(addFirst->isVisible());
    EXPECT_EQ(addFirst->parent(), nullptr);

    // Once shown in the empty state, the page's layout holds it.
    model->setRecords({});
    ASSERT_EQ(page->state(), PageScaffold::State::Empty);
    EXPECT_TRUE(addFirst->isVisible());
    model->setRecords(numberedSales(2));
    EXPECT_FALSE(addFirst->isVisible());

    QPointer<QPushButton> neverShown = new QPushButton(QStringLiteral("أخرى"));
    page->setEmptyState(IconName::ReceiptLong, QStringLiteral("لا توجد مبيعات"), neverShown);
    delete page;
    page = nullptr;
    EXPECT_TRUE(addFirst.isNull());
    EXPECT_TRUE(neverShown.isNull());
}

struct SourceStep
{
    const char* name;
    bool isLoading;
    const char* error;
    int rows;
    PageScaffold::State state;
};

// A panel beside the rows stays in every state, and the loading or failure of the values a screen fills the rows
// from outweigh the rows it still holds.
TEST_F(ListPageTest, aSidePanelStaysInEveryStateAndTheSourceStateComesBeforeTheRows)
{
    auto* filters = new QLabel(QStringLiteral("الأنواع"));
    page->addSidePanel(filters);
    showAt(1280);
    const QList<SourceStep> steps {{"rows", false, "", 3, PageScaffold::State::Content},
                                   {"reloading", true, "", 3, PageScaffold::State::Loading},
                                   {"failed", false, "Error: disk I/O error", 3, PageScaffold::State::Error},
                                   {"emptied", false, "", 0, PageScaffold::State::Empty},
                                   {"rowsAgain", false, "", 2, PageScaffold::State::Content}};
    for (const SourceStep& step : steps) {
        model->setRecords(numberedSales(step.rows));
        page->setSourceState(step.isLoading, QString::fromUtf8(step.error));
        EXPECT_EQ(page->state(), step.state) << step.name;
        EXPECT_TRUE(filters->isVisible()) << step.name;
    }
    page->setSourceState(false, QStringLiteral("Error: disk I/O error"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("pageErrorLabel"))->text(),
              QStringLiteral("Error: disk I/O error"));
    resizeTo(500, 800);
    EXPECT_FALSE(filters->isVisible());
}

// Sales grouped by their amount's parity, keyed by customer as the table is.
using SalesTree = RecordTreeModel<QString, Sale>;

TEST_F(ListPageTest, aNarrowTreeHasItsOwnStateAndTakesTheCurrentRecordAcrossTheWidths)
{
    auto* groups = new SalesTree(
        1,
        [](const QString& group) { return group; },
        &customerKey,
        [](const QString& group, int, int role) { return role == Qt::DisplayRole ? QVariant(group) : QVariant(); },
        [](const Sale& sale, int, int role) {
            return role == Qt::DisplayRole || role == Qt::UserRole ? QVariant(sale.customer) : QVariant();
        },
        page);
    QAbstractItemModelTester treeTester(groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* tree = new GroupedTreeView(Qt::UserRole);
    tree->setModel(groups);
    page->setNarrowTree(tree);
    EXPECT_EQ(page->list(), nullptr);
    const QList<Sale> sales = numberedSales(6);
    model->setRecords(sales);
    groups->setTree({{QStringLiteral("زوجي"), {sales[0], sales[2], sales[4]}},
                     {QStringLiteral("فردي"), {sales[1], sales[3], sales[5]}}});
    showAt(1280);
    page->table()->tableView()->setCurrentIndex(rows->index(3, 0));

    resizeTo(500, 800);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(tree->currentKey(), QStringLiteral("عميل 3"));
    ASSERT_TRUE(tree->setCurrentKey(QStringLiteral("عميل 4")));
    resizeTo(1280);
    EXPECT_EQ(page->currentRow(), 4);
    EXPECT_TRUE(page->table()->tableView()->selectionModel()->isRowSelected(4, {}));

    // The table filtered to nothing is empty on wide windows; the tree, with rows, shows them on narrow ones.
    model->setRecords({});
    EXPECT_EQ(page->state(), PageScaffold::State::Empty);
    resizeTo(500, 800);
    EXPECT_EQ(page->state(), PageScaffold::State::Content);
    groups->setTree({});
    EXPECT_EQ(page->state(), PageScaffold::State::Empty);
}

} // namespace
} // namespace ledrovo
