/*
 * Checks that a picker keeps the right choice while its rows arrive late, change, fail to load or
 * come in part. Three sources are used: a loader that answers with the whole list, an item model
 * filled by the test, and a loader read page by page with a search text. In the first fixture a
 * load stays suspended until the test opens a gate, so a test can look at the picker before and
 * after. The paged fixture answers without waiting and records its reads, so a test can check what
 * was asked for.
 */
#include "kit/RecordPicker.h"

#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAction>
#include <QCoro/QCoroSignal>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

const QList<PickerItem> contacts {{QStringLiteral("c1"), QStringLiteral("أحمد محمد"), QStringLiteral("0912")},
                                  {QStringLiteral("c2"), QStringLiteral("شركة النيل"), {}},
                                  {QStringLiteral("c3"), QStringLiteral("سارة علي"), QStringLiteral("0999")}};

TEST(PickerItemModelTest, passesTheModelCheckerThroughResetsAndFindsRowsById)
{
    PickerItemModel model;
    // In fatal mode the tester ends the run on a wrong signal or index, so it needs no expectation
    // of its own. Filling, emptying and filling again takes it through resets in both directions.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItems(contacts);
    model.setItems({});
    model.setItems(contacts);

    EXPECT_EQ(model.rowOf(QStringLiteral("c3")), 2);
    EXPECT_EQ(model.rowOf(QStringLiteral("missing")), std::nullopt);
    // Title and detail are joined by a dash. The second contact has no detail, and its text is the
    // bare title with no dash left over.
    EXPECT_EQ(model.index(0).data(PickerItemModel::SearchTextRole), QStringLiteral("أحمد محمد — 0912"));
    EXPECT_EQ(model.index(1).data(PickerItemModel::SearchTextRole), QStringLiteral("شركة النيل"));
}

// The loader answers only when the gate opens, as a repository answers from the database worker.
class RecordPickerTest : public ::testing::Test
{
protected:
    // The flag and the items are read after the gate opens, so a test may change them while the
    // load is waiting. The lambda is itself a coroutine and reaches the fixture through its own
    // capture, so the returned loader has to live until the load ends.
    PickerLoader loader()
    {
        return [this]() -> QCoro::Task<QList<PickerItem>> {
            QAction* gate = &_gate;
            co_await qCoro(gate, &QAction::triggered);
            if (_shouldFail)
                throw std::runtime_error("database is locked");
            co_return _items;
        };
    }

    // A trigger reaches a load that is already waiting at the gate, so the load must have begun
    // before this is called. A failed ASSERT here returns from this helper alone; the calling test
    // goes on.
    void finishLoading(RecordPicker& picker)
    {
        _gate.trigger();
        ASSERT_TRUE(testsupport::waitUntil([&picker] { return !picker.isLoading(); }));
    }

    QAction _gate;
    QList<PickerItem> _items = contacts;
    bool _shouldFail = false;
};

TEST_F(RecordPickerTest, anIdSetBeforeTheChoicesArriveIsSelectedOnceTheyDo)
{
    RecordPicker picker(loader());
    QSignalSpy selections(&picker, &RecordPicker::selectedIdChanged);
    picker.setSelectedId(QStringLiteral("c3"));
    // The id is remembered, but it is not reported as selected until a row holds it.
    EXPECT_EQ(picker.selectedId(), std::nullopt);
    EXPECT_FALSE(picker.isEnabled());

    finishLoading(picker);

    EXPECT_TRUE(picker.isEnabled());
    EXPECT_EQ(picker.selectedId(), QStringLiteral("c3"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("سارة علي"));
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(selections.last().at(0).value<std::optional<QString>>(), QStringLiteral("c3"));
}

TEST_F(RecordPickerTest, aReloadKeepsTheChoiceWhileItStillExists)
{
    RecordPicker picker(loader());
    finishLoading(picker);
    picker.setCurrentIndex(1);
    ASSERT_EQ(picker.selectedId(), QStringLiteral("c2"));

    // c1 is gone and c3 now stands first, while c2 is still in the list, so the choice must hold.
    _items = {contacts.at(2), contacts.at(1)};
    QCoro::Task<> reload = picker.reload();
    finishLoading(picker);
    EXPECT_EQ(picker.selectedId(), QStringLiteral("c2"));

    // Now c2 is gone too. The choice falls back to none and not to the one row that is left.
    _items = {contacts.at(0)};
    QCoro::Task<> secondReload = picker.reload();
    finishLoading(picker);
    EXPECT_EQ(picker.selectedId(), std::nullopt);
}

TEST_F(RecordPickerTest, aFailedLoadKeepsThePreviousChoicesAndSaysWhy)
{
    RecordPicker picker(loader());
    finishLoading(picker);
    picker.setSelectedId(QStringLiteral("c1"));

    _shouldFail = true;
    QCoro::Task<> reload = picker.reload();
    finishLoading(picker);

    EXPECT_FALSE(picker.loadError().isEmpty());
    // The three rows of the first load are still there: a failure must not empty the list.
    EXPECT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.selectedId(), QStringLiteral("c1"));
    EXPECT_TRUE(picker.isEnabled());
}

TEST(RecordPickerOverModelTest, takesIdsFromTheModelsRoleAlsoWhenTheModelFillsLater)
{
    QStandardItemModel model;
    RecordPicker picker(&model, Qt::UserRole);
    // The model has no rows yet, so the picker has to notice the rows added later.
    picker.setSelectedId(QStringLiteral("p2"));
    for (const auto& [id, name] : {std::pair {"p1", "سكر"}, std::pair {"p2", "أرز"}}) {
        auto* item = new QStandardItem(QString::fromUtf8(name));
        // Set before the item is appended, so that the id can be read when the model announces the
        // new row.
        item->setData(QString::fromLatin1(id), Qt::UserRole);
        model.appendRow(item);
    }
    EXPECT_EQ(picker.selectedId(), QStringLiteral("p2"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("أرز"));
}

// A book of choices read a page at a time: every read is recorded, and a page holds the items whose title
// holds the search text, as a list reader answers.
class PagedRecordPickerTest : public ::testing::Test
{
protected:
    struct Read
    {
        QString search;
        qint64 offset;
        int count;
        bool operator==(const Read&) const = default;
    };

    // The numbers in the titles are padded to three digits, from Item 001 to Item 120, so a search
    // for "m 11" finds Item 110 to Item 119. Without the padding it would find Item 11 as well.
    PagedRecordPickerTest()
    {
        for (int number = 1; number <= 120; ++number)
            _book.append({QStringLiteral("p%1").arg(number),
                          QStringLiteral("Item %1").arg(number, 3, 10, QLatin1Char('0')),
                          QStringLiteral("code %1").arg(number)});
    }

    PickerPageLoader pages()
    {
        return [this](QString search, qint64 offset, int count) { return _page(std::move(search), offset, count); };
    }

    // Both conditions are needed: the picker is also not loading before a read begins, and the
    // count alone may be right while a read is still under way.
    static bool waitForRows(RecordPicker& picker, int count)
    {
        return testsupport::waitUntil([&] { return !picker.isLoading() && picker.count() == count; });
    }

    QList<PickerItem> _book;
    QList<Read> _reads;
    bool _shouldFail = false;

private:
    // The read is recorded before the failure is thrown, so failed reads are listed too. The
    // search is applied before the page is cut out, so the offset counts matching items and not
    // places in the book. Past the last match the page is short or empty.
    QCoro::Task<QList<PickerItem>> _page(QString search, qint64 offset, int count)
    {
        _reads.append({search, offset, count});
        if (_shouldFail)
            throw std::runtime_error("database is locked");
        QList<PickerItem> found;
        for (const PickerItem& item : std::as_const(_book)) {
            if (item.title.contains(search, Qt::CaseInsensitive))
                found.append(item);
        }
        co_return found.mid(offset, count);
    }
};

TEST_F(PagedRecordPickerTest, readsTheFirstPageAndTheNextOnlyWhenItsListIsScrolledToTheEnd)
{
    QWidget window;
    window.resize(400, 600);
    auto* picker = new RecordPicker(pages(), QStringLiteral("-- اختر --"), &window);
    window.show();
    QAbstractItemModelTester tester(picker->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitForRows(*picker, RecordPicker::pageSize));
    // The none row takes the first place: the book's own rows start one place later.
    EXPECT_EQ(_reads, (QList<Read> {{QString(), 0, RecordPicker::pageSize - 1}}));
    EXPECT_EQ(picker->itemText(0), QStringLiteral("-- اختر --"));
    EXPECT_EQ(picker->itemData(1, PickerItemModel::IdRole), QStringLiteral("p1"));
    EXPECT_EQ(picker->selectedId(), std::nullopt) << "rows that arrive are no choice";

    // Opened first, so that the list is really scrolled as a user would scroll it.
    picker->showPopup();
    picker->view()->scrollToBottom();
    ASSERT_TRUE(waitForRows(*picker, 2 * RecordPicker::pageSize));
    // The first read gave one item less than a page, so the second starts at that lower offset and
    // asks for a full page.
    EXPECT_EQ(_reads.last(), (Read {QString(), RecordPicker::pageSize - 1, RecordPicker::pageSize}));
    // With the none row at 0, row n shows item pn. The first read ended at p49, so this row is the
    // first one of the second read.
    EXPECT_EQ(picker->itemData(RecordPicker::pageSize, PickerItemModel::IdRole), QStringLiteral("p50"));
    picker->hidePopup();
}

TEST_F(PagedRecordPickerTest, typingReadsWhatHoldsTheTextOnceThePauseIsOverAndKeepsTheTextAndTheChoice)
{
    QWidget window;
    auto* picker = new RecordPicker(pages(), QString(), &window);
    window.show();
    ASSERT_TRUE(waitForRows(*picker, RecordPicker::pageSize));
    QSignalSpy selections(picker, &RecordPicker::selectedIdChanged);
    // There is no none row here, so row 2 is the third item, p3.
    picker->setCurrentIndex(2);
    ASSERT_EQ(picker->selectedId(), QStringLiteral("p3"));
    ASSERT_EQ(selections.size(), 1);

    picker->lineEdit()->setFocus();
    // The field shows the title of the choice; selecting it makes the typed text replace it and
    // not follow it.
    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("m 11"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return picker->searchText() == QStringLiteral("m 11"); }));
    ASSERT_TRUE(waitForRows(*picker, 10)); // 110 to 119
    // One read for the whole text, not one per key.
    QList<Read> searches;
    for (const Read& read : std::as_const(_reads)) {
        if (!read.search.isEmpty())
            searches.append(read);
    }
    EXPECT_EQ(searches, (QList<Read> {{QStringLiteral("m 11"), 0, RecordPicker::pageSize}}));
    EXPECT_EQ(picker->lineEdit()->text(), QStringLiteral("m 11"));
    // p3 is not among the ten rows found, so the choice must be kept apart from the rows.
    EXPECT_EQ(picker->selectedId(), QStringLiteral("p3"));
    EXPECT_EQ(selections.size(), 1) << "rows that come and go are no choice";

    // The rows found start at p110, so row 1 is p111.
    picker->setCurrentIndex(1);
    EXPECT_EQ(picker->selectedId(), QStringLiteral("p111"));
    EXPECT_EQ(picker->currentText(), QStringLiteral("Item 111"));
    // Chosen: the whole list is read again, and the choice stays shown.
    ASSERT_TRUE(testsupport::waitUntil([&] { return picker->searchText().isEmpty(); }));
    ASSERT_TRUE(waitForRows(*picker, RecordPicker::pageSize));
    EXPECT_EQ(picker->selectedId(), QStringLiteral("p111"));
    EXPECT_EQ(picker->currentText(), QStringLiteral("Item 111"));
    // One signal for p3 and one for p111; the two reads in between added none.
    EXPECT_EQ(selections.size(), 2);
}

TEST_F(PagedRecordPickerTest, aChoiceOutsideTheRowsReadIsShownAndAFailedReadIsTold)
{
    RecordPicker picker(pages(), QString());
    ASSERT_TRUE(waitForRows(picker, RecordPicker::pageSize));
    QSignalSpy selections(&picker, &RecordPicker::selectedIdChanged);
    // The first page ends long before p99, so no row holds it. The index is therefore -1, and the
    // id and text come from the item handed in.
    picker.setSelected(PickerItem {QStringLiteral("p99"), QStringLiteral("Item 099")});
    EXPECT_EQ(picker.selectedId(), QStringLiteral("p99"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Item 099"));
    EXPECT_EQ(picker.currentIndex(), -1);
    ASSERT_EQ(selections.size(), 1);

    // An id asked for waits for a page that holds it.
    picker.setSelectedId(QStringLiteral("p7"));
    // p7 is in the page already read, so it is selected without a wait.
    EXPECT_EQ(picker.selectedId(), QStringLiteral("p7"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Item 007"));

    _shouldFail = true;
    QCoro::Task<> reload = picker.reload();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !picker.loadError().isEmpty(); }));
    EXPECT_EQ(picker.selectedId(), QStringLiteral("p7"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Item 007"));

    picker.setSelectedId(std::nullopt);
    EXPECT_EQ(picker.selectedId(), std::nullopt);
    EXPECT_TRUE(picker.currentText().isEmpty());
}

} // namespace
} // namespace ledrovo
