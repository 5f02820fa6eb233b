// A shop's day run through the screens and their notifiers (a cash sale and a credit sale at the point of sale,
// the credit sale paid from the invoice sheet, from the debts screen, from both or marked paid, a hand-made debt paid
// on the debts screen, an expense and a draft), after which the ledger, the invoices, the debts, the statement and the
// day's sheet must tell the same story. A second day adds a dollar invoice of the day before, paid in part at
// today's rate: every figure stays in its own currency, and the ledger holds pounds only. A purchase saved as a draft
// and posted later from its sheet owes the supplier one figure on every screen.

#include "ShopDayFixture.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "kit/DataTableView.h"
#include "kit/KitDialog.h"
#include "kit/RecordTableModel.h"
#include "presentation/screens/accounts/AccountsScreen.h"
#include "presentation/screens/contacts/ContactDetailScreen.h"
#include "presentation/screens/contacts/ContactsScreen.h"
#include "presentation/screens/dailysummary/DailySummaryScreen.h"
#include "presentation/screens/dashboard/DashboardScreen.h"
#include "presentation/screens/debts/DebtsScreen.h"
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"
#include "presentation/screens/invoices/InvoicesScreen.h"
#include "presentation/screens/reports/LedgerScreenFixture.h"
#include "presentation/screens/reports/ReportsScreen.h"
#include "providers/DataProviders.h"
#include "providers/contacts/ContactProviders.h"
#include "providers/dailysummary/DailySummaryProviders.h"
#include "providers/invoices/InvoiceDetailsActions.h"
#include "providers/invoices/InvoiceProviders.h"
#include "providers/pos/PosProviders.h"
#include "providers/pos/PosSale.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <ostream>

namespace ledrovo::testing
{
namespace
{

// How the credit sale is settled.
enum class Road
{
    DetailsSheet, // 1,500 then 6,000 from the invoice's details sheet
    DebtsScreen, // 1,500 then 6,000 from the debts screen's payment dialog
    MarkPaid, // 1,500 by hand, then "تم الدفع" for the rest
    TwoPlaces, // 1,500 from the invoice's details sheet, then 6,000 from the debts screen
};

struct RoadCase
{
    const char* name;
    Road road;
};
void PrintTo(const RoadCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShopDayTest : public ShopDayFixture, public ::testing::WithParamInterface<RoadCase>
{
};

TEST_P(ShopDayTest, theLedgerTheInvoicesTheDebtsTheStatementAndTheDayAgree)
{
    const Invoice cashSale = sellAtTheCounter(3500, false);
    const Invoice creditSale = sellAtTheCounter(7500, true);
    EXPECT_FALSE(cashSale.debtId.has_value()) << "a sale paid at the counter owes nothing";
    EXPECT_EQ(cashSale.status, QStringLiteral("paid"));
    ASSERT_TRUE(creditSale.debtId.has_value());
    EXPECT_EQ(InvoiceRepository::shownStatus(creditSale), QStringLiteral("unpaid"));

    DebtRepository debts(*database());
    const Debt handMade = testsupport::waitForTask(debts.createDebt({.tenantId = tenantId(),
                                                                     .contactId = _amna.id,
                                                                     .debtType = QStringLiteral("receivable"),
                                                                     .amount = 1000,
                                                                     .debtDate = now().addSecs(-3600),
                                                                     .description = QStringLiteral("دين سابق")}));
    addEntry(now().addSecs(-1800), _rent, _cash, 2000, QStringLiteral("إيجار المحل"));
    addEntry(now().addSecs(-1200), _rent, _cash, 50000, QStringLiteral("مسودة لم ترحل"), false);

    auto* screen = open<DebtsScreen>();
    InvoiceDetailsActions sheet(container(), creditSale.id);
    switch (GetParam().road) {
    case Road::DetailsSheet:
        testsupport::waitForTask(sheet.recordPayment(1500));
        testsupport::waitForTask(sheet.recordPayment(6000));
        break;
    case Road::DebtsScreen:
        payOnTheDebtsScreen(screen, *creditSale.debtId, 1500);
        payOnTheDebtsScreen(screen, *creditSale.debtId, 6000);
        break;
    case Road::MarkPaid:
        testsupport::waitForTask(sheet.recordPayment(1500));
        testsupport::waitForTask(sheet.markAsPaid());
        break;
    case Road::TwoPlaces:
        testsupport::waitForTask(sheet.recordPayment(1500));
        payOnTheDebtsScreen(screen, *creditSale.debtId, 6000);
        break;
    }
    payOnTheDebtsScreen(screen, handMade.id, 400);

    // The invoice and its debt.
    const Invoice settled = invoice(creditSale.id);
    EXPECT_DOUBLE_EQ(settled.paidAmount, 7500);
    EXPECT_EQ(InvoiceRepository::shownStatus(settled), QStringLiteral("paid"));
    EXPECT_EQ(debt(*creditSale.debtId).status, QStringLiteral("paid"));
    EXPECT_DOUBLE_EQ(debt(*creditSale.debtId).remainingAmount, 0.0);
    EXPECT_EQ(debt(handMade.id).status, QStringLiteral("partial"));

    // The ledger: both sales in cash less the rent, nothing left receivable, the draft nowhere.
    EXPECT_NEAR(ledgerBalance(QStringLiteral("1100")), 3500 + 7500 - 2000, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("1200")), 0.0, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("4000")), -11000, 0.001);

    // The debts: only the hand-made debt's 600 is still owed, in pounds.
    EXPECT_EQ(receivablesOwed(), (QList<CurrencyTotal> {{QStringLiteral("SDG"), 600}}));
    auto* total = screen->findChild<QLabel*>(QStringLiteral("debtsTotalLabel"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return total->text() == QStringLiteral("600.00 ج.س"); }))
        << total->text().toStdString();

    // The statement ends where the balance is.
    ContactRepository contacts(*database());
    const QList<ContactStatementEntry> statement = testsupport::waitForTask(contacts.getContactStatement(_amna.id));
    ASSERT_FALSE(statement.isEmpty());
    EXPECT_NEAR(statement.last().balance, 600, 0.001);
    const std::optional<ContactWithBalance> balance
        = testsupport::waitForTask(contacts.getContactWithBalance(_amna.id));
    EXPECT_NEAR(balance->totalReceivable, 600, 0.001);

    // The day: the sales are the revenue, the rent the expense; every payment on a debt is collected once.
    const DailySummaryData day = today();
    EXPECT_NEAR(day.totalRevenue, 11000, 0.001);
    EXPECT_NEAR(day.totalExpenses, 2000, 0.001);
    EXPECT_NEAR(day.collected, 7500 + 400, 0.001);
    EXPECT_NEAR(day.paidOut, 0.0, 0.001);

    if (GetParam().road == Road::DebtsScreen) {
        saveScreenshots(QStringLiteral("debts-after-a-day"));
        delete screen;
        open<DailySummaryScreen>();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            const auto* label = window().findChild<QLabel*>(QStringLiteral("netAmountLabel"));
            return label && label->text() == QStringLiteral("9000.00 ج.س");
        }));
        saveScreenshots(QStringLiteral("daily-summary-after-a-day"));
    }
}

// --- A dollar invoice beside the pounds ---------------------------------------------------------------------------

class ShopDayInDollars : public ShopDayFixture
{
protected:
    // The texts of the window's shown labels and of the rows of its shown lists and tables, one line each: what
    // the user reads on the screen.
    QString shownText()
    {
        QStringList texts;
        for (const QLabel* label : window().findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                texts << label->text();
        }
        for (const QAbstractItemView* view : window().findChildren<QAbstractItemView*>()) {
            if (view->isVisible() && view->model())
                addRows(*view->model(), QModelIndex(), texts);
        }
        return texts.join(QLatin1Char('\n'));
    }

    static void addRows(const QAbstractItemModel& model, const QModelIndex& parent, QStringList& texts)
    {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(parent); ++column)
                cells << model.index(row, column, parent).data().toString();
            texts << cells.join(QStringLiteral(" | "));
            addRows(model, model.index(row, 0, parent), texts);
        }
    }

    // The screen in the window in place of the one before.
    void showAlone(QWidget* screen)
    {
        delete _shown;
        _shown = screen;
        show(screen);
    }

    QPointer<QWidget> _shown;

    // One line of flour bought from the supplier yesterday, posted unless asked not to.
    Invoice buyFrom(const Contact& supplier, double price, bool posted = true)
    {
        return testsupport::waitForTask(
            container()
                .read(invoiceServiceProvider)
                ->createPurchaseInvoice(InvoicePostingRequest {
                    .tenantId = tenantId(),
                    .contactId = supplier.id,
                    .invoiceDate = now().addDays(-1),
                    .lines
                    = {InvoiceLineInput {.description = QStringLiteral("دقيق"), .quantity = 1, .unitPrice = price}},
                    .createAccountingEntry = posted}));
    }

    void closeSheets()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("invoiceDetailsDialog"))
                widget->close();
        }
    }

    // The shown widget of that name and type, in any window (a sheet, a dialog), once there is one.
    template <typename Shown>
    Shown* waitForShown(const QString& name)
    {
        Shown* found = nullptr;
        testsupport::waitUntil([&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (widget->objectName() == name && widget->isVisible())
                    found = qobject_cast<Shown*>(widget);
            }
            return found != nullptr;
        });
        return found;
    }

    // Waits until the screen shows every one of the texts (a figure, with its currency), then photographs it.
    void expectShown(const QString& screenName, const QStringList& figures)
    {
        const bool shown = testsupport::waitUntil([&] {
            const QString text = shownText();
            return std::all_of(
                figures.begin(), figures.end(), [&](const QString& figure) { return text.contains(figure); });
        });
        EXPECT_TRUE(shown) << screenName.toStdString() << " shows:\n" << shownText().toStdString();
        saveScreenshots(QStringLiteral("usd-day-") + screenName);
    }
};

TEST_F(ShopDayInDollars, aDollarInvoicePaidInPartAtTodaysRateKeepsEveryFigureInItsCurrency)
{
    const QDateTime yesterday = now().addDays(-1);
    recordRate(QStringLiteral("USD"), QStringLiteral("SDG"), 2600, yesterday.addSecs(-3600));
    recordRate(QStringLiteral("USD"), QStringLiteral("SDG"), 2700, now().addSecs(-7200));

    // Pounds: a cash sale and a credit sale of which 1,500 is paid on the debts screen.
    sellAtTheCounter(3500, false);
    const Invoice creditSale = sellAtTheCounter(7500, true);
    // Dollars: ten dollars on credit yesterday, at 2,600; four of them paid today on the debts screen, at 2,700.
    InvoicePostingRequest dollars {
        .tenantId = tenantId(),
        .contactId = _amna.id,
        .invoiceDate = yesterday,
        .lines = {InvoiceLineInput {.description = QStringLiteral("سكر"), .quantity = 2, .unitPrice = 5}},
        .currency = QStringLiteral("USD")};
    const Invoice usd = testsupport::waitForTask(container().read(invoiceServiceProvider)->createSalesInvoice(dollars));
    ASSERT_TRUE(usd.debtId.has_value());

    auto* debtsScreen = open<DebtsScreen>();
    payOnTheDebtsScreen(debtsScreen, *creditSale.debtId, 1500);
    payOnTheDebtsScreen(debtsScreen, *usd.debtId, 4);

    // The invoices and their debts, each in its own currency.
    EXPECT_DOUBLE_EQ(invoice(usd.id).paidAmount, 4);
    EXPECT_EQ(InvoiceRepository::shownStatus(invoice(usd.id)), QStringLiteral("partial"));
    EXPECT_DOUBLE_EQ(debt(*usd.debtId).remainingAmount, 6);
    EXPECT_EQ(debt(*usd.debtId).currency, QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(debt(*creditSale.debtId).remainingAmount, 6000);
    EXPECT_EQ(receivablesOwed(), (QList<CurrencyTotal> {{QStringLiteral("SDG"), 6000}, {QStringLiteral("USD"), 6}}));

    // The ledger, in pounds: the dollars came in at 2,700 and left the receivable at the invoice's 2,600.
    EXPECT_NEAR(ledgerBalance(QStringLiteral("1100")), 3500 + 1500 + 4 * 2700, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("1200")), 6000 + 6 * 2600, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("4000")), -(3500 + 7500 + 10 * 2600), 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("4900")), -4 * 100, 0.001);

    // What Amna owes, per currency, wherever it is read.
    ContactRepository contacts(*database());
    const std::optional<ContactWithBalance> balance
        = testsupport::waitForTask(contacts.getContactWithBalance(_amna.id));
    ASSERT_TRUE(balance.has_value());
    ASSERT_EQ(balance->byCurrency.size(), 2);
    EXPECT_EQ(balance->byCurrency.at(0).currency, QStringLiteral("SDG"));
    EXPECT_NEAR(balance->byCurrency.at(0).receivable, 6000, 0.001);
    EXPECT_EQ(balance->byCurrency.at(1).currency, QStringLiteral("USD"));
    EXPECT_NEAR(balance->byCurrency.at(1).receivable, 6, 0.001);
    QMap<QString, double> statementEnds;
    for (const ContactStatementEntry& entry : testsupport::waitForTask(contacts.getContactStatement(_amna.id)))
        statementEnds[entry.currency] = entry.balance;
    EXPECT_EQ(statementEnds, (QMap<QString, double> {{QStringLiteral("SDG"), 6000}, {QStringLiteral("USD"), 6}}));

    // The day: the pound payment collected in pounds, the dollar one in dollars; the gain is the day's revenue.
    const DailySummaryData day = today();
    EXPECT_NEAR(day.collected, 1500, 0.001);
    EXPECT_EQ(day.collectedInOtherCurrencies, (QMap<QString, double> {{QStringLiteral("USD"), 4}}));
    EXPECT_NEAR(day.totalRevenue, 3500 + 7500 + 400, 0.001);

    // The same figures on the screens, one screen at a time.
    _shown = debtsScreen;
    expectShown(QStringLiteral("debts"), {QStringLiteral("6000.00 ج.س"), QStringLiteral("6.00 USD")});
    showAlone(new DailySummaryScreen(container(), router()));
    expectShown(QStringLiteral("daily-summary"), {QStringLiteral("1500.00 ج.س"), QStringLiteral("4.00 USD")});
    showAlone(new ContactsScreen(container(), router()));
    expectShown(QStringLiteral("contacts"), {QStringLiteral("6000.00 ج.س · 6.00 USD")});
    showAlone(new ContactDetailScreen(container(), router(), _amna.id));
    expectShown(QStringLiteral("contact"),
                {QStringLiteral("الصافي: 6000.00 ج.س"),
                 QStringLiteral("الصافي: 6.00 USD"),
                 QStringLiteral("| 1500.00 | 6000.00"),
                 QStringLiteral("| 4.00 USD | 6.00 USD")});
    showAlone(new InvoicesScreen(container(), router()));
    expectShown(QStringLiteral("invoices"), {QStringLiteral("لك: 6000 ج.س"), QStringLiteral("لك: 6.00 USD")});
    showAlone(new AccountsScreen(container(), router()));
    // The chart in pounds: six dollars still owed at the invoice's 2,600, and the gain of the four paid at 2,700.
    expectShown(QStringLiteral("accounts"),
                {QStringLiteral("1100 | الصندوق | الأصول | 15800.00"),
                 QStringLiteral("1200 | المدينون | الأصول | 21600.00"),
                 QStringLiteral("4900 | أرباح وخسائر فروق العملة | الإيرادات | 400.00")});
    showAlone(new DashboardScreen(container(), router()));
    expectShown(QStringLiteral("dashboard"), {QStringLiteral("15,800.00 ج.س"), QStringLiteral("21,600.00 ج.س")});

    // The dollar invoice's own sheet: what it still asks, in dollars.
    showAlone(new QWidget);
    InvoiceDetailsSheet::showDialog(container(), router(), _shown, usd.id);
    QLabel* remaining = waitForShown<QLabel>(QStringLiteral("remainingLabel"));
    ASSERT_TRUE(remaining);
    EXPECT_EQ(remaining->text(), QStringLiteral("6.00 USD"));
    saveScreenshots(QStringLiteral("usd-day-invoice-sheet"));
}

INSTANTIATE_TEST_SUITE_P(Roads,
                         ShopDayTest,
                         ::testing::Values(RoadCase {"detailsSheet", Road::DetailsSheet},
                                           RoadCase {"debtsScreen", Road::DebtsScreen},
                                           RoadCase {"markPaid", Road::MarkPaid},
                                           RoadCase {"twoPlaces", Road::TwoPlaces}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- A purchase saved as a draft, posted from its sheet -------------------------------------------------------

TEST_F(ShopDayInDollars, aDraftPurchasePostedFromItsSheetOwesTheSupplierOneFigureEverywhere)
{
    // The shop keeps its purchases in the account the posting uses, beside its rent.
    addAccount(QStringLiteral("5000"),
               QStringLiteral("expense"),
               QStringLiteral("Purchases/Expenses"),
               QStringLiteral("المشتريات/المصروفات"));
    ContactRepository contacts(*database());
    const Contact nile = testsupport::waitForTask(contacts.createContact(
        {.tenantId = tenantId(), .contactType = QStringLiteral("vendor"), .name = QStringLiteral("Nile Traders")}));
    buyFrom(nile, 12000);
    const Invoice draft = buyFrom(nile, 40000, false);

    // Posted from the draft's own sheet.
    showAlone(new QWidget);
    InvoiceDetailsSheet::showDialog(container(), router(), _shown, draft.id);
    QPushButton* post = waitForShown<QPushButton>(QStringLiteral("postDraftButton"));
    ASSERT_TRUE(post);
    QTest::mouseClick(post, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return invoice(draft.id).transactionId.has_value(); }));
    closeSheets();

    // 52,000 owed to the supplier: the posted purchase and the draft, now posted.
    EXPECT_NEAR(ledgerBalance(QStringLiteral("2000")), -52000, 0.001);
    EXPECT_NEAR(debt(*draft.debtId).remainingAmount, 40000, 0.001);
    showAlone(new ContactsScreen(container(), router()));
    expectShown(QStringLiteral("draft-contacts"), {QStringLiteral("52000.00 ج.س")});
    showAlone(new ContactDetailScreen(container(), router(), nile.id));
    expectShown(QStringLiteral("draft-contact"), {QStringLiteral("52000.00 ج.س")});
    auto* debtsScreen = new DebtsScreen(container(), router());
    showAlone(debtsScreen);
    debtsScreen->findChild<QTabBar*>()->setCurrentIndex(1);
    expectShown(QStringLiteral("draft-debts"), {QStringLiteral("52000.00 ج.س")});
    showAlone(new InvoicesScreen(container(), router()));
    expectShown(QStringLiteral("draft-invoices"), {QStringLiteral("عليك: 52000 ج.س")});
    showAlone(new AccountsScreen(container(), router()));
    expectShown(QStringLiteral("draft-accounts"), {QStringLiteral("2000 | الدائنون | الخصوم | 52000.00")});
    auto* reports = new ReportsScreen(container(), router());
    showAlone(reports);
    reports->reports().selectTab(ReportsState::Tab::BalanceSheet);
    expectShown(QStringLiteral("draft-balance-sheet"), {QStringLiteral("52,000.00")});
}

// --- A new business's first day beside its own cash account ------------------------------------------------------

// A new book whose only account is the trader's own cash account 1010 (the code the new-account form suggests):
// the postings find or make their fixed accounts beside it.
class FirstDayWithOwnCash : public ShopDayInDollars
{
protected:
    void SetUp() override
    {
        addAccount(QStringLiteral("1010"), QStringLiteral("asset"), QStringLiteral("Cash"), QStringLiteral("النقدية"));
        ContactRepository contacts(*database());
        _amna = testsupport::waitForTask(contacts.createContact(
            {.tenantId = tenantId(), .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
        _nile = testsupport::waitForTask(contacts.createContact(
            {.tenantId = tenantId(), .contactType = QStringLiteral("vendor"), .name = QStringLiteral("Nile Traders")}));
    }

    // The invoice's sheet opened, its payment dialog filled with the amount and confirmed; the dialog, still open
    // when the payment was refused.
    QPointer<KitDialog> payFromTheSheet(const Invoice& bill, double amount)
    {
        showAlone(new QWidget);
        InvoiceDetailsSheet::showDialog(container(), router(), _shown, bill.id);
        QPushButton* pay = waitForShown<QPushButton>(QStringLiteral("recordPaymentButton"));
        EXPECT_TRUE(pay);
        if (!pay)
            return nullptr;
        QTest::mouseClick(pay, Qt::LeftButton);
        QPointer<KitDialog> dialog = waitForShown<KitDialog>(QStringLiteral("invoicePaymentDialog"));
        EXPECT_TRUE(dialog);
        if (!dialog)
            return nullptr;
        dialog->findChild<QLineEdit*>(QStringLiteral("paymentAmountLineEdit"))
            ->setText(QString::number(amount, 'f', 2));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("invoicePaymentConfirmButton")),
                          Qt::LeftButton);
        // Accepted, the dialog goes; refused, it stays with the reason.
        testsupport::waitUntil([&] { return !dialog || !dialog->failureText().isEmpty(); });
        return dialog;
    }

    Contact _nile;
};

TEST_F(FirstDayWithOwnCash, aPaidPurchaseACreditSaleAndACashSalePostBesideIt)
{
    const Invoice purchase = buyFrom(_nile, 2000);
    ASSERT_TRUE(purchase.debtId.has_value());
    const QPointer<KitDialog> refused = payFromTheSheet(purchase, 2000);
    ASSERT_FALSE(refused) << refused->failureText().toStdString();
    ASSERT_TRUE(testsupport::waitUntil([&] { return invoice(purchase.id).paidAmount == 2000; }));
    closeSheets();
    const Invoice creditSale = sellAtTheCounter(7500, true);
    const Invoice cashSale = sellAtTheCounter(3500, false);
    EXPECT_TRUE(creditSale.transactionId.has_value());
    EXPECT_EQ(cashSale.status, QStringLiteral("paid"));

    // The ledger: the fixed accounts made beside the trader's own, which nothing touched.
    EXPECT_NEAR(ledgerBalance(QStringLiteral("1010")), 0.0, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("1100")), 3500 - 2000, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("1200")), 7500, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("2000")), 0.0, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("4000")), -11000, 0.001);
    EXPECT_NEAR(ledgerBalance(QStringLiteral("5000")), 2000, 0.001);
    showAlone(new AccountsScreen(container(), router()));
    expectShown(QStringLiteral("first-day-accounts"),
                {QStringLiteral("1010 | النقدية | الأصول | 0.00"),
                 QStringLiteral("1100 | الصندوق | الأصول | 1500.00"),
                 QStringLiteral("1200 | المدينون | الأصول | 7500.00"),
                 QStringLiteral("4000 | إيرادات المبيعات | الإيرادات | 11000.00"),
                 QStringLiteral("5000 | المشتريات/المصروفات | المصروفات | 2000.00")});
}

// Only a fixed code held by an account of another type stops a posting: the payment's dialog stays open and says
// so, above the window's messenger, and nothing is paid.
TEST_F(FirstDayWithOwnCash, aPaymentToACashCodeOfAnotherTypeIsRefusedInItsDialog)
{
    addAccount(QStringLiteral("1100"), QStringLiteral("liability"), QStringLiteral("Loan"), QStringLiteral("قرض"));
    const Invoice purchase = buyFrom(_nile, 2000);
    const QPointer<KitDialog> dialog = payFromTheSheet(purchase, 2000);
    ASSERT_TRUE(dialog) << "the refused payment's dialog closed";
    const QString said = dialog->failureText();
    for (const QString& part : {QStringLiteral("1100"), QStringLiteral("«الخصوم»"), QStringLiteral("لم يُرحَّل شيء")})
        EXPECT_TRUE(said.contains(part)) << said.toStdString();
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("dialogFailureLabel"))->isVisible());
    EXPECT_DOUBLE_EQ(invoice(purchase.id).paidAmount, 0.0);
    closeSheets();
}

} // namespace
} // namespace ledrovo::testing
