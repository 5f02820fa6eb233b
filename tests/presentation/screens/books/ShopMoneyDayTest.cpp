// A shop's day whose amounts fall between the units of their currencies, run through the screens and their
// notifiers: a cash and a credit sale at the point of sale, a dollar invoice at the day's rate, a quick invoice,
// a debt paid in two parts on the debts screen, a bank transfer recorded on the verifier and paid onto the credit
// sale, a draft entry posted from its page, stock taken in at costs between two cents. Afterwards no money column of
// the book holds an amount off its currency's unit, and the trial balance balances at the ledger's unit.

#include "ShopDayFixture.h"
#include "data/repositories/InventoryRepository.h"
#include "gui/ui/SnackBarMessenger.h"
#include "platform/money/KnownCurrencies.h"
#include "platform/money/Money.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/invoices/InvoicesScreen.h"
#include "presentation/screens/invoices/QuickInvoiceDialog.h"
#include "presentation/screens/transactions/TransactionDetailScreen.h"
#include "presentation/screens/transfers/TransferVerifierScreen.h"
#include "providers/invoices/InvoiceDetailsActions.h"
#include "providers/invoices/InvoiceProviders.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>

namespace ledrovo::testing
{
namespace
{

using namespace Qt::StringLiterals;

template <typename T>
T* shownTopLevel(const QString& name)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && widget->objectName() == name && widget->isVisible())
            return found;
    }
    return nullptr;
}

// Every money column of the book: the amount, and the code of the currency it is counted in (none: the ledger's).
const QStringList moneyColumns {
    u"SELECT 'invoices.' || c.name AS what, c.amount, c.code FROM (SELECT 'subtotal' AS name, subtotal AS amount, "
    "currency AS code FROM invoices UNION ALL SELECT 'tax_amount', tax_amount, currency FROM invoices UNION ALL "
    "SELECT 'discount_amount', discount_amount, currency FROM invoices UNION ALL SELECT 'total_amount', "
    "total_amount, currency FROM invoices UNION ALL SELECT 'paid_amount', paid_amount, currency FROM invoices) c"_s,
    u"SELECT 'invoice_lines.unit_price' AS what, l.unit_price AS amount, i.currency AS code FROM invoice_lines l "
    "JOIN invoices i ON i.id = l.invoice_id"_s,
    u"SELECT 'invoice_lines.line_total' AS what, l.line_total AS amount, i.currency AS code FROM invoice_lines l "
    "JOIN invoices i ON i.id = l.invoice_id"_s,
    u"SELECT 'debts.original_amount' AS what, original_amount AS amount, currency AS code FROM debts"_s,
    u"SELECT 'debts.remaining_amount' AS what, remaining_amount AS amount, currency AS code FROM debts"_s,
    u"SELECT 'debt_payments.amount' AS what, p.amount, d.currency AS code FROM debt_payments p JOIN debts d ON "
    "d.id = p.debt_id"_s,
    u"SELECT 'transaction_lines.debit' AS what, debit AS amount, NULL AS code FROM transaction_lines"_s,
    u"SELECT 'transaction_lines.credit' AS what, credit AS amount, NULL AS code FROM transaction_lines"_s,
    u"SELECT 'bank_transactions.amount' AS what, amount, currency AS code FROM bank_transactions"_s,
    u"SELECT 'products.unit_price' AS what, unit_price AS amount, currency AS code FROM products"_s,
    u"SELECT 'products.cost_price' AS what, cost_price AS amount, currency AS code FROM products"_s,
    u"SELECT 'contacts.credit_limit' AS what, credit_limit AS amount, NULL AS code FROM contacts"_s,
    u"SELECT 'inventory_items.unit_cost' AS what, unit_cost AS amount, currency AS code FROM inventory_items"_s,
    u"SELECT 'inventory_items.selling_price' AS what, selling_price AS amount, currency AS code FROM inventory_items"_s,
    u"SELECT 'inventory_movements.unit_cost' AS what, m.unit_cost AS amount, i.currency AS code FROM "
    "inventory_movements m JOIN inventory_items i ON i.id = m.item_id"_s,
};

class ShopMoneyDay : public ShopDayFixture
{
protected:
    // The amounts of the book off their currency's unit, one line each ("debts.original_amount 1000.005 SDG").
    QStringList amountsOffTheUnit(qsizetype& read)
    {
        QStringList off;
        auto db = database();
        for (const QString& column : moneyColumns) {
            const QString sql = u"SELECT m.what, m.amount, m.code, c.decimals FROM ("_s + column
                + u") m LEFT JOIN currencies c ON c.code = m.code"_s;
            const QList<sql::SqlRow> rows
                = testsupport::waitForTask(db->run([sql](sql::Executor& executor) { return executor.select(sql); }));
            for (const sql::SqlRow& row : rows) {
                ++read;
                const double amount = row.read<double>(u"amount"_s);
                const bool isLedger = sql::isNull(row.value(u"code"_s));
                const std::optional<long long> stored = sql::isNull(row.value(u"decimals"_s))
                    ? std::nullopt
                    : std::optional<long long>(row.read<qint64>(u"decimals"_s));
                const int decimals = isLedger ? Money::ledgerDecimals
                                              : Money::decimalsOf(row.read<QString>(u"code"_s).toStdString(), stored);
                if (Money::rounded(amount, decimals) != amount)
                    off << row.read<QString>(u"what"_s) + u' ' + QString::number(amount, 'g', 17) + u' '
                            + (isLedger ? u"ledger"_s : row.read<QString>(u"code"_s));
            }
        }
        return off;
    }

    // A quick sale typed in the invoices screen's dialog.
    void quickSale(const QList<std::pair<QString, QString>>& quantitiesAndPrices)
    {
        auto* screen = open<InvoicesScreen>();
        // What its "إنشاء فاتورة" button opens; the button stands on the empty page, and this book has invoices.
        startDetached(screen->openQuickCreate(), u"ShopMoneyDay::quickSale"_s);
        QuickInvoiceDialog* dialog = nullptr;
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return (dialog = shownTopLevel<QuickInvoiceDialog>(u"quickInvoiceDialog"_s)); }));
        for (const auto& [quantity, price] : quantitiesAndPrices) {
            const qsizetype before = dialog->draft().lines().size();
            QTest::mouseClick(dialog->findChild<QPushButton*>(u"addLineButton"_s), Qt::LeftButton);
            KitDialog* line = nullptr;
            ASSERT_TRUE(
                testsupport::waitUntil([&] { return (line = shownTopLevel<KitDialog>(u"invoiceLineDialog"_s)); }));
            QTest::keyClicks(line->findChild<QLineEdit*>(u"lineDescriptionLineEdit"_s), u"Nails"_s);
            auto* quantityEdit = line->findChild<QLineEdit*>(u"lineQuantityLineEdit"_s);
            quantityEdit->clear();
            QTest::keyClicks(quantityEdit, quantity);
            QTest::keyClicks(line->findChild<QLineEdit*>(u"linePriceLineEdit"_s), price);
            QTest::mouseClick(line->findChild<QPushButton*>(u"invoiceLineAddButton"_s), Qt::LeftButton);
            ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->draft().lines().size() == before + 1; }));
        }
        const qsizetype shownBefore = screen->shownInvoices().size();
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"quickInvoiceCreateButton"_s), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return screen->shownInvoices().size() == shownBefore + 1; }));
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return !shownTopLevel<QuickInvoiceDialog>(u"quickInvoiceDialog"_s); }));
        delete screen;
    }

    // A customer's transfer typed into the verifier for the invoice; the stored transfer.
    BankTransaction transferFor(const Invoice& bill, const QString& typedAmount)
    {
        auto* screen = new TransferVerifierScreen(container(), router(), {.invoiceId = bill.id});
        show(screen);
        screen->findChild<QLineEdit*>(u"referenceLineEdit"_s)->setText(u"200123456789"_s);
        screen->findChild<QLineEdit*>(u"amountLineEdit"_s)->setText(typedAmount);
        QSignalSpy finished(screen, &TransferVerifierScreen::verificationFinished);
        QTest::mouseClick(screen->findChild<QPushButton*>(u"verifyButton"_s), Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return finished.count() == 1; }));
        auto db = database();
        const QList<BankTransaction> stored = testsupport::waitForTask(db->get(sql::select(db->bankTransactions())));
        EXPECT_EQ(stored.size(), 1);
        if (QWidget* done = window().findChild<QWidget*>(u"transferVerifiedDialog"_s))
            QTest::mouseClick(done->findChild<QPushButton*>(u"doneButton"_s), Qt::LeftButton);
        delete screen;
        return stored.value(0);
    }

    // The draft posted from its own page, after its question.
    void postFromItsPage(const QString& entryId)
    {
        auto* screen = new TransactionDetailScreen(container(), router(), entryId);
        show(screen, mobileSize);
        QPushButton* post = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            post = screen->findChild<QPushButton*>(u"postEntryButton"_s);
            return post && post->isVisibleTo(screen);
        }));
        QTest::mouseClick(post, Qt::LeftButton);
        QPushButton* confirm = nullptr;
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return (confirm = window().findChild<QPushButton*>(u"postEntryConfirmButton"_s)); }));
        QTest::mouseClick(confirm, Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().currentText() == u"تم ترحيل القيد"_s; }));
        delete screen;
    }
};

TEST_F(ShopMoneyDay, leavesNoAmountOffItsCurrencysUnitAndTheTrialBalanceBalances)
{
    recordRate(u"USD"_s, u"SDG"_s, 2712.345, now().addSecs(-7200));

    // The counter: a cash sale and a credit sale of prices between two cents.
    sellAtTheCounter(1234.565, false);
    const Invoice creditSale = sellAtTheCounter(777.775, true);
    ASSERT_TRUE(creditSale.debtId.has_value());

    // A dollar invoice at the day's rate: one and a half of 3.335 dollars.
    const InvoicePostingRequest dollars {
        .tenantId = tenantId(),
        .contactId = _amna.id,
        .invoiceDate = now().addSecs(-3600),
        .lines = {InvoiceLineInput {
            .description = u"سكر"_s, .quantity = 1.5, .unitPrice = 3.335, .discountPercent = 10, .taxPercent = 15}},
        .currency = u"USD"_s};
    const Invoice usd = testsupport::waitForTask(container().read(invoiceServiceProvider)->createSalesInvoice(dollars));
    EXPECT_EQ(usd.currency, u"USD"_s);

    // A quick invoice typed in its dialog.
    quickSale({{u"2.5"_s, u"15.555"_s}, {u"1"_s, u"0.005"_s}});

    // A debt paid in two parts on the debts screen.
    DebtRepository debts(*database());
    const Debt handMade = testsupport::waitForTask(debts.createDebt({.tenantId = tenantId(),
                                                                     .contactId = _amna.id,
                                                                     .debtType = u"receivable"_s,
                                                                     .amount = 1000.005,
                                                                     .debtDate = now().addSecs(-5400)}));
    auto* debtsScreen = open<DebtsScreen>();
    payOnTheDebtsScreen(debtsScreen, handMade.id, 333.33);
    payOnTheDebtsScreen(debtsScreen, handMade.id, 666.68);
    EXPECT_EQ(debt(handMade.id).status, u"paid"_s);
    delete debtsScreen;

    // A customer's transfer for the credit sale, paid onto it as the invoice's sheet does.
    const BankTransaction transfer = transferFor(creditSale, u"100.555"_s);
    EXPECT_EQ(transfer.amount, 100.56);
    InvoiceDetailsActions sheet(container(), creditSale.id);
    testsupport::waitForTask(sheet.recordPayment(transfer.amount));

    // The rent, kept as a draft and posted from its page.
    const TransactionWithLines draft = addEntry(now().addSecs(-600), _rent, _cash, 1234.567, u"إيجار المحل"_s, false);
    postFromItsPage(draft.transaction.id);

    // Stock taken in: an item opened at a cost and a price between two cents, then a delivery at another.
    InventoryRepository stock(*database());
    const InventoryItem nails = testsupport::waitForTask(stock.createItem(NewInventoryItem {.tenantId = tenantId(),
                                                                                            .sku = u"N-1"_s,
                                                                                            .name = u"Nails"_s,
                                                                                            .quantity = 10,
                                                                                            .unitCost = 2.345,
                                                                                            .sellingPrice = 3.335}));
    EXPECT_EQ(nails.unitCost, 2.35);
    testsupport::waitForTask(stock.recordMovement(NewStockMovement {.itemId = nails.id,
                                                                    .movementType = movementtype::in,
                                                                    .quantity = 5,
                                                                    .unitCost = 2.4449,
                                                                    .movementDate = now()}));

    qsizetype read = 0;
    const QStringList off = amountsOffTheUnit(read);
    EXPECT_TRUE(off.isEmpty()) << off.join(u'\n').toStdString();
    EXPECT_GE(read, 40) << "the day wrote the book";

    container().invalidate(trialBalanceProvider);
    const std::optional<TrialBalance> trial = testsupport::waitForTask(container().future(trialBalanceProvider));
    ASSERT_TRUE(trial.has_value());
    EXPECT_TRUE(trial->isBalanced);
    EXPECT_EQ(trial->totalDebit, trial->totalCredit);
    EXPECT_EQ(Money::rounded(trial->totalDebit, Money::ledgerDecimals), trial->totalDebit);
    for (const TrialBalanceEntry& entry : trial->entries) {
        EXPECT_EQ(Money::rounded(entry.debit, Money::ledgerDecimals), entry.debit) << entry.accountCode.toStdString();
        EXPECT_EQ(Money::rounded(entry.credit, Money::ledgerDecimals), entry.credit) << entry.accountCode.toStdString();
    }
    // The rent at the cent: the typed 1234.567 is 1234.57 in the ledger.
    EXPECT_EQ(ledgerBalance(u"5200"_s), 1234.57);
}

} // namespace
} // namespace ledrovo::testing
