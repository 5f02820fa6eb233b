/*
 * Checks how a ListFeed keeps a table model and a count in step with a query when answers arrive
 * late or out of order. Setting a query or refreshing starts two reads, a page for the model and a
 * count for the shown list, and both wait until the test answers them by their index. Each test
 * therefore waits for a read to start before answering it, and waits again for the result to
 * arrive before checking the model.
 */
#include "core/widgets/ListFeed.h"

#include "TableRecords.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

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
    // Each call notes its query and then waits on a promise of its own. A QCoro task runs at once
    // up to its first suspension, so the query is on the list as soon as the feed has asked. The
    // promise is shared between the list and the waiting coroutine.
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

    // The index follows the order in which the counts were asked for, from 0, and at() throws if
    // no such read has started. The result must be added before finish(), because a finished
    // future takes no more results.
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
        // The customer is the key by which a refresh matches new records to the rows already
        // there, so it must be unique among a test's sales.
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
    // Must stand before heldPages, whose initialiser calls pages.loader().
    HeldPages pages;
    // Kept here: the pages it reads refer to it until they are answered.
    RecordTableModel<Sale>::PageLoader heldPages = pages.loader();
    HeldCounts counts;
    QStringList queriesOfPages;
    QList<int> shown;
    // Declared after the model, the pages and the counts, so it is destroyed before them, along
    // with the feed created under it.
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
    EXPECT_EQ(counts.queries(), (QStringList {QStringLiteral("1"), QStringLiteral("2")}));

    // The newer answers first, then the older ones.
    pages.answer(1, numberedSales(1, 20));
    counts.answer(1, 20);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.rowCount() == 1 && shown == QList<int> {20}; }));
    pages.answer(0, numberedSales(2, 10));
    counts.answer(0, 10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.delivered() == 2; }));
    // delivered() tells that the old page has been handed over; this lets whatever the feed still
    // does with it run before the checks.
    QCoreApplication::processEvents();

    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.record(0).customer, QStringLiteral("عميل 20"));
    EXPECT_EQ(shown, QList<int> {20});
}

TEST_F(ListFeedTest, theSameQueryReadsNothingAgainAndARefreshMergesWithoutAReset)
{
    feed->setQuery(QStringLiteral("1"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    pages.answer(0, numberedSales(2));
    counts.answer(0, 5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.rowCount() == 2 && !shown.isEmpty(); }));
    feed->setQuery(QStringLiteral("1"));
    // Gives a mistaken second read the chance to start before the counts are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(counts.queries().size(), 1);

    // The spies start after the first load, so they see only what the refresh does to the model.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    feed->refresh();
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 2 && counts.queries().size() == 2; }));
    EXPECT_EQ(queriesOfPages.last(), QStringLiteral("1"));
    QList<Sale> edited = numberedSales(2);
    // Only the second sale differs, so the merge must report a single dataChanged and leave the
    // first row alone.
    edited[1].amount = 99;
    pages.answer(1, edited);
    counts.answer(1, 6);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.isLoading() && shown.size() == 2; }));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.record(1).amount, 99);
    EXPECT_EQ(shown.last(), 6);
}

} // namespace
} // namespace ledrovo
