/*
 * Opens the account detail screen on a seeded chart of accounts and checks its ledger, balance,
 * title and edit button. Each test seeds first, adds the entries it needs, and only then calls
 * openAccount, which returns once the screen has stopped loading. Expected values come from the
 * entries added or from the balance provider, and are compared with the ledger model and with
 * labels found by object name. The cases cover a positive and a negative balance, an account with
 * no lines and an id that does not exist.
 */
#include "presentation/screens/accounts/AccountDetailScreen.h"

#include "../../../providers/accounts/AccountsFixture.h"
#include "gui/theme/AppTheme.h"
#include "kit/AppBar.h"
#include "kit/PageScaffold.h"
#include "kit/RecordTableModel.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace ledrovo::testing
{
namespace
{

class AccountDetailScreenTest : public AccountsFixture
{
protected:
    // Waits for three things, since the page, the ledger area and the balance can each still be
    // loading when the others are done; "..." is the balance label's text until its figure
    // arrives. The check is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value, so after a timeout the test still goes on with the screen.
    AccountDetailScreen* openAccount(const QString& accountId, QSize size = desktopSize)
    {
        auto* screen = new AccountDetailScreen(container(), router(), accountId);
        show(screen, size);
        EXPECT_TRUE(testsupport::waitUntil(
            [screen] {
                return screen->page()->state() != PageScaffold::State::Loading
                    && screen->findChild<PageScaffold*>(QStringLiteral("ledgerArea"))->state()
                    != PageScaffold::State::Loading
                    && screen->findChild<QLabel*>(QStringLiteral("accountBalanceLabel"))->text()
                    != QStringLiteral("...");
            },
            60000));
        return screen;
    }

    static QString label(QWidget* screen, const char* name)
    {
        auto* found = screen->findChild<QLabel*>(QString::fromUtf8(name));
        return found ? found->text() : QStringLiteral("<none>");
    }
};

TEST_F(AccountDetailScreenTest, theLastRunningBalanceIsTheAccountsBalance)
{
    seedChart(30);
    addEntry(rent.id, book().cashAccountId, 100.5);
    addEntry(book().cashAccountId, loans.id, 40, false); // a draft counts nowhere
    AccountDetailScreen* screen = openAccount(book().cashAccountId);
    RecordTableModel<LedgerEntry>* ledger = screen->ledgerModel();
    // Checks the model against Qt's rules for item models while the test uses it. In Warning mode
    // a breach is logged and does not fail the test.
    QAbstractItemModelTester tester(ledger, QAbstractItemModelTester::FailureReportingMode::Warning);

    // The 30 seeded lines and the posted rent entry make 31; the draft adds no row.
    ASSERT_EQ(ledger->rowCount(), 31);
    const QString cashId = book().cashAccountId;
    // The provider loads on its own, so its value is read only once it has data.
    ASSERT_TRUE(
        testsupport::waitUntil([this, cashId] { return container().read(accountBalanceProvider(cashId)).hasData(); }));
    const double balance = container().read(accountBalanceProvider(cashId)).value();
    EXPECT_NEAR(ledger->records().last().balance, balance, 1e-6);
    EXPECT_EQ(label(screen, "accountBalanceLabel"), Formatters::fixed(balance, 2));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("accountBalanceLabel"))->property("tone").toString(),
              QStringLiteral("success"));
    // The cash went out to the rent on the last line: the credit column has it, the debit column is empty.
    const int last = ledger->rowCount() - 1;
    // An unused side of a line is an empty string, not "0.00".
    EXPECT_EQ(ledger->index(last, 2).data().toString(), QString());
    EXPECT_EQ(ledger->index(last, 3).data().toString(), QStringLiteral("100.50"));
    EXPECT_EQ(ledger->index(last, 0).data().toString(), QStringLiteral("2025/07/03"));
    EXPECT_EQ(screen->page()->appBar()->title(), QStringLiteral("النقدية"));
    EXPECT_EQ(label(screen, "accountCodeLabel"), QStringLiteral("1100"));
}

TEST_F(AccountDetailScreenTest, aNegativeRunningBalanceIsRed)
{
    seedChart();
    // The first account is debited and the second credited. This is the bank's only line, so its
    // running balance is 0 - 80 = -80.
    addEntry(rent.id, bank.id, 80);
    AccountDetailScreen* screen = openAccount(bank.id);
    const QModelIndex balance = screen->ledgerModel()->index(0, 4);
    EXPECT_EQ(balance.data().toString(), QStringLiteral("-80.00"));
    // Compared with the current theme's colour, so a change of palette does not break the test.
    EXPECT_EQ(balance.data(Qt::ForegroundRole).value<QColor>(), AppTheme::current().danger.foreground);
    EXPECT_EQ(label(screen, "accountBalanceLabel"), QStringLiteral("-80.00"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("accountBalanceLabel"))->property("tone").toString(),
              QStringLiteral("danger"));
}

TEST_F(AccountDetailScreenTest, anAccountWithoutLinesOrArabicName)
{
    seedChart();
    AccountDetailScreen* screen = openAccount(bank.id);
    // The bank has no Arabic name, so the title falls back to the English one, while the Arabic
    // name's own label shows a dash. The description label is not created at all.
    EXPECT_EQ(screen->page()->appBar()->title(), QStringLiteral("Bank"));
    EXPECT_EQ(label(screen, "accountNameArLabel"), QStringLiteral("-"));
    EXPECT_EQ(label(screen, "accountDescriptionLabel"), QStringLiteral("<none>"));
    EXPECT_EQ(label(screen, "accountBalanceLabel"), QStringLiteral("0.00"));
    EXPECT_EQ(screen->findChild<PageScaffold*>(QStringLiteral("ledgerArea"))->state(), PageScaffold::State::Empty);
    // The empty ledger's sentence is read whole at either width, not cut to a line and a half.
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        auto* empty = screen->findChild<PageScaffold*>(QStringLiteral("ledgerArea"))
                          ->findChild<QLabel*>(QStringLiteral("pageEmptyLabel"));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->text(), QStringLiteral("لا توجد حركات على هذا الحساب"));
        // horizontalAdvance is the width of the sentence on a single line, so the label must be
        // wide enough to show it without wrapping. The next check asks for the height the text
        // needs at that width.
        EXPECT_GE(empty->width(), empty->fontMetrics().horizontalAdvance(empty->text())) << size.width();
        EXPECT_GE(empty->height(), empty->heightForWidth(empty->width())) << size.width();
    }
    saveScreenshots(QStringLiteral("account-without-lines"));
}

TEST_F(AccountDetailScreenTest, anUnknownIdSaysSoAndStillOffersTheEditPage)
{
    seedChart();
    AccountDetailScreen* screen = openAccount(QStringLiteral("no-such-account"));
    EXPECT_EQ(screen->page()->state(), PageScaffold::State::Empty);
    // No account was loaded here, so the edit address can only be built from the id the screen was
    // opened with.
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("editAccountButton")), Qt::LeftButton);
    EXPECT_EQ(router().currentState().location, QStringLiteral("/accounts/no-such-account/edit"));
}

TEST_F(AccountDetailScreenTest, screenshots)
{
    seedChart(60);
    addEntry(rent.id, book().cashAccountId, 250);
    openAccount(book().cashAccountId);
    EXPECT_EQ(saveScreenshots(QStringLiteral("account-ledger")).size(), 2);
    // The pictures show the account's balance over its ledger at both widths.
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        EXPECT_TRUE(pictured(QStringLiteral("accountBalanceLabel"))) << size.width();
        EXPECT_TRUE(pictured(QStringLiteral("ledgerTable"))) << size.width();
    }
}

} // namespace
} // namespace ledrovo::testing
