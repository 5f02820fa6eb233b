// A shop's day run through the screens and their notifiers (a cash sale and a credit sale at the point of sale,
// the credit sale paid from the invoice sheet, from the debts screen or marked paid, a hand-made debt paid on the
// debts screen, an expense and a draft), after which the ledger, the invoices, the debts, the statement and the
// day's sheet must tell the same story.

#include "core/widgets/DataTableView.h"
#include "core/widgets/KitDialog.h"
#include "core/widgets/RecordTableModel.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "presentation/screens/dailysummary/DailySummaryScreen.h"
#include "presentation/screens/debts/DebtsScreen.h"
#include "presentation/screens/reports/LedgerScreenFixture.h"
#include "providers/DataProviders.h"
#include "providers/contacts/ContactProviders.h"
#include "providers/dailysummary/DailySummaryProviders.h"
#include "providers/invoices/InvoiceDetailsActions.h"
#include "providers/pos/PosProviders.h"
#include "providers/pos/PosSale.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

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

class ShopDayTest : public LedgerScreenFixture, public ::testing::WithParamInterface<RoadCase>
{
protected:
    void SetUp() override
    {
        _cash = addAccount(
            QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash"), QStringLiteral("الصندوق"));
        _rent = addAccount(
            QStringLiteral("5200"), QStringLiteral("expense"), QStringLiteral("Rent"), QStringLiteral("إيجار"));
        ContactRepository contacts(*database());
        _amna = testsupport::waitForTask(contacts.createContact(
            {.tenantId = tenantId(), .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    }

    // One line of `price` at the point of sale; paid in cash, or on credit to Amna.
    Invoice sellAtTheCounter(double price, bool onCredit)
    {
        Product product;
        product.id = QStringLiteral("product-") + QString::number(price);
        product.name = QStringLiteral("Sugar");
        product.unitPrice = price;
        PosCartNotifier& cart = container().notifier(posCartProvider);
        cart.addProduct(product);
        if (onCredit) {
            cart.setCustomer(_amna.id, _amna.name);
            cart.setPaymentMethod(QStringLiteral("credit"));
        } else {
            cart.clearCustomer();
            cart.setPaymentMethod(QStringLiteral("cash"));
            cart.setAmountReceived(price);
        }
        const std::optional<PosSaleResult> result = testsupport::waitForTask(PosSale::process(container()));
        EXPECT_TRUE(result && result->success)
            << (result && result->errorMessage ? *result->errorMessage : "").toStdString();
        auto db = database();
        return testsupport::waitForTask(db->getSingle(
            sql::select(db->invoices())
                .where(QStringLiteral("invoice_number = ?"), result ? *result->invoiceNumber : QString())));
    }

    Invoice invoice(const QString& id)
    {
        auto db = database();
        return testsupport::waitForTask(db->getSingle(sql::select(db->invoices()).where(QStringLiteral("id = ?"), id)));
    }

    Debt debt(const QString& id)
    {
        auto db = database();
        return testsupport::waitForTask(db->getSingle(sql::select(db->debts()).where(QStringLiteral("id = ?"), id)));
    }

    // Debit less credit of the account with that code in the trial balance; 0 when it has no balance.
    double ledgerBalance(const QString& code)
    {
        container().invalidate(trialBalanceProvider);
        const std::optional<TrialBalance> trial = testsupport::waitForTask(container().future(trialBalanceProvider));
        if (!trial)
            return 0.0;
        for (const TrialBalanceEntry& entry : trial->entries) {
            if (entry.accountCode == code)
                return entry.debit - entry.credit;
        }
        return 0.0;
    }

    QList<CurrencyTotal> receivablesOwed()
    {
        DebtRepository debts(*database());
        return testsupport::waitForTask(debts.getTotalReceivables(tenantId()));
    }

    DailySummaryData today()
    {
        DailySummaryReader reader(*database());
        return testsupport::waitForTask(reader.readDay(tenantId(), now().date()));
    }

    // The receivable debt of that id chosen on the debts screen, paid with the amount typed in its dialog.
    void payOnTheDebtsScreen(DebtsScreen* screen, const QString& debtId, double amount)
    {
        DebtsScreen* receivable = screen;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            for (int row = 0; row < receivable->debts()->rowCount(); ++row) {
                if (receivable->debts()->record(row).debt.id == debtId)
                    return true;
            }
            return false;
        }));
        auto* table = receivable->findChild<DataTableView*>();
        for (int row = 0; row < receivable->debts()->rowCount(); ++row) {
            if (receivable->debts()->record(row).debt.id == debtId)
                table->tableView()->setCurrentIndex(table->tableView()->model()->index(row, 0));
        }
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("debtsPayButton")), Qt::LeftButton);
        KitDialog* dialog = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            dialog = screen->window()->findChild<KitDialog*>(QStringLiteral("recordPaymentDialog"));
            return dialog && dialog->isVisible();
        }));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("paymentAmountLineEdit"));
        field->setText(QString::number(amount, 'f', 2));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("recordPaymentDialogAcceptButton")),
                          Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !screen->window()->findChild<KitDialog*>(QStringLiteral("recordPaymentDialog")); }));
    }

    Account _cash;
    Account _rent;
    Contact _amna;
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

INSTANTIATE_TEST_SUITE_P(Roads,
                         ShopDayTest,
                         ::testing::Values(RoadCase {"detailsSheet", Road::DetailsSheet},
                                           RoadCase {"debtsScreen", Road::DebtsScreen},
                                           RoadCase {"markPaid", Road::MarkPaid}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
