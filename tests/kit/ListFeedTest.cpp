#include "kit/ListFeed.h"

#include "TableRecords.h"
#include "kit/DataTableView.h"
#include "kit/RecordFilterProxyModel.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

using namespace ledrovo::testing;

using SaleFeed = ListFeed<Sale, QString, int>;

// Figures (a count) that wait until the test answers them, in any order.
class HeldCounts
{
public:
    SaleFeed::FiguresReader reader()
    {
        return [this](QString query) -> QCoro::Task<int> {
            auto promise = std::make_shared<QPromise<int>>();
            promise->start();
            _queries.append(query);
            _promises.push_back(promise);
            QFuture<int> future = promise->future();
            const int count = co_await future;
            co_return count;
        };
    }

    const QStringList& queries() const { return _queries; }

    void answer(int index, int count)
    {
        _promises.at(index)->addResult(count);
        _promises.at(index)->finish();
    }

private:
    QStringList _queries;
    std::vector<std::shared_ptr<QPromise<int>>> _promises;
};

// A feed over sales keyed by customer; the query is the customer's number, and the pages are held by the test.
class ListFeedTest : public ::testing::Test
{
protected:
    ListFeedTest()
        : model(saleColumns())
        , tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        model.setRecordKey([](const Sale& sale) { return sale.customer; });
        model.setPageSize(2);
        feed = new SaleFeed(
            &model,
            [this](QString query, qint64 offset, int count) {
                queriesOfPages.append(query);
                return heldPages(offset, count);
            },
            counts.reader(),
            [this](const AsyncValue<int>& count) { shown.append(count.hasData() ? count.value() : -1); },
            &owner);
    }

    RecordTableModel<Sale> model;
    QAbstractItemModelTester tester;
    HeldPages pages;
    // Kept here: the pages it reads refer to it until they are answered.
    RecordTableModel<Sale>::PageLoader heldPages = pages.loader();
    HeldCounts counts;
    QStringList queriesOfPages;
    QList<int> shown;
    QObject owner;
    SaleFeed* feed = nullptr;
};

TEST_F(ListFeedTest, theAnswersToAnOlderQueryAreIgnoredWhicheverArrivesLast)
{
    feed->setQuery(QStringLiteral("1"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    feed->setQuery(QStringLiteral("2"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 2; }));
    EXPECT_EQ(queriesOfPages, (QStringList {QStringLiteral("1"), QStringLiteral("2")}));

    // The newer page first, then the older one: only the newer rows stay.
    pages.answer(1, numberedSales(1, 20));
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.rowCount() == 1; }));
    pages.answer(0, numberedSales(2, 10));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.delivered() == 2; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.record(0).customer, QStringLiteral("عميل 20"));
    EXPECT_EQ(counts.queries(), QStringList {QStringLiteral("2")});

    // Figures of two queries on their way, the newer answered first.
    feed->setQuery(QStringLiteral("3"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 3; }));
    pages.answer(2, numberedSales(1, 30));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.queries().size() == 2; }));
    counts.answer(1, 30);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown == QList<int> {30}; }));
    counts.answer(0, 20);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QList<int> {30});
}

// The figures and what the screen reads beside its rows (afterFirstRows) queue behind the first page: on a single
// database worker they never hold the rows back.
TEST_F(ListFeedTest, theFiguresAndTheScreensOtherReadsWaitForTheFirstRows)
{
    QStringList order;
    feed->afterFirstRows([&] { order << QStringLiteral("badges"); });
    feed->setQuery(QStringLiteral("1"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(counts.queries().isEmpty());
    EXPECT_TRUE(order.isEmpty());

    pages.answer(0, numberedSales(2));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.queries().size() == 1; }));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(order, QStringList {QStringLiteral("badges")});
    // Asked for later, it runs at once; and only once, whatever pages follow.
    feed->afterFirstRows([&] { order << QStringLiteral("late"); });
    EXPECT_EQ(order, (QStringList {QStringLiteral("badges"), QStringLiteral("late")}));
    feed->setQuery(QStringLiteral("2"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 2; }));
    pages.answer(1, numberedSales(1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.queries().size() == 2; }));
    EXPECT_EQ(order.size(), 2);
    counts.answer(0, 2);
    counts.answer(1, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown == QList<int> {1}; }));
}

// A page that fails lets the figures and the other reads go all the same.
TEST_F(ListFeedTest, aFailedFirstPageLetsTheFiguresFollow)
{
    bool started = false;
    feed->afterFirstRows([&] { started = true; });
    feed->setQuery(QStringLiteral("1"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    pages.fail(0, std::make_exception_ptr(std::runtime_error("disk I/O error")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.queries().size() == 1; }));
    EXPECT_TRUE(started);
    counts.answer(0, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown == QList<int> {0}; }));
}

TEST_F(ListFeedTest, theSameQueryReadsNothingAgainAndARefreshMergesWithoutAReset)
{
    feed->setQuery(QStringLiteral("1"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    pages.answer(0, numberedSales(2));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.queries().size() == 1; }));
    counts.answer(0, 5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.rowCount() == 2 && !shown.isEmpty(); }));
    feed->setQuery(QStringLiteral("1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(counts.queries().size(), 1);

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    feed->refresh();
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 2; }));
    EXPECT_EQ(queriesOfPages.last(), QStringLiteral("1"));
    QList<Sale> edited = numberedSales(2);
    edited[1].amount = 99;
    pages.answer(1, edited);
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.queries().size() == 2; }));
    counts.answer(1, 6);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.isLoading() && shown.size() == 2; }));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.record(1).amount, 99);
    EXPECT_EQ(shown.last(), 6);
}

// A query with the reader's own sort keys, as the list readers take them.
enum class SaleSortKey
{
    Customer,
    Amount,
};

struct SaleQuery
{
    QString search {};
    SaleSortKey sortKey = SaleSortKey::Customer;
    bool descending = false;

    bool operator==(const SaleQuery&) const = default;
};

// Reads pages of the sales whose customer contains the search, in the order the query asks for.
QCoro::Task<QList<Sale>> readSales(QList<SaleQuery>* asked, SaleQuery query, qint64 offset, int count)
{
    asked->append(query);
    QList<Sale> sales;
    for (const Sale& sale : numberedSales(30))
        if (sale.customer.contains(query.search))
            sales.append(sale);
    std::stable_sort(sales.begin(), sales.end(), [&query](const Sale& first, const Sale& second) {
        const bool isBefore
            = query.sortKey == SaleSortKey::Amount ? first.amount < second.amount : first.customer < second.customer;
        const bool isAfter
            = query.sortKey == SaleSortKey::Amount ? second.amount < first.amount : second.customer < first.customer;
        return query.descending ? isAfter : isBefore;
    });
    co_return sales.mid(offset, count);
}

TEST(ListFeedSort, aHeaderClickReadsTheFirstPageAgainInTheKeysOrderAndAColumnWithoutAKeyKeepsTheOrder)
{
    RecordTableModel<Sale> model(saleColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRecordKey([](const Sale& sale) { return sale.customer; });
    model.setPageSize(5);
    RecordFilterProxyModel rows(&model);
    QList<SaleQuery> asked;
    QObject owner;
    auto* feed = new ListFeed<Sale, SaleQuery, int>(
        &model,
        [&asked](SaleQuery query, qint64 offset, int count) { return readSales(&asked, query, offset, count); },
        {},
        {},
        &owner);
    // The amount only: the dates have no order in this reader.
    feed->setSortColumns(QMap<int, SaleSortKey> {{1, SaleSortKey::Amount}});
    DataTableView table;
    table.setRecordModel(&rows);
    table.resize(600, 400);
    QHeaderView* header = table.tableView()->horizontalHeader();
    feed->setQuery(SaleQuery {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.rowCount() == 5 && !model.isLoading(); }));
    EXPECT_EQ(model.record(0).customer, QStringLiteral("عميل 0"));

    // Highest amount first: one page, read from the start, in the reader's order; the view shows it as it is.
    asked.clear();
    header->setSortIndicator(1, Qt::DescendingOrder);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !asked.isEmpty() && !model.isLoading(); }));
    EXPECT_EQ(asked, (QList<SaleQuery> {{.sortKey = SaleSortKey::Amount, .descending = true}}));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("عميل 29"));
    EXPECT_EQ(rows.index(4, 0).data().toString(), QStringLiteral("عميل 25"));

    // The dates: nothing is read, and the arrow stays on the amount.
    asked.clear();
    header->setSortIndicator(2, Qt::AscendingOrder);
    ASSERT_TRUE(testsupport::waitUntil([&] { return header->sortIndicatorSection() == 1; }));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("عميل 29"));

    // A new search keeps the order the user chose; clearing the arrow gives back the screen's own.
    feed->setQuery(SaleQuery {.search = QStringLiteral("1")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !asked.isEmpty() && !model.isLoading(); }));
    EXPECT_EQ(asked.last(),
              (SaleQuery {.search = QStringLiteral("1"), .sortKey = SaleSortKey::Amount, .descending = true}));
    EXPECT_EQ(model.record(0).customer, QStringLiteral("عميل 21"));
    header->setSortIndicator(-1, Qt::AscendingOrder);
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked.size() == 2 && !model.isLoading(); }));
    EXPECT_EQ(asked.last(), SaleQuery {.search = QStringLiteral("1")});
    EXPECT_EQ(feed->query(), SaleQuery {.search = QStringLiteral("1")});
    EXPECT_EQ(model.record(0).customer, QStringLiteral("عميل 1"));
}

} // namespace
} // namespace ledrovo
