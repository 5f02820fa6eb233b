/*
 * Drives the transfer verifier against a real test database: reference and amount go into the
 * manual fields, the verify button is pressed, and the outcome is read from the dialogs, the
 * messages and the stored bank transactions. One test pushes the screen through a router and
 * checks that the stored transaction is handed back to the caller; the others open it directly.
 * The shared verify helper waits for the screen's finished signal, so the checks after it see a
 * completed attempt, accepted or refused. The last suite repeats the flow for currencies with
 * different numbers of decimals.
 */
#include "presentation/screens/transfers/TransferVerifierScreen.h"

#include "data/database/AppDatabase.h"
#include "gui/router/RouterView.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AmountInput.h"
#include "main/routes/RouteArguments.h"
#include "providers/RepositoryProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// Opens the verifier as the invoice sheet does, with an expected amount, and keeps what it hands back.
QCoro::Task<> pushForResult(Router* router, std::shared_ptr<std::optional<QVariant>> result)
{
    // A QCoro task starts running at once, so the page is already pushed when the first call
    // returns to the test.
    const QString location = u"/verify-transfer"_s;
    const QVariant extra = QVariantMap {{u"expectedAmount"_s, 1500.0}};
    // Suspends here until the pushed page is closed with a value. The result is a shared pointer
    // held by the coroutine too, and it stays without a value until then, which is how the test
    // tells "not yet returned" from "returned".
    const QVariant value = co_await router->push(location, extra);
    *result = value;
}

class TransferVerifierScreenTest : public testsupport::ScreenFixture
{
protected:
    // Reads every stored bank transaction, whatever its status, and blocks until the query is
    // done.
    QList<BankTransaction> stored()
    {
        std::shared_ptr<AppDatabase> book = database();
        return testsupport::waitForTask(book->get(sql::select(book->bankTransactions())));
    }

    static QString labelText(QWidget* parent, const QString& name)
    {
        // A null parent gives an empty text, so a comparison fails where it stands instead of
        // crashing the run.
        auto* label = parent ? parent->findChild<QLabel*>(name) : nullptr;
        return label ? label->text() : QString();
    }

    // Fills both fields, presses verify and waits for the attempt to end. It serves refused input
    // as well, since the signal is expected once in either case.
    void verify(TransferVerifierScreen* screen, const QString& reference, const QString& amount)
    {
        screen->findChild<QLineEdit*>(u"referenceLineEdit"_s)->setText(reference);
        screen->findChild<QLineEdit*>(u"amountLineEdit"_s)->setText(amount);
        // The spy has to exist before the click: refused input may finish during the click itself,
        // and a spy made afterwards would miss the signal.
        QSignalSpy finished(screen, &TransferVerifierScreen::verificationFinished);
        QTest::mouseClick(screen->findChild<QPushButton*>(u"verifyButton"_s), Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return finished.count() == 1; }));
    }
};

TEST_F(TransferVerifierScreenTest, aVerifiedTransferIsStoredAndHandedBackToTheScreenThatAsked)
{
    // The page builder refers to the router while the router is still being constructed. That
    // holds because the builder runs only on navigation, after construction is complete.
    Router router {
        RouteTable {{{u"/"_s, u"home"_s, [](const RouteState&, QWidget* parent) { return new QWidget(parent); }},
                     {u"/verify-transfer"_s,
                      u"verify-transfer"_s,
                      [this, &router](const RouteState& state, QWidget*) {
                          const RouteArguments::TransferVerifier transfer = RouteArguments::transferVerifier(state);
                          return new TransferVerifierScreen(
                              container(), router, {transfer.invoiceId, transfer.debtId, transfer.expectedAmount});
                      }}},
                    {}}};
    auto* view = new RouterView(router);
    show(view, desktopSize);
    // Home goes first, so the verifier is pushed on top of a page it can return to; the last check
    // of the test relies on it.
    router.go(u"/"_s);
    auto result = std::make_shared<std::optional<QVariant>>();
    QCoro::Task<> pushed = pushForResult(&router, result);
    auto* screen = qobject_cast<TransferVerifierScreen*>(view->currentPage());
    ASSERT_TRUE(screen);
    // The 1500.0 passed with the route appears twice: in the label of the expected amount and
    // already filled into the amount field.
    EXPECT_EQ(labelText(screen, u"expectedAmountLabel"_s), u"المبلغ المتوقع: 1500.00 ج.س"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"amountLineEdit"_s)->text(), u"1500.00"_s);
    auto* tabs = screen->findChild<QTabBar*>(u"verifierTabBar"_s);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The screen starts on its first tab; the button has to lead to the second, where the manual
    // fields are used.
    QTest::mouseClick(screen->findChild<QPushButton*>(u"manualEntryButton"_s), Qt::LeftButton);
    EXPECT_EQ(tabs->currentIndex(), 1);
    screen->findChild<QPlainTextEdit*>(u"notesPlainTextEdit"_s)->setPlainText(u"Ahmed"_s);
    saveScreenshots(u"transfer-verifier"_s);

    // The spaces around the number are deliberate: the dialog below has to show it trimmed.
    verify(screen, u" 123456789 "_s, u"1500.00"_s);
    QWidget* dialog = window().findChild<QWidget*>(u"transferVerifiedDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(labelText(dialog, u"verifiedReferenceLabel"_s), u"123456789"_s);
    EXPECT_EQ(labelText(dialog, u"verifiedAmountLabel"_s), u"1500.00 ج.س"_s);
    // The row is in the database while the dialog is still open, so storing does not depend on the
    // button that closes it.
    const QList<BankTransaction> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().status, u"verified"_s);
    EXPECT_EQ(rows.first().verificationMethod, u"manual"_s);
    EXPECT_EQ(rows.first().notes, u"Ahmed"_s);

    // Closing the dialog also closes the verifier and resumes the waiting coroutine. The value
    // handed back carries the id of the stored row, and the router is at home again.
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"doneButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return result->has_value(); }));
    ASSERT_TRUE((*result)->canConvert<BankTransaction>());
    EXPECT_EQ((*result)->value<BankTransaction>().id, rows.first().id);
    EXPECT_EQ(router.currentState().name, u"home"_s);
}

TEST_F(TransferVerifierScreenTest, refusesBadInputAndWarnsOfARepeatedNumberWithoutStoring)
{
    auto* screen = open<TransferVerifierScreen>();
    // Eight digits, one short of the nine required. The amount is valid, so the message can only
    // be about the number; the next attempt turns this round.
    verify(screen, u"12345678"_s, u"100"_s);
    EXPECT_EQ(messenger().currentText(), u"الرجاء إدخال رقم عملية صحيح (9 أرقام على الأقل)"_s);
    // setText is not held back by an input validator, so letters reach the screen's own check.
    verify(screen, u"123456789"_s, u"abc"_s);
    EXPECT_EQ(messenger().currentText(), u"الرجاء إدخال مبلغ صحيح"_s);
    EXPECT_TRUE(stored().isEmpty());

    // Stored through the repository beforehand, so the number is already taken when the screen
    // tries it.
    testsupport::waitForTask(container()
                                 .read(bankTransactionRepositoryProvider)
                                 ->createTransaction(NewBankTransaction {
                                     .tenantId = tenantId(), .amount = 50, .referenceNumber = u"123456789"_s}));
    // The amount is 100 where the stored row has 50, so the repeat is recognised by the number
    // alone.
    verify(screen, u"123456789"_s, u"100"_s);
    QWidget* warning = window().findChild<QWidget*>(u"duplicateTransferDialog"_s);
    ASSERT_TRUE(warning);
    QTest::mouseClick(warning->findChild<QPushButton*>(u"understoodButton"_s), Qt::LeftButton);
    // The one row is the one stored beforehand; the repeated transfer added none.
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"referenceLineEdit"_s)->text(), u"123456789"_s) << "the fields stay";
    EXPECT_FALSE(screen->findChild<QWidget*>(u"pendingTransfersBar"_s)->isVisible()) << "nothing is pending";
}

// One row of the decimals table: how many decimals the currency has, what is typed, and the amount
// then stored and shown. The typed and shown texts are UTF-16 because the shown one holds Arabic.
struct UnitCase
{
    const char* name;
    int decimals;
    const char16_t* typed;
    double stored;
    const char16_t* shown;
};

// The base is already a complete fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second test base class.
class TransferAtTheUnit : public TransferVerifierScreenTest, public ::testing::WithParamInterface<UnitCase>
{
};

// The pound's row says how many decimals it has; the field, the stored row and what the screen shows all keep them.
TEST_P(TransferAtTheUnit, storesTheAmountAtThePoundsDecimalsAsTheScreenShowsIt)
{
    const UnitCase& row = GetParam();
    std::shared_ptr<AppDatabase> book = database();
    // The number is captured by value, so the statement given to the database does not refer back
    // to the test's row.
    testsupport::waitForTask(book->run([decimals = row.decimals](sql::Executor& executor) {
        executor.execute(u"UPDATE currencies SET decimals = ? WHERE code = 'SDG'"_s, {decimals});
    }));
    auto* screen = open<TransferVerifierScreen>();
    // The field learns the currency's decimals only some time after the screen opens. Typing
    // earlier could have the amount handled at another precision than the row asks for.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return screen->findChild<AmountInput*>(u"amountLineEdit"_s)->decimals() == row.decimals; }));

    verify(screen, u"123456789"_s, QString::fromUtf16(row.typed));

    const QList<BankTransaction> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    // An exact comparison of doubles: the amount has to be rounded before it is stored, so 12.3456
    // at three decimals must equal 12.346 and not merely be close to it.
    EXPECT_EQ(rows.first().amount, row.stored);
    QWidget* dialog = window().findChild<QWidget*>(u"transferVerifiedDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(labelText(dialog, u"verifiedAmountLabel"_s), QString::fromUtf16(row.shown));
}

// The same 0.005 becomes 0.01 at two decimals and stays whole at three. A half goes up, not to the
// even neighbour, which would have made it 0.00. At no decimals 7.5 becomes 8 and is shown without
// a decimal point.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TransferAtTheUnit,
                         ::testing::Values(UnitCase {"halfACentRoundsUp", 2, u"0.005", 0.01, u"0.01 ج.س"},
                                           UnitCase {"halfACentKeptAtThree", 3, u"0.005", 0.005, u"0.005 ج.س"},
                                           UnitCase {"pastTheThirdDecimal", 3, u"12.3456", 12.346, u"12.346 ج.س"},
                                           UnitCase {"wholePounds", 0, u"7.5", 8.0, u"8 ج.س"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
