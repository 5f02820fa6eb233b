// One journal entry on its detail screen: the status chip (a void entry reads "ملغي"), the info rows that have a
// value, the lines with their accounts, the totals, and posting a draft from its page.

#include "presentation/screens/transactions/TransactionDetailScreen.h"

#include "TransactionScreenFixture.h"
#include "gui/ui/SnackBarMessenger.h"
#include "presentation/screens/transactions/TransactionsScreen.h"
#include "providers/DataProviders.h"

#include <QAbstractItemModelTester>

namespace ledrovo::testing
{
namespace
{

// Stores entries through the repository and opens the screen on their ids, so the screen reads
// them as it would read the user's own.
class TransactionDetailScreenTest : public TransactionScreenFixture
{
protected:
    // Stores a balanced entry of two lines, 1250.5 debited to cash and credited to account2, and
    // returns its id. It has no reference or description, which the info row checks rely on.
    QString storeEntry(const testsupport::SeededBook& book, const QString& account2, bool isPosted)
    {
        TransactionRepository repository = transactions();
        const NewTransaction draft {
            .tenantId = tenantId(),
            .journalId = book.journalId,
            .transactionDate = QDateTime(QDate(2026, 3, 5), QTime(14, 7)),
            .lines = {{.accountId = book.cashAccountId, .debit = 1250.5}, {.accountId = account2, .credit = 1250.5}}};
        const QString id = testsupport::waitForTask(repository.createTransaction(draft)).transaction.id;
        // Creating gives a draft, so posting is a second step, the same one the screen's button
        // has to bring about.
        if (isPosted)
            testsupport::waitForTask(repository.postTransaction(id));
        return id;
    }

    // The screen needs the entry's id in its constructor, so it is built here and handed to show.
    TransactionDetailScreen* openDetail(const QString& id)
    {
        auto* screen = new TransactionDetailScreen(container(), router(), id);
        show(screen, mobileSize);
        return screen;
    }
};

// The status is the word as it is stored, the chip the word the user reads. The name only labels
// the test.
struct ChipCase
{
    const char* name;
    const char* status;
    const char* chip;
    bool hasPostingDate;
};

class DetailChip : public TransactionDetailScreenTest, public ::testing::WithParamInterface<ChipCase>
{
};

TEST_P(DetailChip, showsTheStatusAndThePostingDateOnlyWhenPosted)
{
    const ChipCase& row = GetParam();
    const testsupport::SeededBook book = seed({});
    const QString id = storeEntry(book, book.revenueAccountId, QString::fromLatin1(row.status) == u"posted");
    // The entry was stored as a draft, since only "posted" asks for posting, and its row is now
    // changed directly. This comes before the screen opens, so the first load already finds it
    // void.
    if (QString::fromLatin1(row.status) == u"void")
        runSql(QStringLiteral("UPDATE transactions SET status = 'void' WHERE id = '%1'").arg(id));
    auto* screen = openDetail(id);

    // The entry is loaded asynchronously and the chip has no text until it is there; the checks
    // below would otherwise read an empty page.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return !labelText(screen, QStringLiteral("statusBadgeLabel")).isEmpty(); }));
    EXPECT_EQ(labelText(screen, QStringLiteral("statusBadgeLabel")), QString::fromUtf8(row.chip));
    // The row must not exist at all without a posting date, so it is the presence of the label
    // that is compared, not its visibility.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("postedAtValueLabel")) != nullptr, row.hasPostingDate);
    // The entry was stored with a time of 14:07; just the day is shown.
    EXPECT_EQ(labelText(screen, QStringLiteral("dateValueLabel")), QStringLiteral("2026/03/05"));
    // Without number, reference or description, the date is the only info row besides the posting.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("referenceValueLabel")), nullptr);
}

// The void entry has no posting date because it was never posted before its status was changed.
INSTANTIATE_TEST_SUITE_P(Cases,
                         DetailChip,
                         ::testing::Values(ChipCase {"draft", "draft", "مسودة", false},
                                           ChipCase {"posted", "posted", "مرحّل", true},
                                           ChipCase {"void", "void", "ملغي", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TransactionDetailScreenTest, linesShowTheirAccountsAndAMissingAccountLeavesItsCellsEmpty)
{
    const testsupport::SeededBook book = seed({});
    const QString id = storeEntry(book, book.revenueAccountId, false);
    auto* screen = openDetail(id);
    // Attached before the lines arrive, so it follows their insertion too. In Warning mode a
    // broken model rule is logged and does not stop the run.
    QAbstractItemModelTester tester(screen->linesModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    RecordTableModel<DetailLine>* lines = screen->linesModel();
    // The number of rows is not enough to wait for: the accounts are read separately, so the
    // second line's account name has to be there as well.
    ASSERT_TRUE(testsupport::waitUntil(
        [lines] { return lines->rowCount() == 2 && lines->index(1, 1).data().toString() == u"المبيعات"; }));
    // Row 0 is the cash line. Column 0 holds the account code, 3 the debit and 4 the credit; the
    // side without an amount stays empty and does not read 0.00.
    EXPECT_EQ(lines->index(0, 0).data().toString(), QStringLiteral("1100"));
    EXPECT_EQ(lines->index(0, 3).data().toString(), QStringLiteral("1250.50"));
    EXPECT_EQ(lines->index(0, 4).data().toString(), QString());
    EXPECT_EQ(labelText(screen, QStringLiteral("totalDebitLabel")), QStringLiteral("إجمالي المدين: 1250.50"));
    EXPECT_EQ(labelText(screen, QStringLiteral("differenceLabel")), QStringLiteral("الفرق: 0.00"));
    EXPECT_FALSE(child<QLabel>(screen, QStringLiteral("unbalancedBadgeLabel"))->isVisibleTo(screen));

    // The account row goes away under the entry (the book allows it only without foreign-key checks).
    runSql(QStringLiteral("PRAGMA foreign_keys = OFF"));
    runSql(QStringLiteral("DELETE FROM accounts WHERE id = '%1'").arg(book.revenueAccountId));
    // The first screen has already read this account, so the provider could answer from what it
    // holds. Invalidating it makes the reopened screen ask the database, where the row is gone.
    container().invalidate(accountProvider(book.revenueAccountId));
    auto* reopened = openDetail(id);
    RecordTableModel<DetailLine>* again = reopened->linesModel();
    // While an account is being read its cell shows "…". The wait lasts until the second line has
    // left that state; otherwise the empty cells below would be compared with the placeholder.
    ASSERT_TRUE(testsupport::waitUntil([again] {
        return again->rowCount() == 2 && again->index(0, 0).data().toString() == u"1100"
            && again->index(1, 0).data().toString() != u"…";
    }));
    EXPECT_EQ(again->index(1, 0).data().toString(), QString());
    EXPECT_EQ(again->index(1, 1).data().toString(), QString());
}

// A saved draft is posted from its page after a question; the balance it touches moves at once.
TEST_F(TransactionDetailScreenTest, aDraftIsPostedFromItsPageAndItsBalancesFollow)
{
    const testsupport::SeededBook book = seed({});
    const QString draftId = storeEntry(book, book.revenueAccountId, false);
    const QString postedId = storeEntry(book, book.revenueAccountId, true);
    // The posted entry is already part of this balance, so the check at the end uses the
    // difference between two readings and not a fixed sum.
    const double balanceBefore
        = testsupport::waitForTask(container().future(accountBalanceProvider(book.cashAccountId)));
    auto* posted = openDetail(postedId);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return labelText(posted, QStringLiteral("statusBadgeLabel")) == u"مرحّل"; }));
    EXPECT_FALSE(child<QPushButton>(posted, QStringLiteral("postEntryButton"))->isVisibleTo(posted))
        << "only a draft can be posted";

    auto* screen = openDetail(draftId);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return labelText(screen, QStringLiteral("statusBadgeLabel")) == u"مسودة"; }));
    auto* post = child<QPushButton>(screen, QStringLiteral("postEntryButton"));
    ASSERT_TRUE(post->isVisibleTo(screen));

    // Cancelling the question posts nothing.
    QTest::mouseClick(post, Qt::LeftButton);
    // The lambda stores the button and tests it in one go, so the pointer is set once the wait
    // succeeds. The question is searched for under the window, not under the screen.
    QPushButton* cancel = nullptr;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return (cancel = window().findChild<QPushButton*>(QStringLiteral("postEntryCancelButton"))); }));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The first question has to be gone before the second is asked, or the next search could find
    // a button of the dialog that is closing.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return !window().findChild<QPushButton*>(QStringLiteral("postEntryCancelButton")); }));
    // Asked from the repository and not read from the chip, so a posting that the page merely
    // failed to show would be caught.
    EXPECT_EQ(testsupport::waitForTask(transactions().getTransactionById(draftId, std::nullopt))->transaction.status,
              QStringLiteral("draft"));

    QTest::mouseClick(post, Qt::LeftButton);
    QPushButton* confirm = nullptr;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return (confirm = window().findChild<QPushButton*>(QStringLiteral("postEntryConfirmButton"))); }));
    QTest::mouseClick(confirm, Qt::LeftButton);

    // The same page has to change its chip without being reopened, and its post button goes with
    // it.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return labelText(screen, QStringLiteral("statusBadgeLabel")) == u"مرحّل"; }));
    EXPECT_FALSE(post->isVisibleTo(screen));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("تم ترحيل القيد"));
    // Nothing here invalidates the provider: the posting itself must have made the balance stale,
    // or this would return the old value. The cash line debits 1250.5, so the balance grows by
    // that amount.
    const double balanceAfter
        = testsupport::waitForTask(container().future(accountBalanceProvider(book.cashAccountId)));
    EXPECT_NEAR(balanceAfter - balanceBefore, 1250.5, 0.001);
}

TEST_F(TransactionDetailScreenTest, anUnknownIdSaysTheEntryIsNotThere)
{
    seed({});
    auto* screen = openDetail(QStringLiteral("no-such-entry"));
    // The message is looked for among all the visible labels, so the test does not depend on the
    // name of the one that carries it.
    EXPECT_TRUE(testsupport::waitUntil([screen] {
        for (QLabel* label : screen->findChildren<QLabel*>())
            if (label->isVisibleTo(screen) && label->text() == u"القيد غير موجود")
                return true;
        return false;
    }));
}

// Pictures of the three screens over a seeded book, each showing what the screen is for: the entries, the running
// totals of a typed entry, an entry's lines.
TEST_F(TransactionDetailScreenTest, screenshotsOfTheJournalScreens)
{
    // Forty entries fill the list for its picture; the entry stored next is the one whose detail
    // page is pictured.
    const testsupport::SeededBook book = seed({.entries = 40});
    const QString id = storeEntry(book, book.revenueAccountId, true);

    auto* list = open<TransactionsScreen>(desktopSize);
    ASSERT_TRUE(testsupport::waitUntil([list] { return list->tableModel()->rowCount() > 0; }));
    EXPECT_EQ(saveScreenshots(QStringLiteral("transactions")).size(), 2);
    EXPECT_TRUE(pictured(QStringLiteral("transactionsTable")));

    // The list goes before the form opens, so the window holds one screen at a time for the
    // pictures and lookups.
    delete list;
    auto* form = open<TransactionFormScreen>(desktopSize);
    // The sides differ by 1 on purpose: 1500 against 1499 puts the unbalanced totals in the
    // picture.
    fillEntry(form, {book.cashAccountId, book.revenueAccountId}, QStringLiteral("1500"), QStringLiteral("1499"));
    typeInto(form, QStringLiteral("descriptionLineEdit"), QStringLiteral("إيجار المكتب لشهر مارس"));
    EXPECT_EQ(saveScreenshots(QStringLiteral("transaction-form")).size(), 2);
    EXPECT_TRUE(pictured(QStringLiteral("transactionDateField")));

    delete form;
    auto* detail = openDetail(id);
    // Waits for the account name as well as the rows, so the picture does not catch the lines
    // while they are loading.
    ASSERT_TRUE(testsupport::waitUntil([detail] {
        return detail->linesModel()->rowCount() == 2
            && detail->linesModel()->index(1, 1).data().toString() == u"المبيعات";
    }));
    EXPECT_EQ(saveScreenshots(QStringLiteral("transaction-detail")).size(), 2);
    EXPECT_TRUE(pictured(QStringLiteral("linesTable")));
    EXPECT_TRUE(pictured(QStringLiteral("totalsFrame")));
}

} // namespace
} // namespace ledrovo::testing
