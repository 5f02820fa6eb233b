// The list of journal entries: entries move between the tabs as they are saved and posted, the desktop search
// and filter narrow the table, a void entry reads "ملغي" under "الكل" only, and a resize keeps tab and search.

#include "presentation/screens/transactions/TransactionsScreen.h"

#include "TransactionScreenFixture.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/MobileListView.h"
#include "core/widgets/RecordFilterProxyModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

namespace ledrovo::testing
{
namespace
{

class TransactionsScreenTest : public TransactionScreenFixture
{
protected:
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
    QAbstractItemModelTester tester(list->listModel(TransactionsTab::Drafts),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->listModel(TransactionsTab::Posted)) == 3; }));
    EXPECT_EQ(rows(list->listModel(TransactionsTab::Drafts)), 0);

    // The draft is written on the form, in the same book, while the list stays open.
    auto* form = new TransactionFormScreen(container(), router());
    form->resize(mobileSize);
    form->show();
    fillEntry(form, {book.cashAccountId, book.revenueAccountId}, QStringLiteral("64"), QStringLiteral("64"));
    click(form, QStringLiteral("saveDraftButton"));
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->listModel(TransactionsTab::Drafts)) == 1; }));
    EXPECT_EQ(rows(list->listModel(TransactionsTab::All)), 4);
    EXPECT_EQ(rows(list->listModel(TransactionsTab::Posted)), 3);
    const QString draftId = list->listModel(TransactionsTab::Drafts)->record(0).id;
    delete form;

    TransactionRepository repository = transactions();
    testsupport::waitForTask(repository.postTransaction(draftId));
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->listModel(TransactionsTab::Drafts)) == 0; }));
    EXPECT_TRUE(testsupport::waitUntil([list] { return rows(list->listModel(TransactionsTab::Posted)) == 4; }));
}

TEST_F(TransactionsScreenTest, theDesktopFilterSelectsTheDraftsTabAndTheSearchNarrowsIt)
{
    const testsupport::SeededBook book = seed({.entries = 5});
    storeDraft(book, QStringLiteral("Office paper"));
    storeDraft(book, QStringLiteral("Office chairs"));
    storeDraft(book, QStringLiteral("Fuel"));
    auto* list = open<TransactionsScreen>(desktopSize);
    QAbstractItemModelTester tester(list->tableModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 8; }));
    EXPECT_EQ(labelText(list, QStringLiteral("countLabel")), QStringLiteral("8 قيد"));

    auto* filter = child<QToolButton>(list, QStringLiteral("filterToolButton"));
    filter->menu()->findChild<QAction*>(QStringLiteral("filterdraftsAction"))->trigger();
    EXPECT_EQ(list->tab(), TransactionsTab::Drafts);
    EXPECT_EQ(child<QTabBar>(list, QStringLiteral("desktopTabBar"))->currentIndex(), 1);
    EXPECT_EQ(rows(list->tableModel()), 3);

    typeInto(list, QStringLiteral("searchLineEdit"), QStringLiteral("Office"));
    EXPECT_EQ(rows(list->tableModel()), 2);
    // The count is of every entry, whatever the tab and the search.
    EXPECT_EQ(labelText(list, QStringLiteral("countLabel")), QStringLiteral("8 قيد"));

    resizeTo(mobileSize);
    resizeTo(desktopSize);
    EXPECT_EQ(list->tab(), TransactionsTab::Drafts);
    EXPECT_EQ(child<QLineEdit>(list, QStringLiteral("searchLineEdit"))->text(), QStringLiteral("Office"));
    EXPECT_EQ(rows(list->tableModel()), 2);
}

TEST_F(TransactionsScreenTest, aVoidEntryReadsCancelledUnderAllOnly)
{
    const testsupport::SeededBook book = seed({.entries = 1});
    const QString voidId = storeDraft(book, QStringLiteral("Mistake"));
    runSql(QStringLiteral("UPDATE transactions SET status = 'void' WHERE id = '%1'").arg(voidId));
    auto* list = open<TransactionsScreen>(desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 2; }));

    RecordTableModel<Transaction>* model = list->tableModel();
    int voidRow = -1;
    for (int row = 0; row < model->rowCount(); ++row)
        voidRow = model->record(row).id == voidId ? row : voidRow;
    ASSERT_GE(voidRow, 0);
    EXPECT_EQ(model->index(voidRow, 3).data().toString(), QStringLiteral("ملغي"));
    child<QTabBar>(list, QStringLiteral("desktopTabBar"))->setCurrentIndex(1);
    EXPECT_EQ(rows(model), 0);
    child<QTabBar>(list, QStringLiteral("desktopTabBar"))->setCurrentIndex(2);
    EXPECT_EQ(rows(model), 1);
}

// A phone tile: the number, the description (none when the entry has none, not the table's "-"), the date as
// year-month-day, and the status in its colour: a tone for the known words, grey for any other stored value.
TEST_F(TransactionsScreenTest, aPhoneTileShowsTheDescriptionTheDateAndTheStatusColour)
{
    const testsupport::SeededBook book = seed({.entries = 0});
    storeDraft(book, QStringLiteral("Rent"));
    const QString bareId = storeDraft(book, QString());
    runSql(
        QStringLiteral("UPDATE transactions SET status = 'reversed', description = NULL WHERE id = '%1'").arg(bareId));
    auto* screen = open<TransactionsScreen>(mobileSize);
    auto* list = child<MobileListView>(screen, QStringLiteral("allTransactionsList"));
    ASSERT_TRUE(testsupport::waitUntil([list] { return list->model() && list->model()->rowCount() == 2; }));

    const ThemeData& theme = AppTheme::current();
    for (int row = 0; row < 2; ++row) {
        const QModelIndex tile = list->model()->index(row, list->modelColumn());
        const QStringList texts = list->tileDelegate()->texts(tile);
        const bool isDraft = texts.at(2) == QStringLiteral("مسودة");
        EXPECT_EQ(texts.at(1), isDraft ? QStringLiteral("Rent") : QString());
        EXPECT_EQ(list->tileDelegate()->detailText(tile), QStringLiteral("2025-07-03"));
        const QColor colour = TileDelegate::toneOf(tile, 3);
        EXPECT_EQ(colour, isDraft ? theme.tone(Tone::Warning).foreground : theme.onSurfaceVariant) << row;
    }
}

TEST_F(TransactionsScreenTest, aBookOfSixtyEntriesListsTheNewestFifty)
{
    seed({.entries = 60});
    auto* list = open<TransactionsScreen>(desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([list] { return rows(list->tableModel()) == 50; }));
    EXPECT_EQ(labelText(list, QStringLiteral("countLabel")), QStringLiteral("50 قيد"));
    // The mobile tabs read their own newest 50 once the window is narrow.
    resizeTo(mobileSize);
    EXPECT_TRUE(testsupport::waitUntil([list] { return rows(list->listModel(TransactionsTab::Posted)) == 50; }));
}

TEST_F(TransactionsScreenTest, aWindowNarrowedFromDesktopWidthReachesPhoneWidth)
{
    seed({.entries = 3});
    auto* list = open<TransactionsScreen>(desktopSize);
    resizeTo(mobileSize);
    EXPECT_EQ(window().width(), mobileSize.width());
    EXPECT_TRUE(child<QWidget>(list, QStringLiteral("mobileTabWidget"))->isVisibleTo(list));
    EXPECT_FALSE(child<QWidget>(list, QStringLiteral("desktopTabBar"))->isVisibleTo(list));
}

TEST_F(TransactionsScreenTest, anEmptyBookShowsTheEmptyStates)
{
    auto* list = open<TransactionsScreen>(desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([list] { return labelText(list, QStringLiteral("countLabel")) == u"0 قيد"; }));
    EXPECT_NE(list->findChild<QPushButton*>(QStringLiteral("emptyNewTransactionButton")), nullptr);
}

} // namespace
} // namespace ledrovo::testing
