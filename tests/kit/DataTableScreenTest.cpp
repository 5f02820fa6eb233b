/*
 * Checks a list page from the seeded database up to the saved pictures. A paged loader fills one
 * record model, a filter proxy stands over it, and a table and a tile list both read that proxy,
 * so a filter set through one is seen in the other. The page's width decides which of the two is
 * in front. The database is filled first, then the page is shown, and the tests wait for the loads
 * to finish before they count rows.
 */
#include "data/database/AppDatabase.h"
#include "kit/ColumnDescriptor.h"
#include "kit/DataTableView.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "kit/ResponsiveContext.h"
#include "kit/TotalsFooter.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QImage>
#include <QResizeEvent>
#include <QStackedLayout>

#include <gtest/gtest.h>

namespace
{

using namespace ledrovo;

// A list screen in miniature, as a real one is assembled: the seeded entries read in pages from the book, a
// table on wide windows and tiles on narrow ones over the same rows.
class EntryListPage : public QWidget
{
public:
    EntryListPage(std::shared_ptr<AppDatabase> database, const QString& tenantId)
        : _model({ColumnDescriptor<Transaction>::date(QStringLiteral("التاريخ"),
                                                      [](const Transaction& entry) { return entry.transactionDate; }),
                  ColumnDescriptor<Transaction>::text(
                      QStringLiteral("البيان"),
                      [](const Transaction& entry) { return entry.description.value_or(QString()); })
                      .withWidthShare(3),
                  ColumnDescriptor<Transaction>::text(
                      QStringLiteral("الرقم"),
                      [](const Transaction& entry) { return entry.transactionNumber.value_or(QString()); })})
        , _rows(&_model)
    {
        setLayoutDirection(Qt::RightToLeft);
        _table = new DataTableView(this);
        _table->setObjectName(QStringLiteral("entriesTable"));
        _table->setRecordModel(&_rows);
        // The numbers are positions in the column list given to _model: the description (1) is the
        // title, the date (0) stands under it and the entry number (2) trails. Reordering those
        // columns means changing these too.
        _list = new MobileListView(TileColumns {.title = 1, .subtitle = 0, .trailing = 2}, this);
        _list->setObjectName(QStringLiteral("entriesList"));
        _list->setRecordModel(&_rows);
        _stack = new QStackedLayout(this);
        _stack->addWidget(_table);
        _stack->addWidget(_list);
        // The loader holds its own shared_ptr, so the database lives as long as the model can
        // still ask for a page. It is called with the offset first, while limit() takes the count
        // first.
        _model.setLoader([database, tenantId](qint64 offset, int count) {
            return database->get(sql::select(database->transactions())
                                     .where(QStringLiteral("tenant_id = ?"), tenantId)
                                     .orderBy(QStringLiteral("transaction_date DESC"))
                                     .limit(count, offset));
        });
    }

    RecordTableModel<Transaction>& model() { return _model; }
    DataTableView* table() const { return _table; }
    MobileListView* list() const { return _list; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The event's width decides, so the choice is made again at each resize, the first one on
        // showing included.
        const bool isNarrow
            = ResponsiveContext(event->size().width()).layoutKind() == ResponsiveContext::LayoutKind::Mobile;
        _stack->setCurrentWidget(isNarrow ? static_cast<QWidget*>(_list) : _table);
    }

private:
    // _rows is built from the address of _model, so _model has to be declared before it.
    RecordTableModel<Transaction> _model;
    RecordFilterProxyModel _rows;
    DataTableView* _table;
    MobileListView* _list;
    QStackedLayout* _stack;
};

class DataTableScreenTest : public testsupport::ScreenFixture
{
};

TEST_F(DataTableScreenTest, theSeededBookHasWhatWasAskedFor)
{
    const testsupport::SeededBook book = seed({.entries = 30, .contacts = 4, .products = 3});
    const std::shared_ptr<AppDatabase> db = database();
    const auto count = [&db](const auto& table) {
        return testsupport::waitForTask(
            db->count(sql::select(table).where(QStringLiteral("tenant_id = ?"), tenantId())));
    };
    EXPECT_EQ(book.tenantId, tenantId());
    EXPECT_EQ(count(db->transactions()), 30);
    EXPECT_EQ(count(db->contacts()), 4);
    EXPECT_EQ(count(db->products()), 3);
    // This count has no tenant condition: it takes in the posted entries of the whole table.
    const qint64 posted = testsupport::waitForTask(db->count(
        sql::select(db->transactions()).where(QStringLiteral("status = ?"), entryStatusText(EntryStatus::Posted))));
    EXPECT_EQ(posted, 30);
}

TEST_F(DataTableScreenTest, aPagedListKeepsItsRowsAcrossWidthsAndIsPhotographedAtBoth)
{
    seed({.entries = 450});
    auto* page = new EntryListPage(database(), tenantId());
    show(page, desktopSize);
    // Rows alone are not enough to wait for, as a load could still be running when the count is
    // read.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->model().rowCount() > 0 && !page->model().isLoading(); }));
    EXPECT_LT(page->model().rowCount(), 450);
    EXPECT_TRUE(page->table()->isVisible());

    // Entry 000450 may lie on a page not read yet, so the test waits until the rest has been
    // loaded before it expects one match.
    page->table()->recordModel()->setFilterText(QStringLiteral("000450"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->model().hasLoadedAll(); }));
    resizeTo(mobileSize);
    EXPECT_TRUE(page->list()->isVisible());
    EXPECT_EQ(page->list()->model()->rowCount(), 1);
    // The filter is cleared so that the pictures show a full list and not a single row.
    page->table()->recordModel()->setFilterText({});

    const QStringList files = saveScreenshots(QStringLiteral("entries"));
    ASSERT_EQ(files.size(), 2);
    // An image's size is in device pixels. Dividing by the ratio gives the window's own units: at
    // a ratio of 2, a picture 800 pixels wide stands for a width of 400.
    EXPECT_EQ(QImage(files.at(0)).size() / QImage(files.at(0)).devicePixelRatio(), desktopSize);
    EXPECT_EQ(QImage(files.at(1)).size() / QImage(files.at(1)).devicePixelRatio(), mobileSize);
}

} // namespace
