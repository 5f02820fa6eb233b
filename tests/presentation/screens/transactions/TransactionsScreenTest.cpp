// The list of journal entries: entries move between the tabs as they are saved and posted, the desktop search
// and filter narrow the table, a void entry reads "ملغي" under "الكل" only, and a resize keeps tab and search.

#include "presentation/screens/transactions/TransactionsScreen.h"

#include "TransactionScreenFixture.h"
#include "gui/theme/AppTheme.h"
#include "kit/ListPage.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

namespace ledrovo::testing
{
namespace
{

// Rows reach the table model asynchronously, so the tests poll with waitUntil for an expected row
// count or page state before they look at anything else. Tab positions are written as numbers: 0
// is all entries, 1 the drafts, 2 the posted ones.
class TransactionsScreenTest : public TransactionScreenFixture
{
protected:
    // Stores an entry through the repository, not the form, and returns its id once the write is
    // done. The same amount is debited to cash and credited to revenue, so the entry balances for
    // any amount given.
    QString storeDraft(const testsupport::SeededBook& book, const QString& description, double amount = 20)
    {
        TransactionRepository repository = transactions();
        const NewTransaction draft {.tenantId = tenantId(),
                                    .journalId = book.journalId,
                                    .transactionDate = now(),
                                    .description = description,
                                    .lines = {{.accountId = book.cashAccountId, .debit = amount},
                                              {.accountId = book.revenueAccountId, .credit = amount}}};
        return testsupport::waitForTask(repository.createTransaction(draft)).transaction.id;
    }

    static int rows(RecordTableModel<Transaction>* model) { return model->rowCount(); }
};

TEST_F(TransactionsScreenTest, aSavedDraftAndItsPostingMoveBetweenTheTabsWithoutARefresh)
{
    const testsupport::SeededBook book = seed({.entries = 3});
    auto* list = open<TransactionsScreen>(mobileSize);
    // Watches the model for the rest of the test and checks that its row signals agree with its
    // contents while rows come and go. Breaches are reported as warnings and do not stop the run.
    QAbstractItemModelTester tester(list->tableModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    auto* tabs = child<QTabBar>(list, QStringLiteral("transactionsTabBar"));
    // All three seeded entries show up under the posted tab, which makes the empty drafts tab
    // below a real result and not a list still loading.
    tabs->setCurrentIndex(2);
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 3; }));
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(testsupport::waitUntil([list] { return list->page()->state() == PageScaffold::State::Empty; }));
    EXPECT_EQ(rows(list->tableModel()), 0);

    // The draft is written on the form, in the same book, while the list stays open on its drafts tab.
    auto* form = new TransactionFormScreen(container(), router());
    form->resize(mobileSize);
    form->show();
    // Debit and credit are both 64, so the entry balances.
    fillEntry(form, {book.cashAccountId, book.revenueAccountId}, QStringLiteral("64"), QStringLiteral("64"));
    click(form, QStringLiteral("saveDraftButton"));
    // Nothing touches the list between the save and this wait: the row has to arrive in the open
    // tab through the list's own update.
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 1; }));
    const QString draftId = list->tableModel()->record(0).id;
    // The form goes only after the draft has reached the list, so the save is over by then.
    delete form;
    // Three posted entries and the new draft make four.
    tabs->setCurrentIndex(0);
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 4; }));

    // Back on the posted tab before the draft is posted, so the change from three rows to four
    // happens in the tab being watched.
    tabs->setCurrentIndex(2);
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 3; }));
    TransactionRepository repository = transactions();
    // Posted straight through the repository, without any screen, so the list can learn of it only
    // from the change in the data.
    testsupport::waitForTask(repository.postTransaction(draftId));
    EXPECT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 4; }));
    // The only draft is now posted, so the drafts tab has to fall back to its empty state.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(testsupport::waitUntil([list] { return list->page()->state() == PageScaffold::State::Empty; }));
}

TEST_F(TransactionsScreenTest, theDesktopFilterSelectsTheDraftsTabAndTheSearchNarrowsIt)
{
    const testsupport::SeededBook book = seed({.entries = 5});
    storeDraft(book, QStringLiteral("Office paper"));
    storeDraft(book, QStringLiteral("Office chairs"));
    storeDraft(book, QStringLiteral("Fuel"));
    auto* list = open<TransactionsScreen>(desktopSize);
    QAbstractItemModelTester tester(list->tableModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // Five seeded entries and three drafts.
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 8; }));
    EXPECT_EQ(labelText(list, QStringLiteral("countLabel")), QStringLiteral("8 قيد"));

    auto* filter = child<QToolButton>(list, QStringLiteral("filterToolButton"));
    // The action is triggered directly, without opening the menu, which would put up a popup in
    // the middle of the test.
    filter->menu()->findChild<QAction*>(QStringLiteral("filterdraftsAction"))->trigger();
    // Filter and tab bar are two controls over one choice: the desktop filter has to move the tab
    // bar as well, or a later switch to phone width would show another tab than the one listed.
    EXPECT_EQ(list->tab(), TransactionsTab::Drafts);
    EXPECT_EQ(child<QTabBar>(list, QStringLiteral("transactionsTabBar"))->currentIndex(), 1);
    EXPECT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 3; }));
    // The count is of the entries the tab lists: three drafts, not the eight entries of every status.
    EXPECT_EQ(labelText(list, QStringLiteral("countLabel")), QStringLiteral("3 قيد"));

    // Two of the three draft descriptions contain "Office"; "Fuel" drops out.
    typeInto(list, QStringLiteral("transactionsSearchLineEdit"), QStringLiteral("Office"));
    EXPECT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 2; }));
    // Whatever the search.
    EXPECT_EQ(labelText(list, QStringLiteral("countLabel")), QStringLiteral("3 قيد"));

    // Goes through the phone layout and back. Tab, search text and the narrowed rows are then read
    // without waiting, so they have to be in place as soon as the resize is done.
    resizeTo(mobileSize);
    resizeTo(desktopSize);
    EXPECT_EQ(list->tab(), TransactionsTab::Drafts);
    EXPECT_EQ(child<QLineEdit>(list, QStringLiteral("transactionsSearchLineEdit"))->text(), QStringLiteral("Office"));
    EXPECT_EQ(rows(list->tableModel()), 2);
}

TEST_F(TransactionsScreenTest, aVoidEntryReadsCancelledUnderAllOnly)
{
    const testsupport::SeededBook book = seed({.entries = 1});
    const QString voidId = storeDraft(book, QStringLiteral("Mistake"));
    // Written straight to the table before the screen is opened, so the first read already finds
    // the entry void.
    runSql(QStringLiteral("UPDATE transactions SET status = 'void' WHERE id = '%1'").arg(voidId));
    auto* list = open<TransactionsScreen>(desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 2; }));

    RecordTableModel<Transaction>* model = list->tableModel();
    // The position of the entry is looked up by id and not assumed. If it is absent the value
    // stays -1 and the assertion below ends the test before the model is asked for that row.
    int voidRow = -1;
    for (int row = 0; row < model->rowCount(); ++row)
        voidRow = model->record(row).id == voidId ? row : voidRow;
    ASSERT_GE(voidRow, 0);
    EXPECT_EQ(model->index(voidRow, 3).data().toString(), QStringLiteral("ملغي"));
    // The void entry began as a draft, so an empty tab here shows that its present status decides.
    // Under posted only the one seeded entry is left.
    child<QTabBar>(list, QStringLiteral("transactionsTabBar"))->setCurrentIndex(1);
    EXPECT_TRUE(testsupport::waitUntil([list] { return list->page()->state() == PageScaffold::State::Empty; }));
    EXPECT_EQ(rows(model), 0);
    child<QTabBar>(list, QStringLiteral("transactionsTabBar"))->setCurrentIndex(2);
    EXPECT_TRUE(testsupport::waitUntil([model] { return rows(model) == 1; }));
}

// A phone tile: the number, the description (none when the entry has none, not the table's "-"), the date as
// year-month-day, and the status in its colour: a tone for the known words, grey for any other stored value.
TEST_F(TransactionsScreenTest, aPhoneTileShowsTheDescriptionTheDateAndTheStatusColour)
{
    // No entries are wanted, but the seed is still needed: storeDraft takes the journal and the
    // two accounts from it.
    const testsupport::SeededBook book = seed({.entries = 0});
    storeDraft(book, QStringLiteral("Rent"));
    const QString bareId = storeDraft(book, QString());
    // Sets the description to NULL in the table itself, so the tile meets an entry without one
    // whatever storing an empty QString leaves behind. The same statement gives the entry a status
    // outside the known words.
    runSql(
        QStringLiteral("UPDATE transactions SET status = 'reversed', description = NULL WHERE id = '%1'").arg(bareId));
    auto* screen = open<TransactionsScreen>(mobileSize);
    auto* list = child<MobileListView>(screen, QStringLiteral("transactionsList"));
    ASSERT_TRUE(testsupport::waitUntil([list] { return list->model() && list->model()->rowCount() == 2; }));

    const ThemeData& theme = AppTheme::current();
    // Both entries carry the same date, so their order is not relied on: the status text says
    // which tile this is, and the expected description and colour follow from it.
    for (int row = 0; row < 2; ++row) {
        const QModelIndex tile = list->model()->index(row, list->modelColumn());
        const QStringList texts = list->tileDelegate()->texts(tile);
        const bool isDraft = texts.at(2) == QStringLiteral("مسودة");
        EXPECT_EQ(texts.at(1), isDraft ? QStringLiteral("Rent") : QString());
        // Drafts are dated with the fixture's now(), so this text holds only while that clock
        // stands on 3 July 2025.
        EXPECT_EQ(list->tileDelegate()->detailText(tile), QStringLiteral("2025/07/03"));
        const QColor colour = TileDelegate::toneOf(tile, 3);
        EXPECT_EQ(colour, isDraft ? theme.tone(Tone::Warning).foreground : theme.onSurfaceVariant) << row;
    }
}

TEST_F(TransactionsScreenTest, aBookOfSixtyEntriesListsTheNewestFifty)
{
    seed({.entries = 60});
    auto* list = open<TransactionsScreen>(desktopSize);
    // Ten of the sixty entries are left out, and the label counts the fifty listed, not the sixty
    // stored.
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 50; }));
    EXPECT_EQ(labelText(list, QStringLiteral("countLabel")), QStringLiteral("50 قيد"));
    EXPECT_EQ(saveScreenshots(QStringLiteral("transactions")).size(), 2);
    // The posted tab reads its own newest 50, at either width.
    resizeTo(mobileSize);
    child<QTabBar>(list, QStringLiteral("transactionsTabBar"))->setCurrentIndex(2);
    EXPECT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 50; }));
}

TEST_F(TransactionsScreenTest, aWindowNarrowedFromDesktopWidthReachesPhoneWidth)
{
    seed({.entries = 3});
    auto* list = open<TransactionsScreen>(desktopSize);
    // The rows come from the database worker; the narrow list is laid out over them.
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 3; }));
    resizeTo(mobileSize);
    // A window cannot become narrower than the minimum width of its contents. One desktop widget
    // that still demanded its width would keep the window wider than asked, and this comparison
    // would fail.
    EXPECT_EQ(window().width(), mobileSize.width());
    // isVisibleTo asks whether the widget is shown within the list, whatever the state of the
    // window around it.
    EXPECT_TRUE(child<QWidget>(list, QStringLiteral("transactionsList"))->isVisibleTo(list));
    EXPECT_TRUE(child<QWidget>(list, QStringLiteral("transactionsTabBar"))->isVisibleTo(list));
    EXPECT_FALSE(child<QWidget>(list, QStringLiteral("transactionsTable"))->isVisibleTo(list));
}

// Nothing is seeded here, so the zero in the label is what the wait looks for; the button of the
// empty state is looked up only after it.
TEST_F(TransactionsScreenTest, anEmptyBookShowsTheEmptyStates)
{
    auto* list = open<TransactionsScreen>(desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([list] { return labelText(list, QStringLiteral("countLabel")) == u"0 قيد"; }));
    EXPECT_NE(list->findChild<QPushButton*>(QStringLiteral("emptyNewTransactionButton")), nullptr);
}

} // namespace
} // namespace ledrovo::testing
