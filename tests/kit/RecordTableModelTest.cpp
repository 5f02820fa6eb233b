/*
 * Checks a table model that reads records page by page, and the proxy that sorts and filters it.
 * Some tests use a loader that answers from a list; others hold each request open and answer or
 * fail it by hand, which lets pages arrive late, out of order or after the model is gone. Pages
 * come in through the event loop, so tests wait for the model's state before they look at rows.
 * Further tests cover what a cell answers for each role and how a keyed model turns one list into
 * another without a reset.
 */
#include "TableRecords.h"
#include "data/database/AppDatabase.h"
#include "kit/RecordFilterProxyModel.h"
#include "support/BookSeeder.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

using namespace ledrovo;
using namespace ledrovo::testing;

using SaleModel = RecordTableModel<Sale>;

// The model tester attached for the model's whole life: it checks every signal the model sends.
struct CheckedModel
{
    explicit CheckedModel(QList<ColumnDescriptor<Sale>> columns = saleColumns())
        : model(std::move(columns))
        , tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
    }
    // Declared before the tester, which is built on it: members are destroyed in reverse order, so
    // the tester goes first.
    SaleModel model;
    QAbstractItemModelTester tester;
};

TEST(RecordTableModelTest, readsOnePageAtATimeUntilAShortPageEndsTheList)
{
    CheckedModel checked;
    SaleModel& model = checked.model;
    // With 45 records the pages hold 20, 20 and 5. The third is shorter than asked for, which
    // tells the model that the list has ended.
    model.setPageSize(20);
    QSignalSpy loadedAll(&model, &RecordTableModelBase::loadedAll);
    model.setLoader(listLoader(numberedSales(45)));

    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.isLoading(); }));
    EXPECT_EQ(model.rowCount(), 20);
    // The empty index stands for the root, the parent of a table's rows.
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.isLoading(); }));
    EXPECT_EQ(model.rowCount(), 40);
    model.fetchMore({});
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.hasLoadedAll(); }));
    EXPECT_EQ(model.rowCount(), 45);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(loadedAll.count(), 1);
    EXPECT_EQ(model.record(44).customer, QStringLiteral("عميل 44"));
}

TEST(RecordTableModelTest, aListThatFillsItsLastPageExactlyEndsWithAnEmptyPage)
{
    CheckedModel checked;
    checked.model.setPageSize(10);
    checked.model.setLoader(listLoader(numberedSales(20)));
    // Both pages of 10 come back full, so after the second the model cannot know that nothing
    // follows. It takes a third, empty page to end the list.
    checked.model.fetchAll();
    ASSERT_TRUE(testsupport::waitUntil([&] { return checked.model.hasLoadedAll(); }));
    EXPECT_EQ(checked.model.rowCount(), 20);
}

TEST(RecordTableModelTest, pagesReadFromTheDatabaseWorkerFollowTheLoadersOrder)
{
    // Declared before the database, so the folder goes after it.
    testsupport::TemporaryFolder folder;
    const QString path = folder.filePath(QStringLiteral("book.db"));
    AppDatabase database([path] { return path; });
    const testsupport::SeededBook book = testsupport::waitForTask(testsupport::seedBook(database, {.entries = 130}));

    RecordTableModel<Transaction> model({ColumnDescriptor<Transaction>::text(
        QStringLiteral("البيان"), [](const Transaction& entry) { return entry.description.value_or(QString()); })});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setPageSize(50);
    const QString tenant = book.tenantId;
    // Called once for each page, so the tenant is captured by value. The database is captured by
    // reference and must outlive the reading.
    model.setLoader([&database, tenant](qint64 offset, int count) {
        return database.get(sql::select(database.transactions())
                                .where(QStringLiteral("tenant_id = ?"), tenant)
                                .orderBy(QStringLiteral("transaction_date DESC"))
                                .limit(count, offset));
    });
    // The 130 entries come as pages of 50, 50 and 30.
    model.fetchAll();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.hasLoadedAll(); }));
    ASSERT_EQ(model.rowCount(), 130);
    // The newest entry comes first, and the expected texts run from 000001 to 000130, so they
    // count on entries numbered from the newest back. Checking the first and the last row shows
    // that the order holds across page borders.
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("قيد مبيعات 000001"));
    EXPECT_EQ(model.index(129, 0).data().toString(), QStringLiteral("قيد مبيعات 000130"));
    // Waits until the close is done, before the database and its folder go out of scope.
    testsupport::waitForTask(database.close());
}

TEST(RecordTableModelTest, aPageThatArrivesAfterAReloadIsDropped)
{
    CheckedModel checked;
    HeldPages pages;
    checked.model.setPageSize(2);
    checked.model.setLoader(pages.loader());
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    checked.model.reload();
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 2; }));
    // The reload starts again at the top even though the first request is still open.
    EXPECT_EQ(pages.at(1).offset, 0);

    // The newer request is answered first. The records are numbered from 100, so they can be told
    // from those of the older page, which start at 0.
    pages.answer(1, numberedSales(2, 100));
    ASSERT_TRUE(testsupport::waitUntil([&] { return checked.model.rowCount() == 2; }));
    pages.answer(0, numberedSales(2));
    // Without this wait the checks below could pass simply because the old page had not arrived
    // yet.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.delivered() == 2; }));
    ASSERT_EQ(checked.model.rowCount(), 2);
    EXPECT_EQ(checked.model.record(0).customer, QStringLiteral("عميل 100"));
    // The dropped page did not end the list either.
    EXPECT_FALSE(checked.model.hasLoadedAll());
    EXPECT_FALSE(checked.model.isLoading());
}

TEST(RecordTableModelTest, recordsSetWhileAPageIsOnItsWayAreKept)
{
    CheckedModel checked;
    HeldPages pages;
    checked.model.setLoader(pages.loader());
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    // Set by hand while the first request is still open. The list counts as complete from here on,
    // so there is nothing more to fetch.
    checked.model.setRecords(numberedSales(3, 7));
    EXPECT_FALSE(checked.model.canFetchMore({}));
    pages.answer(0, numberedSales(5));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.delivered() == 1; }));
    // Still the three records set by hand, numbered from 7: the five of the late page are neither
    // added nor put in their place.
    ASSERT_EQ(checked.model.rowCount(), 3);
    EXPECT_EQ(checked.model.record(0).customer, QStringLiteral("عميل 7"));
}

TEST(RecordTableModelTest, aFailedPageIsReportedAndNotAskedForAgainUntilReload)
{
    CheckedModel checked;
    HeldPages pages;
    QSignalSpy failed(&checked.model, &RecordTableModelBase::loadFailed);
    checked.model.setLoader(pages.loader());
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    pages.fail(0, std::make_exception_ptr(sql::SqlException(QStringLiteral("database is locked"), 5)));

    // The user's sentence, never SQLite's text.
    const QString sentence = QStringLiteral("قاعدة البيانات مشغولة حالياً، يرجى المحاولة مرة أخرى");
    ASSERT_TRUE(testsupport::waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.at(0).at(0).toString(), sentence);
    EXPECT_EQ(checked.model.errorText(), sentence);
    EXPECT_FALSE(checked.model.isLoading());
    // A view asks for more rows whenever canFetchMore says yes. Were it still true after a
    // failure, scrolling would send the failing request again and again.
    EXPECT_FALSE(checked.model.canFetchMore({}));
    EXPECT_EQ(pages.size(), 1);

    checked.model.reload();
    // The error text is gone as soon as the reload begins, before its page arrives.
    EXPECT_TRUE(checked.model.errorText().isEmpty());
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 2; }));
    // One record is less than a page, so this answer also ends the list.
    pages.answer(1, numberedSales(1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return checked.model.hasLoadedAll(); }));
    EXPECT_EQ(checked.model.rowCount(), 1);
}

TEST(RecordTableModelTest, aModelDeletedWhileItsPageIsReadIsLeftAlone)
{
    HeldPages pages;
    // Made with new, so that the test can delete it while its page is still being read.
    auto* model = new SaleModel(saleColumns());
    model->setLoader(pages.loader());
    ASSERT_TRUE(testsupport::waitUntil([&] { return pages.size() == 1; }));
    delete model;
    pages.answer(0, numberedSales(3));
    // The page reaches a model that is gone; under the address sanitizer a write into it would stop the test.
    EXPECT_TRUE(testsupport::waitUntil([&] { return pages.delivered() == 1; }));
}

// What each kind of column answers for one record.
struct CellCase
{
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // and underscores.
    const char* name;
    // In these cases column 0 is the customer, 1 the amount and 2 the date.
    int column;
    Sale sale;
    int role;
    QVariant expected;
};

class RecordTableCell : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(RecordTableCell, answersTheRole)
{
    const CellCase& cell = GetParam();
    SaleModel model(saleColumns());
    // Records set directly need no loader and no wait.
    model.setRecords({cell.sale});
    EXPECT_EQ(model.index(0, cell.column).data(cell.role), cell.expected);
}

const QDateTime soldAt(QDate(2026, 3, 5), QTime(14, 30));

// DisplayRole gives the formatted text and ValueRole the raw value that sorting needs. Two amounts
// sit on the edges of rounding: -20.125 lies exactly between two cents and goes away from zero to
// -20.13, while -0.001 rounds to zero and must lose its minus sign as well.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RecordTableCell,
    ::testing::Values(
        CellCase {"textShowsItsText", 0, {QStringLiteral("سلمى"), 1, soldAt}, Qt::DisplayRole, QStringLiteral("سلمى")},
        CellCase {"moneyIsGroupedWithTwoDecimals",
                  1,
                  {{}, 1234567.5, soldAt},
                  Qt::DisplayRole,
                  QStringLiteral("1,234,567.50")},
        CellCase {"negativeMoneyKeepsItsSign", 1, {{}, -20.125, soldAt}, Qt::DisplayRole, QStringLiteral("-20.13")},
        CellCase {"negativeZeroReadsAsZero", 1, {{}, -0.001, soldAt}, Qt::DisplayRole, QStringLiteral("0.00")},
        CellCase {"moneyValueIsTheNumber", 1, {{}, 9.5, soldAt}, RecordTableModelBase::ValueRole, 9.5},
        CellCase {"moneyAlignsTrailing",
                  1,
                  {{}, 9.5, soldAt},
                  Qt::TextAlignmentRole,
                  QVariant::fromValue(Qt::Alignment(Qt::AlignTrailing | Qt::AlignVCenter))},
        CellCase {"textAlignsLeading",
                  0,
                  {QStringLiteral("a"), 0, soldAt},
                  Qt::TextAlignmentRole,
                  QVariant::fromValue(Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter))},
        CellCase {"dateUsesArabicMonthNames", 2, {{}, 0, soldAt}, Qt::DisplayRole, QStringLiteral("5 مارس 2026")},
        CellCase {"dateValueIsTheMoment", 2, {{}, 0, soldAt}, RecordTableModelBase::ValueRole, soldAt},
        CellCase {"missingDateIsBlank", 2, {{}, 0, QDateTime()}, Qt::DisplayRole, QString()},
        CellCase {"unknownRoleIsEmpty", 0, {QStringLiteral("a"), 0, soldAt}, Qt::ToolTipRole, QVariant()}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(RecordTableModelTest, aColumnAnswersTheOtherRolesItKnows)
{
    using Column = ColumnDescriptor<Sale>;
    SaleModel model({Column::text(QStringLiteral("العميل"), [](const Sale& sale) {
                         // The text function answers the shown text. The function given to
                         // withRole is asked about other roles, and an invalid QVariant from it
                         // means that the cell has no answer, as the decoration role shows below.
                         return sale.customer;
                     }).withRole([](const Sale& sale, int role) {
        return role == Qt::ToolTipRole ? QVariant(QStringLiteral("عميل: ") + sale.customer) : QVariant();
    })});
    model.setRecords({Sale {QStringLiteral("سلمى"), 0, {}}});
    EXPECT_EQ(model.index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("عميل: سلمى"));
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());
}

// The proxy sorts by the raw values and filters on the shown texts.
class RecordFilterProxyTest : public ::testing::Test
{
protected:
    RecordFilterProxyTest()
        : _proxy(&_model)
        , _tester(&_proxy, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
    }

    // Read through the proxy, so the names come in the shown order and without the rows filtered
    // out.
    QStringList customers() const
    {
        QStringList names;
        for (int row = 0; row < _proxy.rowCount(); ++row)
            names << _proxy.index(row, 0).data().toString();
        return names;
    }

    // Declared before the proxy, which is built on it; the tester in turn is built on the proxy.
    SaleModel _model {saleColumns()};
    RecordFilterProxyModel _proxy;
    QAbstractItemModelTester _tester;
};

TEST_F(RecordFilterProxyTest, sortsAmountsAsNumbersAndDatesAsMoments)
{
    _model.setRecords({Sale {QStringLiteral("a"), 100, QDateTime(QDate(2026, 2, 1), QTime(9, 0))},
                       Sale {QStringLiteral("b"), 9.5, QDateTime(QDate(2026, 10, 1), QTime(9, 0))},
                       Sale {QStringLiteral("c"), 25, QDateTime(QDate(2025, 12, 31), QTime(9, 0))}});
    // As numbers the order is 9.5, 25, 100, which is b, c, a. Sorted as texts, "100.00" would come
    // before "25.00" and "9.50", which gives a, c, b.
    _proxy.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(customers(), (QStringList {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    // From the latest moment back: October 2026, February 2026, December 2025.
    _proxy.sort(2, Qt::DescendingOrder);
    EXPECT_EQ(customers(), (QStringList {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    // Column -1 means no sorting, which brings back the order of the model's records.
    _proxy.sort(-1);
    EXPECT_EQ(customers(), (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(RecordFilterProxyTest, filtersOnTheShownTextOfEveryColumn)
{
    _model.setRecords({Sale {QStringLiteral("Salma"), 1500, QDateTime(QDate(2026, 3, 1), QTime(9, 0))},
                       Sale {QStringLiteral("Omar"), 20, QDateTime(QDate(2026, 5, 1), QTime(9, 0))}});
    // Neither the blanks around the text nor the case of its letters count.
    _proxy.setFilterText(QStringLiteral("  salma "));
    EXPECT_EQ(customers(), QStringList {QStringLiteral("Salma")});
    // The comma exists in the shown text 1,500.00 but not in the number 1500, so a match proves
    // that the filter reads what the user sees.
    _proxy.setFilterText(QStringLiteral("1,500"));
    EXPECT_EQ(customers(), QStringList {QStringLiteral("Salma")});
    // Matches the month name in the shown date, so the date column is searched as well.
    _proxy.setFilterText(QStringLiteral("مايو"));
    EXPECT_EQ(customers(), QStringList {QStringLiteral("Omar")});
    _proxy.setFilterText({});
    EXPECT_EQ(_proxy.rowCount(), 2);
}

TEST_F(RecordFilterProxyTest, aFilterOnAPagedListReadsItToTheEnd)
{
    _model.setPageSize(10);
    _model.setLoader(listLoader(numberedSales(35)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return _model.rowCount() == 10 && !_model.isLoading(); }));

    // The one match is the last of 35 records and lies on the fourth page, while just the first
    // has been read. The test never asks for more pages itself, so setting the filter must make
    // the model read on.
    _proxy.setFilterText(QStringLiteral("عميل 34"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return _model.hasLoadedAll(); }));
    EXPECT_EQ(customers(), QStringList {QStringLiteral("عميل 34")});
}

// Sorting the rows read so far would put the wrong rows first, and reading every page to sort them takes as long
// as the whole table: a paged list is sorted only by reading it again in a column's order (ListFeed), and a column
// without such an order leaves the rows as they are.
TEST_F(RecordFilterProxyTest, sortingAPagedListReadsNoFurtherPageAndAsksForTheColumnsOrder)
{
    _model.setPageSize(10);
    _model.setLoader(listLoader(numberedSales(25)));
    // Column 1 can be read in its own order, column 2 cannot.
    _model.setReadSortColumns({1});
    ASSERT_TRUE(testsupport::waitUntil([&] { return _model.rowCount() == 10 && !_model.isLoading(); }));
    QSignalSpy asked(&_model, &RecordTableModelBase::readSortRequested);

    // Two sorts but one request: column 2 has no order to be read in, so this call asks for
    // nothing and leaves no mark on the shown sort column.
    _proxy.sort(2, Qt::DescendingOrder);
    _proxy.sort(1, Qt::DescendingOrder);
    // Gives a further read the chance to start, so that the checks below would notice it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(_model.isLoading());
    EXPECT_EQ(_model.rowCount(), 10);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(_proxy.shownSortColumn(), 1);
    EXPECT_EQ(_proxy.shownSortOrder(), Qt::DescendingOrder);
    // The rows stay in the order they are read in, which is the reader's.
    EXPECT_EQ(_proxy.index(0, 0).data().toString(), QStringLiteral("عميل 0"));
    // Taking the sort away is a request too, since the list has to be read again in its own order.
    _proxy.sort(-1);
    EXPECT_EQ(asked.count(), 2);
    EXPECT_EQ(_proxy.shownSortColumn(), -1);
}

// A keyed model turned from one list of records into another: the rows end as the new list, by inserts,
// removals, moves and dataChanged, never a reset, whatever the change.
struct MergeCase
{
    const char* name;
    QStringList before;
    QStringList after;
};

class RecordTableMerge : public ::testing::TestWithParam<MergeCase>
{
};

// The amount is the same for the whole list, so a test can tell the records of one list from those
// of another that has the same names.
QList<Sale> salesNamed(const QStringList& names, double amount)
{
    QList<Sale> sales;
    for (const QString& name : names)
        sales.append(Sale {name, amount, {}});
    return sales;
}

TEST_P(RecordTableMerge, endsAsTheNewListWithoutAReset)
{
    const MergeCase& change = GetParam();
    CheckedModel checked;
    SaleModel& model = checked.model;
    // The key tells which old row and which new record are the same one. It is set before the
    // first records, so the second list can be merged into them.
    model.setRecordKey([](const Sale& sale) { return sale.customer; });
    model.setRecords(salesNamed(change.before, 1));
    // Made after the first fill, so it counts what the second setRecords does.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // The records kept carry a new amount: each must be told as changed.
    model.setRecords(salesNamed(change.after, 2));
    EXPECT_EQ(resets.count(), 0);
    QStringList shown;
    for (const Sale& sale : model.records()) {
        shown.append(sale.customer);
        // A row kept from the old list must carry the new record, with amount 2 and not 1.
        EXPECT_EQ(sale.amount, 2);
    }
    EXPECT_EQ(shown, change.after);
}

// removeRuns loses b and c, which stand together, and e, which stands alone. movedAndReplaced
// keeps a and c in the other order, drops b and d and brings in x and y. In
// repeatedKeyInTheNewList one old row a faces two new records with that key: one can take over the
// row, and the other needs a row of its own.
INSTANTIATE_TEST_SUITE_P(Changes,
                         RecordTableMerge,
                         ::testing::Values(MergeCase {"fromNothing", {}, {"a", "b", "c"}},
                                           MergeCase {"toNothing", {"a", "b", "c"}, {}},
                                           MergeCase {"sameRows", {"a", "b", "c"}, {"a", "b", "c"}},
                                           MergeCase {"insertAtTopMiddleAndEnd", {"b", "d"}, {"a", "b", "c", "d", "e"}},
                                           MergeCase {"removeRuns", {"a", "b", "c", "d", "e", "f"}, {"a", "d", "f"}},
                                           MergeCase {"reversed", {"a", "b", "c", "d"}, {"d", "c", "b", "a"}},
                                           MergeCase {"movedAndReplaced", {"a", "b", "c", "d"}, {"c", "x", "a", "y"}},
                                           MergeCase {"repeatedKeyInTheNewList", {"a", "b"}, {"a", "a", "b"}}),
                         [](const ::testing::TestParamInfo<MergeCase>& row) { return std::string(row.param.name); });

TEST(RecordTableModelTest, aRecordKeptAsItWasSendsNoChange)
{
    CheckedModel checked;
    checked.model.setRecordKey([](const Sale& sale) { return sale.customer; });
    checked.model.setRecords(numberedSales(5));
    QSignalSpy changed(&checked.model, &QAbstractItemModel::dataChanged);
    QList<Sale> written = numberedSales(5);
    // The records are otherwise equal to the ones set before, so the model must compare their
    // contents: a signal for each kept key would give five where one is expected.
    written[3].amount = 70;
    checked.model.setRecords(written);
    ASSERT_EQ(changed.count(), 1);
    // The first argument of dataChanged is the top left cell of the changed range.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 3);
}

} // namespace
