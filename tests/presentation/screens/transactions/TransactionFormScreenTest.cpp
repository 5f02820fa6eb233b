// The journal-entry form as a user drives it: the balance rule on the totals, a debit that shuts the credit of
// its line, the checks that store nothing, the general journal created once, and saves that store one entry
// however the button is pressed or the posting fails.

#include "TransactionScreenFixture.h"
#include "gui/ui/SnackBarMessenger.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace ledrovo::testing
{
namespace
{

// Adds nothing to the fixture; it gives the plain tests a suite name and the two parameterised
// suites below a common base.
class TransactionFormScreenTest : public TransactionScreenFixture
{
};

// The amounts are the text as typed, so grouping commas and empty fields can be given. The
// difference is read only in rows that are not balanced.
struct BalanceCase
{
    const char* name;
    const char* debit;
    const char* credit;
    bool isBalanced;
    const char* difference;
};

class TransactionFormBalance : public TransactionFormScreenTest, public ::testing::WithParamInterface<BalanceCase>
{
};

// Compares the label, the button and the difference for one pair of amounts, and for balanced
// pairs goes on to store the entry, so that the form and the save cannot disagree about the rule.
TEST_P(TransactionFormBalance, totalsFollowEveryKeystroke)
{
    const BalanceCase& row = GetParam();
    const Accounts accounts = createAccounts();
    auto* screen = open<TransactionFormScreen>(mobileSize);
    fillEntry(screen, accounts, QString::fromUtf8(row.debit), QString::fromUtf8(row.credit));

    EXPECT_EQ(labelText(screen, QStringLiteral("balanceLabel")),
              row.isBalanced ? QStringLiteral("القيد متوازن ✓") : QStringLiteral("القيد غير متوازن!"));
    // Posting is offered only while the entry is balanced, so the button has to follow the totals.
    EXPECT_EQ(child<QPushButton>(screen, QStringLiteral("savePostButton"))->isEnabled(), row.isBalanced);
    auto* difference = child<QLabel>(screen, QStringLiteral("differenceLabel"));
    EXPECT_EQ(difference->isVisibleTo(screen), !row.isBalanced);
    if (!row.isBalanced) {
        EXPECT_EQ(difference->text(), QStringLiteral("الفرق: ") + QString::fromUtf8(row.difference));
        // Unbalanced rows end here, since there is nothing to store.
        return;
    }
    // What the form shows as balanced, the save stores.
    std::optional<QString> saved;
    // Saved as a draft through the notifier. The result is declared outside because the macro runs
    // its statement in a scope of its own.
    EXPECT_NO_THROW(saved = testsupport::waitForTask(screen->notifier()->save(true)));
    EXPECT_TRUE(saved.has_value());
    EXPECT_EQ(storedEntries().size(), 1);
}

// The rows fit a comparison of amounts rounded to cents. 99.999 becomes 100.00 and balances with
// 100, while 10.004 and 10.006 become 10.00 and 10.01 and are 0.01 apart, though they differ by
// only 0.002 as typed. Two empty sides are equal but still not balanced, with a difference of
// 0.00. A typed comma is accepted: 12500 less 1,500 leaves 11,000.00.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TransactionFormBalance,
                         ::testing::Values(BalanceCase {"equal", "100", "100.00", true, ""},
                                           BalanceCase {"shortByOneThousandth", "100", "99.999", true, ""},
                                           BalanceCase {"overByAFractionOfACent", "10.0005", "10", true, ""},
                                           BalanceCase {"shortByACent", "100", "99.99", false, "0.01"},
                                           BalanceCase {"apartOnceRounded", "10.004", "10.006", false, "0.01"},
                                           BalanceCase {"overByLessThanTheTolerance", "100", "100.00001", true, ""},
                                           BalanceCase {"shortByHalfAThousandth", "100", "99.9995", true, ""},
                                           BalanceCase {"nothingDebited", "", "", false, "0.00"},
                                           BalanceCase {"creditShort", "150", "120.5", false, "29.50"},
                                           BalanceCase {"thousandsGrouped", "12500", "1,500", false, "11,000.00"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The totals read like the amount fields: "12,500.00", not "12500.00".
TEST_F(TransactionFormScreenTest, totalsAreGroupedLikeTheirFields)
{
    const Accounts accounts = createAccounts();
    auto* screen = open<TransactionFormScreen>(desktopSize);
    // Typed without a comma, so the grouping in the totals is the form's own work.
    fillEntry(screen, accounts, QStringLiteral("12500"), QStringLiteral("12500"));

    EXPECT_EQ(labelText(screen, QStringLiteral("totalDebitLabel")), QStringLiteral("إجمالي المدين: 12,500.00"));
    EXPECT_EQ(labelText(screen, QStringLiteral("totalCreditLabel")), QStringLiteral("إجمالي الدائن: 12,500.00"));
}

// Tab walks the form as it is read: from the reference into the lines (each line's account, amounts and text)
// before the buttons below them, whatever order the widgets were built in.
TEST_F(TransactionFormScreenTest, tabGoesFromTheReferenceThroughEveryLineBeforeTheButtons)
{
    createAccounts();
    auto* screen = open<TransactionFormScreen>(desktopSize);
    window().activateWindow();
    // Qt gives keyboard focus only in an active window. Without this wait focusWidget() could be
    // null in the loop below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    auto* reference = child<QLineEdit>(screen, QStringLiteral("referenceLineEdit"));
    reference->setFocus();

    QStringList visited;
    // Stops at the draft button, or after 40 steps in case the focus goes round without ever
    // reaching it.
    for (int step = 0; step < 40 && !visited.contains(QStringLiteral("saveDraftButton")); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // Gives the position of the first visit, or -1 for a widget that Tab never reached.
    const auto at = [&visited](const char* name) { return visited.indexOf(QString::fromLatin1(name)); };
    // Needed before the comparisons: a picker that was never reached would be at -1 and would
    // count as coming before everything. The list of visited names is printed on failure.
    ASSERT_GE(at("accountPicker1"), 0) << visited.join(QLatin1Char(' ')).toStdString();
    EXPECT_LT(at("accountPicker1"), at("debitLineEdit1"));
    EXPECT_LT(at("debitLineEdit1"), at("accountPicker2"));
    EXPECT_LT(at("creditLineEdit2"), at("saveDraftButton"));
    EXPECT_LT(at("lineDescriptionLineEdit2"), at("saveDraftButton"));
    // The same guard for the description: its -1 would satisfy the comparison above.
    EXPECT_GE(at("lineDescriptionLineEdit2"), 0);
}

TEST_F(TransactionFormScreenTest, aDebitShutsTheCreditOfItsLineUntilItIsCleared)
{
    createAccounts();
    auto* screen = open<TransactionFormScreen>(mobileSize);
    auto* credit = child<QLineEdit>(screen, QStringLiteral("creditLineEdit1"));

    typeAmount(screen, "debit", 1, QStringLiteral("150"));
    EXPECT_FALSE(credit->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(screen, QStringLiteral("creditLineEdit2"))->isEnabled());

    // An empty text clears the field, and the credit has to open again without any other action.
    typeAmount(screen, "debit", 1, QString());
    EXPECT_TRUE(credit->isEnabled());
}

TEST_F(TransactionFormScreenTest, theDateReadsYearMonthDay)
{
    auto* screen = open<TransactionFormScreen>(mobileSize);
    // The test sets no date, so this is the one the form starts with. Month and day are padded to
    // two digits.
    EXPECT_EQ(child<QPushButton>(screen, QStringLiteral("transactionDateField"))->text(), QStringLiteral("2025/07/03"));
}

TEST_F(TransactionFormScreenTest, linesBeyondTwoCanBeRemovedAndTwoNeverCan)
{
    open<TransactionFormScreen>(mobileSize);
    auto* screen = static_cast<QWidget*>(window().findChild<TransactionFormScreen*>());
    // Counts the buttons the user can see among the first three lines. One that exists but is
    // hidden counts as zero, so the form may keep hidden buttons.
    auto removeButtons = [screen] {
        int visible = 0;
        for (int line = 1; line <= 3; ++line)
            if (auto* remove = screen->findChild<QWidget*>(QStringLiteral("removeLineButton") + QString::number(line)))
                visible += remove->isVisibleTo(screen) ? 1 : 0;
        return visible;
    };
    EXPECT_EQ(removeButtons(), 0);
    click(screen, QStringLiteral("addLineButton"));
    // A third line makes all the lines removable, the first two included, so the count goes from 0
    // to 3 and not to 1.
    EXPECT_TRUE(testsupport::waitUntil([&] { return removeButtons() == 3; }));
    // The middle line is removed, yet it is accountPicker3 that must be gone afterwards: the
    // remaining lines are numbered by position, so the old third line becomes the second. With two
    // lines left, no remove button shows.
    QTest::mouseClick(child<QWidget>(screen, QStringLiteral("removeLineButton2")), Qt::LeftButton);
    EXPECT_EQ(removeButtons(), 0);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("accountPicker3")), nullptr);
}

// Each row names the label that must carry the message, so an error shown in the wrong place fails
// too.
struct BadInputCase
{
    const char* name;
    const char* debit;
    const char* credit;
    bool chooseSecondAccount;
    const char* errorLabel;
    const char* message;
};

class TransactionFormBadInput : public TransactionFormScreenTest, public ::testing::WithParamInterface<BadInputCase>
{
};

TEST_P(TransactionFormBadInput, saysWhatIsWrongAndStoresNothing)
{
    const BadInputCase& row = GetParam();
    const Accounts accounts = createAccounts();
    auto* screen = open<TransactionFormScreen>(mobileSize);
    chooseAccount(screen, 1, accounts.cashId);
    // Leaving out this choice is the fault tested by the first row; the other rows choose both
    // accounts.
    if (row.chooseSecondAccount)
        chooseAccount(screen, 2, accounts.salesId);
    typeAmount(screen, "debit", 1, QString::fromUtf8(row.debit));
    typeAmount(screen, "credit", 2, QString::fromUtf8(row.credit));
    typeInto(screen, QStringLiteral("descriptionLineEdit"), QStringLiteral("إيجار مارس"));

    // The draft button is used because the posting button is disabled for unbalanced amounts, so
    // its click could not reach the checks. A draft has to pass the same checks.
    click(screen, QStringLiteral("saveDraftButton"));

    EXPECT_TRUE(testsupport::waitUntil([&] {
        return labelText(screen, QString::fromUtf8(row.errorLabel)) == QString::fromUtf8(row.message);
    })) << labelText(screen, QString::fromUtf8(row.errorLabel)).toStdString();
    EXPECT_TRUE(storedEntries().isEmpty());
    // The user's text must survive the refusal, so that only the fault has to be corrected.
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("descriptionLineEdit"))->text(), QStringLiteral("إيجار مارس"));
}

// A fault in one field is reported at that field, and a fault of the whole entry in the general
// label. In the last row the second line has an account but no amount and so does not count as a
// line. That message comes before the balance error, although 100 against nothing is unbalanced as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TransactionFormBadInput,
    ::testing::Values(
        BadInputCase {"lineWithoutAccount", "100", "100", false, "account2ErrorLabel", "اختر الحساب"},
        BadInputCase {"notANumber", "abc", "100", true, "debit1ErrorLabel", "أدخل رقماً صحيحاً"},
        BadInputCase {"negative", "100", "-100", true, "credit2ErrorLabel", "لا يقبل مبلغ سالب"},
        BadInputCase {
            "unbalanced", "100", "90", true, "errorMessageLabel", "القيد غير متوازن. يجب أن يكون المدين = الدائن"},
        BadInputCase {"oneLineOnly", "100", "", true, "errorMessageLabel", "يجب إدخال سطرين على الأقل"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TransactionFormScreenTest, theFirstSaveCreatesTheGeneralJournalOnceAndLaterSavesReuseIt)
{
    const Accounts accounts = createAccounts();
    auto* screen = open<TransactionFormScreen>(mobileSize);
    fillEntry(screen, accounts, QStringLiteral("250"), QStringLiteral("250"));

    TransactionFormNotifier* notifier = screen->notifier();
    // Both saves are awaited in turn on the same form, and each stores an entry of its own. The
    // first finds no journal and creates it, and the second must find that one.
    const std::optional<QString> first = testsupport::waitForTask(notifier->save(true));
    const std::optional<QString> second = testsupport::waitForTask(notifier->save(true));
    ASSERT_TRUE(first && second);

    TransactionRepository repository = transactions();
    const QList<Journal> journals = testsupport::waitForTask(repository.getJournals(tenantId()));
    // A second journal would mean that the later save created its own and did not look for the
    // existing one.
    ASSERT_EQ(journals.size(), 1);
    EXPECT_EQ(journals.first().code, QStringLiteral("GJ"));
    EXPECT_EQ(journals.first().nameAr, QStringLiteral("اليومية العامة"));
    const QList<TransactionWithLines> stored = storedEntries();
    ASSERT_EQ(stored.size(), 2);
    for (const TransactionWithLines& entry : stored)
        EXPECT_EQ(entry.transaction.journalId, journals.first().id);
}

TEST_F(TransactionFormScreenTest, aDoublePressStoresOneEntryAndOpensIt)
{
    const Accounts accounts = createAccounts();
    auto* screen = open<TransactionFormScreen>(mobileSize);
    fillEntry(screen, accounts, QStringLiteral("75.5"), QStringLiteral("75.5"));
    click(screen, QStringLiteral("addLineButton"));
    // Gives the added line an account but no amount, the state in which a user leaves a line not
    // needed after all.
    chooseAccount(screen, 3, accounts.cashId);

    // Nothing is awaited between the two clicks, so the second comes as it does from an impatient
    // user. It must not start another save.
    click(screen, QStringLiteral("savePostButton"));
    click(screen, QStringLiteral("savePostButton"));

    // The path changes only after the entry has been saved, so it marks the end of the work before
    // the stored entries are counted.
    ASSERT_TRUE(testsupport::waitUntil([this] { return router().currentState().path.startsWith(u"/transactions/"); }));
    const QList<TransactionWithLines> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().transaction.status, QStringLiteral("posted"));
    // The third line has an account and no amount: it is left out.
    EXPECT_EQ(stored.first().lines.size(), 2);
    EXPECT_EQ(router().currentState().path, QStringLiteral("/transactions/") + stored.first().transaction.id);
}

TEST_F(TransactionFormScreenTest, aFailedPostingIsRetriedOnTheStoredDraft)
{
    const Accounts accounts = createAccounts();
    auto* screen = open<TransactionFormScreen>(mobileSize);
    fillEntry(screen, accounts, QStringLiteral("300"), QStringLiteral("300"));
    typeInto(screen, QStringLiteral("referenceLineEdit"), QStringLiteral("INV-7"));
    // The trigger fires on a change of status, so the draft is inserted and only the posting step
    // fails. A TEMP trigger exists just for the connection that made it, so runSql has to work on
    // the same connection as the repository.
    runSql(QStringLiteral("CREATE TEMP TRIGGER refusePosting BEFORE UPDATE OF status ON transactions "
                          "BEGIN SELECT RAISE(ABORT, 'posting refused'); END"));

    click(screen, QStringLiteral("savePostButton"));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return labelText(screen, QStringLiteral("errorMessageLabel")) != QString(); }));
    // The user's sentence for the refusal, never SQLite's words.
    EXPECT_EQ(labelText(screen, QStringLiteral("errorMessageLabel")), u"تعذّر حفظ البيانات: قيمة مكررة أو غير مقبولة");
    // The snack tells the failure too, in the words the program uses for a database failure.
    EXPECT_TRUE(messenger().currentText().startsWith(u"خطأ: ")) << messenger().currentText().toStdString();
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("referenceLineEdit"))->text(), QStringLiteral("INV-7"));
    // The draft from the first step stays stored after the failure; the retry depends on it.
    ASSERT_EQ(storedEntries().size(), 1);
    EXPECT_EQ(storedEntries().first().transaction.status, QStringLiteral("draft"));

    runSql(QStringLiteral("DROP TRIGGER refusePosting"));
    // The button has to be enabled again before the second press, because a click on a disabled
    // button is ignored.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return child<QPushButton>(screen, QStringLiteral("savePostButton"))->isEnabled(); }));
    click(screen, QStringLiteral("savePostButton"));

    ASSERT_TRUE(testsupport::waitUntil([this] { return router().currentState().path.startsWith(u"/transactions/"); }));
    const QList<TransactionWithLines> stored = storedEntries();
    // Still one entry, now posted: the retry took up the stored draft. Saving from the start again
    // would have left a draft and a second entry.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().transaction.status, QStringLiteral("posted"));
}

TEST_F(TransactionFormScreenTest, theEditPathOffersNoSaveAndNeverStoresASecondEntry)
{
    const Accounts accounts = createAccounts();
    auto* first = open<TransactionFormScreen>(mobileSize);
    fillEntry(first, accounts, QStringLiteral("10"), QStringLiteral("10"));
    // Saved as a draft, so the refusal below holds even for an entry that has not been posted.
    const std::optional<QString> namedId = testsupport::waitForTask(first->notifier()->save(true));
    ASSERT_TRUE(namedId);
    delete first;

    // The third argument is the id of a stored entry, and it is what turns the form into the edit
    // form.
    auto* screen = new TransactionFormScreen(container(), router(), *namedId);
    show(screen, mobileSize);
    EXPECT_EQ(labelText(screen, QStringLiteral("appBarTitleLabel")), QStringLiteral("تعديل القيد"));
    // The book changes no stored entry: no save is offered, and the form says why.
    for (const QString& name :
         {QStringLiteral("appBarSaveButton"), QStringLiteral("saveDraftButton"), QStringLiteral("savePostButton")})
        EXPECT_FALSE(child<QPushButton>(screen, name)->isVisibleTo(screen)) << name.toStdString();
    EXPECT_EQ(labelText(screen, QStringLiteral("errorMessageLabel")), TransactionFormNotifier::storedEntryRefusal());

    // Filled with new balanced amounts, so a refusal cannot come from the input checks. With the
    // buttons hidden, the notifier is called directly, once as a draft and once for posting, and
    // both must return no id.
    fillEntry(screen, accounts, QStringLiteral("99"), QStringLiteral("99"));
    for (const bool asDraft : {true, false})
        EXPECT_FALSE(testsupport::waitForTask(screen->notifier()->save(asDraft)));
    const QList<TransactionWithLines> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().transaction.id, *namedId);
    // The stored debit is still 10 and not 99, so the entry was not changed in place either.
    EXPECT_DOUBLE_EQ(stored.first().lines.first().debit, 10.0);
}

} // namespace
} // namespace ledrovo::testing
